// The main window content's decisions: page hosting with kept and per-show state, the page
// switch from elsewhere in the program, sign-in changes, the banners' rules, the blocking update
// screen closing the mode sheet, permission polling on and off screen, appearance and locale.
#include "data/SettingsKeys.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/main/MainContentModel.h"

#include "KeptPageState.h"
#include "TestSupport.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;
using murvo::test::Kept;

namespace {

// Drives MainContentModel with pages, a shell and an account that the fixture controls and that
// record what is asked of them. A test changes a setting, posts a notification or sets a shell
// flag, then reads back the selected page, the banners or the appearance. State made by makeKept
// lives on across page switches, while makeModel runs again when a page is shown again;
// keptObjects and modelsMade make the two visible. The shell counts polling starts and stops, so a
// doubled request shows up.
class FakeShell final : public MainContentShell {
public:
    bool micGranted() const override { return mic; }
    bool accessibilityGranted() const override { return accessibility; }
    bool screenRecordingGranted() const override { return screen; }
    void startPermissionPolling() override { ++starts; polling = true; }
    void stopPermissionPolling() override { ++stops; polling = false; }
    bool isUpdateRequired() const override { return required; }
    bool hasUpdateBanner() const override { return update; }
    bool hasSecureInputBanner() const override { return secure; }
    // The second field is the property name, which the content's map returns under the key
    // "property".
    MainShellView permissionBanner() const override { return {QUrl(QStringLiteral("qrc:/p.qml")), QStringLiteral("model"), nullptr}; }
    // An empty view, which the content turns into an empty map.
    MainShellView updateBanner() const override { return {}; }
    MainShellView secureInputBanner() const override { return {QUrl(QStringLiteral("qrc:/s.qml")), QStringLiteral("banner"), nullptr}; }
    MainShellView updateOverlay() const override { return {}; }

    // The flag changes before the signal goes out, so a listener that asks isUpdateRequired() in
    // return gets the new value.
    void setRequired(bool value) { required = value; emit updateRequiredChanged(); }

    // At first all permissions are granted and no banner or update is due, so a test sets only
    // what it is about.
    bool mic = true, accessibility = true, screen = true, required = false, update = false, secure = false;
    bool polling = false;
    int starts = 0, stops = 0;
};

struct MainContentModelTest : ::testing::Test {
    MainContentModelTest() {
        // Stored before a content is made, so the appearance starts out following systemDark.
        defaults.setValue(QString::fromLatin1(keys::appearanceMode), QStringLiteral("系統"));
    }

    MainPageSource page(SidebarTab tab, bool keep) {
        MainPageSource source;
        source.qml = QUrl(QStringLiteral("qrc:/pages/") + rawValue(tab) + QStringLiteral(".qml"));
        // Without keep, makeKept stays empty and the page's model is built over a null pointer, as
        // the account page checks.
        if (keep)
            source.makeKept = [this, tab](QObject* parent) {
                auto* kept = new Kept(parent);
                // Only borrowed: the object belongs to its parent, so the pointer is good for as
                // long as that parent lives.
                keptObjects[tab] = kept;
                return kept;
            };
        source.makeModel = [this, tab](QObject* kept, QObject* parent) {
            ++modelsMade[tab];
            auto* model = new QObject(parent);
            // Records which kept object the model was built over, so a test can compare it with
            // keptObjects.
            model->setProperty("kept", QVariant::fromValue(kept));
            return model;
        };
        source.authChanged = [this, tab](QObject* kept) {
            calls << rawValue(tab);
            // qobject_cast gives null for a null pointer, so a page that keeps nothing is still
            // noted in calls and merely skips its own log.
            if (auto* k = qobject_cast<Kept*>(kept)) k->log << QStringLiteral("auth");
        };
        return source;
    }

