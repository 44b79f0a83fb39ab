/*
 * Feeds key phases and taps straight into the hold controller, with no keyboard or clock, and
 * compares the actions it takes with an expected log. The whole log is compared, so an extra,
 * missing or reordered action fails a case. Two further tests check what the table does not: which
 * recording a press owns, and a controller given no actions.
 */
#include "input/HotkeyHoldController.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

// A pipeline stand-in: toggle starts a recording (unless its start gate refuses) or stops
// the running one; every action is logged.
struct FakePipeline {
    std::optional<HotkeyHoldController::RecordingId> recording;
    HotkeyHoldController::RecordingId nextId = 1;
    bool gateRefuses = false;
    QStringList log;

    // Filled by position, so the order is fixed: current recording, toggle, stop, cancel, prewarm,
    // release. The callbacks capture this, so the pipeline has to outlive the controller.
    HotkeyHoldController::Actions actions() {
        return {
            [this] { return recording; },
            [this](MonoTime) {
                // Logged before the gate is looked at, so a refused start still shows as "toggle".
                // Nothing is returned; whether a recording began shows only in the recording
                // query.
                log << "toggle";
                if (recording) {
                    recording.reset();
                } else if (!gateRefuses) {
                    recording = nextId++;
                }
            },
            [this] { log << "stop"; recording.reset(); },
            [this] { log << "cancel"; recording.reset(); },
            [this] { log << "prewarm"; },
            [this] { log << "release"; },
        };
    }
};

// Steps: P pressed, B began, E ended, A aborted, T tap, X the pipeline ends the recording
// by itself (Esc), G the start gate starts refusing.
struct Case {
    const char* name;
    const char* steps;
    const char* expected;
};

// Traced for "P T P B E": P prewarms, T starts recording 1, the second P logs nothing because a
// recording runs, B takes that recording over without a toggle, and E stops it.
const Case kCases[] = {
    {"tap while idle, tap again", "P T T", "prewarm toggle toggle"},
    {"hold while idle", "P B E", "prewarm toggle stop"},
    {"hold while a tapped recording runs", "P T P B E", "prewarm toggle stop"},
    {"hold spoiled after it started", "P B A", "prewarm toggle cancel"},
    {"other key before the threshold", "P A", "prewarm release"},
    {"release after Esc ended the recording", "P B X E", "prewarm toggle"},
    {"began refused by the start gate", "G P B E", "prewarm toggle release"},
    {"tap refused by the start gate", "G P T", "prewarm toggle release"},
    {"abort of a press that does not own the recording", "P T P A", "prewarm toggle"},
    {"combination held: tap owns, ended stops", "T E", "toggle stop"},
    {"combination short tap leaves it running", "T T", "toggle toggle"},
};

class HoldTable : public ::testing::TestWithParam<Case> {};

TEST_P(HoldTable, Steps) {
    FakePipeline pipeline;
    HotkeyHoldController controller(pipeline.actions());
    for (const QString& step : QString::fromUtf8(GetParam().steps).split(' ')) {
        // Steps need exactly one space between them: split keeps empty parts, and at(0) needs a
        // character.
        const char c = step.at(0).toLatin1();
        switch (c) {
        case 'P': controller.handle(HotkeyHoldPhase::pressed()); break;
        case 'B': controller.handle(HotkeyHoldPhase::began(MonoTime{})); break;
        case 'E': controller.handle(HotkeyHoldPhase::ended()); break;
        case 'A': controller.handle(HotkeyHoldPhase::aborted()); break;
        case 'T': controller.tap(MonoTime{}); break;
        // Ends the recording without a log entry or a word to the controller, which has to notice
        // at the release.
        case 'X': pipeline.recording.reset(); break;
        case 'G': pipeline.gateRefuses = true; break;
        }
    }
    EXPECT_EQ(pipeline.log.join(' ').toStdString(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(HotkeyHoldController, HoldTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest allows only letters, digits and underscores here, and
                             // names must be unique: "tap while idle, tap again" becomes
                             // "tap_while_idle__tap_again".
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) name += std::isalnum(*p) ? *p : '_';
                             return name;
                         });

TEST(HotkeyHoldController, OwnershipIsTheRecordingThatWasStarted) {
    FakePipeline pipeline;
    HotkeyHoldController controller(pipeline.actions());
    controller.handle(HotkeyHoldPhase::pressed());
    controller.handle(HotkeyHoldPhase::began(MonoTime{}));
    ASSERT_TRUE(controller.press());
    EXPECT_EQ(*controller.press(), HotkeyHoldController::Press::owns(1));
    // Another recording replaced it meanwhile: the release of this press stops nothing.
    pipeline.recording = 7;
    controller.handle(HotkeyHoldPhase::ended());
    EXPECT_EQ(pipeline.log.join(' ').toStdString(), "prewarm toggle");
    // The press is forgotten even though its release stopped nothing.
    EXPECT_FALSE(controller.press());
}

TEST(HotkeyHoldController, EmptyActionsDoNothing) {
    HotkeyHoldController controller({});
    controller.handle(HotkeyHoldPhase::pressed());
    controller.handle(HotkeyHoldPhase::began(MonoTime{}));
    controller.handle(HotkeyHoldPhase::aborted());
    controller.tap(MonoTime{});
    EXPECT_FALSE(controller.press());
}

}  // namespace
