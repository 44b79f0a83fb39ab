// The secure-input monitor against a scripted holder source, polled in virtual time.
#include "input/SecureInputMonitor.h"

#include "data/SettingsKeys.h"
#include "input/KeyShortcut.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"

#include "TestSupport.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <set>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// Checks how a hold on secure keyboard input becomes a named culprit, an alert, desktop notices
// and log lines. The monitor tests script the holder and the front application in the source
// below, advance a fake clock by 5 s per poll, then read the monitor's state, the recorded hooks
// and notices, and the log file. A scripted change takes effect only at the next poll, so it must
// be made before the clock moves. The last tests call the classification, the run tracking, the
// notice gate and the log writer directly, with no monitor running.
class ScriptedSource final : public SecureInputSource {
public:
    bool secureInputEnabled() override { return on; }
    SecureInputHolder holder() override { return current; }
    std::optional<std::int32_t> frontProcessID() override { return front; }
    // A process exists unless a test lists it in gone, so tests need to name only the ones that
    // have exited. This is separate from the alive flag that the holder itself carries.
    bool processExists(std::int32_t pid) override { return !gone.count(pid); }
    bool reportsSecureInput() const override { return reports; }

    bool reports = true;
    bool on = false;
    SecureInputHolder current;
    // Empty means that the front application is not known, which is different from a front
    // application other than the holder.
    std::optional<std::int32_t> front;
    std::set<std::int32_t> gone;
};

// Keeps the notices in posting order, so a test can count them and compare the wording of the
// first and the repeated one.
class RecordingNotifier final : public DesktopNotifier {
public:
    void post(const DesktopNotice& notice) override { notices.push_back(notice); }
    std::vector<DesktopNotice> notices;
};

// A living holder with its name and bundle known. Tests of a dead or nameless holder fill the
// struct themselves.
SecureInputHolder app(std::int32_t pid, const char* name, const char* bundle) {
    return {pid, QString::fromUtf8(name), QString::fromUtf8(bundle), true};
}

const QString kTitle = "快捷鍵暫時失效";
const QString kNotesBody = "「Notes」正在使用安全鍵盤輸入，關閉它的密碼視窗即可恢復。點擊前往處理。";
// Starts with a space because it is appended directly to the normal body when a hold becomes
// prolonged.
const QString kProlongedLine = " 請把游標點離密碼欄，或重啟該 App。";

// The source, notifier, settings and clock are declared before the monitor that is built on them,
// so they are constructed first and destroyed after it. The folder likewise comes before defaults,
// whose file path is taken from it.
class SecureInputMonitorTest : public ::testing::Test {
protected:
    SecureInputMonitorTest() : defaults(folder.path("defaults.json")) {
        // A hotkey with an ordinary key has to be set here, since a hotkey made of modifiers alone
        // is never reported and would silence the warning tests.
        setHotkey({keyCode(2), modifiers::command | modifiers::option, {}});
        monitor = std::make_unique<SecureInputMonitor>(source, notifier, logPath(), defaults, center, clock);
        monitor->hooks.refreshIcon = [this] { ++iconRefreshes; };
        monitor->hooks.showAlert = [this](const QString& name, SecureInputCulpritKind kind, bool prolonged) {
            // One string per alert, such as "Notes|knownApp|false", lets a test compare the name,
            // kind and prolonged flag at once.
            alerts.push_back(name + "|" + caseName(kind) + "|" + (prolonged ? "true" : "false"));
        };
        monitor->hooks.dismissAlert = [this] { ++dismissals; };
        monitor->hooks.resetAlertDismissal = [this] { ++dismissalResets; };
        monitor->start();
    }

