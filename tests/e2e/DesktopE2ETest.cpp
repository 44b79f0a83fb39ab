// The real program on desktops laid out as users have them: two monitors side by side with a
// taskbar, and the dictation hotkey changed from the settings page's recorder to a combination,
// whose keys the desktop then hands to the program alone while they are down (a GTK editor shows
// no focus meanwhile).
#include "E2EHarness.h"

#include "data/SettingsKeys.h"
#include "input/KeyShortcut.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRect>

#include <gtest/gtest.h>

#include <iostream>

namespace murvo::e2e {
namespace {

QRect geometry(const QString& window) {
    QMap<QString, int> g;
    for (const QString& line : tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
                                   .split(QLatin1Char('\n'))) {
        g[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1).toInt();
    }
    return QRect(g[QStringLiteral("X")], g[QStringLiteral("Y")], g[QStringLiteral("WIDTH")], g[QStringLiteral("HEIGHT")]);
}

// The window manager's work area of the current desktop.
QRect workArea() {
    // "_NET_WORKAREA(CARDINAL) = 0, 0, 1280, 772"
    const QStringList values = tool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_WORKAREA")})
                                   .section(QLatin1Char('='), 1)
                                   .split(QLatin1Char(','));
    if (values.size() < 4) return {};
    return QRect(values[0].trimmed().toInt(), values[1].trimmed().toInt(), values[2].trimmed().toInt(), values[3].trimmed().toInt());
}

// The test screen split into a left and a right monitor for the time of a scenario.
struct SplitScreen {
    explicit SplitScreen(int width, int height) {
        const QString half = QString::number(width / 2);
        const QString size = QStringLiteral("%1/170x%2/210").arg(half).arg(height);
        tool(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"), QStringLiteral("murvo-left"), size + QStringLiteral("+0+0"), QStringLiteral("screen")});
        tool(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"), QStringLiteral("murvo-right"), size + QStringLiteral("+") + half + QStringLiteral("+0"), QStringLiteral("none")});
        listed = tool(QStringLiteral("xrandr"), {QStringLiteral("--listmonitors")});
    }
    ~SplitScreen() {
        tool(QStringLiteral("xrandr"), {QStringLiteral("--delmonitor"), QStringLiteral("murvo-right")});
        tool(QStringLiteral("xrandr"), {QStringLiteral("--delmonitor"), QStringLiteral("murvo-left")});
    }
    QString listed;
};

class DesktopE2ETest : public ::testing::Test {
public:
    static inline std::unique_ptr<Session> session;
    // The whole display, read before any split.
    static inline QRect display;

    static void SetUpTestSuite() {
        session = std::make_unique<Session>();
        const QStringList size = tool(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}).split(QLatin1Char(' '));
        display = QRect(0, 0, size.value(0).toInt(), size.value(1).toInt());
    }
    static void TearDownTestSuite() { session.reset(); }

    void SetUp() override {
        ASSERT_TRUE(session->start()) << session->problem().toStdString();
        if (!session->signIn()) {
            if (session->problem().startsWith(QLatin1String("not in this build"))) GTEST_SKIP() << session->problem().toStdString();
            FAIL() << session->problem().toStdString();
        }
        if (!waitUntil([] { return !showsOnScreen(kCapsule); })) {
            keyboard::tap(QStringLiteral("Escape"));
            ASSERT_TRUE(waitUntil([] { return !showsOnScreen(kCapsule); })) << "the capsule is still up\n" << log();
        }
        ASSERT_TRUE(field().set(QString()));
    }

    void TearDown() override {
        if (session && session->program() && !session->programRunning()) {
            ADD_FAILURE() << "the program did not survive the scenario: " << session->endReport().toStdString();
        }
    }

    static std::string log() { return session ? session->programLog().toStdString() : std::string(); }
    FieldProgram& field() { return session->field(); }

    // The capsule's frame while it is mapped with its centre on the display. (The harness's
    // check asks xdotool for the display's size, which it answers with one monitor's.)
    static std::optional<QRect> capsuleShown() {
        const QString capsule = visibleWindow(kCapsule);
        if (capsule.isEmpty()) return std::nullopt;
        const QRect frame = geometry(capsule);
        if (frame.isEmpty() || !display.contains(frame.center())) return std::nullopt;
        return frame;
    }

    // Starts a dictation with `start`, answers where the capsule showed, and cancels it.
    static std::optional<QRect> capsuleOfDictation(const std::function<void()>& start) {
        start();
        const bool shown = waitUntil([&] { return capsuleShown().has_value(); });
        // Let it settle where it belongs before reading its place.
        pause(std::chrono::milliseconds(300));
        const QRect frame = capsuleShown().value_or(QRect());
        if (!shown) {
            // Where it went instead, for the failure message.
            for (const QString& w : tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^%1$").arg(kCapsule)})
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
                const QRect g = geometry(w);
                std::cout << "[ capsule  ] window " << w.toStdString() << " at " << g.x() << "," << g.y() << " " << g.width() << "x"
                          << g.height() << "\n";
            }
        }
        keyboard::tap(QStringLiteral("Escape"));
        waitUntil([] { return !capsuleShown(); });
        if (!shown || frame.isEmpty()) return std::nullopt;
        return frame;
    }
};

// One screen split into two monitors, jwm's taskbar along the bottom: the capsule shows on the
// monitor of the window the user types in, standing on the taskbar, not over it.
void capsuleFollowsTheFieldAcrossMonitors(FieldProgram& field, const QRect& display, int scale) {
    const int width = display.width(), height = display.height();
    ASSERT_GT(width, 0);
    SplitScreen split(width, height);
    ASSERT_TRUE(split.listed.contains(QLatin1String("murvo-right"))) << split.listed.toStdString();
    const QRect area = workArea();
    ASSERT_FALSE(area.isEmpty());
    std::cout << "[ monitors ] " << split.listed.simplified().toStdString() << "; work area " << area.x() << "," << area.y()
              << " " << area.width() << "x" << area.height() << "\n";

    const int half = width / 2;
    for (const bool right : {true, false, true}) {
        const QString window = field.windowId();
        tool(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QStringLiteral("--sync"), window, QString::number(half - 200), QStringLiteral("300")});
        tool(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QStringLiteral("--sync"), window, QString::number(right ? half + 60 : 60), QStringLiteral("120")});
        ASSERT_TRUE(field.focus()) << "focus is on " << focusedWindow().toStdString();
        const QRect fieldFrame = geometry(window);
        ASSERT_EQ(fieldFrame.center().x() >= half, right) << "the field did not move: " << fieldFrame.x();

