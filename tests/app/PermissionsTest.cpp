/*
 * Drives the permission manager and the banner built on it through a fake probe, clock and desktop
 * panels, so a test sets what the system offers by writing plain fields. The manager reads the
 * probe when asked, while the banner works on the values of its last refresh(), called by hand or
 * by the polling timer. A test therefore changes the probe, then refreshes or advances the clock,
 * and only then checks the result.
 */
#include "app/PermissionBannerState.h"
#include "app/PermissionManager.h"
#include "platform/Job.h"
#include "platform/Log.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDesktopPanels.h"
#include "platform/fake/FakePermissionProbe.h"

#include "TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using namespace std::chrono_literals;

TEST(PermissionManagerTest, ChecksFollowTheirLinuxMeaning) {
    struct Case {
        bool microphone, bus, xInput, x11;
        bool mic, accessibility, screen;
    };
    // Each row after the first turns off one probe field. Either bus or xInput being off takes
    // accessibility away, so that grant needs both, while microphone and x11 each decide one grant
    // by themselves.
    const Case cases[] = {
        {true, true, true, true, true, true, true},
        {false, true, true, true, false, true, true},
        {true, false, true, true, true, false, true},
        {true, true, false, true, true, false, true},
        {true, true, true, false, true, true, false},
    };
    for (const Case& c : cases) {
        FakePermissionProbe probe;
        probe.microphone = c.microphone;
        probe.accessibilityBus = c.bus;
        probe.xInput = c.xInput;
        probe.x11 = c.x11;
        PermissionManager permissions(probe);
        EXPECT_EQ(permissions.isMicrophoneGranted(), c.mic);
        EXPECT_EQ(permissions.isAccessibilityGranted(), c.accessibility);
        EXPECT_EQ(permissions.isScreenRecordingGranted(), c.screen);
    }
}

TEST(PermissionManagerTest, RequestsAnswerTheStateOrSwitchTheAccessibilityBusOn) {
    FakePermissionProbe probe;
    PermissionManager permissions(probe);
    LogCapture log;

    EXPECT_TRUE(test::await(permissions.requestMicrophoneAccess()));
    probe.microphone = false;
    EXPECT_FALSE(test::await(permissions.requestMicrophoneAccess()));
    EXPECT_TRUE(log.contains("Microphone access denied", "PermissionManager"));

    permissions.promptAccessibility();
    EXPECT_EQ(probe.enableRequests, 0);  // already on: nothing to switch
    probe.accessibilityBus = false;
    permissions.promptAccessibility();
    EXPECT_EQ(probe.enableRequests, 1);
    // The test does not set accessibilityBus back itself, so the grant seen here comes from the
    // request made through the probe.
    EXPECT_TRUE(permissions.isAccessibilityGranted());
}

class PermissionBannerTest : public ::testing::Test {
protected:
    // Declaration order matters: state is built from the members above it and, being last, is
    // destroyed before them.
    FakePermissionProbe probe;
    PermissionManager permissions{probe};
    FakeClock clock;
    FakeDesktopPanels panels;
    PermissionBannerState state{permissions, clock, &panels};

    QStringList rows(bool screenContext) const {
        QStringList texts;
        for (const auto& row : state.rows(screenContext)) texts << row.text();
        return texts;
    }
};

