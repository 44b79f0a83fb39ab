// The main window content's QML over its model: sidebar and page side by side, the page switch,
// the placeholder page, the banners in order above the page, the blocking screen over
// everything; then the home page's tiles and the microphone picker's cards drawn offscreen.
#include "KitScene.h"
#include "data/ModelContainer.h"
#include "platform/NotificationCenter.h"
#include "platform/fake/FakeClock.h"
#include "ui/main/AccountViewModel.h"
#include "ui/main/HomePageModel.h"
#include "ui/main/HomeViewModel.h"
#include "ui/main/MainContentModel.h"
#include "ui/main/MicrophonePickerModel.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;

namespace {

// Loads real QML views over their models in a test scene and measures the items that result. The
// fake shell answers from flags and fixed values, and hands out banner and overlay views whose QML
// the fixture writes to a temporary folder. A test builds its model, passes it to show(), waits
// with spinUntil for an item to appear, then compares rectangles and texts. The shell's setters
// signal each change, so a loaded view can follow a flag without being reloaded.
class Shell final : public MainContentShell {
public:
    explicit Shell(QUrl banner) : banner_(std::move(banner)) {}
    bool micGranted() const override { return !missing; }
    bool accessibilityGranted() const override { return true; }
    bool screenRecordingGranted() const override { return true; }
    void startPermissionPolling() override {}
    void stopPermissionPolling() override {}
    bool isUpdateRequired() const override { return required; }
    bool hasUpdateBanner() const override { return true; }
    bool hasSecureInputBanner() const override { return true; }
    MainShellView permissionBanner() const override { return {banner_, QStringLiteral("model"), model("permission")}; }
    MainShellView updateBanner() const override { return {banner_, QStringLiteral("model"), model("update")}; }
    MainShellView secureInputBanner() const override { return {banner_, QStringLiteral("model"), model("secure")}; }
    MainShellView updateOverlay() const override { return {overlay, QStringLiteral("model"), model("overlay")}; }

    // Makes the named object on first request and returns that same one afterwards. models_ keeps
    // ownership, so the bare pointer handed out is valid only while the shell lives.
    QObject* model(const char* name) const {
        auto found = models_.find(QString::fromLatin1(name));
        if (found != models_.end()) return found->second.get();
        auto* object = new QObject;
        // The banner QML builds its own objectName from this one: "permission" becomes
        // banner_permission, which the test looks up.
        object->setObjectName(QString::fromLatin1(name));
        models_[QString::fromLatin1(name)].reset(object);
        return object;
    }
    // The flag is stored before the signal goes out, so a slot that calls micGranted() at once
    // reads the new value.
    void setMissing(bool value) { missing = value; emit permissionsChanged(); }
    void setRequired(bool value) { required = value; emit updateRequiredChanged(); }

