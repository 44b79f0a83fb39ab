// The main window on a real desktop with a window manager: its size (offered to the manager as one
// that cannot be maximized), its first place centred on the screen, the place it comes back to
// after being moved and closed (no drift by the frame), and coming forward when the program asks
// under a manager that prevents focus stealing.
#include "app/MainWindowManager.h"
#include "data/SettingsKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/WindowSystem.h"

#include "TestSupport.h"

#include <QGuiApplication>
#include <QProcess>
#include <QQuickView>
#include <QScreen>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

struct MainWindowX11Test : ::testing::Test {
    MainWindowX11Test() {
        defaults.setValue(QString::fromLatin1(keys::onboardingCompleted), true);
        MainWindowManager::Dependencies deps;
        deps.defaults = &defaults;
        deps.makeContent = [this](ModelContext*, QObject* parent) {
            MainContentModel::Services services;
            services.defaults = &defaults;
            services.center = &center;
            return new MainContentModel(std::move(services), parent);
        };
        deps.bundle = [] { return LocalizationBundle(); };
        deps.desktop = &desktopWindowSystem();
        manager = std::make_unique<MainWindowManager>(std::move(deps));
    }
    ~MainWindowX11Test() override {
        manager.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QQuickView* shown() {
        manager->showMainWindow();
        QQuickView* view = manager->window();
        EXPECT_TRUE(view && test::spinUntil([view] { return view->isExposed(); }, std::chrono::seconds(5)));
        test::spinUntil([] { return false; }, std::chrono::milliseconds(300));  // the manager places it
        return view;
    }

    test::TempFolder folder;
    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
    NotificationCenter center;
    std::unique_ptr<MainWindowManager> manager;
};

TEST_F(MainWindowX11Test, FixedSizeCentredThenWhereItWasLeft) {
    QQuickView* view = shown();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->size(), QSize(1050, 650));
    // What the manager may do with it (_MOTIF_WM_HINTS: flags, functions, ...): move, minimize and
    // close, but no maximize button that would do nothing.
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(view->winId()), QStringLiteral("_MOTIF_WM_HINTS")});
    ASSERT_TRUE(xprop.waitForFinished(5000));
    const QStringList hints = QString::fromLatin1(xprop.readAllStandardOutput()).section(QLatin1Char('='), 1).split(QLatin1Char(','));
    ASSERT_GE(hints.size(), 2) << hints.join(QLatin1Char(',')).toStdString();
    const unsigned functions = hints[1].trimmed().toUInt(nullptr, 16);
    constexpr unsigned kMove = 0x4, kMinimize = 0x8, kMaximize = 0x10, kClose = 0x20;
    EXPECT_EQ(functions & (kMove | kMinimize | kClose), kMove | kMinimize | kClose) << std::hex << functions;
    EXPECT_EQ(functions & kMaximize, 0u) << std::hex << functions;
    const QRect area = view->screen()->availableGeometry();
    const QPoint centre = MainWindowManager::centeredOrigin(area, QSize(1050, 650));
    // The window manager's frame may shift the client area a little.
    EXPECT_LE((view->position() - centre).manhattanLength(), 40) << view->position().x() << "," << view->position().y();

    view->setPosition(100, 60);
    ASSERT_TRUE(test::spinUntil([view] { return view->position() == QPoint(100, 60); }, std::chrono::seconds(3)));
    test::spinUntil([] { return false; }, std::chrono::milliseconds(200));
    const QPoint left = view->framePosition();
    view->close();
    test::drainEvents();

    QQuickView* again = shown();
    ASSERT_NE(again, nullptr);
    EXPECT_LE((again->framePosition() - left).manhattanLength(), 2)
        << again->framePosition().x() << "," << again->framePosition().y() << " left at " << left.x() << "," << left.y();
}

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The name the running window manager gives itself.
QString windowManagerName() {
    const QString check = run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
    const QString id = check.section(QLatin1Char(' '), -1);
    if (!id.startsWith(QLatin1String("0x"))) return {};
    return run(QStringLiteral("xprop"), {QStringLiteral("-id"), id, QStringLiteral("_NET_WM_NAME")}).section(QLatin1Char('"'), 1, 1);
}

// GNOME's kind of window manager for the time of a test: it turns a program's request to come
// forward, made after the user worked in another window, into a request for attention.
struct FocusStealingPrevention {
    FocusStealingPrevention() {
        manager.setStandardOutputFile(QProcess::nullDevice());
        manager.setStandardErrorFile(QProcess::nullDevice());
        manager.start(QStringLiteral("metacity"), {QStringLiteral("--replace")});
        up = test::spinUntil([] { return windowManagerName() == QLatin1String("Metacity"); }, std::chrono::seconds(15));
    }
    ~FocusStealingPrevention() {
        manager.terminate();
        manager.waitForFinished(5000);
        // The test desktop's own manager again, for the tests after this one; it ends with the
        // desktop's display, and holds none of the test's output open until then.
        QProcess jwm;
        jwm.setProgram(QStringLiteral("jwm"));
        jwm.setArguments({QStringLiteral("-f"), QStringLiteral(MURVO_JWMRC)});
        jwm.setStandardOutputFile(QProcess::nullDevice());
        jwm.setStandardErrorFile(QProcess::nullDevice());
        jwm.startDetached();
        test::spinUntil([] { return windowManagerName() == QLatin1String("JWM"); }, std::chrono::seconds(15));
    }
    QProcess manager;
    bool up = false;
};

TEST_F(MainWindowX11Test, ComesForwardUnderAManagerThatPreventsFocusStealing) {
    FocusStealingPrevention metacity;
    ASSERT_TRUE(metacity.up) << "metacity did not take over the desktop";
    QQuickView* view = shown();
    ASSERT_NE(view, nullptr);
    const QString mainWindow = QString::number(view->winId());

    // Another program's window in front, where the user clicks: the manager notes the time.
    QProcess other;
    other.start(QStringLiteral("xterm"), {QStringLiteral("-title"), QStringLiteral("the user's terminal"),
                                          QStringLiteral("-geometry"), QStringLiteral("100x40+0+0")});
    QString terminal;
    ASSERT_TRUE(test::spinUntil([&] {
        terminal = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                   QStringLiteral("--name"), QStringLiteral("^the user's terminal$")})
                       .section(QLatin1Char('\n'), 0, 0);
        return !terminal.isEmpty();
    }, std::chrono::seconds(10)));
    run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), terminal});
    run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), terminal, QStringLiteral("50"),
                                    QStringLiteral("50"), QStringLiteral("click"), QStringLiteral("1")});
    const auto active = [] { return run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}); };
    ASSERT_TRUE(test::spinUntil([&] { return active() == terminal; }, std::chrono::seconds(5)));

    // The program brings its window forward for the user (a second launch, a finished sign-in).
    manager->showMainWindow();
    EXPECT_TRUE(test::spinUntil([&] { return active() == mainWindow; }, std::chrono::seconds(5)))
        << "active: " << active().toStdString() << ", the main window: " << mainWindow.toStdString();
    other.kill();
    other.waitForFinished(3000);
}

}  // namespace
