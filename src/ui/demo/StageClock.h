#pragma once

#include "platform/Clock.h"
#include "ui/demo/StageMotion.h"

#include <QMetaObject>
#include <QObject>
#include <QQmlParserStatus>

#include <memory>
#include <optional>

namespace murvo {

class ReduceMotionSetting;

// Turns clock time into the StageMotion of a stage. `t` counts from the moment the clock
// starts, in frames of at most 30 a second. A clock that does not loop settles 2 s after it
// starts: `t` jumps to 6.1 and the frames stop. Under reduced motion `t` is 6.1 from the first
// frame and no frame timer runs. A pinned clock shows exactly the motion it was pinned to.
//
// A looping clock rests when nobody has used the program's windows (mouse or keyboard) for
// `restAfter`: its frames stop where they are and go on from there at the next input, so an
// open window nobody looks at costs nothing.
//
// In QML (`StageClock { loops: true }`) the clock takes its time source and reduce-motion
// setting from DemoUi::install and starts when the component is complete; `hover` and `exit`
// are the owner's to bind.
class StageClock : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool loops READ loops WRITE setLoops NOTIFY loopsChanged)
    Q_PROPERTY(double t READ t NOTIFY motionChanged)
    Q_PROPERTY(double hover READ hover WRITE setHover NOTIFY motionChanged)
    Q_PROPERTY(double exit READ exit WRITE setExit NOTIFY motionChanged)
    Q_PROPERTY(bool settled READ settled NOTIFY settledChanged)
    Q_PROPERTY(bool running READ running NOTIFY runningChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)

public:
    static constexpr Duration frameInterval = std::chrono::microseconds(33'334);
    static constexpr Duration settleDelay = std::chrono::seconds(2);
    static constexpr Duration restAfter = std::chrono::seconds(30);

    explicit StageClock(QObject* parent = nullptr);
    // For code and tests: a clock on `clock`, started at once.
    StageClock(Clock& clock, ReduceMotionSetting* reduceMotion, bool loops, QObject* parent = nullptr);
    ~StageClock() override;

    bool loops() const { return loops_; }
    void setLoops(bool loops);
    double t() const { return motion_.t; }
    double hover() const { return motion_.hover; }
    double exit() const { return motion_.exit; }
    void setHover(double hover);
    void setExit(double exit);
    StageMotion motion() const { return motion_; }
    bool settled() const { return settled_; }
    bool running() const;
    bool reduceMotion() const { return reduce_; }
    bool resting() const { return resting_; }

    // The user did something in one of the program's windows: a resting clock goes on.
    void noteActivity();

    // Shows exactly `motion` from now on: no frames, no settling.
    void pin(const StageMotion& motion);
    Q_INVOKABLE void pin(double t, double hover, double exit) { pin(StageMotion{t, hover, exit}); }
    Q_INVOKABLE void unpin();
    // Starts over at t = 0, as a clock shown anew.
    Q_INVOKABLE void restart();

    void classBegin() override {}
    void componentComplete() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void loopsChanged();
    void motionChanged();
    void settledChanged();
    void runningChanged();
    void reduceMotionChanged();

private:
    void attach(Clock& clock, ReduceMotionSetting* reduceMotion);
    void setReduce(bool reduce);
    void schedule();
    void tick();
    void settle();
    void setT(double t);
    void rest();

    Clock* clock_ = nullptr;
    QMetaObject::Connection reduceConnection_;
    std::unique_ptr<Timer> frames_;
    std::unique_ptr<Timer> settleTimer_;
    std::unique_ptr<Timer> restTimer_;
    MonoTime start_{};
    StageMotion motion_;
    std::optional<StageMotion> pinned_;
    bool loops_ = false;
    bool started_ = false;
    bool settled_ = false;
    bool reduce_ = false;
    bool resting_ = false;
    MonoTime restingSince_{};
    MonoTime lastActivity_{};
};

}  // namespace murvo