    bool missing = false;
    bool required = false;
    QUrl overlay;

private:
    QUrl banner_;
    mutable std::map<QString, std::unique_ptr<QObject>> models_;
};

// Returns a local file URL for the document it writes. The QFile flushes and closes as the
// function returns, so the text is complete on disk before the caller can load it.
QUrl writeQml(TempFolder& folder, const QString& name, const QByteArray& body) {
    const QString path = folder.path(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(body);
    return QUrl::fromLocalFile(path);
}

struct MainContentViewTest : ::testing::Test, KitScene {
    MainContentViewTest() {
        bannerUrl = writeQml(folder, QStringLiteral("Banner.qml"), R"(import QtQuick
            Rectangle { required property QtObject model; objectName: "banner_" + model.objectName
                        implicitHeight: 40; color: "#30ff9500" })");
        shell = std::make_unique<Shell>(bannerUrl);
        shell->overlay = writeQml(folder, QStringLiteral("Overlay.qml"), R"(import QtQuick
            Rectangle { required property QtObject model; objectName: "blockingScreen"; color: "#66000000" })");
    }

    // The model gets plain pointers to the fixture's defaults, center and shell, so it must not
    // outlive the fixture. Only the account tab gets a page source, which leaves the home tab to
    // the placeholder.
    std::unique_ptr<MainContentModel> content() {
        MainContentModel::Services services;
        services.defaults = &defaults;
        services.center = &center;
        services.shell = shell.get();
        services.account = [] { return AccountSnapshot(); };
        services.build = SidebarViewModel::Build{QStringLiteral("1.0.0"), std::nullopt};
        MainPageSource account;
        account.qml = QUrl(QStringLiteral("qrc:/Murvo/Main/qml/AccountPage.qml"));
        account.makeModel = [](QObject*, QObject* parent) {
            return new AccountViewModel({[] { return AccountSnapshot(); }, [] {}, [] {}, [] { return LocalizationBundle(); }},
                                        parent);
        };
        services.pages[SidebarTab::account] = account;
        return std::make_unique<MainContentModel>(std::move(services));
    }

    // Window and Loader get the same size, so rectangles can be checked against plain numbers. The
    // context property is set before load(), because onLoaded reads testModel. A failed ASSERT
    // here leaves only show(), not the test, so each caller follows with its own ASSERT on an
    // expected item.
    void show(QObject* model, const char* qml, int width, int height) {
        engine.rootContext()->setContextProperty(QStringLiteral("testModel"), model);
        window.resize(width, height);
        ASSERT_TRUE(load(QStringLiteral("Loader { width: %1; height: %2; source: \"qrc:/Murvo/Main/qml/%3\"\n"
                                        "  onLoaded: item.model = testModel }")
                             .arg(width)
                             .arg(height)
                             .arg(QString::fromLatin1(qml))));
    }

    NotificationCenter center;
    QUrl bannerUrl;
    std::unique_ptr<Shell> shell;
};

TEST_F(MainContentViewTest, SidebarPageBannersAndBlockingScreen) {
    auto model = content();
    shell->missing = true;
    show(model.get(), "MainContentView.qml", 1050, 650);
    ASSERT_TRUE(spinUntil([this] { return item("placeholderTitle") != nullptr; }));
    EXPECT_EQ(item("placeholderTitle")->property("text").toString(), QStringLiteral("首頁"));
    EXPECT_EQ(rectOf(item("sidebarColumn")).width(), 220);
    EXPECT_EQ(rectOf(item("pageColumn")).x(), 220);

    // Three banners in order, 40 from the sides and 8 apart, then the page below them.
    QQuickItem* permission = item("banner_permission");
    QQuickItem* update = item("banner_update");
    QQuickItem* secure = item("banner_secure");
    ASSERT_TRUE(permission && update && secure);
    // The page column starts at 220 and the banner is inset by 40 on both sides: x is 260 and the
    // width 1050 - 220 - 80 = 750.
    EXPECT_EQ(rectOf(permission).x(), 220 + 40);
    EXPECT_EQ(rectOf(permission).width(), 1050 - 220 - 80);
    EXPECT_EQ(rectOf(permission).y(), 8);
    // rectOf gives a QRectF, whose bottom() is y plus height, without QRect's off-by-one. Banners
    // 40 high start at 8, 56 and 104, and the page at 144.
    EXPECT_EQ(rectOf(update).y(), rectOf(permission).bottom() + 8);
    EXPECT_EQ(rectOf(secure).y(), rectOf(update).bottom() + 8);
    EXPECT_EQ(rectOf(item("page")).y(), rectOf(secure).bottom());
    screenshot(QStringLiteral("main-content"));

    shell->setMissing(false);
    // Hiding the first banner must also give up its space, so the second moves up to 8. The layout
    // may settle later than the signal, hence the wait.
    EXPECT_TRUE(spinUntil([this] { return rectOf(item("banner_update")).y() == 8; }));
    EXPECT_FALSE(item("permissionBanner")->isVisible());

    // A switch from elsewhere shows the account page.
    center.post(QString::fromLatin1(notifications::sidebarSwitchTab), QVariant::fromValue(SidebarTab::account));
    ASSERT_TRUE(spinUntil([this] { return item("accountButton") != nullptr; }));
    // The old page has to be gone from the scene, not just hidden behind the new one.
    EXPECT_EQ(item("placeholderTitle"), nullptr);

    ASSERT_NE(item("blockingScreen"), nullptr);
    EXPECT_EQ(rectOf(item("blockingScreen")), QRectF(0, 0, 1050, 650));
}

TEST_F(MainContentViewTest, HomePageTiles) {
    FakeClock clock;
    // A fixed morning hour pins the greeting checked below, which would otherwise vary with the
    // time of day.
    clock.setWallTime(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    // A new store in the temporary folder holds no records, which is why the last tile reads 0.
    auto container = ModelContainer::open(folder.path(QStringLiteral("murvo.store")), clock);
    ASSERT_TRUE(container);
    HomeViewModel home(clock);
    HomePageModel::Services services;
    // The context belongs to the container, which is declared before the page and so is destroyed
    // after it.
    services.context = &(*container)->mainContext();
    services.defaults = &defaults;
    services.clock = &clock;
    services.center = &center;
    services.bundle = [] { return LocalizationBundle(); };
    HomePageModel page(home, std::move(services));
    // 830 is the page width beside the sidebar in the window of the first test: 1050 - 220.
    show(&page, "HomeView.qml", 830, 650);
    ASSERT_TRUE(spinUntil([this] { return item("stat_3") != nullptr; }));
    EXPECT_EQ(item("greeting")->property("text").toString(), QStringLiteral("早安"));
    EXPECT_EQ(itemIn(item("stat_0"), "statTitle")->property("text").toString(), QStringLiteral("總口述時間"));
    EXPECT_EQ(itemIn(item("stat_3"), "statNumber")->property("text").toString(), QStringLiteral("0"));
    // Two columns of tiles.
    EXPECT_EQ(rectOf(item("stat_0")).y(), rectOf(item("stat_1")).y());
    EXPECT_LT(rectOf(item("stat_0")).x(), rectOf(item("stat_1")).x());
    // The first two tiles share a row and the third starts lower, so a row holds exactly two.
    EXPECT_GT(rectOf(item("stat_2")).y(), rectOf(item("stat_0")).y());
    EXPECT_NE(item("activityGrid"), nullptr);
    EXPECT_FALSE(item("statsStart")->isVisible());
    screenshot(QStringLiteral("home"));
}

// In English every part of a tile is English, the units too.
TEST_F(MainContentViewTest, HomePageTilesInEnglish) {
    useInterfaceLanguage("en");
    FakeClock clock;
    clock.setWallTime(QDateTime(QDate(2026, 12, 16), QTime(9, 0)));
    auto container = ModelContainer::open(folder.path(QStringLiteral("murvo.store")), clock);
    ASSERT_TRUE(container);
    HomeViewModel home(clock);
    HomePageModel::Services services;
    services.context = &(*container)->mainContext();
    services.defaults = &defaults;
    services.clock = &clock;
    services.center = &center;
    // The test above passes a default-constructed bundle and reads Chinese texts; here the scene's
    // own texts go in.
    services.bundle = [this] { return interfaceTexts; };
    HomePageModel page(home, std::move(services));
    show(&page, "HomeView.qml", 830, 650);
    ASSERT_TRUE(spinUntil([this] { return item("stat_3") != nullptr; }));
    EXPECT_EQ(itemIn(item("stat_1"), "statUnit")->property("text").toString(), QStringLiteral("characters"));
    EXPECT_EQ(itemIn(item("stat_3"), "statUnit")->property("text").toString(), QStringLiteral("chars/min"));
    screenshot(QStringLiteral("home-en"));
}

TEST_F(MainContentViewTest, MicrophonePickerCards) {
    int starts = 0, stops = 0;
    MicrophonePickerModel::Services services;
    services.startPreview = [&] { ++starts; };
    services.stopPreview = [&] { ++stops; };
    services.defaults = &defaults;
    services.center = &center;
    services.bundle = [] { return LocalizationBundle(); };
    MicrophonePickerModel picker(std::move(services));
    // Device 7 is selected, and the last argument is the system default's name, which the first
    // card's title shows in brackets.
    picker.setDevices({{7, QStringLiteral("USB Mic"), false, QStringLiteral("外部麥克風")}}, 7, QStringLiteral("Built-in"));
    picker.setLevel(0.5f);
    show(&picker, "MicrophonePickerSheet.qml", 420, 400);
    ASSERT_TRUE(spinUntil([this] { return item("card_7") != nullptr; }));
    // Loading the sheet is enough to start the preview, and it must do so just once.
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(itemIn(item("card_default"), "levelBar")->isVisible());
    EXPECT_TRUE(itemIn(item("card_7"), "levelBar")->isVisible());
    EXPECT_EQ(itemIn(item("card_default"), "cardTitle")->property("text").toString(), QStringLiteral("自動檢測 (Built-in)"));
    screenshot(QStringLiteral("microphone-picker"));

    // A click at the card's centre goes through the window's hit testing, so it also fails if
    // something covers the card. Id 0 stands for the system default.
    QTest::mouseClick(&window, Qt::LeftButton, {}, rectOf(item("card_default")).center().toPoint());
    EXPECT_EQ(picker.selectedDeviceID(), 0u);
    // The root goes while the picker and the counters are still alive, so the sheet can stop the
    // preview on its way out. The pointer is cleared so nothing uses the freed item.
    delete root;
    root = nullptr;
    drainEvents();
    EXPECT_EQ(stops, 1);
}

}  // namespace
