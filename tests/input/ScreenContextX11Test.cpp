// Screen context for a program drawn by another toolkit: a Tk window (wish), which offers no
// accessibility tree. The front window comes from the window manager and its picture is read
// whatever drew it.
#include "input/ActiveApp.h"

#include "TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

QString tool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST(ScreenContextX11Test, TkWindowInFrontIsCaptured) {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs the test desktop (scripts/with-test-desktop)";
    QProcess wish;
    wish.start(QStringLiteral("wish"), {});
    ASSERT_TRUE(wish.waitForStarted(5000)) << "wish (Debian tk) is missing";
    wish.write("wm title . {Murvo Tk context}\n"
               "wm geometry . 640x240+100+100\n"
               ". configure -background white\n"
               "label .l -text {Quarterly budget review} -font {Helvetica 28} -background white -foreground black\n"
               "pack .l -expand 1 -fill both\n");
    QString window;
    ASSERT_TRUE(test::spinUntil([&] {
        window = tool("xdotool", {"search", "--onlyvisible", "--name", "^Murvo Tk context$"}).section('\n', 0, 0);
        return !window.isEmpty();
    }, 10s));
    QProcess::execute(QStringLiteral("xdotool"), {"windowactivate", "--sync", window});

    const AppLookup lookup = AppLookup::desktop();
    std::optional<ActiveApp> app;
    ASSERT_TRUE(test::spinUntil([&] {
        app = currentActiveApp(lookup);
        return app && app->bundleID.compare(QLatin1String("wish"), Qt::CaseInsensitive) == 0;
    }, 5s)) << (app ? app->bundleID.toStdString() : "no application");
    const auto target = ActiveApp::targetWindow(lookup, *app);
    ASSERT_TRUE(target) << "no window found for the Tk program (pid " << app->pid << ")";
    EXPECT_EQ(target->windowID, window.toULongLong());
    const auto image = lookup.windows.captureWindow(target->windowID);
    ASSERT_TRUE(image && !image->isNull());
    EXPECT_EQ(image->width, target->bounds.width());

    // The picture is Tk's drawing: a white window with the label's dark letters (reading them
    // is the text recognition's own test).
    const auto* pixels = reinterpret_cast<const quint32*>(image->pixels.constData());
    qsizetype dark = 0, light = 0;
    for (qsizetype i = 0; i < qsizetype(image->width) * image->height; ++i) {
        const quint32 p = pixels[i];
        const int grey = (int((p >> 16) & 0xff) + int((p >> 8) & 0xff) + int(p & 0xff)) / 3;
        if (grey < 80) ++dark;
        if (grey > 220) ++light;
    }
    EXPECT_GT(dark, 500) << "no letters in the picture";
    EXPECT_GT(light, qsizetype(image->width) * image->height / 2) << "not the white window";

    // The screen-context path finds the same window for the application.
    EXPECT_EQ(ActiveApp::targetWindow(lookup, ActiveApp{app->bundleID, app->displayName, 0, false, PasteRoute::controlV, std::nullopt})->windowID,
              target->windowID);

    wish.kill();
    wish.waitForFinished(3000);
}

}  // namespace
