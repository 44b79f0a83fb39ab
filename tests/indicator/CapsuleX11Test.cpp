// The capsule on the test desktop: it appears over another program whose text field keeps the
// keyboard focus and keeps receiving typed keys; typing into the capsule takes the focus, stays
// out of the taskbar, and hands the focus back.
#include "QuickCapsule.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;

namespace {

class KeyField {
public:
    ~KeyField() {
        process.kill();
        process.waitForFinished(3000);
    }
    bool start() {
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            while (process.canReadLine()) {
                const QString line = QString::fromUtf8(process.readLine()).trimmed();
                if (line.startsWith("ready ")) windowId = line.section(QLatin1Char(' '), 1, 1);  // "ready <id> <pid>"
                if (line.startsWith("text ")) text = line.mid(5);
            }
        });
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(MURVO_KEYFIELD), {});
        return spinUntil([this] { return !windowId.isEmpty(); }, 10s);
    }
    QProcess process;
    QString windowId;
    QString text;
};

QString run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

QString focusedWindow() { return run("xdotool", {"getwindowfocus"}); }

// The window's top-level ancestor (its window manager frame, or itself), as xwininfo names it.
QString topLevelOf(QString id) {
    for (int depth = 0; depth < 8; ++depth) {
        const QString tree = run("xwininfo", {"-id", id, "-tree"});
        const QString root = tree.section("Root window id: ", 1, 1).section(' ', 0, 0);
        const QString parent = tree.section("Parent window id: ", 1, 1).section(' ', 0, 0);
        if (parent.isEmpty() || parent == root) return id;
        id = parent;
    }
    return id;
}

// Where a top-level window stands among the root's children, 0 for the topmost.
int stackingPlace(const QString& id) {
    const QStringList lines = run("xwininfo", {"-root", "-children"}).split('\n');
    int place = 0;
    for (const QString& line : lines) {
        const QString first = line.trimmed().section(' ', 0, 0);
        if (!first.startsWith("0x")) continue;
        if (first.toULongLong(nullptr, 16) == id.toULongLong(nullptr, 0)) return place;
        ++place;
    }
    return -1;
}

class CapsuleX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs the test desktop (scripts/with-test-desktop)";
        ASSERT_TRUE(field.start());
        QProcess::execute("xdotool", {"windowactivate", "--sync", field.windowId});
        QProcess::execute("xdotool", {"windowfocus", "--sync", field.windowId});
        ASSERT_TRUE(spinUntil([&] { return focusedWindow() == field.windowId; }, 5s));
        capsule = std::make_unique<QuickCapsule>(nullptr, &desktopWindowSystem());
    }

    KeyField field;
    std::unique_ptr<QuickCapsule> capsule;
};

TEST_F(CapsuleX11Test, CapsuleShowsWhileTheFieldKeepsFocusAndKeys) {
    QProcess::execute("xdotool", {"type", "--delay", "20", "ab"});
    ASSERT_TRUE(spinUntil([&] { return field.text == "ab"; }, 5s)) << field.text.toStdString();

    capsule->panel->showRecording();
    capsule->clock.advance(40ms);
    QQuickWindow* window = capsule->quick();
    ASSERT_TRUE(spinUntil([&] { return window->isExposed(); }, 5s));
    spinUntil([] { return false; }, 300ms);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isActive());
    EXPECT_EQ(focusedWindow(), field.windowId);
    // Bottom centre of the screen. The window asks to reach 8 below the bottom edge; a window
    // manager may keep it on the screen.
    const QRect screen = window->screen()->geometry();
    EXPECT_LE(std::abs(window->geometry().center().x() - screen.center().x()), 1);
    EXPECT_GE(window->geometry().bottom(), screen.bottom() - 1);
    EXPECT_LE(window->geometry().bottom(), screen.bottom() + 8);

    QProcess::execute("xdotool", {"type", "--delay", "20", "cd"});
    EXPECT_TRUE(spinUntil([&] { return field.text == "abcd"; }, 5s)) << field.text.toStdString();
    EXPECT_EQ(focusedWindow(), field.windowId);
    QuickCapsule::screenshot(window, "x11-capsule-recording");

    capsule->panel->dismiss(true);
    capsule->clock.advance(80ms);  // the fade starts after the bars fold
    EXPECT_TRUE(spinUntil([&] { return !window->isVisible(); }, 3s));
    QProcess::execute("xdotool", {"type", "--delay", "20", "e"});
    EXPECT_TRUE(spinUntil([&] { return field.text == "abcde"; }, 5s));
}

