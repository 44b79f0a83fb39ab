/*
 * Drives RecordingIndicatorViewModel with a FakeClock and counts its change signals with
 * QSignalSpy. One test covers which writes notify, another when temporary labels hide, and the
 * last what happens to pending timers on destruction. Label timing depends on the clock passed to
 * the constructor, so the tests step through seconds without waiting.
 */
#include "pipeline/RecordingIndicatorViewModel.h"
#include "platform/fake/FakeClock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace murvo;
using namespace std::chrono_literals;

TEST(RecordingIndicatorViewModelTest, StartsIdleAndEqualWritesNotifyNobody) {
    FakeClock clock;
    RecordingIndicatorViewModel model(clock);
    EXPECT_EQ(model.state(), RecordingState::idle());
    EXPECT_FALSE(model.micLabelVisible());
    EXPECT_FALSE(model.modeLabelVisible());
    EXPECT_FALSE(model.onCancel());
    EXPECT_TRUE(model.typingText().isEmpty());

    QSignalSpy state(&model, &RecordingIndicatorViewModel::stateChanged);
    QSignalSpy mode(&model, &RecordingIndicatorViewModel::modeNameChanged);
    QSignalSpy jobs(&model, &RecordingIndicatorViewModel::backgroundJobCountChanged);

    // The second write equals the first and is swallowed, so the two calls give one signal.
    model.setState(RecordingState::prompt("t", "m", "a"));
    model.setState(RecordingState::prompt("t", "m", "a"));
    EXPECT_EQ(state.count(), 1);
    model.setState(RecordingState::prompt("t", "m", "b"));
    EXPECT_EQ(state.count(), 2) << "another action label is another state";

    model.setModeName(QString("Mail"));
    model.setModeName(QString("Mail"));
    // Clearing the name is a change of its own: "Mail" and then nullopt make two signals from four
    // writes.
    model.setModeName(std::nullopt);
    model.setModeName(std::nullopt);
    EXPECT_EQ(mode.count(), 2);

    model.setBackgroundJobCount(2);
    model.setBackgroundJobCount(2);
    EXPECT_EQ(jobs.count(), 1);

    // Callbacks are never compared: every write notifies.
    QSignalSpy callbacks(&model, &RecordingIndicatorViewModel::callbacksChanged);
    int cancels = 0;
    model.setOnCancel([&] { ++cancels; });
    model.setOnCancel([&] { ++cancels; });
    EXPECT_EQ(callbacks.count(), 2);
    // One increment shows that the second callback replaced the first instead of being added to
    // it.
    model.cancel();
    EXPECT_EQ(cancels, 1);
    model.confirm();  // no callback: nothing happens
}

TEST(RecordingIndicatorViewModelTest, TemporaryLabelsHideTwoAndAHalfSecondsAfterTheLastShow) {
    FakeClock clock;
    RecordingIndicatorViewModel model(clock);
    QSignalSpy visible(&model, &RecordingIndicatorViewModel::micLabelVisibleChanged);

    model.showMicLabel(false);
    clock.advance(1s);
    model.showMicLabel(false);
    // Now at 3 s: a hide from the first show would have fired at 2.5 s, while the one from the
    // second show is due at 3.5 s.
    clock.advance(2s);
    EXPECT_TRUE(model.micLabelVisible()) << "the first show's hide was replaced";
    clock.advance(500ms);
    EXPECT_FALSE(model.micLabelVisible());
    // One signal for appearing and one for hiding; the repeated show at 1 s adds none.
    EXPECT_EQ(visible.count(), 2);

    // A persistent show cancels a pending hide.
    model.showModeLabel(false);
    clock.advance(1s);
    model.showModeLabel(true);
    clock.advance(10s);
    EXPECT_TRUE(model.modeLabelVisible());

    // Hiding a hidden label notifies nothing but still cancels an earlier pending hide.
    visible.clear();
    model.hideMicLabel();
    EXPECT_EQ(visible.count(), 0);
    // If the hide left this show's timer running, it would take down the persistent label shown
    // next, 2.5 s into the 5 s wait.
    model.showMicLabel(false);
    model.hideMicLabel();
    model.showMicLabel(true);
    clock.advance(5s);
    EXPECT_TRUE(model.micLabelVisible());
}

TEST(RecordingIndicatorViewModelTest, PendingHidesEndWithTheViewModel) {
    FakeClock clock;
    auto model = std::make_unique<RecordingIndicatorViewModel>(clock);
    model->showMicLabel(false);
    model->showModeLabel(false);
    EXPECT_EQ(clock.activeTimerCount(), 2);
    // Timers left behind would call into a destroyed object when the clock advances below.
    model.reset();
    EXPECT_EQ(clock.activeTimerCount(), 0);
    clock.advance(5s);
}
