// The main and onboarding windows: which one a request shows, their fixed sizes, the first
// placement centred on the pointer's screen and the remembered frame after it, bringing back an
// open window, finishing onboarding, the appearance, the click that ends text editing, and the
// window's shell (permission strip, update banner and blocking screen) in the real content.
#include "app/MainWindowManager.h"
#include "app/PermissionManager.h"
#include "app/UpdateManager.h"
#include "data/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDesktopPanels.h"
#include "platform/fake/FakeMemoryRelease.h"
#include "platform/fake/FakePermissionProbe.h"
#include "platform/fake/FakeUpdater.h"
#include "platform/fake/FakeWindowSystem.h"
#include "ui/main/MainContentModel.h"

#include "TestSupport.h"

#include <QFile>
#include <QPixmap>
#include <QPixmapCache>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

TEST(MainWindowGeometryTest, CentringFramesAndAppearance) {
    EXPECT_EQ(MainWindowManager::centeredOrigin(QRect(0, 0, 1280, 800), QSize(1050, 650)), QPoint(115, 75));
    EXPECT_EQ(MainWindowManager::centeredOrigin(QRect(1920, 24, 1440, 876), QSize(1050, 650)), QPoint(2115, 137));
    // A screen smaller than the window: centred anyway, sticking out on both sides.
    EXPECT_EQ(MainWindowManager::centeredOrigin(QRect(0, 0, 1000, 600), QSize(1050, 650)), QPoint(-25, -25));

    const std::pair<const char*, std::optional<QRect>> frames[] = {
        {"10 20 1050 650", QRect(10, 20, 1050, 650)},
        {"-1200 5 1050 650", QRect(-1200, 5, 1050, 650)},
        {"10 20 1050", std::nullopt},
        {"a b c d", std::nullopt},
        {"10 20 0 650", std::nullopt},
        {"", std::nullopt},
        {"{{10, 20}, {1050, 650}}", std::nullopt},
    };
    for (const auto& [text, frame] : frames) EXPECT_EQ(MainWindowManager::parseFrame(QString::fromLatin1(text)), frame) << text;
    EXPECT_EQ(MainWindowManager::frameText(QRect(-3, 4, 1050, 650)), QStringLiteral("-3 4 1050 650"));

    EXPECT_TRUE(MainWindowManager::isDark(QStringLiteral("深色"), false));
    EXPECT_FALSE(MainWindowManager::isDark(QStringLiteral("淺色"), true));
    EXPECT_TRUE(MainWindowManager::isDark(QStringLiteral("系統"), true));
    EXPECT_FALSE(MainWindowManager::isDark(QStringLiteral("whatever"), false));
}

struct MainWindowManagerTest : ::testing::Test {
    MainWindowManagerTest() {
        defaults.setValue(QString::fromLatin1(keys::onboardingCompleted), true);
        UpdateManager::Dependencies updateDeps;
        updateDeps.clock = &clock;
        updateDeps.defaults = &defaults;
        updateDeps.notifications = &center;
        updateDeps.runningVersion = [] { return QStringLiteral("1.0.0"); };
        updates = std::make_unique<UpdateManager>(&updater, updateDeps);
    }
    ~MainWindowManagerTest() override {
        manager.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    MainWindowManager& make(QUrl contentQml = {}) {
        MainWindowManager::Dependencies deps;
        deps.defaults = &defaults;
        deps.makeContent = [this](ModelContext*, QObject* parent) {
            MainWindowShell::Sources sources;
            sources.permissions = &permissions;
            sources.clock = &clock;
            sources.defaults = &defaults;
            sources.updates = updates.get();
            sources.panels = &panels;
            MainContentModel::Services services;
            services.defaults = &defaults;
            services.center = &center;
            services.shell = new MainWindowShell(std::move(sources), parent);
            ++contentsMade;
            return new MainContentModel(std::move(services), parent);
        };
        if (!contentQml.isEmpty()) deps.contentQml = contentQml;
        deps.makeOnboardingModel = [this](std::function<void()> onComplete, QObject* parent) {
            finish = std::move(onComplete);
            return new QObject(parent);
        };
        deps.startStandby = [this] { ++standbys; standbyWhileMainWindowAbsent = manager->window() == nullptr; };
        deps.pointerScreenArea = [this] { return pointerScreen; };
        deps.systemIsDark = [] { return false; };
        deps.bundle = [] { return LocalizationBundle(); };
        deps.desktop = &desktop;
        deps.memory = memory;
        manager = std::make_unique<MainWindowManager>(std::move(deps));
        return *manager;
    }
    // Runs what was posted, the deletions too, and then what they posted in turn.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            test::drainEvents();
        }
    }
    QString savedFrame() const { return defaults.stringValue(QString::fromLatin1(MainWindowManager::kFrameKey)); }
    static QQuickItem* find(QQuickItem* parent, const char* name) {
        if (!parent) return nullptr;
        if (parent->objectName() == QLatin1String(name)) return parent;
        for (QQuickItem* child : parent->childItems())
            if (QQuickItem* found = find(child, name)) return found;
        return nullptr;
    }

    test::TempFolder folder;
    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
    NotificationCenter center;
    FakeWindowSystem desktop;
    std::shared_ptr<FakeMemoryRelease> memory = std::make_shared<FakeMemoryRelease>();
    FakeClock clock;
    FakePermissionProbe probe;
    PermissionManager permissions{probe};
    FakeDesktopPanels panels;
    FakeUpdater updater;
    std::unique_ptr<UpdateManager> updates;
    std::optional<QRect> pointerScreen = QRect(0, 0, 1280, 800);
    std::unique_ptr<MainWindowManager> manager;
    std::function<void()> finish;
    int contentsMade = 0;
    int standbys = 0;
    bool standbyWhileMainWindowAbsent = false;
};

