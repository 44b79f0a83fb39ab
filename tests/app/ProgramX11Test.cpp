#include "TestSupport.h"
#include "data/SettingsKeys.h"
#include "platform/KeyCodes.h"
#include "platform/KeyboardTap.h"
#include "platform/UserDefaults.h"
#include "support/StoreFiles.h"

#include "../platform/support/ReleaseFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QRegularExpression>
#include <QSize>
#include <QUrl>
#include <QThread>

#include <memory>

#include <csignal>

#include <gtest/gtest.h>

namespace murvo {
namespace {

QString tool(const QString& program, const QStringList& arguments);

// The program itself, started on the test desktop with folders of its own.
class ProgramX11Test : public ::testing::Test {
protected:
    test::TempFolder home;
    std::vector<std::unique_ptr<QProcess>> processes;
    std::map<QProcess*, QByteArray> output;
    std::map<QProcess*, qint64> pids;
    std::map<QString, QString> extraEnvironment;

    void SetUp() override {
        for (const char* sub : {"runtime", "data", "config", "cache"}) QDir().mkpath(home.path(sub));
        QFile::setPermissions(home.path("runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override {
        for (auto& process : processes) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            } else if (process->exitStatus() == QProcess::NormalExit) {
                EXPECT_EQ(test::sanitizerReports(pids[process.get()]).toStdString(), "");
            }
        }
        // A program an update started is nobody's child here.
        for (qint64 pid : programsStartedFrom(home.path("install"))) ::kill(pid_t(pid), SIGKILL);
    }

    // The running processes whose program file lies under `folder`.
    static std::vector<qint64> programsStartedFrom(const QString& folder) {
        std::vector<qint64> found;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (!number) continue;
            const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
            if (!exe.isEmpty() && exe.startsWith(folder + u'/')) found.push_back(pid);
        }
        return found;
    }

    // The user went through onboarding earlier: the program starts to the tray alone.
    void finishOnboarding() {
        UserDefaults defaults(home.path("config") + QStringLiteral("/ai.murvo.app/defaults.json"));
        defaults.setValue(QString::fromLatin1(keys::onboardingCompleted), true);
        // A defaults file counts as an earlier install, whose language would be pinned from the
        // desktop's locale; the menus are looked for by their own texts.
        defaults.setValue(QString::fromLatin1(keys::speechLanguage), QStringLiteral("zh-TW"));
        ASSERT_TRUE(defaults.synchronize());
    }

    QProcess* start(const QStringList& arguments, const QString& program = QStringLiteral(MURVO_BINARY)) {
        auto process = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", home.path("runtime"));
        env.insert("XDG_DATA_HOME", home.path("data"));
        env.insert("XDG_CONFIG_HOME", home.path("config"));
        env.insert("XDG_CACHE_HOME", home.path("cache"));
        env.remove("QT_QPA_PLATFORM");
        for (const auto& [name, value] : extraEnvironment) env.insert(name, value);
        // The exit status then says how the program ended; its leaks are judged from the reports.
        test::writeSanitizerReportsTo(env, QStringLiteral("murvo"));
        process->setProcessEnvironment(env);
        QProcess* raw = process.get();
        QObject::connect(raw, &QProcess::readyReadStandardError, [this, raw] {
            output[raw] += raw->readAllStandardError();
        });
        process->start(program, arguments);
        EXPECT_TRUE(process->waitForStarted(10000));
        pids[raw] = process->processId();
        processes.push_back(std::move(process));
        return raw;
    }

    bool logged(QProcess* process, const char* text) const {
        const auto found = output.find(process);
        return found != output.end() && found->second.contains(text);
    }

    bool waitForLog(QProcess* process, const char* text) {
        return test::spinUntil([&] { return logged(process, text); }, std::chrono::seconds(30));
    }

    // Runs the program to its end; answers its exit code (-1 if it did not end).
    int run(const QStringList& arguments, const QString& program = QStringLiteral(MURVO_BINARY)) {
        QProcess* process = start(arguments, program);
        if (!test::spinUntil([&] { return process->state() == QProcess::NotRunning; }, std::chrono::seconds(30))) {
            return -1;
        }
        output[process] += process->readAllStandardError();
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }

    int terminate(QProcess* process) {
        process->terminate();
        if (!test::spinUntil([&] { return process->state() == QProcess::NotRunning; }, std::chrono::seconds(30))) {
            return -1;
        }
        output[process] += process->readAllStandardError();
        return process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -1;
    }

    bool openTrayMenu(QProcess* murvo);