TEST_F(PermissionBannerTest, RowsForEachMissingPermission) {
    struct Case {
        const char* name;
        bool microphone, bus, xInput, x11, screenContext;
        QStringList rows;
    };
    // With everything off, bus and xInput share one accessibility row, and the wording for missing
    // input extensions wins over the one for the bus. A missing X11 session gives a row only when
    // screen context is on.
    const Case cases[] = {
        {"all granted", true, true, true, true, true, {}},
        {"microphone", false, true, true, true, true, {"麥克風 — 錄音需要"}},
        // The hotkey and pasting work without the bus: what it is needed for is reading fields.
        {"accessibility bus", true, false, true, true, true, {"輔助使用 — 讀取輸入欄位與選取文字需要"}},
        {"input extensions", true, true, false, true, true, {"輔助使用 — 快捷鍵與文字插入需要"}},
        {"screen recording", true, true, true, false, true, {"螢幕錄製 — 螢幕上下文需要"}},
        {"screen recording, screen context off", true, true, true, false, false, {}},
        {"everything", false, false, false, false, true, {"麥克風 — 錄音需要", "輔助使用 — 快捷鍵與文字插入需要", "螢幕錄製 — 螢幕上下文需要"}},
    };
    // Nothing shows before the first refresh.
    probe.microphone = false;
    // The microphone is already off in the probe, so an empty list shows that rows come from the
    // last refresh and not from a fresh read.
    EXPECT_TRUE(rows(true).isEmpty());
    EXPECT_FALSE(state.isBannerVisible(true));

    for (const Case& c : cases) {
        probe.microphone = c.microphone;
        probe.accessibilityBus = c.bus;
        probe.xInput = c.xInput;
        probe.x11 = c.x11;
        // One state object serves all the cases, so a refresh must also drop the rows left from
        // the case before.
        state.refresh();
        EXPECT_EQ(rows(c.screenContext), c.rows) << c.name;
        EXPECT_EQ(state.isBannerVisible(c.screenContext), !c.rows.isEmpty()) << c.name;
    }
    EXPECT_EQ(PermissionBannerState::title(), "部分功能需要設定");
    EXPECT_EQ(PermissionBannerState::buttonTitle(), "前往設定");
}

TEST_F(PermissionBannerTest, ReChecksEveryTwoSecondsWhileShownAndStopsWhenHidden) {
    QSignalSpy micChanges(&state, &PermissionBannerState::micGrantedChanged);
    probe.microphone = false;
    state.startPolling();  // refreshes at once
    EXPECT_FALSE(state.micGranted());
    EXPECT_EQ(micChanges.count(), 1);

    // Granted meanwhile: the next tick removes the row, without anyone asking.
    probe.microphone = true;
    // 1999ms and then 1ms pin the period to 2000ms: no tick before it, one at it.
    clock.advance(1999ms);
    test::drainEvents();
    EXPECT_FALSE(state.micGranted());
    clock.advance(1ms);
    test::drainEvents();
    EXPECT_TRUE(state.micGranted());
    EXPECT_EQ(micChanges.count(), 2);

    // Unchanged values signal nothing.
    clock.advance(4s);
    test::drainEvents();
    EXPECT_EQ(micChanges.count(), 2);

    state.stopPolling();
    EXPECT_FALSE(state.isPolling());
    const int reads = probe.reads;
    // Time for five more ticks: an unchanged read count shows that the probe is left alone, which
    // a look at the row values could not tell.
    clock.advance(10s);
    test::drainEvents();
    EXPECT_EQ(probe.reads, reads);

    // Shown again: refreshed at once, and polled by a new timer.
    probe.microphone = false;
    state.startPolling();
    EXPECT_FALSE(state.micGranted());
    EXPECT_TRUE(state.isPolling());
    EXPECT_EQ(clock.activeTimerCount(), 1);
}

TEST_F(PermissionBannerTest, ButtonAsksOnlyForWhatIsMissing) {
    LogCapture log;
    panels.soundInstalled = true;
    probe.accessibilityBus = false;
    state.refresh();
    state.requestMissingPermissions(false);
    test::drainEvents();
    EXPECT_EQ(probe.enableRequests, 1);
    EXPECT_EQ(panels.soundOpened, 0);  // a microphone is there: nothing to look into
    EXPECT_FALSE(log.contains("Microphone access denied"));

    probe.microphone = false;
    probe.x11 = false;
    state.refresh();
    // X11 is missing too, but with screen context off it is not mentioned; the later call with
    // true, on the same probe values, brings the message.
    state.requestMissingPermissions(false);
    test::drainEvents();
    EXPECT_TRUE(log.contains("Microphone access denied"));
    // No desktop asks for a microphone: the sound settings are where one is plugged in or unmuted.
    EXPECT_EQ(panels.soundOpened, 1);
    EXPECT_FALSE(log.contains("Screen context needs an X11 session"));

    state.requestMissingPermissions(true);
    test::drainEvents();
    EXPECT_TRUE(log.contains("Screen context needs an X11 session"));
}

}  // namespace
}  // namespace murvo
