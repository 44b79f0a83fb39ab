#pragma once

#include "platform/Clock.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace murvo {

class Timer;

// Readies, once the program is idle after start, what a dictation would otherwise set up the
// first time it needs it, so that the first dictation after start is as quick as the next. A
// step only hands its work to a thread of its own component and returns: the caller's thread is
// never held up. The steps run once, in the order added; with none, nothing runs or is logged.
class DictationWarmUp {
public:
    using Step = std::function<void()>;

    // How long after start the program counts as idle: its start-up requests have been answered.
    static constexpr Duration kIdleAfterStart = std::chrono::milliseconds(1500);

    explicit DictationWarmUp(Clock& clock) : clock_(clock) {}
    ~DictationWarmUp();

    void add(QString name, Step step);
    // Runs the steps after `delay`; a second call, or one with no steps added, does nothing.
    void runAfter(Duration delay = kIdleAfterStart);
    // Runs the steps now (unless they ran); a step that throws is logged and the rest still run.
    void runNow();
    bool ran() const { return ran_; }

private:
    struct Named {
        QString name;
        Step step;
    };
    Clock& clock_;
    std::vector<Named> steps_;
    std::shared_ptr<Timer> timer_;
    bool ran_ = false;
};

}  // namespace murvo