    void setHotkey(const KeyShortcut& hotkey) {
        KeyShortcut::save(hotkey, QString::fromLatin1(keys::globalHotkeyShortcut), defaults, center);
    }
    QString logPath() const { return folder.path("data/secure-input.log"); }
    QStringList logLines() const {
        QFile file(logPath());
        // A log that cannot be opened, for instance because nothing was written yet, reads as no
        // lines. Tests that expect silence rely on this.
        if (!file.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    }
    // One poll, 5 s after the previous one.
    void poll(int times = 1) {
        for (int i = 0; i < times; ++i) clock.advance(5s);
    }
    // Only sets the scene: the monitor learns of the hold at the next poll, and the hold's
    // duration counts from that poll, not from this call.
    void hold(const SecureInputHolder& holder, std::optional<std::int32_t> front) {
        source.on = true;
        source.current = holder;
        source.front = front;
    }

    test::TempFolder folder;
    UserDefaults defaults;
    NotificationCenter center;
    FakeClock clock;
    ScriptedSource source;
    RecordingNotifier notifier;
    std::unique_ptr<SecureInputMonitor> monitor;
    int iconRefreshes = 0;
    int dismissals = 0;
    int dismissalResets = 0;
    QStringList alerts;
};

// The single poll that sees the hold leaves no trace at all: no warning, notice or alert, and no
// line in the log when it ends.
TEST_F(SecureInputMonitorTest, AHoldSeenByOnePollIsNeverReported) {
    hold(app(100, "Notes", "org.notes"), 100);
    poll();
    source.on = false;
    poll(3);
    EXPECT_FALSE(monitor->blockingAppName());
    EXPECT_TRUE(notifier.notices.empty());
    EXPECT_TRUE(alerts.isEmpty());
    EXPECT_TRUE(logLines().isEmpty());
}

// A source that cannot report secure input (the X11 desktop's) is never polled: the fixture's
// monitor keeps the only timer, and a hold such a source would show is never asked for.
TEST_F(SecureInputMonitorTest, ASourceThatCannotReportIsNeverPolled) {
    // The fixture's monitor and the one made below share this clock, so a count that stays at 1
    // after quiet.start() shows that the second monitor added no timer.
    EXPECT_EQ(clock.activeTimerCount(), 1);
    ScriptedSource mute;
    mute.reports = false;
    mute.on = true;
    mute.current = app(100, "Notes", "org.notes");
    mute.front = 100;
    SecureInputMonitor quiet(mute, notifier, folder.path("data/quiet.log"), defaults, center, clock);
    quiet.start();
    EXPECT_EQ(clock.activeTimerCount(), 1);
    // Well past the 10 s after which the same holder in front would cause a warning in a polled
    // monitor.
    clock.advance(60s);
    EXPECT_FALSE(quiet.blockingAppName());
}

// Three polls are needed for the warning because the first one marks second 0: they fall at 0, 5
// and 10 s of the hold.
TEST_F(SecureInputMonitorTest, AFrontAppHoldingTenSecondsWarnsOnceAndTheReleaseRestoresEverything) {
    LogCapture log;
    hold(app(100, "Notes", "org.notes"), 100);
    poll(2);  // 0 s and 5 s into the hold
    EXPECT_FALSE(monitor->blockingAppName());
    poll();  // 10 s
    EXPECT_EQ(monitor->blockingAppName(), QString("Notes"));
    EXPECT_EQ(monitor->blockingAppPID(), 100);
    EXPECT_EQ(monitor->culpritKind(), SecureInputCulpritKind::knownApp);
    EXPECT_FALSE(monitor->isProlonged());
    EXPECT_EQ(alerts, QStringList{"Notes|knownApp|false"});
    ASSERT_EQ(notifier.notices.size(), 1u);
    EXPECT_EQ(notifier.notices[0].identifier, "secure-input-blocked");
    EXPECT_EQ(notifier.notices[0].title, kTitle);
    EXPECT_EQ(notifier.notices[0].body, kNotesBody);
    EXPECT_TRUE(log.contains("Secure Input held > 10s by Notes (pid 100) — hotkeys blocked", "SecureInputMonitor"));

    poll();  // the alert is refreshed on every warning poll; the notice is not repeated
    EXPECT_EQ(alerts.size(), 2);
    EXPECT_EQ(notifier.notices.size(), 1u);

    source.on = false;
    poll();  // 20 s after the first poll
    EXPECT_FALSE(monitor->blockingAppName());
    EXPECT_FALSE(monitor->blockingAppPID());
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(dismissalResets, 1);
    EXPECT_TRUE(log.contains("Secure Input released — hotkeys restored"));
    const QStringList lines = logLines();
    ASSERT_EQ(lines.size(), 1);
    // The duration runs from the first poll that saw the hold, at 09:00:05, to the poll that found
    // it released, at 09:00:25. It does not start at the warning, which came at 09:00:15.
    EXPECT_EQ(lines[0], "2026-01-01T09:00:25Z released Notes pid=100 alive=true knownApp duration=20s");
}

TEST_F(SecureInputMonitorTest, AProlongedHoldNotifiesOnceMoreWithTheExtraSentence) {
    hold(app(100, "Notes", "org.notes"), 100);
    // The first poll is second 0, so twelve polls reach 11 × 5 = 55 s and the thirteenth reaches
    // the 60 s limit.
    poll(12);  // 55 s into the hold
    EXPECT_FALSE(monitor->isProlonged());
    EXPECT_EQ(notifier.notices.size(), 1u);
    poll();  // 60 s
    EXPECT_TRUE(monitor->isProlonged());
    ASSERT_EQ(notifier.notices.size(), 2u);
    EXPECT_EQ(notifier.notices[1].body, kNotesBody + kProlongedLine);
    EXPECT_EQ(alerts.last(), "Notes|knownApp|true");
    poll(3);
    EXPECT_EQ(notifier.notices.size(), 2u);
}

TEST_F(SecureInputMonitorTest, AModifierOnlyHotkeyIsNeverReported) {
    // Three shapes of modifier-only hotkey: Fn alone, one right-hand modifier, and a modifier key
    // combined with a further modifier.
    const KeyShortcut hotkeys[] = {KeyShortcut::fnAlone(), {keycodes::rightCommand, {}, {}},
                                   {keycodes::leftControl, modifiers::option, {keycodes::leftOption}}};
    for (const KeyShortcut& hotkey : hotkeys) {
        SCOPED_TRACE(hotkey.displayText().toStdString());
        setHotkey(hotkey);
        hold(app(100, "Notes", "org.notes"), 100);
        // Twenty polls reach 95 s, past both the 10 s warning and the 60 s prolonged limit, so
        // neither stage may report.
        poll(20);
        EXPECT_FALSE(monitor->blockingAppName());
        EXPECT_TRUE(notifier.notices.empty());
        source.on = false;
        // This poll lets the monitor see the release. Without it the next hotkey would be tested
        // in the middle of the same hold.
        poll();
    }
}

// A recording that starts during the hold is taken as proof that the hotkey still works, so the
// warning is withdrawn and stays withdrawn after the recording ends. Only a release that a poll
// has seen clears this.
TEST_F(SecureInputMonitorTest, ARecordingWithdrawsTheWarningForTheRestOfTheHold) {
    LogCapture log;
    bool recording = false;
    // Captures the local flag by reference, so changing it is enough to steer the next poll. No
    // poll may run after the test body has ended.
    monitor->orchestratorStateProvider = [&] { return recording; };
    hold(app(100, "Notes", "org.notes"), 100);
    poll(3);
    ASSERT_TRUE(monitor->blockingAppName());
    recording = true;
    poll();
    EXPECT_FALSE(monitor->blockingAppName());
    EXPECT_EQ(dismissals, 1);
    EXPECT_TRUE(log.contains("Recording active while Secure Input held — hotkey evidently works, retracting alert"));
    recording = false;
    // The hold goes on without a recording for four more polls, more than a fresh hold needs for a
    // warning, and still nothing is reported.
    poll(4);
    EXPECT_FALSE(monitor->blockingAppName());
    EXPECT_EQ(notifier.notices.size(), 1u);

    // A new hold starts afresh and notifies again, even for the same application.
    source.on = false;
    poll();
    hold(app(100, "Notes", "org.notes"), 100);
    poll(3);
    EXPECT_EQ(monitor->blockingAppName(), QString("Notes"));
    EXPECT_EQ(notifier.notices.size(), 2u);
}

// With more than one holder seen in a hold, being the current holder is not enough to be blamed.
// The holder must be seen holding at three polls while another application is in front.
TEST_F(SecureInputMonitorTest, AlternatingHoldersAreUnknownUntilOneHoldsThreePollsBehindAnother) {
    const auto chrome = app(101, "Chrome", "com.google.Chrome");
    const auto mail = app(102, "Mail", "org.mail");
    hold(mail, 102);
    poll();
    hold(chrome, 101);
    poll();
    hold(mail, 102);
    poll();  // 10 s: two holders, each while in front
    EXPECT_EQ(monitor->culpritKind(), SecureInputCulpritKind::unknown);
    EXPECT_EQ(monitor->blockingAppName(), QString("另一個 App"));
    EXPECT_FALSE(monitor->blockingAppPID());
    // Mail is the current holder, yet Chrome is suggested: the candidate is picked from the
    // holders seen during this hold, and Mail is not of a suggested sort.
    EXPECT_EQ(monitor->unknownCandidateName(), QString("Chrome"));
    EXPECT_TRUE(notifier.notices.back().body.startsWith("有 App 正在背景使用安全鍵盤輸入"));

    // Mail keeps holding while Chrome is in front.
    source.front = 101;
    // Two polls with Mail holding behind Chrome are one short of the three required, so the
    // verdict does not change yet.
    poll(2);
    EXPECT_EQ(monitor->culpritKind(), SecureInputCulpritKind::unknown);
    poll();
    EXPECT_EQ(monitor->culpritKind(), SecureInputCulpritKind::knownApp);
    EXPECT_EQ(monitor->blockingAppName(), QString("Mail"));
    EXPECT_FALSE(monitor->unknownCandidateName());
    EXPECT_EQ(notifier.notices.size(), 2u) << "a new kind notifies again";

    const QStringList lines = logLines();
    ASSERT_GE(lines.size(), 2);
    // A change of holder is logged during the hold, with the front application as it was at the
    // poll that noticed the change.
    EXPECT_TRUE(lines[0].endsWith(" pid 102 -> 101 alive=true front=101")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(" pid 101 -> 102 alive=true front=102")) << lines[1].toStdString();
}

TEST_F(SecureInputMonitorTest, TheCandidateIsOnlyALiveBrowserOrPasswordManager) {
    hold(app(102, "Mail", "org.mail"), 102);
    poll();
    hold(app(103, "Vault", "com.1password.1password"), 103);
    poll();
    source.gone.insert(103);
    // Secure input is still on but no holder can be named, so the verdict is unknown and only the
    // earlier holders could supply a candidate. Mail is the wrong sort of program and Vault no
    // longer exists.
    hold({}, std::nullopt);
    poll();
    EXPECT_EQ(monitor->culpritKind(), SecureInputCulpritKind::unknown);
    EXPECT_FALSE(monitor->unknownCandidateName()) << "the password manager has exited";
}

TEST_F(SecureInputMonitorTest, AHolderThatExitedIsAStaleLock) {
    // The holder's pid is known but its process is dead, with no name or bundle left. The verdict
    // is then a stale lock and no pid is offered, as there is no application to go to.
    hold({100, std::nullopt, std::nullopt, false}, 7);
    poll(3);
    EXPECT_EQ(monitor->culpritKind(), SecureInputCulpritKind::staleLock);
    EXPECT_EQ(monitor->blockingAppName(), QString("系統殘留鎖"));
    EXPECT_FALSE(monitor->blockingAppPID());
    EXPECT_EQ(notifier.notices.back().body, "佔用者已結束，系統殘留鎖，請鎖定螢幕再解鎖；還在就登出再登入。");
}

TEST(SecureInputClassification, FirstMatchingRuleWins) {
    using K = SecureInputCulpritKind;
    // The sets hold optional pids because a poll that finds no holder pid is also remembered, as
    // an entry of its own.
    const std::set<std::optional<ProcessID>> one = {1};
    const std::set<std::optional<ProcessID>> two = {1, 2};
    struct Case {
        std::optional<ProcessID> pid;
        std::optional<QString> bundle;
        std::optional<bool> alive;
        std::set<std::optional<ProcessID>> seen;
        int ticks;
        K kind;
    };
    // The order of the rules shows in the rows: a dead login window is a stale lock, not a login
    // window; a missing pid is unknown even if one holder was seen; and with two holders seen, 2
    // ticks give unknown while 3 give knownApp.
    const Case cases[] = {
        {1, QString("com.apple.loginwindow"), false, one, 0, K::staleLock},
        {1, QString("com.apple.loginwindow"), true, one, 0, K::loginWindow},
        {std::nullopt, std::nullopt, std::nullopt, one, 0, K::unknown},
        {1, QString("a"), std::nullopt, one, 0, K::knownApp},  // unknown liveness counts as alive
        {1, QString("a"), true, two, 2, K::unknown},
        {1, QString("a"), true, two, 3, K::knownApp},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SecureInputMonitor::classifyCulprit(c.pid, c.bundle, c.alive, c.seen, c.ticks), c.kind);
    }
    // The login window has a fixed text: neither the name passed in nor the prolonged flag changes
    // it.
    EXPECT_EQ(SecureInputMonitor::noticeBody("x", K::loginWindow, true),
              "登入視窗佔著安全鍵盤輸入，快捷鍵暫時失效。鎖定螢幕再解鎖即可恢復；還是不行就登出再登入。");
}