    std::unique_ptr<MainContentModel> make(bool withShell = true) {
        MainContentModel::Services services;
        services.defaults = &defaults;
        services.center = &center;
        // A null shell is a supported setup, tried at the end of BannerRules.
        services.shell = withShell ? &shell : nullptr;
        services.account = [this] { return account; };
        services.pages[SidebarTab::home] = page(SidebarTab::home, true);
        services.pages[SidebarTab::history] = page(SidebarTab::history, true);
        services.pages[SidebarTab::modes] = page(SidebarTab::modes, true);
        services.pages[SidebarTab::account] = page(SidebarTab::account, false);
        services.pages[SidebarTab::dictionary] = MainPageSource{};  // not built yet
        services.modeSheetOverlay = QUrl(QStringLiteral("qrc:/pages/ModeSheetOverlay.qml"));
        // Asked through a callback, so a test can flip systemDark after the content has been made.
        services.systemIsDark = [this] { return systemDark; };
        return std::make_unique<MainContentModel>(std::move(services));
    }

    test::TempFolder folder;
    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
    NotificationCenter center;
    // The content keeps a bare pointer to the shell and stops its polling through it when
    // destroyed, so the shell has to live longer. Each test holds its content in a local variable,
    // which goes before the fixture does.
    FakeShell shell;
    AccountSnapshot account;
    bool systemDark = false;
    std::map<SidebarTab, Kept*> keptObjects;
    std::map<SidebarTab, int> modelsMade;
    QStringList calls;
};

TEST_F(MainContentModelTest, StartsHomeAndKeepsPageStateAcrossSwitches) {
    auto content = make();
    EXPECT_EQ(content->selectedTab(), SidebarTab::home);
    EXPECT_EQ(content->pageSource(), QUrl(QStringLiteral("qrc:/pages/home.qml")));
    ASSERT_NE(content->pageModel(), nullptr);
    EXPECT_EQ(content->pageModel()->property("kept").value<QObject*>(), keptObjects.at(SidebarTab::home));
    // The modes page has not been shown yet, but its kept state already exists: it is made along
    // with the content and not at the first visit.
    EXPECT_EQ(content->modeSheet(), keptObjects.at(SidebarTab::modes));

    // A QPointer turns null when its object is deleted, which lets the test see the old model go.
    QPointer<QObject> firstHome = content->pageModel();
    QSignalSpy pages(content.get(), &MainContentModel::pageChanged);
    // The choice is made in the sidebar's own model, so the content has to follow it, with a
    // single page change.
    content->sidebarModel().selectRaw(QStringLiteral("account"));
    EXPECT_EQ(pages.count(), 1);
    EXPECT_EQ(content->pageSource(), QUrl(QStringLiteral("qrc:/pages/account.qml")));
    EXPECT_EQ(content->pageModel()->property("kept").value<QObject*>(), nullptr);
    // The page shown before lets go of its model once the new page has taken over.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstHome.isNull());

    content->select(SidebarTab::home);
    // The second visit builds a second model, over the same kept object as the first.
    EXPECT_EQ(modelsMade[SidebarTab::home], 2);
    EXPECT_EQ(content->pageModel()->property("kept").value<QObject*>(), keptObjects.at(SidebarTab::home));

    // A tab without a page, and one without a source at all, show the placeholder.
    for (SidebarTab tab : {SidebarTab::dictionary, SidebarTab::settings}) {
        content->select(tab);
        EXPECT_EQ(content->pageSource(), QUrl(QString::fromLatin1(MainContentModel::kPlaceholderPage)));
        EXPECT_EQ(content->pageModel(), nullptr);
    }
}

TEST_F(MainContentModelTest, SwitchNotificationTakesOnlyATab) {
    auto content = make();
    center.post(QString::fromLatin1(notifications::sidebarSwitchTab), QVariant::fromValue(SidebarTab::settings));
    EXPECT_EQ(content->selectedTab(), SidebarTab::settings);
    // Neither a string that spells a tab's name nor a missing payload is taken for a tab, so
    // settings stays selected.
    center.post(QString::fromLatin1(notifications::sidebarSwitchTab), QStringLiteral("home"));
    center.post(QString::fromLatin1(notifications::sidebarSwitchTab));
    EXPECT_EQ(content->selectedTab(), SidebarTab::settings);
}

TEST_F(MainContentModelTest, SignInChangesReloadKeptStateAndSignOutGoesHome) {
    auto content = make();
    struct Case {
        bool signedIn;
        SidebarTab before;
        SidebarTab after;
    };
    // Signing out leaves settings for home; signing in stays on the page that was open.
    for (const Case& c : {Case{false, SidebarTab::settings, SidebarTab::home},
                          Case{true, SidebarTab::dictionary, SidebarTab::dictionary}}) {
        SCOPED_TRACE(c.signedIn);
        // The log gathers over both cases, so it starts empty for each.
        calls.clear();
        // The account has to change before the post, since the content decides where to go while
        // handling the notification.
        account.isAuthenticated = c.signedIn;
        content->select(c.before);
        center.post(QString::fromLatin1(notifications::authStateDidChange));
        // History stops and reloads before anything else reloads.
        EXPECT_EQ(calls, (QStringList{QStringLiteral("history"), QStringLiteral("home"), QStringLiteral("modes"),
                                      QStringLiteral("account")}));
        EXPECT_EQ(content->selectedTab(), c.after);
    }
}

TEST_F(MainContentModelTest, BannerRules) {
    struct Case {
        bool mic, accessibility, screen, screenContext, shown;
    };
    // A missing screen permission matters only while screen context is on, which is all that
    // separates the last two cases. A missing microphone or accessibility permission shows the
    // strip by itself, the latter here with screen context off.
    const Case cases[] = {
        {true, true, true, true, false},   {false, true, true, true, true},  {true, false, true, false, true},
        {true, true, false, true, true},   {true, true, false, false, false},
    };
    auto content = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mic << c.accessibility << c.screen << c.screenContext);
        // The rule is checked twice: as a plain function, and through the content, which has to
        // collect the same four values from the shell and the settings.
        EXPECT_EQ(MainContentModel::permissionBannerRule(c.mic, c.accessibility, c.screen, c.screenContext), c.shown);
        shell.mic = c.mic;
        shell.accessibility = c.accessibility;
        shell.screen = c.screen;
        defaults.setValue(QString::fromLatin1(keys::screenContextEnabled), c.screenContext);
        EXPECT_EQ(content->permissionBannerVisible(), c.shown);
    }

    // Turning screen context off hides the strip without any permission change.
    shell.mic = shell.accessibility = true;
    shell.screen = false;
    defaults.setValue(QString::fromLatin1(keys::screenContextEnabled), true);
    // Attached once the setting is on, so what it counts comes from turning the setting off.
    QSignalSpy banners(content.get(), &MainContentModel::bannersChanged);
    defaults.setValue(QString::fromLatin1(keys::screenContextEnabled), false);
    EXPECT_GE(banners.count(), 1);
    EXPECT_FALSE(content->permissionBannerVisible());

    shell.update = shell.secure = true;
    // The two flags were set without a signal, so the content has to ask the shell at the time of
    // the call.
    EXPECT_TRUE(content->updateBannerVisible());
    EXPECT_TRUE(content->secureInputBannerVisible());
    EXPECT_EQ(content->permissionBanner().value(QStringLiteral("qml")).toUrl(), QUrl(QStringLiteral("qrc:/p.qml")));
    EXPECT_EQ(content->secureInputBanner().value(QStringLiteral("property")).toString(), QStringLiteral("banner"));
    // The update banner is due, yet its view is empty: whether to show it and what to show are
    // separate answers.
    EXPECT_TRUE(content->updateBanner().isEmpty());

    // Without a shell nothing shows.
    auto bare = make(false);
    EXPECT_FALSE(bare->permissionBannerVisible());
    EXPECT_FALSE(bare->updateBannerVisible());
    EXPECT_FALSE(bare->updateOverlayVisible());
    // There is nothing to poll without a shell, and the call has to cope with that.
    bare->appeared();
}

