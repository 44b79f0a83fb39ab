// The main window on a real desktop with a window manager: its size (offered to the manager as one
// that cannot be maximized), its first place centred on the screen, and the place it comes back to
// after being moved and closed (no drift by the frame).
#include "app/MainWindowManager.h"
#include "data/SettingsKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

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

}  // namespace