// A tick counts only when both pids are known and differ. For pid 1 the fronts 5, 1 and none give
// one tick; pid 2 starts a new run, which counts its own first tick from zero.
TEST(SecureInputAttributionTest, RunsAndDivergentTicks) {
    SecureInputAttribution a;
    a.update(std::nullopt, 5);
    EXPECT_FALSE(a.runPID);
    EXPECT_EQ(a.seen.size(), 1u);
    a.update(1, 5);
    a.update(1, 1);
    a.update(1, std::nullopt);
    EXPECT_EQ(a.runDivergentTicks, 1);
    a.update(2, 5);
    EXPECT_EQ(a.runPID, 2);
    EXPECT_EQ(a.runDivergentTicks, 1);
    // Losing the holder's pid ends the run and clears its ticks, but seen keeps the whole hold's
    // history: none, 1 and 2, so three entries.
    a.update(std::nullopt, 5);
    EXPECT_FALSE(a.runPID);
    EXPECT_EQ(a.runDivergentTicks, 0);
    EXPECT_EQ(a.seen.size(), 3u);
}

// The gate remembers the last kind it notified. A change of kind gives a first notice again, even
// for a kind notified earlier, and if the hold is already prolonged by then, that notice also uses
// up the prolonged one.
TEST(SecureInputNotifyGateTest, FirstPerKindAndOneProlonged) {
    using K = SecureInputCulpritKind;
    using O = SecureInputNotifyGate::Outcome;
    SecureInputNotifyGate gate;
    EXPECT_EQ(gate.evaluate(K::knownApp, false), O::first);
    EXPECT_EQ(gate.evaluate(K::knownApp, false), O::none);
    EXPECT_EQ(gate.evaluate(K::knownApp, true), O::prolonged);
    EXPECT_EQ(gate.evaluate(K::knownApp, true), O::none);
    EXPECT_EQ(gate.evaluate(K::unknown, false), O::first);
    EXPECT_EQ(gate.evaluate(K::knownApp, true), O::first) << "already prolonged when first notified";
    EXPECT_EQ(gate.evaluate(K::knownApp, true), O::none);
}

