// A device change during a recording renames the capsule's microphone; at other times the
// next recording reads the device anyway.
#include "support/PipelineHarness.h"

#include "data/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;

namespace {

// Draining the events lets handlers that were queued by the post run before the test looks at the
// result.
void postDeviceChange() {
    NotificationCenter::defaultCenter().post(QString::fromLatin1(notifications::audioDevicesDidChange));
    drainEvents();
}

}  // namespace

// Each case brings the pipeline to some state and then announces a device change, with AirPods as
// the device to be read. The new name is taken only if a recording is under way both at the change
// and when the answer arrives.
TEST(MicrophoneChangeTest, TheCapsuleNamesTheNewMicrophoneOnlyWhileRecording) {
    struct Case {
        std::string name;
        std::function<void(PipelineHarness&)> before;  // the pipeline's state at the change
        std::optional<QString> shownBefore;
        Duration answerTime;
        std::function<void(PipelineHarness&)> whileReading;
        bool renamed;
        QString logged;
    };
    auto record = [](PipelineHarness& h) { h.pressHotkey(); };
    const std::vector<Case> cases = {
        {"another device while recording", record, QStringLiteral("Built-in Microphone"), {}, {}, true,
         "Mic device changed: Built-in Microphone → AirPods"},
        {"nothing was shown yet", record, std::nullopt, {}, {}, true, "Mic device changed: nil → AirPods"},
        {"the same name changes nothing", record, QStringLiteral("AirPods"), {}, {}, false, {}},
        {"while processing", [](PipelineHarness& h) { h.dictate(); }, QStringLiteral("Built-in Microphone"), {}, {},
         false, {}},
        {"while idle", [](PipelineHarness&) {}, std::nullopt, {}, {}, false, {}},
        {"the recording stopped while the device was read", record, QStringLiteral("Built-in Microphone"), 200ms,
         [](PipelineHarness& h) {
             // Stops the recording 100 ms into a reading that takes 200 ms, so the answer comes
             // too late and must be dropped.
             h.advance(100ms);
             h.pressHotkey();
         },
         false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        PipelineHarness h;
        h.microphones.current = {QStringLiteral("AirPods"), true};
        h.microphones.delay = c.answerTime;
        c.before(h);
        // Lets the recording's own reading of the device, 200 ms at the longest here, finish
        // first, so it cannot overwrite the name set next.
        h.advance(500ms);
        h.viewModel().setMicrophoneName(c.shownBefore);
        h.viewModel().setIsBluetoothMicrophone(false);
        postDeviceChange();
        if (c.whileReading) c.whileReading(h);
        h.advance(c.answerTime);
        EXPECT_EQ(h.viewModel().microphoneName(), c.renamed ? std::optional<QString>("AirPods") : c.shownBefore);
        // The flag was cleared above while the fake device is a Bluetooth one, so it shows whether
        // the change was applied at all. With the same name the whole update is skipped, flag
        // included.
        EXPECT_EQ(h.viewModel().isBluetoothMicrophone(), c.renamed);
        EXPECT_EQ(h.viewModel().micLabelVisible(), c.renamed);
        if (!c.logged.isEmpty()) EXPECT_TRUE(log.contains(c.logged, "Orchestrator"));
        // A change that is ignored must not leave a line in the log claiming one.
        if (!c.renamed) EXPECT_FALSE(log.contains("Mic device changed"));
    }
}

TEST(MicrophoneChangeTest, TheLabelStaysOnlyWhenTheSettingKeepsIt) {
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep);
        PipelineHarness h;
        h.defaults->setValue(keys::showIndicatorMicLabel, keep);
        h.microphones.current = {QStringLiteral("USB Mic"), false};
        h.pressHotkey();
        postDeviceChange();
        // The label is up at first under either setting; the setting decides what happens once the
        // show time has passed.
        EXPECT_TRUE(h.viewModel().micLabelVisible());
        // The extra 100 ms puts the check clearly after the moment of hiding, not on it.
        h.advance(RecordingIndicatorViewModel::labelShowTime + 100ms);
        EXPECT_EQ(h.viewModel().micLabelVisible(), keep);
    }
}
