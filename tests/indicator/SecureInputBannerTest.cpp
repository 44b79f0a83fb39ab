// The in-window secure-input banner's model: what it says for each culprit, when it shows
// (driven by the real monitor over a scripted holder), and what "前往處理" does.
#include "FakeFloatingWindow.h"
#include "TestSupport.h"
#include "data/SettingsKeys.h"
#include "indicator/SecureInputAlertPanel.h"
#include "indicator/SecureInputBannerModel.h"
#include "input/KeyShortcut.h"
#include "input/SecureInputMonitor.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;
using Kind = SecureInputCulpritKind;

namespace {

// A secure-input source read from plain fields, so a test scripts what the monitor sees between
// two polls. processExists() answers true for any pid, so a scripted holder counts as a running
// process.
class ScriptedSource final : public SecureInputSource {
public:
    bool secureInputEnabled() override { return on; }
    SecureInputHolder holder() override { return current; }
    std::optional<std::int32_t> frontProcessID() override { return front; }
    bool processExists(std::int32_t) override { return true; }

    bool on = false;
    SecureInputHolder current;
    std::optional<std::int32_t> front;
};

// Drops the notices the monitor posts, as these tests look only at the alert and the banner.
class SilentNotifier final : public DesktopNotifier {
public:
    void post(const DesktopNotice&) override {}
};

TEST(SecureInputBannerModelTest, SaysWhatTheAlertSaysAndOffersTheWayOnlyToANamedCulprit) {
    struct Case {
        Kind kind;
        bool prolonged;
        bool goButton;
        bool fixedHeight;
    };
    // Only a known app gets the button and a message of free height, since its text can grow to
    // two lines when prolonged. The other kinds keep one text, so their height is fixed even with
    // prolonged set.
    const Case cases[] = {
        {Kind::knownApp, false, true, false},
        {Kind::knownApp, true, true, false},
        {Kind::loginWindow, true, false, true},
        {Kind::staleLock, false, false, true},
        {Kind::unknown, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(caseName(c.kind).toStdString() + (c.prolonged ? " prolonged" : ""));
        SecureInputBannerModel banner;
        banner.setContent(QStringLiteral("密碼管理器"), c.kind, c.prolonged);
        EXPECT_TRUE(banner.shown());
        EXPECT_EQ(banner.title(), "快捷鍵暫時失效");
        EXPECT_EQ(banner.goLabel(), "前往處理");
        // Compares with the function the alert's text comes from, so the banner and the alert
        // cannot drift apart in wording.
        EXPECT_EQ(banner.message(), secureInputMessage(QStringLiteral("密碼管理器"), c.prolonged, c.kind));
        EXPECT_EQ(banner.showsGoButton(), c.goButton);
        EXPECT_EQ(banner.messageHasFixedHeight(), c.fixedHeight);
        EXPECT_EQ(banner.kindName(), caseName(c.kind));
    }
    // A fresh model checked against the text spelled out, so the check does not rest on
    // secureInputMessage() alone.
    SecureInputBannerModel banner;
    banner.setContent(QStringLiteral("Notes"), Kind::knownApp, true);
    EXPECT_EQ(banner.message(),
              "「Notes」正在使用安全鍵盤輸入，關閉它的密碼視窗即可恢復\n請把游標點離密碼欄，或重啟該 App。");
    // No culprit: nothing to show and nothing to say.
    banner.setContent(std::nullopt, Kind::unknown, false);
    EXPECT_FALSE(banner.shown());
    EXPECT_TRUE(banner.message().isEmpty());
}

TEST(SecureInputBannerModelTest, NotifiesOnlyRealChanges) {
    SecureInputBannerModel banner;
    QSignalSpy changes(&banner, &SecureInputBannerModel::contentChanged);
    banner.setContent(QStringLiteral("Notes"), Kind::knownApp, false);
    banner.setContent(QStringLiteral("Notes"), Kind::knownApp, false);
    // The second call repeats all three values, so it must not signal.
    EXPECT_EQ(changes.count(), 1);
    banner.setContent(QStringLiteral("Notes"), Kind::knownApp, true);
    banner.setContent(QStringLiteral("Mail"), Kind::knownApp, true);
    banner.setContent(QStringLiteral("Mail"), Kind::staleLock, true);
    banner.setContent(std::nullopt, Kind::staleLock, true);
    // One signal for the first content, none for the repeat, then one each for prolonged, the
    // name, the kind and the removed name: 1 + 0 + 1 + 1 + 1 + 1 = 5.
    EXPECT_EQ(changes.count(), 5);
}

TEST(SecureInputBannerModelTest, GoToCulpritOnlyActivatesIt) {
    std::optional<qint64> pid;
    QList<qint64> activated;
    // Both callbacks capture locals by reference, so pid and activated are declared before the
    // banner and outlive it. The activation returns false to play a culprit that could not be
    // brought forward.
    SecureInputBannerModel banner({[&] { return pid; }, [&](qint64 p) {
                                       activated << p;
                                       return false;
                                   }});
    banner.setContent(QStringLiteral("Notes"), Kind::knownApp, false);
    banner.goToCulprit();
    EXPECT_TRUE(activated.isEmpty()) << "no process known: nothing to activate";
    pid = 4242;
    banner.goToCulprit();
    banner.goToCulprit();
    // Two presses give two activations: the banner remembers no earlier press and, unlike the
    // alert, sets no suppression.
    EXPECT_EQ(activated, QList<qint64>({4242, 4242}));
    // The banner never hides itself, even when the culprit could not be brought forward.
    EXPECT_TRUE(banner.shown());
}

// The real monitor drives both the floating alert and the banner, as the program wires them.
class SecureInputBannerFollowTest : public ::testing::Test {
protected:
    // The order matters: the hotkey is saved before the monitor is built on the same defaults, the
    // hooks are set before start(), and the banner follows last. defaults takes its path from
    // folder, which therefore has to be declared ahead of it.
    SecureInputBannerFollowTest() : defaults(folder.path("defaults.json")) {
        // A hotkey with a main key: one that secure input silences.
        KeyShortcut::save({keyCode(2), modifiers::command | modifiers::option, {}},
                          QString::fromLatin1(keys::globalHotkeyShortcut), defaults, center);
        monitor = std::make_unique<SecureInputMonitor>(source, notifier, std::nullopt, defaults, center, clock);

        SecureInputAlertPanel::Services s;
        s.clock = &clock;
        s.screens = &screens;
        s.makeWindow = [](SecureInputAlertPanel&) {
            auto w = std::make_unique<FakeFloatingWindow>();
            w->fitting = QSize(360, 90);
            return w;
        };
        alert = std::make_unique<SecureInputAlertPanel>(s);
        // The monitor knows nothing of the panel; these three hooks are its whole link to the
        // alert. They look alert up through this when called.
        monitor->hooks.showAlert = [this](const QString& name, Kind kind, bool prolonged) {
            alert->show(name, kind, prolonged);
        };
        monitor->hooks.dismissAlert = [this] { alert->dismiss(); };
        // Clears the flag that close() sets, which is what lets the alert appear again in a later
        // episode.
        monitor->hooks.resetAlertDismissal = [this] { alert->dismissedThisEpisode = false; };
        monitor->start();

        // The first service, the source of the pid, is left empty; once the banner follows the
        // monitor, the pid it activates is that of the monitor's holder.
        banner = std::make_unique<SecureInputBannerModel>(SecureInputBannerModel::Services{
            {}, [this](qint64 pid) {
                activated << pid;
                return true;
            }});
        banner->follow(*monitor);
    }

    // Scripts a holder that is also the front application. Nothing reacts until the next poll(),
    // because only the source's fields change here.
    void hold(std::int32_t pid, const char* name) {
        source.on = true;
        source.current = {pid, QString::fromUtf8(name), QStringLiteral("org.example.") + name, true};
        source.front = pid;
    }
    // Advances in separate steps of 5 seconds, so poll(3) moves the clock by 15 seconds.
    void poll(int times = 1) {
        for (int i = 0; i < times; ++i) clock.advance(5s);
    }

    // The fakes and stores come before the monitor, the alert and the banner, which are built on
    // them and so are destroyed ahead of them.
    TempFolder folder;
    UserDefaults defaults;
    NotificationCenter center;
    FakeClock clock;
    ScriptedSource source;
    SilentNotifier notifier;
    FakeScreenLocator screens;
    std::unique_ptr<SecureInputMonitor> monitor;
    std::unique_ptr<SecureInputAlertPanel> alert;
    std::unique_ptr<SecureInputBannerModel> banner;
    QList<qint64> activated;
};

TEST_F(SecureInputBannerFollowTest, ShowsForTheWholeEpisodeWhateverTheUserDidWithTheAlert) {
    // The fixture leaves both screens empty, so this test gives the alert a front screen to be
    // placed on.
    screens.front = QRect(0, 0, 1280, 800);
    hold(100, "Notes");
    // Two steps bring the clock to 10 seconds, yet the banner is still hidden. It shows on the
    // third, at 15 seconds, which fits a hold counted from the first poll that saw it, at 5
    // seconds.
    poll(2);
    EXPECT_FALSE(banner->shown()) << "not before the hold has lasted 10 seconds";
    poll();
    ASSERT_TRUE(banner->shown());
    EXPECT_EQ(banner->appName(), "Notes");
    EXPECT_EQ(banner->kind(), Kind::knownApp);
    EXPECT_FALSE(banner->prolonged());
    EXPECT_TRUE(alert->isShown());

    // Closing the alert keeps it away for the episode; the banner stays.
    alert->close();
    poll();
    // The poll after close() gives the monitor a chance to show the alert again; the suppression
    // has to withstand it.
    EXPECT_FALSE(alert->isShown());
    EXPECT_TRUE(banner->shown());

    // Its button goes to the process the monitor names and leaves everything showing.
    banner->goToCulprit();
    EXPECT_EQ(activated, QList<qint64>({100}));
    EXPECT_TRUE(banner->shown());

    // A long hold adds the second line.
    poll(10);
    // By now 2 + 1 + 1 + 10 steps have passed, so the clock stands at 70 seconds since the hold
    // was set.
    EXPECT_TRUE(banner->prolonged());
    EXPECT_TRUE(banner->message().contains('\n'));

    // The episode ends: the banner goes; the next episode brings both back.
    source.on = false;
    // One poll that finds secure input off is enough to end the episode. It also resets the
    // alert's suppression, on which the last check of this test depends.
    poll();
    EXPECT_FALSE(banner->shown());
    hold(200, "Mail");
    // The new holder has to last its own 10 seconds, so three polls are needed again; time from
    // the first episode does not count.
    poll(3);
    EXPECT_TRUE(banner->shown());
    EXPECT_EQ(banner->appName(), "Mail");
    EXPECT_TRUE(alert->isShown());
}

TEST_F(SecureInputBannerFollowTest, FollowingALaterMonitorReadsItAtOnce) {
    hold(100, "Notes");
    poll(3);
    ASSERT_TRUE(banner->shown());
    ScriptedSource quiet;
    // This monitor is never started and its source is off, so no event from it can hide the
    // banner: follow() itself has to read the current state.
    SecureInputMonitor other(quiet, notifier, std::nullopt, defaults, center, clock);
    banner->follow(other);
    EXPECT_FALSE(banner->shown());
    // The first monitor no longer drives it.
    poll();
    // The first source is still on and its monitor still runs on the shared clock, so the poll
    // gives a leftover connection the chance to bring the banner back.
    EXPECT_FALSE(banner->shown());
}

}  // namespace