TEST_F(MainWindowManagerTest, FirstWindowIsCentredFixedAndComesBackWhereItWasLeft) {
    auto& windows = make();
    windows.showMainWindow();
    QQuickView* first = windows.window();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->size(), QSize(1050, 650));
    EXPECT_EQ(first->minimumSize(), QSize(1050, 650));
    EXPECT_EQ(first->maximumSize(), QSize(1050, 650));
    EXPECT_EQ(first->title(), QStringLiteral("Murvo Voice"));
    EXPECT_EQ(first->position(), QPoint(115, 75));
    EXPECT_EQ(first->status(), QQuickView::Ready);
    ASSERT_NE(windows.content(), nullptr);
    EXPECT_TRUE(windows.content()->onScreen());

    // Shown again while open: the same window, nothing rebuilt.
    windows.showMainWindow();
    EXPECT_EQ(windows.window(), first);
    EXPECT_EQ(contentsMade, 1);

    // What is remembered is the frame's corner.
    first->setPosition(300, 40);
    const QMargins frame = first->frameMargins();
    const QString expected = QStringLiteral("%1 %2 1050 650").arg(300 - frame.left()).arg(40 - frame.top());
    EXPECT_TRUE(test::spinUntil([&] { return savedFrame() == expected; })) << savedFrame().toStdString();
    QPointer<MainContentModel> firstContent = windows.content();
    bool offScreen = false;
    QObject::connect(firstContent.data(), &MainContentModel::onScreenChanged,
                     [&] { offScreen = firstContent && !firstContent->onScreen(); });
    first->close();
    settle();
    EXPECT_TRUE(offScreen);
    EXPECT_FALSE(firstContent) << "a closed window's content is not kept";

    // A closed window is replaced by a fresh one at the remembered place, with fresh content.
    pointerScreen = QRect(0, 0, 800, 600);
    windows.showMainWindow();
    ASSERT_NE(windows.window(), nullptr);
    EXPECT_TRUE(windows.window()->isVisible());
    EXPECT_EQ(windows.window()->position(), QPoint(300, 40));
    EXPECT_EQ(contentsMade, 2);
    EXPECT_EQ(windows.content()->selectedTab(), SidebarTab::home);
}

TEST_F(MainWindowManagerTest, UnreadableOrLostFrameCentresAgain) {
    for (const char* stored : {"garbage", "-90000 -90000 1050 650"}) {
        SCOPED_TRACE(stored);
        defaults.setValue(QString::fromLatin1(MainWindowManager::kFrameKey), QString::fromLatin1(stored));
        auto& windows = make();
        windows.showMainWindow();
        EXPECT_EQ(windows.window()->position(), QPoint(115, 75));
    }
}