        const auto capsule = DesktopE2ETest::capsuleOfDictation([] { keyboard::tap(kHotkey); });
        ASSERT_TRUE(capsule) << DesktopE2ETest::log();
        const char* side = right ? "right" : "left";
        std::cout << "[ capsule  ] field on the " << side << " monitor: capsule at " << capsule->x() << "," << capsule->y() << " "
                  << capsule->width() << "x" << capsule->height() << "\n";
        EXPECT_EQ(capsule->center().x() >= half, right) << "the capsule is not on the " << side << " monitor";
        EXPECT_GE(capsule->left(), right ? half : 0);
        EXPECT_LE(capsule->right(), right ? width - 1 : half - 1);
        // Its window stands 8 below the work area's edge inside its transparent margin of 16
        // (in points: pixels at twice the scale are twice that): the capsule itself stays above
        // the taskbar.
        EXPECT_LE(capsule->bottom(), area.bottom() + 8 * scale) << "the capsule sits over the taskbar";
        EXPECT_GT(capsule->bottom(), area.bottom() - capsule->height() / 2) << "the capsule floats far above the taskbar";
    }
}

TEST_F(DesktopE2ETest, CapsuleShowsOnTheFrontWindowsMonitorInsideTheWorkArea) {
    capsuleFollowsTheFieldAcrossMonitors(field(), display, 1);
}

// A desktop at twice the scale (as Xft.dpi 192 makes it): the window system's monitors and
// windows are in pixels, the program's windows are placed in Qt's scaled coordinates.
TEST_F(DesktopE2ETest, CapsuleShowsInsideTheWorkAreaOfADesktopAtTwiceTheScale) {
    session->setProgramVariable(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
    // The next scenarios find the program as before, at the desktop's own scale.
    struct Restore {
        ~Restore() {
            session->setProgramVariable(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("1"));
            session->stopProgram();
            session->start();
        }
    } restore;
    session->stopProgram();
    ASSERT_TRUE(session->start()) << session->problem().toStdString();
    ASSERT_TRUE(session->signIn()) << session->problem().toStdString();
    capsuleFollowsTheFieldAcrossMonitors(field(), display, 2);
}

// The settings page's recorder in the real program: it takes a shortcut typed with XTest while
// the program holds the keyboard (with a modifier already held when recording starts), saves it,
// and the new shortcut then starts a dictation.
TEST_F(DesktopE2ETest, SettingsRecorderTakesANewShortcutThatThenStartsADictation) {
    ASSERT_EQ(session->launchAgain({}), 0);
    int status = 0;
    QString errors;
    const QString pid = QString::number(session->programPid());
    tool(QStringLiteral(MURVO_E2E_PRESS), {pid, QStringLiteral("設定"), QStringLiteral("15")}, &status, 20000, &errors);
    ASSERT_EQ(status, 0) << errors.toStdString() << log();
    pause(std::chrono::milliseconds(1500));

    struct Held {
        bool down = false;
        void press() {
            keyboard::down(QStringLiteral("ctrl"));
            down = true;
        }
        void release() {
            if (down) keyboard::up(QStringLiteral("ctrl"));
            down = false;
        }
        ~Held() { release(); }
    } ctrl;
    // The main window has the focus, as when the user clicks the field in it.
    QString mainWindow;
    for (const QString& w : tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid})
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (geometry(w).width() >= 900) mainWindow = w;
    }
    ASSERT_FALSE(mainWindow.isEmpty()) << log();
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), mainWindow});
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), mainWindow});
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == mainWindow; }, std::chrono::seconds(5)));
    pause(std::chrono::milliseconds(500));

    const qsizetype logBefore = session->programLog().size();
    ctrl.press();
    tool(QStringLiteral(MURVO_E2E_PRESS), {pid, QStringLiteral("錄製快捷鍵"), QStringLiteral("10")}, &status, 15000, &errors);
    ASSERT_EQ(status, 0) << errors.toStdString() << log();
    // The keyboard is the recorder's now, and the toolkit has seen the program lose the focus.
    pause(std::chrono::milliseconds(1000));
    keyboard::tap(QStringLiteral("F8"));
    ctrl.release();
    ASSERT_TRUE(waitUntil([&] { return session->programLog().indexOf(QLatin1String("Shortcut recorded"), logBefore) >= 0; }))
        << "the recorder took no shortcut\n" << log();

    // The defaults file is written moments after the change.
    std::optional<KeyShortcut> stored;
    waitUntil([&] {
        UserDefaults defaults(session->path(QStringLiteral("config/ai.murvo.app/defaults.json")));
        stored = KeyShortcut::fromJson(defaults.dataValue(QString::fromLatin1(murvo::keys::globalHotkeyShortcut)));
        return stored && stored->keyCode != keycodes::rightCommand;
    }, std::chrono::seconds(5));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->keyCode, keyCode(100)) << "F8";
    EXPECT_EQ(stored->modifiers & modifiers::mask, modifiers::command) << "Ctrl, held before recording began, belongs to it";

    // The new shortcut starts a dictation in the field.
    ASSERT_TRUE(field().focus()) << "focus is on " << focusedWindow().toStdString();
    const auto capsule = capsuleOfDictation([] {
        keyboard::down(QStringLiteral("ctrl"));
        keyboard::tap(QStringLiteral("F8"));
        keyboard::up(QStringLiteral("ctrl"));
    });
    EXPECT_TRUE(capsule) << "Ctrl+F8 started no dictation\n" << log();

    // Held to talk past the desktop's key-repeat delay, it is one press: one dictation, ended
    // by the release.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xset"), {QStringLiteral("r"), QStringLiteral("on")}), 0);
    const qsizetype beforeHold = session->programLog().size();
    keyboard::down(QStringLiteral("ctrl"));
    keyboard::down(QStringLiteral("F8"));
    pause(std::chrono::milliseconds(1500));
    keyboard::up(QStringLiteral("F8"));
    keyboard::up(QStringLiteral("ctrl"));
    EXPECT_TRUE(waitUntil([&] { return session->programLog().indexOf(QLatin1String("Recording stopped"), beforeHold) >= 0; }))
        << "the release ended no dictation\n" << log();
    pause(std::chrono::milliseconds(500));
    EXPECT_EQ(session->programLog().mid(beforeHold).count(QLatin1String("Recording started")), 1) << log();
    keyboard::tap(QStringLiteral("Escape"));
    waitUntil([] { return !capsuleShown(); });

    // A GTK editor shows no focus while the program holds Ctrl+F8: its selection is read once
    // the keys are up, and the dictation is a rewrite of it.
    QFile notes(session->path(QStringLiteral("notes.txt")));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("rewrite these words");
    notes.close();
    ChildProcess editor(QStringLiteral("mousepad"));
    ASSERT_TRUE(editor.start(QStringLiteral("mousepad"), {notes.fileName()}, session->programEnvironment()))
        << editor.problem().toStdString();
    QString window;
    ASSERT_TRUE(waitUntil([&] {
        window = tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                  QStringLiteral("notes.txt")})
                     .section(QLatin1Char('\n'), 0, 0);
        return !window.isEmpty();
    }, std::chrono::seconds(20))) << "the editor did not show: " << editor.err().toStdString();
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == window; }, std::chrono::seconds(5)));
    pause(std::chrono::milliseconds(500));
    keyboard::down(QStringLiteral("ctrl"));
    keyboard::tap(QStringLiteral("a"));
    keyboard::up(QStringLiteral("ctrl"));
    pause(std::chrono::milliseconds(300));
    const qsizetype beforeRewrite = session->programLog().size();
    keyboard::down(QStringLiteral("ctrl"));
    keyboard::tap(QStringLiteral("F8"));
    keyboard::up(QStringLiteral("ctrl"));
    EXPECT_TRUE(waitUntil([&] { return session->programLog().indexOf(QLatin1String("Rewrite target:"), beforeRewrite) >= 0; }))
        << "the editor's selection was not read\n" << log();
    keyboard::tap(QStringLiteral("Escape"));
    waitUntil([] { return !capsuleShown(); });
    editor.stop(std::chrono::seconds(3));
}

}  // namespace
}  // namespace murvo::e2e