    std::string log(QProcess* process) const {
        const auto found = output.find(process);
        return found == output.end() ? std::string() : found->second.toStdString();
    }
};

TEST_F(ProgramX11Test, StartsPlacesItsStoreAndQuitsCleanly) {
    QProcess* murvo = start({});
    ASSERT_TRUE(waitForLog(murvo, "Murvo Voice started")) << log(murvo);
    EXPECT_TRUE(QFileInfo::exists(home.path("data/ai.murvo.app/murvo.store")));
    EXPECT_TRUE(QFileInfo::exists(home.path("runtime/ai.murvo.app.socket")));

    EXPECT_EQ(terminate(murvo), 0) << log(murvo);
    EXPECT_TRUE(logged(murvo, "Murvo Voice stopped")) << log(murvo);
    EXPECT_FALSE(QFileInfo::exists(home.path("runtime/ai.murvo.app.socket")));
}

// The applications a process has registered on the accessibility bus.
int accessibleApplicationsOf(qint64 pid) {
    const QString address = tool("dbus-send", {"--session", "--dest=org.a11y.Bus", "--print-reply", "/org/a11y/bus",
                                               "org.a11y.Bus.GetAddress"}).section('"', 1, 1);
    const QString children = tool("dbus-send", {"--bus=" + address, "--dest=org.a11y.atspi.Registry", "--print-reply",
                                                "/org/a11y/atspi/accessible/root", "org.a11y.atspi.Accessible.GetChildren"});
    int count = 0;
    static const QRegularExpression busName(QStringLiteral("string \"(:[0-9.]+)\""));
    for (auto match = busName.globalMatch(children); match.hasNext();) {
        const QString owner = tool("dbus-send", {"--bus=" + address, "--dest=org.freedesktop.DBus", "--print-reply", "/",
                                                 "org.freedesktop.DBus.GetConnectionUnixProcessID",
                                                 "string:" + match.next().captured(1)});
        if (owner.section("uint32 ", 1).trimmed().toLongLong() == pid) ++count;
    }
    return count;
}

// GNOME desktops give Qt programs the GTK theme, which starts GTK inside the program. GTK's own
// accessibility bridge must stay off there: it would share the accessibility library with the
// thread that reads other programs. The program's windows are exposed by Qt's bridge alone.
TEST_F(ProgramX11Test, UnderTheGtkThemeOnlyQtExposesTheProgram) {
    extraEnvironment["QT_QPA_PLATFORMTHEME"] = "gtk3";
    QProcess* murvo = start({});
    ASSERT_TRUE(waitForLog(murvo, "Murvo Voice started")) << log(murvo);
    ASSERT_TRUE(test::readFile(QStringLiteral("/proc/%1/maps").arg(pids[murvo])).contains("libgtk-3.so"))
        << "the GTK theme was not used (qt6-gtk-platformtheme)";
    ASSERT_TRUE(test::spinUntil([&] { return accessibleApplicationsOf(pids[murvo]) > 0; }, std::chrono::seconds(20)));
    test::spinUntil([] { return false; }, std::chrono::seconds(1));
    EXPECT_EQ(accessibleApplicationsOf(pids[murvo]), 1);
    EXPECT_EQ(terminate(murvo), 0) << log(murvo);
}

TEST_F(ProgramX11Test, SecondLaunchHandsItsURLToTheRunningProgramAndExits) {
    QProcess* first = start({});
    ASSERT_TRUE(waitForLog(first, "Murvo Voice started")) << log(first);

    const QString callback = "murvo://auth/callback?token=tok-SECRET&email=a%40b.c&refresh=ref-SECRET&access_expires_at=1";
    EXPECT_EQ(run({callback}), 0);
    ASSERT_TRUE(waitForLog(first, "Accepted callback URL: murvo://auth/callback")) << log(first);

    EXPECT_EQ(run({"https://example.com/login?token=other-SECRET"}), 0);
    ASSERT_TRUE(waitForLog(first, "onOpenURL received: https://example.com/login")) << log(first);
    EXPECT_TRUE(logged(first, "Ignored a URL that is not a callback: https://example.com/login")) << log(first);

    EXPECT_EQ(terminate(first), 0) << log(first);
    EXPECT_FALSE(logged(first, "SECRET")) << log(first);
    EXPECT_FALSE(logged(first, "Accepted callback URL: https")) << log(first);
    // Only the first launch built the program.
    for (const auto& [process, text] : output) {
        if (process != first) {
            EXPECT_FALSE(text.contains("Murvo Voice starting")) << text.toStdString();
        }
    }
}

TEST_F(ProgramX11Test, StoreThatCannotBeOpenedEndsTheProgramWithTheMessage) {
    // A folder where the store file belongs cannot be opened, and is not damage either.
    finishOnboarding();  // the interface language: Chinese
    ASSERT_TRUE(QDir().mkpath(home.path("data/ai.murvo.app/murvo.store")));
    QProcess* murvo = start({});
    // A user who started it from the launcher sees why it ends, until they close the message.
    ASSERT_TRUE(waitForLog(murvo, "Store failure shown to the user")) << log(murvo);
    QString window;
    ASSERT_TRUE(test::spinUntil([&] {
        window = tool("xdotool", {"search", "--onlyvisible", "--name", "^Murvo Voice 無法啟動$"}).section('\n', 0, 0);
        return !window.isEmpty();
    })) << log(murvo);
    test::spinUntil([] { return false; }, std::chrono::seconds(1));
    EXPECT_EQ(murvo->state(), QProcess::Running);
    tool("xdotool", {"windowactivate", "--sync", window});
    // Typed to the focus, not to the window: the window is gone once the key is down, and
    // xdotool would then fail to release the key, which then repeats into the next test.
    tool("xdotool", {"key", "Return"});
    ASSERT_TRUE(test::spinUntil([&] { return murvo->state() == QProcess::NotRunning; }, std::chrono::seconds(30)));
    output[murvo] += murvo->readAllStandardError();
    EXPECT_EQ(murvo->exitCode(), 1);
    EXPECT_TRUE(logged(murvo, "Failed to create ModelContainer: ")) << log(murvo);
    EXPECT_FALSE(logged(murvo, "Murvo Voice started")) << log(murvo);
}

TEST_F(ProgramX11Test, DamagedStoreIsSetAsideAndTheUserIsToldWhereItWasKept) {
    finishOnboarding();
    ASSERT_TRUE(QDir().mkpath(home.path("data/ai.murvo.app")));
    QFile damaged(home.path("data/ai.murvo.app/murvo.store"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(8192, '\x01'));
    damaged.close();
    QProcess* murvo = start({});
    ASSERT_TRUE(waitForLog(murvo, "Murvo Voice started")) << log(murvo);
    EXPECT_TRUE(logged(murvo, "Damaged store notice shown")) << log(murvo);
    EXPECT_EQ(QDir(home.path("data/ai.murvo.app")).entryList({"murvo.store.corrupt-*"}).size(), 1);
    EXPECT_TRUE(test::spinUntil([&] {
        return !tool("xdotool", {"search", "--onlyvisible", "--name", "^Murvo Voice 的資料檔已重建$"}).isEmpty();
    }, std::chrono::seconds(30))) << log(murvo);
    // The start's requests to the service end before the program is asked to quit.
    test::spinUntil([] { return false; }, std::chrono::seconds(3));
    EXPECT_EQ(terminate(murvo), 0) << log(murvo);

    // Told once: the next start finds a sound store and says nothing.
    QProcess* again = start({});
    ASSERT_TRUE(waitForLog(again, "Murvo Voice started")) << log(again);
    EXPECT_FALSE(logged(again, "Damaged store notice shown")) << log(again);
    test::spinUntil([] { return false; }, std::chrono::seconds(3));
    EXPECT_EQ(terminate(again), 0) << log(again);
}

// Runs a test tool and answers its standard output.
QString tool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(2000);
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Clicks the program's tray icon until its menu opens; answers whether it did.
bool ProgramX11Test::openTrayMenu(QProcess* murvo) {
    // The icon is docked in the tray at the bottom of the screen (the main window, which an
    // ordinary launch opens, is elsewhere). The dock may still be placing it: a click that opened
    // nothing is tried again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        const qsizetype before = output[murvo].size();
        QMap<QString, int> geometry;
        const bool docked = test::spinUntil([&] {
            const QStringList windows = tool("xdotool", {"search", "--onlyvisible", "--classname", "murvo"}).split('\n');
            for (const QString& window : windows) {
                if (window.isEmpty()) continue;
                geometry.clear();
                for (const QString& line : tool("xdotool", {"getwindowgeometry", "--shell", window}).split('\n')) {
                    geometry[line.section('=', 0, 0)] = line.section('=', 1).toInt();
                }
                if (geometry["WIDTH"] > 0 && geometry["HEIGHT"] > 0 && geometry["Y"] > 700) return true;
            }
            return false;
        }, std::chrono::seconds(30));
        if (!docked) continue;
        const int x = geometry["X"] + geometry["WIDTH"] / 2;
        const int y = geometry["Y"] + geometry["HEIGHT"] / 2;
        tool("xdotool", {"mousemove", "--sync", QString::number(x), QString::number(y), "click", "1"});
        if (test::spinUntil([&] { return output[murvo].indexOf("Status menu opened with", before) >= 0; },
                            std::chrono::seconds(20))) {
            // The menu holds the keyboard once it is up.
            QThread::msleep(300);
            return true;
        }
    }
    return false;
}

TEST_F(ProgramX11Test, TrayIconOpensItsMenuAndQuitEndsTheProgramCleanly) {
    finishOnboarding();
    QProcess* murvo = start({});
    ASSERT_TRUE(waitForLog(murvo, "Murvo Voice started")) << log(murvo);
    ASSERT_TRUE(logged(murvo, "Status item shown; tray available: true")) << log(murvo);
    // The main window an ordinary launch opens takes the focus when it maps, which closes a menu
    // opened before it.
    ASSERT_TRUE(waitForLog(murvo, "Main window shown")) << log(murvo);

    ASSERT_TRUE(openTrayMenu(murvo)) << log(murvo);
    EXPECT_TRUE(logged(murvo, "Status menu opened with 9 entries")) << log(murvo);
    // No item names a shortcut: no key reaches the open and quit items from outside the program,
    // and the keyboard is not watched for the silent-input shortcut (the item alone starts it).
    EXPECT_TRUE(logged(murvo, "靜音輸入 | ")) << log(murvo);
    EXPECT_FALSE(logged(murvo, "Alt+Shift+Space")) << log(murvo);
    EXPECT_FALSE(logged(murvo, "Ctrl+Q")) << log(murvo);

    // The menu holds the keyboard: Up selects the last entry, quit.
    tool("xdotool", {"key", "Up", "Return"});
    ASSERT_TRUE(test::spinUntil([&] { return murvo->state() == QProcess::NotRunning; }, std::chrono::seconds(30)))
        << log(murvo);
    output[murvo] += murvo->readAllStandardError();
    EXPECT_EQ(murvo->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(murvo->exitCode(), 0) << log(murvo);
    EXPECT_TRUE(logged(murvo, "Quit chosen from the status menu")) << log(murvo);
    // The release of the click that opened the menu chose nothing.
    EXPECT_FALSE(logged(murvo, "Silent input chosen")) << log(murvo);
    EXPECT_TRUE(logged(murvo, "Murvo Voice stopped")) << log(murvo);
    EXPECT_FALSE(logged(murvo, "did not drain")) << log(murvo);
}

// The window with this title, when mapped: its frame (empty when none is shown).
QRect visibleWindow(const QString& title) {
    const QString window =
        tool("xdotool", {"search", "--onlyvisible", "--name", QStringLiteral("^%1$").arg(title)}).section('\n', 0, 0);
    if (window.isEmpty()) return {};
    QMap<QString, int> geometry;
    for (const QString& line : tool("xdotool", {"getwindowgeometry", "--shell", window}).split('\n')) {
        geometry[line.section('=', 0, 0)] = line.section('=', 1).toInt();
    }
    return QRect(geometry["X"], geometry["Y"], geometry["WIDTH"], geometry["HEIGHT"]);
}

bool onScreen(const QRect& frame) { return !frame.isEmpty() && QRect(0, 0, 1280, 800).contains(frame.center()); }

// Signed in through the stand-in service's sign-in page, the dictation hotkey records while held.
TEST_F(ProgramX11Test, SignedInThroughTheCallbackTheHeldHotkeyRecordsAndReturnsToIdle) {
    const QString service = qEnvironmentVariable("MURVO_API_BASE_URL");
    if (service.isEmpty()) GTEST_SKIP() << "needs the stand-in service (MURVO_SERVICE_BIN)";

    // The browser: records the page the program opens.
    QDir().mkpath(home.path("bin"));
    const QString opened = home.path("opened-url");
    test::writeFile(home.path("bin/xdg-open"), QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(opened).toUtf8());
    QFile::setPermissions(home.path("bin/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    extraEnvironment["PATH"] = home.path("bin") + ":" + qEnvironmentVariable("PATH");
    finishOnboarding();
    extraEnvironment["SECRET_BACKEND"] = "file";
    extraEnvironment["SECRET_FILE_TEST_PATH"] = home.path("runtime/test.keyring");
    extraEnvironment["SECRET_FILE_TEST_PASSWORD"] = "test-password";
    // The program gets a runtime folder of its own; the desktop's sound server stays reachable.
    const QString pulse = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/pulse/native";
    if (QFileInfo::exists(pulse)) extraEnvironment["PULSE_SERVER"] = "unix:" + pulse;
    // xdotool types Left Ctrl along with Right Ctrl: the hotkey goes through a tap of our own.
    auto typist = createDesktopKeyboardTap();
    ASSERT_TRUE(typist->start([](const KeyEvent&) { return KeyVerdict::pass; }));
    const auto tapHotkey = [&] {
        typist->postKey(keycodes::rightCommand, true);
        typist->postKey(keycodes::rightCommand, false);
    };

    QProcess* murvo = start({});
    ASSERT_TRUE(waitForLog(murvo, "Murvo Voice started")) << log(murvo);
    ASSERT_TRUE(waitForLog(murvo, "No saved session")) << log(murvo);

    // Signed out, the hotkey asks for a sign-in on a card; its button opens the sign-in page.
    tapHotkey();
    ASSERT_TRUE(waitForLog(murvo, "Not authenticated")) << log(murvo);
    QRect card;
    ASSERT_TRUE(test::spinUntil([&] {
        card = visibleWindow("Murvo prompt");
        return onScreen(card);
    }, std::chrono::seconds(30))) << log(murvo);
    bool pageOpened = false;
    // The button sits at the card's bottom right; a card still settling may miss the first click.
    for (int attempt = 0; attempt < 5 && !pageOpened; ++attempt) {
        // Click only once the card has stopped moving (it fades and settles after showing).
        test::spinUntil([&] {
            const QRect before = visibleWindow("Murvo prompt");
            test::spinUntil([] { return false; }, std::chrono::milliseconds(300));
            card = visibleWindow("Murvo prompt");
            return onScreen(card) && card == before;
        });
        const int x = card.right() - 40;
        const int y = card.bottom() - 30;
        tool("xdotool", {"mousemove", "--sync", QString::number(x), QString::number(y), "click", "1"});
        // A whole line: the browser may still be writing it.
        pageOpened = test::spinUntil([&] { return test::readFile(opened).endsWith('\n'); }, std::chrono::seconds(5));
    }
    ASSERT_TRUE(pageOpened) << log(murvo);
    const QUrl page(QString::fromUtf8(test::readFile(opened)).trimmed());
    ASSERT_TRUE(page.toString().startsWith(service)) << page.toString().toStdString();

    // The page, answered for a user, leads to the program's callback; a second launch hands it over.
    const QString location = tool("curl", {"-s", "-o", "/dev/null", "-w", "%{redirect_url}",
                                           page.toString(QUrl::FullyEncoded) + "&email=tester%40example.com"});
    ASSERT_TRUE(location.startsWith("murvo://auth/callback?")) << location.toStdString();
    EXPECT_EQ(run({location}), 0);
    ASSERT_TRUE(waitForLog(murvo, "Sign-in successful")) << log(murvo);

    // Holding Right Ctrl records, with the capsule on the screen.
    ASSERT_TRUE(logged(murvo, "mic: 1")) << log(murvo);
    test::spinUntil([] { return false; }, std::chrono::milliseconds(500));
    typist->postKey(keycodes::rightCommand, true);
    ASSERT_TRUE(waitForLog(murvo, "Recording started")) << log(murvo);
    EXPECT_TRUE(test::spinUntil([] { return onScreen(visibleWindow("Murvo capsule")); }, std::chrono::seconds(10)))
        << log(murvo);
    test::spinUntil([] { return false; }, std::chrono::milliseconds(1500));
    typist->postKey(keycodes::rightCommand, false);

    // Letting go stops it: the silent recording is processed and the program is idle again.
    ASSERT_TRUE(waitForLog(murvo, "Recording stopped")) << log(murvo);
    const auto startedAt = output[murvo].lastIndexOf("Recording started");
    EXPECT_TRUE(output[murvo].indexOf("Dictation state: processing", startedAt) > startedAt) << log(murvo);
    ASSERT_TRUE(test::spinUntil([&] { return output[murvo].indexOf("Dictation state: idle", startedAt) > startedAt; },
                                std::chrono::seconds(30)))
        << log(murvo);
    EXPECT_TRUE(test::spinUntil([] { return !onScreen(visibleWindow("Murvo capsule")); }, std::chrono::seconds(10)))
        << log(murvo);
    EXPECT_FALSE(logged(murvo, "Accidental tap")) << log(murvo);

    EXPECT_EQ(terminate(murvo), 0) << log(murvo);
    EXPECT_FALSE(logged(murvo, "did not drain")) << log(murvo);
}

// A visible window of the program with this size (a client area, as the window manager left it).
QString programWindowOfSize(const QSize& size) {
    const QStringList windows =
        tool("xdotool", {"search", "--onlyvisible", "--classname", "murvo"}).split('\n', Qt::SkipEmptyParts);
    for (const QString& window : windows) {
        QMap<QString, int> geometry;
        for (const QString& line : tool("xdotool", {"getwindowgeometry", "--shell", window}).split('\n')) {
            geometry[line.section('=', 0, 0)] = line.section('=', 1).toInt();
        }
        if (QSize(geometry["WIDTH"], geometry["HEIGHT"]) == size) return window;
    }
    return {};
}

// The lines where QML reported a fault: a warning or error naming a QML file, or a script error.
std::string qmlProblems(const QByteArray& log) {
    static const char* const markers[] = {"qrc:/",         "file:/",          "ReferenceError", "TypeError",
                                          "Cannot assign", "Unable to assign", "is not a type", "is not defined",
                                          "Binding loop",  "Cannot read property", "[qml]",     "[js]"};
    std::string found;
    for (const QByteArray& line : log.split('\n')) {
        if (!line.contains(" W [") && !line.contains(" E [") && !line.contains(" F [")) continue;
        for (const char* marker : markers) {
            if (line.contains(marker)) {
                found += line.toStdString() + '\n';
                break;
            }
        }
    }
    return found;
}

TEST_F(ProgramX11Test, FreshStartShowsTheOnboardingWindowWithoutQmlFaults) {
    QProcess* murvo = start({});
    ASSERT_TRUE(waitForLog(murvo, "Murvo Voice started")) << log(murvo);
    QString window;
    ASSERT_TRUE(test::spinUntil([&] {
        window = programWindowOfSize(QSize(880, 640));
        return !window.isEmpty();
    })) << log(murvo);
    EXPECT_TRUE(programWindowOfSize(QSize(1050, 650)).isEmpty());
    // Let the first step's animations and delayed loads run.
    test::spinUntil([] { return false; }, std::chrono::seconds(3));
    output[murvo] += murvo->readAllStandardError();
    EXPECT_EQ(qmlProblems(output[murvo]), "");

    // The settings command leaves onboarding alone.
    tool("xdotool", {"windowactivate", "--sync", window});
    tool("xdotool", {"key", "--window", window, "ctrl+comma"});
    test::spinUntil([] { return false; }, std::chrono::seconds(1));
    output[murvo] += murvo->readAllStandardError();
    EXPECT_FALSE(logged(murvo, "Settings command from the keyboard")) << log(murvo);
    EXPECT_TRUE(programWindowOfSize(QSize(1050, 650)).isEmpty());

    EXPECT_EQ(terminate(murvo), 0) << log(murvo);
    EXPECT_EQ(qmlProblems(output[murvo]), "");
}

// Clicks each sidebar entry of the main window and checks that its page shows, by the content's
// log line. Quitting afterwards also shows that no page leaves objects behind at exit.
TEST_F(ProgramX11Test, SecondLaunchOpensTheMainWindowAndEverySidebarEntryShowsItsPage) {
    finishOnboarding();
    QProcess* murvo = start({});
    ASSERT_TRUE(waitForLog(murvo, "Murvo Voice started")) << log(murvo);
    // The program opens its window shortly after it starts; minimized, a second launch brings it back.
    QString window;
    const auto mainWindowShows = [&] {
        // A loaded machine can take many seconds to map it.
        return test::spinUntil([&] {
            window = programWindowOfSize(QSize(1050, 650));
            return !window.isEmpty();
        }, std::chrono::seconds(60));
    };
    ASSERT_TRUE(mainWindowShows()) << log(murvo);
    // Mapped is not yet shown: right after mapping the window the program asks for it to be
    // raised and activated (seconds later on a loaded machine), which brings back a window
    // minimized before that.
    ASSERT_TRUE(waitForLog(murvo, "Main window shown")) << log(murvo);
    tool("xdotool", {"windowminimize", "--sync", window});
    ASSERT_TRUE(test::spinUntil([&] { return programWindowOfSize(QSize(1050, 650)).isEmpty(); })) << log(murvo);
    EXPECT_EQ(run({}), 0);
    ASSERT_TRUE(mainWindowShows()) << log(murvo);
    EXPECT_TRUE(logged(murvo, "Another launch handed over 0 URL(s)")) << log(murvo);
    EXPECT_TRUE(programWindowOfSize(QSize(880, 640)).isEmpty());
    ASSERT_TRUE(waitForLog(murvo, "Main window page: home")) << log(murvo);
    test::spinUntil([] { return false; }, std::chrono::milliseconds(500));

    // The entries, 38 tall and 6 apart, in the sidebar's order; the first one's middle is 131
    // below the top (an empty band, the wordmark and the microphone row above it).
    const char* const pages[] = {"home", "history", "dictionary", "modes", "account", "settings"};
    // Home shows already: it is clicked last, from the settings page.
    for (int index : {1, 2, 3, 4, 5, 0}) {
        const QByteArray line = QByteArray("Main window page: ") + pages[index];
        const qsizetype before = output[murvo].size();
        tool("xdotool", {"mousemove", "--sync", "--window", window, "110", QString::number(131 + index * 44), "click", "1"});
        EXPECT_TRUE(test::spinUntil([&] { return output[murvo].indexOf(line, before) >= 0; }, std::chrono::seconds(10)))
            << pages[index] << "\n" << log(murvo);
        // The page builds and settles before the next click.
        test::spinUntil([] { return false; }, std::chrono::milliseconds(1500));
    }
    output[murvo] += murvo->readAllStandardError();
    EXPECT_EQ(qmlProblems(output[murvo]), "");
    // Every page came compiled with the program: none was compiled here, so the engine wrote
    // none to its disk cache.
    QStringList compiledHere;
    for (QDirIterator files(home.path("cache"), {QStringLiteral("*.qmlc")}, QDir::Files, QDirIterator::Subdirectories);
         files.hasNext();)
        compiledHere << files.next();
    EXPECT_EQ(compiledHere.join(QLatin1Char(' ')).toStdString(), "");

    // Closed from its title bar, the window takes its engine, and the pages of the libraries and
    // fonts the windows read in are handed back to the system; the next launch has them again.
    ASSERT_TRUE(test::closeFromTitleBar(window)) << log(murvo);
    ASSERT_TRUE(waitForLog(murvo, "Window engine released")) << log(murvo);
    const QRegularExpression handedBack(QStringLiteral("Handed back [0-9.]+ MB of ([0-9]+) file mappings"));
    const QRegularExpressionMatch released = handedBack.match(QString::fromUtf8(output[murvo]));
    ASSERT_TRUE(released.hasMatch()) << log(murvo);
    EXPECT_GT(released.captured(1).toInt(), 0) << log(murvo);
    const qsizetype beforeReopening = output[murvo].size();
    EXPECT_EQ(run({}), 0);
    ASSERT_TRUE(mainWindowShows()) << log(murvo);
    EXPECT_TRUE(test::spinUntil([&] { return output[murvo].indexOf("Main window page: home", beforeReopening) >= 0; },
                                std::chrono::seconds(20)))
        << log(murvo);
    tool("xdotool", {"mousemove", "--sync", "--window", window, "110", QString::number(131 + 5 * 44), "click", "1"});
    EXPECT_TRUE(test::spinUntil([&] { return output[murvo].indexOf("Main window page: settings", beforeReopening) >= 0; },
                                std::chrono::seconds(10)))
        << log(murvo);

    EXPECT_EQ(terminate(murvo), 0) << log(murvo);
    EXPECT_EQ(qmlProblems(output[murvo]), "");
}

// Ctrl+, in the main window opens its settings page.
TEST_F(ProgramX11Test, CtrlCommaInTheMainWindowOpensTheSettingsPage) {
    finishOnboarding();
    QProcess* murvo = start({});
    ASSERT_TRUE(waitForLog(murvo, "Murvo Voice started")) << log(murvo);
    QString window;
    ASSERT_TRUE(test::spinUntil([&] {
        window = programWindowOfSize(QSize(1050, 650));
        return !window.isEmpty();
    }, std::chrono::seconds(60))) << log(murvo);
    ASSERT_TRUE(waitForLog(murvo, "Main window page: home")) << log(murvo);
    test::spinUntil([] { return false; }, std::chrono::milliseconds(500));

    tool("xdotool", {"windowactivate", "--sync", window});
    tool("xdotool", {"key", "--clearmodifiers", "ctrl+comma"});
    EXPECT_TRUE(waitForLog(murvo, "Main window page: settings")) << log(murvo);
    EXPECT_TRUE(logged(murvo, "Settings command from the keyboard")) << log(murvo);

    EXPECT_EQ(terminate(murvo), 0) << log(murvo);
}

// No secret store, no sound server and no session bus (so no accessibility bus either): the
// program starts, answers the hotkey and quits cleanly all the same.
TEST_F(ProgramX11Test, WithoutKeyringSoundServerOrSessionBusItStartsAnswersTheHotkeyAndQuits) {
    finishOnboarding();
    extraEnvironment["DBUS_SESSION_BUS_ADDRESS"] = "unix:path=" + home.path("runtime/no-bus");
    extraEnvironment["PULSE_SERVER"] = "unix:" + home.path("runtime/no-pulse");
    extraEnvironment["SECRET_BACKEND"] = "";
    auto typist = createDesktopKeyboardTap();
    ASSERT_TRUE(typist->start([](const KeyEvent&) { return KeyVerdict::pass; }));

    QProcess* murvo = start({});
    ASSERT_TRUE(waitForLog(murvo, "Murvo Voice started")) << log(murvo);
    EXPECT_TRUE(logged(murvo, "mic: 0")) << log(murvo);
    // Give the session restore its time against the missing store.
    test::spinUntil([] { return false; }, std::chrono::seconds(2));
    typist->postKey(keycodes::rightCommand, true);
    typist->postKey(keycodes::rightCommand, false);
    // Signed out: the hotkey asks for a sign-in.
    EXPECT_TRUE(waitForLog(murvo, "Not authenticated")) << log(murvo);

    EXPECT_EQ(terminate(murvo), 0) << log(murvo);
    EXPECT_TRUE(logged(murvo, "Murvo Voice stopped")) << log(murvo);
}


// The onboarding walked in the real program from the welcome step to the main window with the
// keyboard (Return, Down, the dictation hotkey) and the mouse (the header's skip and back), a
// screenshot of every step kept in the build folder, and no QML fault in the program's log.
class OnboardingWalkX11Test : public ProgramX11Test, public ::testing::WithParamInterface<const char*> {
protected:
    void TearDown() override {
        // The test desktop keeps the accessibility bus on for the other tests.
        tool("dbus-send", {"--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                           "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                           "variant:boolean:true"});
        ProgramX11Test::TearDown();
    }

    void snap(const QString& window, const QString& name) {
        // The step's entrance (header lines, panel) ends within a second and a half; a loaded
        // machine running the sanitizer build needs longer to draw it.
        test::spinUntil([] { return false; }, std::chrono::seconds(3));
        QDir().mkpath(QStringLiteral(MURVO_SCREENSHOT_DIR));
        const QString file = QStringLiteral(MURVO_SCREENSHOT_DIR "/onboarding-walk-%1-%2.png").arg(GetParam(), name);
        // On a starved machine import now and then writes nothing (the server did not answer it
        // in time): a picture is what is checked here, so it is asked again.
        for (int attempt = 0; attempt < 3; ++attempt) {
            QFile::remove(file);
            tool("import", {"-window", window, file});
            if (QFileInfo(file).size() > 0) break;
            test::spinUntil([] { return false; }, std::chrono::seconds(1));
        }
        EXPECT_TRUE(QFileInfo(file).size() > 0) << file.toStdString();
    }
};

TEST_P(OnboardingWalkX11Test, KeyboardAndMouseWalkEveryStepToTheMainWindow) {
    const QString service = qEnvironmentVariable("MURVO_API_BASE_URL");
    ASSERT_FALSE(service.isEmpty()) << "needs the stand-in service (MURVO_SERVICE_BIN)";
    QDir().mkpath(home.path("bin"));
    const QString opened = home.path("opened-url");
    test::writeFile(home.path("bin/xdg-open"), QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" >> '%1'\n").arg(opened).toUtf8());
    QFile::setPermissions(home.path("bin/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    extraEnvironment["PATH"] = home.path("bin") + ":" + qEnvironmentVariable("PATH");
    extraEnvironment["SECRET_BACKEND"] = "file";
    extraEnvironment["SECRET_FILE_TEST_PATH"] = home.path("runtime/test.keyring");
    extraEnvironment["SECRET_FILE_TEST_PASSWORD"] = "test-password";
    const QString pulse = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/pulse/native";
    if (QFileInfo::exists(pulse)) extraEnvironment["PULSE_SERVER"] = "unix:" + pulse;
    {
        UserDefaults defaults(home.path("config") + QStringLiteral("/ai.murvo.app/defaults.json"));
        defaults.setValue(QString::fromLatin1(keys::speechLanguage), QString::fromLatin1(GetParam()));
        ASSERT_TRUE(defaults.synchronize());
    }
    // The hotkey step starts with the accessibility interface off; its button turns it on.
    tool("dbus-send", {"--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
                       "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled",
                       "variant:boolean:false"});
    auto typist = createDesktopKeyboardTap();
    ASSERT_TRUE(typist->start([](const KeyEvent&) { return KeyVerdict::pass; }));

    QProcess* murvo = start({});
    ASSERT_TRUE(waitForLog(murvo, "Murvo Voice started")) << log(murvo);
    QString window;
    // Generous: a loaded machine running the sanitizer build maps the window late.
    ASSERT_TRUE(test::spinUntil([&] {
        window = programWindowOfSize(QSize(880, 640));
        return !window.isEmpty();
    }, std::chrono::seconds(40))) << log(murvo);
    const auto clickAt = [&](int x, int y) {
        tool("xdotool", {"mousemove", "--sync", "--window", window, QString::number(x), QString::number(y), "click", "1"});
    };
    const auto press = [&](const char* key) {
        tool("xdotool", {"windowactivate", "--sync", window});
        tool("xdotool", {"key", "--clearmodifiers", key});
    };
    const auto reaches = [&](const char* step) {
        return waitForLog(murvo, (QByteArray("Onboarding step: ") + step).constData());
    };
    // The header: back at its left end, skip at its right (the 784-wide body starts 48 in).
    const QPoint back(64, 40), skip(818, 40);

    // Welcome: a click on the window, Down picks the second tool, Return goes on.
    clickAt(440, 20);
    snap(window, "1-welcome");
    press("Down");
    press("Return");
    ASSERT_TRUE(reaches("login")) << log(murvo);
    snap(window, "2-login");

    // Sign-in: Return opens the sign-in page; the page answers through the program's callback.
    press("Return");
    ASSERT_TRUE(test::spinUntil([&] { return test::readFile(opened).endsWith('\n'); }, std::chrono::seconds(10))) << log(murvo);
    const QUrl page(QString::fromUtf8(test::readFile(opened)).trimmed());
    const QString location = tool("curl", {"-s", "-o", "/dev/null", "-w", "%{redirect_url}",
                                           page.toString(QUrl::FullyEncoded) + "&email=tester%40example.com"});
    ASSERT_TRUE(location.startsWith("murvo://auth/callback?")) << location.toStdString();
    // The user is in the browser meanwhile; the link coming back brings the window up again.
    QProcess browser;
    browser.start("xmessage", {"-name", "browser-stand-in", "-geometry", "+0+0", "signing in"});
    ASSERT_TRUE(browser.waitForStarted());
    QString other;
    ASSERT_TRUE(test::spinUntil([&] {
        other = tool("xdotool", {"search", "--onlyvisible", "--classname", "browser-stand-in"}).section('\n', 0, 0);
        return !other.isEmpty();
    }, std::chrono::seconds(10)));
    tool("xdotool", {"windowactivate", "--sync", other});
    EXPECT_EQ(run({location}), 0);
    ASSERT_TRUE(reaches("practice")) << log(murvo);
    EXPECT_TRUE(test::spinUntil([&] { return tool("xdotool", {"getactivewindow"}) == window; }, std::chrono::seconds(10)))
        << "active: " << tool("xdotool", {"getactivewindow"}).toStdString() << ", onboarding: " << window.toStdString();
    browser.kill();
    browser.waitForFinished();
    snap(window, "3-practice");

    // Practice is skipped with the mouse; back and forward again.
    clickAt(skip.x(), skip.y());
    ASSERT_TRUE(reaches("personalize")) << log(murvo);
    const qsizetype atPersonalize = output[murvo].size();
    clickAt(back.x(), back.y());
    ASSERT_TRUE(test::spinUntil([&] { return output[murvo].indexOf("Onboarding step: practice", atPersonalize) >= 0; }))
        << log(murvo);
    clickAt(skip.x(), skip.y());
    ASSERT_TRUE(test::spinUntil([&] { return output[murvo].indexOf("Onboarding step: personalize", atPersonalize) >= 0; }))
        << log(murvo);
    press("Down");
    snap(window, "4-personalize");
    press("Return");
    ASSERT_TRUE(reaches("hotkey")) << log(murvo);
    // This step takes longer to come up under the sanitizers (its recorder and demonstration).
    test::spinUntil([] { return false; }, std::chrono::seconds(2));
    snap(window, "5-hotkey-permission");

    // Return turns the accessibility interface on; the dictation hotkey (Right Ctrl) is detected.
    press("Return");
    ASSERT_TRUE(waitForLog(murvo, "Accessibility bus switched on")) << log(murvo);
    test::spinUntil([] { return false; }, std::chrono::seconds(2));
    typist->postKey(keycodes::rightCommand, true);
    typist->postKey(keycodes::rightCommand, false);
    test::spinUntil([] { return false; }, std::chrono::milliseconds(500));
    snap(window, "6-hotkey-detected");
    press("Return");
    ASSERT_TRUE(waitForLog(murvo, "Onboarding completed")) << log(murvo);
    QString mainWindow;
    ASSERT_TRUE(test::spinUntil([&] {
        mainWindow = programWindowOfSize(QSize(1050, 650));
        return !mainWindow.isEmpty();
    }, std::chrono::seconds(20))) << log(murvo) << tool("sh", {"-c", "for w in $(xdotool search --classname murvo); do xdotool getwindowname $w; xdotool getwindowgeometry $w; done"}).toStdString();
    // The main window's first page draws once its store and figures are read.
    ASSERT_TRUE(waitForLog(murvo, "Main window page: home")) << log(murvo);
    test::spinUntil([] { return false; }, std::chrono::seconds(2));
    snap(mainWindow, "7-main-window");

    output[murvo] += murvo->readAllStandardError();
    EXPECT_EQ(qmlProblems(output[murvo]), "");
    EXPECT_EQ(terminate(murvo), 0) << log(murvo);
    EXPECT_EQ(qmlProblems(output[murvo]), "");
}

INSTANTIATE_TEST_SUITE_P(Languages, OnboardingWalkX11Test, ::testing::Values("zh-TW", "en-US"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param[0] == 'z' ? "TraditionalChinese" : "English");
                         });
// A release installation of the program as the updater finds it: the program, its Info.json naming
// `version`, and the release marker. The program is the build's, without its debug sections (the
// same code, a fraction of the size to pack and download).
bool makeReleaseFolder(const QString& folder, const QString& version) {
    if (!QDir().mkpath(folder + "/bin")) return false;
    QProcess copy;
    copy.start("objcopy", {"--strip-debug", QStringLiteral(MURVO_BINARY), folder + "/bin/murvo"});
    if (!copy.waitForFinished(120000) || copy.exitCode() != 0) return false;
    QFile info(folder + "/bin/Info.json");
    if (!info.open(QIODevice::WriteOnly)) return false;
    info.write(QJsonDocument(QJsonObject{{"CFBundleShortVersionString", version}}).toJson());
    info.close();
    QFile marker(folder + "/.murvo-release");
    return marker.open(QIODevice::WriteOnly);
}

// The folder packed as a release archive (tar, gzip-compressed).
QByteArray packRelease(const QString& folder) {
    QProcess tar;
    tar.start("tar", {"-C", folder, "--use-compress-program=gzip -1", "-cf", "-", "."});
    if (!tar.waitForFinished(120000) || tar.exitCode() != 0) return {};
    return tar.readAllStandardOutput();
}

// Offers a release through the stand-in service's control API.
bool offerRelease(const QString& service, const QString& version, const QByteArray& archive, const QByteArray& signature) {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(service + "/__control/release"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const QByteArray body = QJsonDocument(QJsonObject{{"version", version},
                                                      {"archiveBase64", QString::fromLatin1(archive.toBase64())},
                                                      {"signature", QString::fromLatin1(signature.toBase64())}})
                                .toJson(QJsonDocument::Compact);
    std::unique_ptr<QNetworkReply> reply(network.put(request, body));
    if (!test::spinUntil([&] { return reply->isFinished(); }, std::chrono::seconds(60))) return false;
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
}

void withdrawRelease(const QString& service) {
    QNetworkAccessManager network;
    std::unique_ptr<QNetworkReply> reply(network.deleteResource(QNetworkRequest(QUrl(service + "/__control/release"))));
    test::spinUntil([&] { return reply->isFinished(); }, std::chrono::seconds(10));
}

// The whole update cycle on the desktop: a release installation of 1.0.0 finds 1.0.1 on the
// service's feed, downloads and verifies it; chosen from the tray it is installed and the program
// comes back as 1.0.1, one instance only. A release signed by another key installs nothing.
TEST_F(ProgramX11Test, UpdateFromTheFeedInstallsRelaunchesAndRunsTheNewVersionOnce) {
    const QString service = qEnvironmentVariable("MURVO_API_BASE_URL");
    if (service.isEmpty()) GTEST_SKIP() << "needs the stand-in service (MURVO_SERVICE_BIN)";
    finishOnboarding();
    const QString install = home.path("install/murvo");
    const QString program = install + "/bin/murvo";
    ASSERT_TRUE(makeReleaseFolder(install, "1.0.0"));
    ASSERT_TRUE(makeReleaseFolder(home.path("release"), "1.0.1"));
    const QByteArray archive = packRelease(home.path("release"));
    ASSERT_FALSE(archive.isEmpty());
    struct Withdraw {
        QString service;
        ~Withdraw() { withdrawRelease(service); }
    } withdraw{service};

    // Signed by a key this build does not trust: downloaded, refused, nothing staged or installed.
    const test::ReleaseKey stranger;
    ASSERT_TRUE(offerRelease(service, "1.0.1", archive, stranger.signRelease("1.0.1", archive)));
    QProcess* refused = start({}, program);
    ASSERT_TRUE(waitForLog(refused, "Update download failed")) << log(refused);
    EXPECT_TRUE(logged(refused, "the update's signature is not valid")) << log(refused);
    EXPECT_FALSE(logged(refused, "Update ready to install")) << log(refused);
    EXPECT_EQ(terminate(refused), 0) << log(refused);
    EXPECT_FALSE(QFileInfo::exists(install + ".staging/1.0.1"));
    QFile keptInfo(install + "/bin/Info.json");
    ASSERT_TRUE(keptInfo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(keptInfo.readAll().contains("1.0.0"));

    // Signed by the build's key: staged, then installed from the tray's pinned entry.
    ASSERT_TRUE(offerRelease(service, "1.0.1", archive, test::ReleaseKey::testBuild().signRelease("1.0.1", archive)));
    QProcess* old = start({}, program);
    ASSERT_TRUE(waitForLog(old, "Murvo Voice started")) << log(old);
    ASSERT_TRUE(waitForLog(old, "Update ready to install")) << log(old);
    // The ordinary launch's main window settles first: a click while it maps can go astray.
    ASSERT_TRUE(test::spinUntil([&] { return logged(old, "Main window shown"); }, std::chrono::seconds(60))) << log(old);
    ASSERT_TRUE(openTrayMenu(old)) << log(old);
    EXPECT_TRUE(logged(old, "↻ 重新啟動更新到 v1.0.1")) << log(old);
    tool("xdotool", {"key", "Down", "Return"});
    ASSERT_TRUE(test::spinUntil([&] { return old->state() == QProcess::NotRunning; }, std::chrono::seconds(60))) << log(old);
    output[old] += old->readAllStandardError();
    EXPECT_TRUE(logged(old, "Installing update and relaunching")) << log(old);
    EXPECT_EQ(old->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(old->exitCode(), 0) << log(old);

    // The new version took the program's place and is the running instance.
    QFile installedInfo(install + "/bin/Info.json");
    ASSERT_TRUE(installedInfo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(installedInfo.readAll().contains("1.0.1"));
    EXPECT_TRUE(QFileInfo::exists(install + ".previous/bin/murvo"));
    ASSERT_TRUE(test::spinUntil([&] { return QFileInfo::exists(home.path("runtime/ai.murvo.app.socket")); },
                                std::chrono::seconds(60)));
    QProcess* later = start({}, program);
    ASSERT_TRUE(test::spinUntil([&] { return later->state() == QProcess::NotRunning; }, std::chrono::seconds(30)));
    output[later] += later->readAllStandardError();
    EXPECT_EQ(later->exitCode(), 0) << log(later);
    EXPECT_TRUE(logged(later, "Handed 0 URL(s) to the running Murvo Voice 1.0.1")) << log(later);
    EXPECT_FALSE(logged(later, "Murvo Voice starting")) << log(later);

    // Exactly one instance runs, and it ends cleanly when asked.
    const auto running = programsStartedFrom(home.path("install"));
    ASSERT_EQ(running.size(), 1u);
    ::kill(pid_t(running.front()), SIGTERM);
    EXPECT_TRUE(test::spinUntil([&] { return programsStartedFrom(home.path("install")).empty(); }, std::chrono::seconds(30)));
}

}  // namespace
}  // namespace murvo