TEST_F(MainWindowManagerTest, MinimizedWindowIsRestoredNotRebuilt) {
    auto& windows = make();
    windows.showMainWindow();
    QQuickView* view = windows.window();
    view->showMinimized();
    windows.showMainWindow();
    EXPECT_EQ(windows.window(), view);
    EXPECT_NE(view->windowState(), Qt::WindowMinimized);
    EXPECT_EQ(contentsMade, 1);
}

// A link handed over brings up only what is open and not minimized, and opens nothing.
TEST_F(MainWindowManagerTest, HandedOverLinkBringsUpOpenWindowsOnly) {
    auto& windows = make();
    windows.bringOpenWindowsForward();
    EXPECT_EQ(windows.window(), nullptr);
    EXPECT_EQ(windows.onboardingWindow(), nullptr);

    windows.showMainWindow();
    QQuickView* view = windows.window();
    // Asked of the desktop the way its taskbar asks, which a manager preventing focus stealing
    // grants.
    desktop.broughtToFront.clear();
    windows.bringOpenWindowsForward();
    EXPECT_EQ(desktop.broughtToFront, std::vector<std::uint64_t>{view->winId()});
    view->showMinimized();
    desktop.broughtToFront.clear();
    windows.bringOpenWindowsForward();
    EXPECT_EQ(view->windowState(), Qt::WindowMinimized);
    EXPECT_TRUE(desktop.broughtToFront.empty());
    EXPECT_EQ(contentsMade, 1);
}

TEST_F(MainWindowManagerTest, OnboardingFirstThenTheMainWindow) {
    defaults.setValue(QString::fromLatin1(keys::onboardingCompleted), false);
    defaults.setValue(QString::fromLatin1(keys::alwaysListening), true);
    auto& windows = make();
    windows.showMainWindow();
    EXPECT_EQ(windows.window(), nullptr);
    QQuickView* onboarding = windows.onboardingWindow();
    ASSERT_NE(onboarding, nullptr);
    EXPECT_TRUE(onboarding->isVisible());
    EXPECT_EQ(onboarding->size(), QSize(880, 640));
    EXPECT_EQ(onboarding->maximumSize(), QSize(880, 640));
    EXPECT_EQ(onboarding->position(), QPoint(200, 80));
    // Without an onboarding view in this build, a placeholder holds the window.
    EXPECT_NE(find(onboarding->rootObject(), "onboardingPlaceholder"), nullptr);

    windows.showMainWindow();
    EXPECT_EQ(windows.onboardingWindow(), onboarding);
    EXPECT_EQ(windows.window(), nullptr);

    ASSERT_TRUE(finish);
    defaults.setValue(QString::fromLatin1(keys::onboardingCompleted), true);
    finish();
    EXPECT_EQ(standbys, 1);
    EXPECT_TRUE(standbyWhileMainWindowAbsent);
    EXPECT_EQ(windows.onboardingWindow(), nullptr);
    ASSERT_NE(windows.window(), nullptr);
    EXPECT_TRUE(windows.window()->isVisible());
}

// At quit the windows go before their engine, also a replaced window still waiting for its
// deletion, and nothing opens afterwards. The open window first closes as the user's closing
// does: its content goes off screen (which closes a mode editor left open).
TEST_F(MainWindowManagerTest, ClosingAllTakesEveryWindowThenTheEngineAndOpensNothingAfter) {
    auto& windows = make();
    windows.showMainWindow();
    QPointer<QQuickView> first = windows.window();
    ASSERT_TRUE(first);
    first->close();
    windows.showMainWindow();
    QPointer<QQuickView> second = windows.window();
    ASSERT_TRUE(second);
    ASSERT_NE(first.data(), second.data());
    ASSERT_TRUE(first) << "the closed window is deleted later";
    QPointer<QQmlEngine> engine = second->engine();
    QPointer<MainContentModel> content = windows.content();
    ASSERT_TRUE(engine && content);
    // The views must be gone by the time the engine goes.
    bool viewsGoneFirst = false;
    QObject::connect(engine.data(), &QObject::destroyed, [&] { viewsGoneFirst = !first && !second; });
    second->show();
    content->appeared();
    bool offScreenFirst = false;
    QObject::connect(content.data(), &MainContentModel::onScreenChanged, [&] { offScreenFirst = content && !content->onScreen(); });

    windows.closeAll();
    EXPECT_TRUE(offScreenFirst);
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    EXPECT_FALSE(content);
    EXPECT_FALSE(engine);
    EXPECT_TRUE(viewsGoneFirst);
    EXPECT_EQ(windows.window(), nullptr);

    windows.showMainWindow();
    EXPECT_EQ(windows.window(), nullptr);
    EXPECT_EQ(contentsMade, 2);
}