// The window manager stacks a focused program in full screen over the windows it keeps above the
// others: the capsule still shows over it, and the program keeps the focus and the keys.
TEST_F(CapsuleX11Test, TheCapsuleShowsOverAProgramInFullScreen) {
    field.process.write("fullscreen\n");
    ASSERT_TRUE(spinUntil([&] { return run("xprop", {"-id", field.windowId, "_NET_WM_STATE"}).contains("FULLSCREEN"); }, 5s));
    spinUntil([] { return false; }, 300ms);

    capsule->panel->showRecording();
    capsule->clock.advance(40ms);
    QQuickWindow* window = capsule->quick();
    ASSERT_TRUE(spinUntil([&] { return window->isExposed(); }, 5s));
    spinUntil([] { return false; }, 500ms);
    const int capsulePlace = stackingPlace(QStringLiteral("0x%1").arg(window->winId(), 0, 16));
    const int fieldPlace = stackingPlace(topLevelOf(field.windowId));
    ASSERT_GE(capsulePlace, 0);
    ASSERT_GE(fieldPlace, 0);
    EXPECT_LT(capsulePlace, fieldPlace) << "the capsule is under the full-screen window";
    EXPECT_EQ(focusedWindow(), field.windowId);
    QProcess::execute("xdotool", {"type", "--delay", "20", "fs"});
    EXPECT_TRUE(spinUntil([&] { return field.text == "fs"; }, 5s)) << field.text.toStdString();
}

TEST_F(CapsuleX11Test, TypingTakesTheKeyboardAndGivesItBack) {
    // A work area clear of the screen's bottom edge, where the window manager would hold it.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        capsule->screens.front = screen->geometry().adjusted(0, 0, 0, -200);
        capsule->screens.underMouse = capsule->screens.front;
    }
    capsule->panel->showTyping(QStringLiteral("寫作"));
    QQuickWindow* window = capsule->quick();
    ASSERT_TRUE(spinUntil([&] { return window->isActive(); }, 5s)) << "the capsule did not get the keyboard";
    // Managed while it holds the keyboard, and still no entry of its own in the taskbar.
    const QString states = run("xprop", {"-id", QString::number(window->winId()), "_NET_WM_STATE"});
    EXPECT_TRUE(states.contains("_NET_WM_STATE_SKIP_TASKBAR")) << states.toStdString();
    EXPECT_TRUE(states.contains("_NET_WM_STATE_SKIP_PAGER")) << states.toStdString();
    // A manager that puts it elsewhere (as a tiling one does as it maps a floating window) is
    // asked once more, and the capsule goes back where the panel put it.
    const QPoint placed = capsule->window().frame().topLeft();
    ASSERT_TRUE(spinUntil([&] { return window->position() == placed; }, 3s));
    bool moved = false;
    const auto watch = QObject::connect(window, &QWindow::xChanged, [&](int x) { moved = moved || x != placed.x(); });
    QProcess::execute("xdotool", {"windowmove", QString::number(window->winId()), "20", "30"});
    EXPECT_TRUE(spinUntil([&] { return moved && window->position() == placed; }, 3s))
        << window->position().x() << "," << window->position().y() << " instead of " << placed.x() << "," << placed.y();
    QObject::disconnect(watch);
    QProcess::execute("xdotool", {"type", "--delay", "20", "hi"});
    EXPECT_TRUE(spinUntil([&] { return capsule->panel->viewModel().typingText() == "hi"; }, 5s))
        << capsule->panel->viewModel().typingText().toStdString();
    EXPECT_TRUE(field.text.isEmpty());

    capsule->panel->dismiss(true);
    EXPECT_TRUE(spinUntil([&] { return focusedWindow() == field.windowId; }, 5s)) << focusedWindow().toStdString();
    QProcess::execute("xdotool", {"type", "--delay", "20", "z"});
    EXPECT_TRUE(spinUntil([&] { return field.text == "z"; }, 5s)) << field.text.toStdString();
}

}  // namespace
