#pragma once

namespace murvo {

// One frame of a stage: the time since its clock started and the hover and exit progress its
// owner sets. Entrances and demonstrations are closed formulas of it.
struct StageMotion {
    // What a settled clock and reduced motion show: past every entrance.
    static constexpr double settledTime = 6.1;

    double t = 0;
    double hover = 0;
    double exit = 0;

    friend bool operator==(const StageMotion&, const StageMotion&) = default;
};

// Progress of an entrance that starts at `start` and lasts `duration`: 0 before, 1 after.
double stageProgress(double t, double start, double duration);
double easeOutCubic(double x);
double easeOutQuint(double x);

// How a header line stands at time t: it enters over 0.8 s after its delay, fading in,
// rising 14 pt and sharpening from a 6 pt blur.
struct StageHeaderLine {
    double opacity = 0;
    double offsetY = 0;
    double blur = 0;
};
StageHeaderLine stageHeaderLine(double t, double delay);

}  // namespace murvo