// A closed window takes its engine with it once no other window needs the engine, and what
// only the windows used is handed back after it; the next window builds a new one.
TEST_F(MainWindowManagerTest, ClosedWindowsAreDeletedAndTheLastTakesTheEngine) {
    defaults.setValue(QString::fromLatin1(keys::onboardingCompleted), false);
    auto& windows = make();
    windows.showMainWindow();
    QPointer<QQuickView> onboarding = windows.onboardingWindow();
    ASSERT_TRUE(onboarding);
    QPointer<QQmlEngine> engine = onboarding->engine();
    EXPECT_EQ(memory->loadings, 1);
    bool engineGoneAtRelease = false;
    memory->onUnloaded = [&] { engineGoneAtRelease = !engine; };
    // An icon the pages drew, still in Qt's pixmap cache.
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    ASSERT_TRUE(QPixmapCache::insert(QStringLiteral("page icon"), icon));
    onboarding->close();
    settle();
    QPixmap cached;
    EXPECT_FALSE(QPixmapCache::find(QStringLiteral("page icon"), &cached));
    EXPECT_FALSE(onboarding);
    EXPECT_EQ(windows.onboardingWindow(), nullptr);
    EXPECT_FALSE(engine);
    EXPECT_EQ(memory->unloads, 1);
    EXPECT_TRUE(engineGoneAtRelease);

    // Onboarding again, then it hands over to the main window: the engine stays for that one.
    windows.showMainWindow();
    onboarding = windows.onboardingWindow();
    ASSERT_TRUE(onboarding);
    engine = onboarding->engine();
    defaults.setValue(QString::fromLatin1(keys::onboardingCompleted), true);
    finish();
    settle();
    EXPECT_FALSE(onboarding);
    QPointer<QQuickView> main = windows.window();
    ASSERT_TRUE(main);
    EXPECT_TRUE(engine);
    EXPECT_EQ(main->engine(), engine.data());
    // Handing over keeps the engine: nothing was unloaded.
    EXPECT_EQ(memory->loadings, 2);
    EXPECT_EQ(memory->unloads, 1);

    main->close();
    settle();
    EXPECT_FALSE(main);
    EXPECT_EQ(windows.window(), nullptr);
    EXPECT_EQ(windows.content(), nullptr);
    EXPECT_FALSE(engine);
    EXPECT_EQ(memory->unloads, 2);

    windows.showMainWindow();
    ASSERT_NE(windows.window(), nullptr);
    EXPECT_TRUE(windows.window()->isVisible());
    EXPECT_EQ(windows.window()->status(), QQuickView::Ready);

    // The release waits a pass of the event loop after the engine goes, for what its end left
    // for later. A window opened in that pass has an engine of its own loading: nothing is
    // handed back then, and the window's own close does it later.
    engine = windows.window()->engine();
    windows.window()->close();
    for (int pass = 0; pass < 20 && engine; ++pass) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::sendPostedEvents();
    }
    ASSERT_FALSE(engine);
    EXPECT_EQ(memory->unloads, 2);
    windows.showMainWindow();
    ASSERT_NE(windows.window(), nullptr);
    settle();
    EXPECT_EQ(memory->loadings, 4);
    EXPECT_EQ(memory->unloads, 2);
    EXPECT_TRUE(windows.window()->isVisible());
    windows.window()->close();
    settle();
    EXPECT_EQ(memory->unloads, 3);
}

TEST_F(MainWindowManagerTest, FinishingWithoutAlwaysListeningStartsNoStandby) {
    defaults.setValue(QString::fromLatin1(keys::onboardingCompleted), false);
    auto& windows = make();
    windows.showMainWindow();
    windows.finishOnboarding();
    EXPECT_EQ(standbys, 0);
    EXPECT_NE(windows.window(), nullptr);
}

