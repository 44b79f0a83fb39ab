/*
 * Checks when the port reports a secure-input hold and when it withdraws it, using a real monitor
 * on a fake clock. A test flips HeldSource::on, advances the clock and then reads port->block().
 * The fixture's pipeline member feeds the port's state provider, so assigning to it changes what
 * the port sees on its next query.
 */
#include "app/SecureInputMonitorPort.h"

#include "data/SettingsKeys.h"
#include "input/KeyShortcut.h"
#include "input/SecureInputMonitor.h"
#include "platform/DesktopNotifier.h"
#include "platform/NotificationCenter.h"
#include "platform/SecureInputSource.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace murvo {
namespace {

using namespace std::chrono_literals;

class HeldSource final : public SecureInputSource {
public:
    bool secureInputEnabled() override { return on; }
    // The pid matches frontProcessID() and the process always exists, so the holder counts as a
    // known app.
    SecureInputHolder holder() override { return {100, QStringLiteral("Notes"), QStringLiteral("org.notes"), true}; }
    std::optional<std::int32_t> frontProcessID() override { return 100; }
    bool processExists(std::int32_t) override { return true; }
    bool on = false;
};

class NoNotices final : public DesktopNotifier {
public:
    void post(const DesktopNotice&) override {}
};

// The shell's view of a secure-input hold: who holds it, and that a running recording (the
// hotkey evidently works) retracts the warning.
class SecureInputMonitorPortTest : public ::testing::Test {
protected:
    SecureInputMonitorPortTest() : defaults(folder.path("defaults.json")) {
        // A key combination: secure input silences it.
        KeyShortcut::save({keyCode(2), modifiers::command | modifiers::option, {}},
                          QString::fromLatin1(keys::globalHotkeyShortcut), defaults, center);
        monitor = std::make_unique<SecureInputMonitor>(source, notifier, std::nullopt, defaults, center, clock);
        port = std::make_unique<SecureInputMonitorPort>(*monitor, nullptr);
        // Both callbacks are set before start(), so a change reported during the start is counted
        // too.
        port->setBlockChanged([this] { ++changes; });
        port->setOrchestratorStateProvider([this] { return pipeline; });
        port->start();
    }

    test::TempFolder folder;
    UserDefaults defaults;
    NotificationCenter center;
    FakeClock clock;
    HeldSource source;
    NoNotices notifier;
    // The port is built on *monitor, so it is declared after it and destroyed first.
    std::unique_ptr<SecureInputMonitor> monitor;
    std::unique_ptr<SecureInputMonitorPort> port;
    PipelineState pipeline;
    int changes = 0;
};

TEST_F(SecureInputMonitorPortTest, AHoldNamesItsHolderUntilItEnds) {
    source.on = true;
    clock.advance(15s);
    const auto block = port->block();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->appName, "Notes");
    EXPECT_EQ(block->pid, 100);
    EXPECT_EQ(block->culprit, SecureInputBlock::Culprit::KnownApp);
    // A lower bound, because the number of notifications per hold is not part of the contract.
    EXPECT_GT(changes, 0);

    source.on = false;
    clock.advance(5s);
    EXPECT_FALSE(port->block());
}

TEST_F(SecureInputMonitorPortTest, OnlyARecordingOrProcessingPipelineRetractsTheWarning) {
    const std::vector<std::pair<PipelineState::Kind, bool>> cases{
        {PipelineState::Kind::Idle, true},       {PipelineState::Kind::Recording, false},
        {PipelineState::Kind::Processing, false}, {PipelineState::Kind::Prompt, true},
        {PipelineState::Kind::Error, true},
    };
    for (const auto& [kind, warned] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Each case first lets the previous hold end. Without this, the block raised for Idle
        // could still stand when Recording is checked. The pipeline state is set before the new
        // hold begins.
        source.on = false;
        clock.advance(10s);
        pipeline = PipelineState{kind, {}, {}};
        source.on = true;
        clock.advance(15s);
        EXPECT_EQ(port->block().has_value(), warned);
    }
}

}  // namespace
}  // namespace murvo
