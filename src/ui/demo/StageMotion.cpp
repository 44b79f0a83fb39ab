/*
 * Computes entrance progress purely from the time passed in, so equal times give equal frames.
 */
#include "ui/demo/StageMotion.h"

#include <algorithm>
#include <cmath>

namespace murvo {

double stageProgress(double t, double start, double duration) {
    // Avoids dividing by zero: the entrance becomes a jump at `start`.
    if (duration <= 0) return t >= start ? 1.0 : 0.0;
    return std::clamp((t - start) / duration, 0.0, 1.0);
}

double easeOutCubic(double x) { return 1 - std::pow(1 - std::clamp(x, 0.0, 1.0), 3); }
double easeOutQuint(double x) { return 1 - std::pow(1 - std::clamp(x, 0.0, 1.0), 5); }

StageHeaderLine stageHeaderLine(double t, double delay) {
    // With delay 0.2 and t = 0.6, progress is 0.5 and e about 0.97.
    const double e = easeOutQuint(stageProgress(t, delay, 0.8));
    return {e, 14 * (1 - e), 6 * (1 - e)};
}

}  // namespace murvo