TEST_F(MainWindowManagerTest, AppearanceFollowsTheSetting) {
    auto& windows = make();
    windows.showMainWindow();
    EXPECT_FALSE(windows.kit().dark());
    const QColor light = windows.window()->color();
    defaults.setValue(QString::fromLatin1(keys::appearanceMode), QStringLiteral("深色"));
    EXPECT_TRUE(windows.kit().dark());
    EXPECT_NE(windows.window()->color(), light);
    EXPECT_EQ(windows.window()->color(), windows.kit().pageBackground());
    defaults.setValue(QString::fromLatin1(keys::appearanceMode), QStringLiteral("something else"));
    EXPECT_FALSE(windows.kit().dark());
}

TEST_F(MainWindowManagerTest, ClickOutsideATextFieldEndsEditing) {
    const QString path = folder.path(QStringLiteral("Content.qml"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"(import QtQuick
        Item { property var model
               TextInput { objectName: "field"; x: 10; y: 10; width: 200; height: 30; text: "edit me" } })");
    file.close();
    auto& windows = make(QUrl::fromLocalFile(path));
    windows.showMainWindow();
    QQuickView* view = windows.window();
    ASSERT_TRUE(test::spinUntil([&] { return view->isExposed(); }));
    auto* field = find(view->rootObject(), "field");
    ASSERT_NE(field, nullptr);

    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(50, 25));
    EXPECT_TRUE(field->hasActiveFocus());
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(60, 25));
    EXPECT_TRUE(field->hasActiveFocus());
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(600, 400));
    EXPECT_FALSE(field->hasActiveFocus());
}

TEST_F(MainWindowManagerTest, ShellShowsThePermissionStripAndTheBlockingScreen) {
    LogCapture log;
    probe.microphone = false;
    auto& windows = make();
    windows.showMainWindow();
    QQuickView* view = windows.window();
    MainContentModel* content = windows.content();
    // The refresh on coming on screen shows the strip at once.
    ASSERT_TRUE(content->permissionBannerVisible());
    ASSERT_TRUE(test::spinUntil([&] { return find(view->rootObject(), "permissionRow") != nullptr; }));
    EXPECT_EQ(find(view->rootObject(), "permissionRow")->property("text").toString(), QStringLiteral("麥克風 — 錄音需要"));
    // The button at the strip's far end, inside its padding, and it opens the sound settings.
    QQuickItem* strip = find(view->rootObject(), "permissionBanner");
    QQuickItem* button = find(view->rootObject(), "permissionButton");
    ASSERT_TRUE(strip && button);
    ASSERT_TRUE(test::spinUntil([&] { return button->width() > 0 && strip->width() > 200; }));
    const QRectF stripBox = strip->mapRectToScene(QRectF(0, 0, strip->width(), strip->height()));
    const QRectF buttonBox = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
    EXPECT_NEAR(buttonBox.right(), stripBox.right() - 12, 1.0);
    // Filled with the accent, for its white label: the style's tinted button is a pale blue.
    const QImage shot = view->grabWindow();
    const qreal scale = shot.devicePixelRatio();
    const QColor face = shot.pixelColor(QPointF((buttonBox.left() + 3) * scale, buttonBox.center().y() * scale).toPoint());
    EXPECT_LT(face.red(), 40) << face.name().toStdString();
    EXPECT_GT(face.blue(), 200) << face.name().toStdString();
    panels.soundInstalled = true;
    QMetaObject::invokeMethod(button, "clicked");
    test::drainEvents();
    EXPECT_EQ(panels.soundOpened, 1);
    // The strip's QML loads and binds without a complaint.
    EXPECT_FALSE(log.contains(QStringLiteral("qrc:/Murvo/")));

    // Granted later: gone at the next 2-second tick.
    probe.microphone = true;
    clock.advance(std::chrono::seconds(2));
    test::drainEvents();
    EXPECT_FALSE(content->permissionBannerVisible());

    EXPECT_FALSE(content->updateOverlayVisible());
    updates->checkForceUpdate(QStringLiteral("2.0.0"));
    EXPECT_TRUE(content->updateOverlayVisible());
    ASSERT_TRUE(test::spinUntil([&] { return find(view->rootObject(), "overlayCard") != nullptr; }));

    // Closing the window stops the polling.
    view->close();
    test::drainEvents();
    const int reads = probe.reads;
    clock.advance(std::chrono::seconds(6));
    test::drainEvents();
    EXPECT_EQ(probe.reads, reads);
}

}  // namespace
