#include "ui/demo/StageClock.h"

#include "platform/ReduceMotionSetting.h"
#include "ui/demo/DemoEnvironment.h"

#include <QCoreApplication>
#include <QEvent>

namespace murvo {

StageClock::StageClock(QObject* parent) : QObject(parent) {}

StageClock::StageClock(Clock& clock, ReduceMotionSetting* reduceMotion, bool loops, QObject* parent)
    : QObject(parent), loops_(loops) {
    attach(clock, reduceMotion);
}

StageClock::~StageClock() {
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

void StageClock::componentComplete() {
    const DemoEnvironment env = DemoEnvironment::ofObject(this);
    attach(*env.clock, env.reduceMotion);
}

void StageClock::attach(Clock& clock, ReduceMotionSetting* reduceMotion) {
    clock_ = &clock;
    frames_ = clock.createTimer();
    frames_->setCallback([this] { tick(); });
    settleTimer_ = clock.createTimer();
    settleTimer_->setCallback([this] { settle(); });
    restTimer_ = clock.createTimer();
    restTimer_->setCallback([this] { rest(); });
    // Input to any of the program's windows passes the application first.
    if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
    if (reduceMotion) {
        reduce_ = reduceMotion->reduceMotion();
        reduceConnection_ = connect(reduceMotion, &ReduceMotionSetting::changed, this, &StageClock::setReduce);
    }
    started_ = true;
    start_ = clock.monotonicNow();
    lastActivity_ = start_;
    schedule();
    tick();
}

void StageClock::setLoops(bool loops) {
    if (loops == loops_) return;
    loops_ = loops;
    emit loopsChanged();
    if (started_) schedule();
}

bool StageClock::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel:
    case QEvent::KeyPress:
        // Seen once for each object the event passes on its way: the window is enough.
        if (watched->isWindowType()) noteActivity();
        break;
    default:
        break;
    }
    return false;
}

// Called for every pointer move: it only notes the time, which the rest timer looks at when it
// runs out, unless the clock rests.
void StageClock::noteActivity() {
    if (!started_ || !loops_) return;
    lastActivity_ = clock_->monotonicNow();
    if (!resting_) return;
    resting_ = false;
    // The time spent resting does not count: the loop goes on from the frame it stopped at.
    start_ = start_ + (lastActivity_ - restingSince_);
    schedule();
}

void StageClock::rest() {
    if (resting_) return;
    // Input while the timer ran moves the rest to `restAfter` after the latest.
    const Duration quiet = clock_->monotonicNow() - lastActivity_;
    if (quiet < restAfter) {
        restTimer_->startSingleShot(restAfter - quiet);
        return;
    }
    resting_ = true;
    restingSince_ = clock_->monotonicNow();
    schedule();
}

void StageClock::setHover(double hover) {
    if (hover == motion_.hover || pinned_) return;
    motion_.hover = hover;
    emit motionChanged();
}

void StageClock::setExit(double exit) {
    if (exit == motion_.exit || pinned_) return;
    motion_.exit = exit;
    emit motionChanged();
}

bool StageClock::running() const { return frames_ && frames_->isActive(); }

void StageClock::pin(const StageMotion& motion) {
    pinned_ = motion;
    schedule();
    if (!(motion_ == motion)) {
        motion_ = motion;
        emit motionChanged();
    }
}

void StageClock::unpin() {
    if (!pinned_) return;
    pinned_.reset();
    motion_.hover = 0;
    motion_.exit = 0;
    schedule();
    tick();
    emit motionChanged();
}

void StageClock::restart() {
    if (!clock_) return;
    start_ = clock_->monotonicNow();
    lastActivity_ = start_;
    resting_ = false;
    if (settled_) {
        settled_ = false;
        emit settledChanged();
    }
    schedule();
    tick();
}

void StageClock::setReduce(bool reduce) {
    if (reduce == reduce_) return;
    reduce_ = reduce;
    emit reduceMotionChanged();
    schedule();
    tick();
}

// Frames run while the time can still change; the settle timer only for a clock that settles.
void StageClock::schedule() {
    if (!started_) return;
    const bool wasRunning = running();
    const bool frozen = pinned_ || reduce_ || settled_ || (loops_ && resting_);
    if (frozen || !loops_) restTimer_->stop();
    if (frozen) {
        frames_->stop();
        settleTimer_->stop();
    } else {
        if (!frames_->isActive()) frames_->startRepeating(frameInterval);
        if (loops_) {
            settleTimer_->stop();
            if (!restTimer_->isActive()) restTimer_->startSingleShot(restAfter);
        } else if (!settleTimer_->isActive()) {
            const Duration left = settleDelay - (clock_->monotonicNow() - start_);
            if (left <= Duration::zero()) {
                settle();
                return;
            }
            settleTimer_->startSingleShot(left);
        }
    }
    if (wasRunning != running()) emit runningChanged();
}

void StageClock::tick() {
    if (pinned_ || (loops_ && resting_)) return;
    if (reduce_ || settled_) {
        setT(StageMotion::settledTime);
        return;
    }
    setT(std::chrono::duration<double>(clock_->monotonicNow() - start_).count());
}

void StageClock::settle() {
    if (settled_) return;
    settled_ = true;
    emit settledChanged();
    schedule();
    tick();
}

void StageClock::setT(double t) {
    if (t == motion_.t) return;
    motion_.t = t;
    emit motionChanged();
}

}  // namespace murvo