TEST_F(MainContentModelTest, RequiredUpdateClosesTheModeSheetOnlyWhenTurningOn) {
    auto content = make();
    // The modes page is never opened in this test; the close call goes to its kept state directly.
    Kept* sheet = keptObjects.at(SidebarTab::modes);
    QSignalSpy overlay(content.get(), &MainContentModel::updateOverlayChanged);
    shell.setRequired(true);
    EXPECT_TRUE(content->updateOverlayVisible());
    EXPECT_EQ(sheet->log, QStringList{QStringLiteral("close")});
    shell.setRequired(false);
    EXPECT_FALSE(content->updateOverlayVisible());
    // Still the one call from before: the end of the update leaves the sheet alone. The overlay
    // signal, by contrast, goes out on both changes.
    EXPECT_EQ(sheet->log, QStringList{QStringLiteral("close")});
    EXPECT_EQ(overlay.count(), 2);
}

TEST_F(MainContentModelTest, PermissionsPollOnlyWhileOnScreen) {
    auto content = make();
    EXPECT_FALSE(shell.polling);
    content->appeared();
    // A second appeared() in a row must not start the polling again, and the doubled disappeared()
    // below must not stop it twice.
    content->appeared();
    EXPECT_TRUE(shell.polling);
    EXPECT_EQ(shell.starts, 1);
    content->disappeared();
    content->disappeared();
    EXPECT_FALSE(shell.polling);
    EXPECT_EQ(shell.stops, 1);
    // Once stopped, showing the window again is a new start, the second one.
    content->appeared();
    EXPECT_EQ(shell.starts, 2);
    // A window torn down while showing stops its polling too.
    content.reset();
    EXPECT_FALSE(shell.polling);
}

