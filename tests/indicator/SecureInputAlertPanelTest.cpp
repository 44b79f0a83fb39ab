/*
 * Drives the floating secure-input alert with virtual time, a settable screen and a fake window,
 * and checks its texts, its content rebuilds, its move to another screen, its suppression and its
 * go action. The fixture hands the panel callbacks that read and write fixture members, so a test
 * changes a member such as pid or screens.front and then calls the panel or advances the clock.
 * The dismissedThisEpisode flag stays on the panel across dismiss(), so a test that wants the
 * alert back has to clear it first.
 */
#include "FakeFloatingWindow.h"
#include "TestSupport.h"
#include "indicator/SecureInputAlertPanel.h"
#include "platform/fake/FakeClock.h"

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;
using Kind = SecureInputCulpritKind;

namespace {

class SecureInputAlertPanelTest : public ::testing::Test {
protected:
    SecureInputAlertPanelTest() {
        screens.front = QRect(0, 0, 1280, 800);
        SecureInputAlertPanel::Services s;
        s.clock = &clock;
        s.screens = &screens;
        // The panel gets ownership and the fixture keeps only a raw pointer, null until the panel
        // first asks for a window. fittingHeight is read here alone, when a window is made.
        s.makeWindow = [this](SecureInputAlertPanel&) {
            ++windowsMade;
            auto w = std::make_unique<FakeFloatingWindow>();
            w->fitting = QSize(360, fittingHeight);
            window = w.get();
            return w;
        };
        // Reads pid at call time, so a test can name a culprit after the panel is built; an empty
        // pid means no process is known.
        s.blockingAppPID = [this] { return pid; };
        s.activateApp = [this](qint64 p) {
            activated << p;
            return true;
        };
        alert = std::make_unique<SecureInputAlertPanel>(s);
    }

    // The clock and the screens stand before alert because the panel holds pointers to them;
    // members are destroyed in reverse order, so the panel goes first.
    FakeClock clock;
    FakeScreenLocator screens;
    FakeFloatingWindow* window = nullptr;
    int windowsMade = 0;
    int fittingHeight = 90;
    std::optional<qint64> pid;
    QList<qint64> activated;
    std::unique_ptr<SecureInputAlertPanel> alert;
};

TEST_F(SecureInputAlertPanelTest, Messages) {
    const QString known = secureInputMessage("Notes", false, Kind::knownApp);
    EXPECT_EQ(known, "「Notes」正在使用安全鍵盤輸入，關閉它的密碼視窗即可恢復");
    EXPECT_EQ(secureInputMessage("Notes", true, Kind::knownApp), known + "\n請把游標點離密碼欄，或重啟該 App。");
    // Without a known app the text depends on the kind alone: "A" not prolonged must equal "B"
    // prolonged, and no second line appears.
    for (Kind kind : {Kind::loginWindow, Kind::staleLock, Kind::unknown}) {
        EXPECT_EQ(secureInputMessage("A", false, kind), secureInputMessage("B", true, kind)) << caseName(kind).toStdString();
        EXPECT_FALSE(secureInputMessage("A", false, kind).contains('\n'));
    }
    EXPECT_TRUE(secureInputMessage("", false, Kind::staleLock).startsWith("佔用者已結束"));
    EXPECT_EQ(appDisplayName(), "Murvo Voice");
}

TEST_F(SecureInputAlertPanelTest, ContentIsRebuiltOnlyWhenItsKeyChanges) {
    alert->show("Notes", Kind::knownApp, false);
    EXPECT_EQ(alert->shownKey(), QStringLiteral("Notes|knownApp|false"));
    EXPECT_EQ(window->frame(), alertFrame(*screens.front, QSize(360, 90)));
    EXPECT_TRUE(window->visible());
    alert->show("Notes", Kind::knownApp, false);
    EXPECT_EQ(alert->contentBuilds(), 1);
    fittingHeight = 110;
    // The existing window is reused, so its own size hint has to change; fittingHeight would only
    // reach a newly made window.
    window->fitting = QSize(360, 110);
    alert->show("Notes", Kind::knownApp, true);
    // The repeated show left the count at 1; only turning prolonged from false to true changed the
    // key and caused a second build.
    EXPECT_EQ(alert->contentBuilds(), 2);
    EXPECT_EQ(window->frame().height(), 110);
    EXPECT_EQ(windowsMade, 1);
    EXPECT_TRUE(alert->showsGoButton());
}

TEST_F(SecureInputAlertPanelTest, FollowsTheFrontScreenEveryHalfSecond) {
    alert->show("Notes", Kind::knownApp, false);
    screens.front = QRect(1280, 0, 1920, 1080);
    // 499 ms is one short of the half second, so the old frame must still hold; the next
    // millisecond completes it.
    clock.advance(std::chrono::milliseconds(499));
    drainEvents();
    EXPECT_EQ(window->frame(), alertFrame(QRect(0, 0, 1280, 800), QSize(360, 90)));
    clock.advance(std::chrono::milliseconds(1));
    drainEvents();
    EXPECT_EQ(window->frame(), alertFrame(*screens.front, QSize(360, 90)));
    // The program in front: the screen under the pointer.
    screens.front.reset();
    screens.underMouse = QRect(0, 0, 1280, 800);
    clock.advance(std::chrono::milliseconds(500));
    drainEvents();
    EXPECT_EQ(window->frame(), alertFrame(*screens.underMouse, QSize(360, 90)));
}

TEST_F(SecureInputAlertPanelTest, ClosedStaysAwayForTheEpisode) {
    alert->show("Notes", Kind::knownApp, false);
    alert->close();
    EXPECT_FALSE(alert->isShown());
    // The changed prolonged flag would give a new content key, yet it does not lift the
    // suppression.
    alert->show("Notes", Kind::knownApp, true);
    EXPECT_FALSE(alert->isShown());
    // dismiss() alone keeps the suppression; the monitor's episode end clears it.
    alert->dismiss();
    alert->show("Notes", Kind::knownApp, true);
    EXPECT_FALSE(alert->isShown());
    alert->dismissedThisEpisode = false;
    alert->dismiss();
    alert->show("Notes", Kind::knownApp, true);
    EXPECT_TRUE(alert->isShown());
    // After several rounds of closing, dismissing and showing, just one follow timer may be
    // running.
    EXPECT_EQ(clock.activeTimerCount(), 1);
}

TEST_F(SecureInputAlertPanelTest, GoToCulpritActivatesItWhenKnownAndAlwaysSuppresses) {
    alert->show("Notes", Kind::knownApp, false);
    alert->goToCulprit();
    // With pid empty there is nothing to activate, but the request still counts as the user's
    // dismissal.
    EXPECT_TRUE(activated.isEmpty());
    EXPECT_TRUE(alert->dismissedThisEpisode);
    alert->dismissedThisEpisode = false;
    pid = 4242;
    alert->show("Notes", Kind::knownApp, false);
    alert->goToCulprit();
    EXPECT_EQ(activated, QList<qint64>({4242}));
    EXPECT_FALSE(alert->isShown());
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(SecureInputAlertPanelTest, GoButtonOnlyForANamedCulprit) {
    for (Kind kind : {Kind::loginWindow, Kind::staleLock, Kind::unknown}) {
        alert->show("X", kind, false);
        EXPECT_FALSE(alert->showsGoButton()) << caseName(kind).toStdString();
        // Hides the alert between rounds without setting the suppression flag, so the next kind
        // can be shown.
        alert->dismiss();
    }
}

}  // namespace