TEST(SecureInputLog, AnOversizedFileIsCutToItsLastWholeLinesBeforeAppending) {
    test::TempFolder folder;
    const QString path = folder.path("deep/secure-input.log");
    const QDateTime now(QDate(2026, 1, 2), QTime(3, 4, 5), Qt::UTC);
    SecureInputMonitor::appendSecureInputLog(path, now, "first");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "2026-01-02T03:04:05Z first\n");
    file.close();

    // 300,000 bytes of numbered 30-byte lines.
    QByteArray big;
    // The numbers make every line different, so the comparison with the end of the data below
    // cannot match at a wrong offset. The loop stops after 10,000 lines, exactly 300,000 bytes.
    for (int i = 0; big.size() < 300000; ++i) big += QByteArray::number(i).rightJustified(29, '0') + '\n';
    big.truncate(300000);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(big);
    file.close();
    SecureInputMonitor::appendSecureInputLog(path, now, "next");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray cut = file.readAll();
    const QByteArray line = "2026-01-02T03:04:05Z next\n";
    ASSERT_TRUE(cut.endsWith(line));
    const QByteArray kept = cut.left(cut.size() - line.size());
    // At most 131,072 bytes are kept, and the partial line at the cut is dropped: 4,369 whole
    // lines of 30 bytes make 131,070. The lower bound below makes sure that no more than that
    // partial line is lost.
    EXPECT_LE(kept.size(), 131072);
    EXPECT_TRUE(big.endsWith(kept));
    EXPECT_EQ(kept.size() % 30, 0) << "starts at a whole line";
    EXPECT_GT(kept.size(), 131072 - 30);

    // A file at the limit is left whole.
    ASSERT_TRUE(QFile::resize(path, 262144));
    SecureInputMonitor::appendSecureInputLog(path, now, "x");
    // The added 23 bytes are the 20-character time stamp, a space, "x" and the newline. Cutting
    // therefore starts only above 262,144 bytes, twice the size that is kept.
    EXPECT_EQ(QFileInfo(path).size(), 262144 + 23);
}

}  // namespace