TEST_F(MainContentModelTest, AppearanceAndLocaleFollowTheSettings) {
    struct Case {
        QString mode;
        bool systemDark;
        QString scheme;
        bool dark;
    };
    // The first two cases set the system to the opposite of the stored mode, which shows that the
    // mode wins. "Dark" is not one of the stored words, so it is treated as following the system,
    // and dark then comes from systemDark.
    const Case cases[] = {
        {QStringLiteral("淺色"), true, QStringLiteral("light"), false},
        {QStringLiteral("深色"), false, QStringLiteral("dark"), true},
        {QStringLiteral("系統"), true, QStringLiteral("system"), true},
        {QStringLiteral("系統"), false, QStringLiteral("system"), false},
        {QStringLiteral("Dark"), true, QStringLiteral("system"), true},
    };
    auto content = make();
    QSignalSpy appearance(content.get(), &MainContentModel::appearanceChanged);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        // Set before the setting is written, so whatever the content works out on that change
        // already uses the new system value.
        systemDark = c.systemDark;
        defaults.setValue(QString::fromLatin1(keys::appearanceMode), c.mode);
        EXPECT_EQ(content->colorScheme(), c.scheme);
        EXPECT_EQ(content->dark(), c.dark);
    }
    // Of the five writes, the fourth stores the value that is already there, so only four are real
    // changes.
    EXPECT_GE(appearance.count(), 4);

    QSignalSpy locale(content.get(), &MainContentModel::localeChanged);
    // The speech language also decides the locale: ja-JP is cut down to ja, and with the setting
    // removed it is zh-Hant-TW.
    defaults.setValue(QString::fromLatin1(keys::speechLanguage), QStringLiteral("ja-JP"));
    EXPECT_EQ(locale.count(), 1);
    EXPECT_EQ(content->locale(), QStringLiteral("ja"));
    defaults.remove(QString::fromLatin1(keys::speechLanguage));
    EXPECT_EQ(content->locale(), QStringLiteral("zh-Hant-TW"));
}

}  // namespace
