/*
 * Drives an UpdateManager through its states with a fake updater and checks what the menu entry,
 * banner, dialog and overlay show and do. The fixture owns the defaults, clock, notification
 * center and updater that the manager points to, and bring moves the manager into a wanted state
 * through manual checks, installs and updater events. The models take the manager by reference and
 * announce changes by signal; some tests compare their plain values, others load the QML views and
 * press their buttons. The last test builds a second manager without an updater.
 */
#include "app/UpdateBannerModel.h"
#include "app/UpdateDialogModel.h"
#include "app/UpdateManager.h"
#include "app/UpdateOverlayModel.h"
#include "app/UpdateWindow.h"
#include "data/SettingsKeys.h"
#include "platform/BundleInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeUpdater.h"

#include "TestSupport.h"

#include <QAccessible>
#include <QFile>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace murvo {
namespace {

using Action = UpdateMenuEntry::Action;

// A manager brought into any state through the updater's events.
class UpdateViewModelsTest : public ::testing::Test {
protected:
    // The order of these members matters. The defaults file lies in the folder, so the folder is
    // built first, and destruction runs backwards, so the manager goes while everything it points
    // to is still alive.
    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    FakeClock clock;
    NotificationCenter center;
    FakeUpdater updater;
    std::unique_ptr<UpdateManager> manager;

    // Runs before each test and is also called by hand in the table tests, where it replaces the
    // manager with a fresh one on the same defaults, clock and updater.
    void SetUp() override {
        // A known running version and display name.
        QFile info(folder.path("Info.json"));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write(R"({"CFBundleShortVersionString":"1.4.0","CFBundleDisplayName":"Murvo Voice"})");
        // Closing writes out the buffered text, so whoever opens the path from here on finds the
        // whole file.
        info.close();
        setBundleInfoPathForTesting(info.fileName());
        UpdateManager::Dependencies deps;
        deps.clock = &clock;
        deps.defaults = &defaults;
        deps.notifications = &center;
        // The assignment builds the new manager before it destroys the old one; attachUpdater runs
        // only once the old one is gone.
        manager = std::make_unique<UpdateManager>(&updater, deps);
        manager->attachUpdater();
    }
    // Clears the path set in SetUp, since the folder it points into disappears with the fixture.
    void TearDown() override { setBundleInfoPathForTesting({}); }

    // Moves the manager to the state s, then compares the whole state, text included. States that
    // only follow another are reached through it: UpToDate and Error come after a manual check,
    // Relaunching and InstallFailed after a ready update. Idle does nothing, so it holds only if
    // the manager is idle already. The assertion is fatal inside a helper: a mismatch marks the
    // test as failed and ends bring, but the calling test runs on.
    void bring(const UpdateCheckState& s) {
        using Kind = UpdateCheckState::Kind;
        auto& f = *updater.delegate();
        switch (s.kind) {
        case Kind::Checking: manager->checkForUpdatesManually(); break;
        case Kind::Available: f.updaterFoundUpdate(s.text); break;
        case Kind::Downloaded: f.updaterDownloadedUpdate(s.text); break;
        case Kind::ReadyToInstall: updater.offerReady(s.text); break;
        // The version offered as ready is the one the relaunching state is expected to carry on.
        case Kind::Relaunching:
            updater.offerReady(s.text);
            manager->installAndRelaunch(true);
            break;
        case Kind::UpToDate:
            manager->checkForUpdatesManually();
            f.updaterFoundNoUpdate();
            break;
        case Kind::Error:
            manager->checkForUpdatesManually();
            f.updaterDownloadFailed(s.text);
            break;
        // The offered version 9 is only a means to get an install going. The expected state
        // carries the abort's text in its place.
        case Kind::InstallFailed:
            updater.offerReady(QStringLiteral("9"));
            manager->installAndRelaunch(true);
            f.updaterAborted(s.text);
            break;
        case Kind::Idle: break;
        }
        ASSERT_EQ(manager->updateCheckState(), s);
    }
};

TEST_F(UpdateViewModelsTest, MenuEntryForEveryState) {
    struct Case {
        UpdateCheckState state;
        QString title;
        Action action;
        bool pinned;
    };
    // The version is trimmed before it enters a title: " 2.1 " gives v2.1, and two spaces count as
    // no version and select the wording without one. A failed check and a failed install both fall
    // back to the plain, unpinned check entry, so another try stays possible.
    const std::vector<Case> cases = {
        {UpdateCheckState::available(" 2.1 "), "新版本 v2.1 下載中…", Action::Disabled, true},
        {UpdateCheckState::downloaded("  "), "新版本下載中…", Action::Disabled, true},
        {UpdateCheckState::readyToInstall(" 2.1\n"), "↻ 重新啟動更新到 v2.1", Action::InstallUpdateNow, true},
        {UpdateCheckState::readyToInstall(""), "↻ 重新啟動以完成更新", Action::InstallUpdateNow, true},
        {UpdateCheckState::relaunching("2.1"), "重新啟動中…", Action::Disabled, true},
        {UpdateCheckState::checking(), "正在檢查更新…", Action::Disabled, false},
        {UpdateCheckState::error("x"), "檢查更新…", Action::CheckForUpdates, false},
        {UpdateCheckState::installFailed("x"), "檢查更新…", Action::CheckForUpdates, false},
        {UpdateCheckState::idle(), "檢查更新…", Action::CheckForUpdates, false},
        {UpdateCheckState::upToDate(), "檢查更新…", Action::CheckForUpdates, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // The entry is worked out from the state alone, so no manager has to be brought into it.
        EXPECT_EQ(updateMenuEntry(c.state), (UpdateMenuEntry{c.title, c.action, c.pinned}));
    }
}

TEST_F(UpdateViewModelsTest, BannerShowsDownloadReadyAndRelaunch) {
    struct Case {
        UpdateCheckState state;
        bool visible;
        QString title;
        QString subtitle;
        bool busy;
        bool button;
    };
    const QString downloading = QStringLiteral("下載完成後，會在你離開電腦時自動重新啟動");
    const QString restart = QStringLiteral("重新啟動即可完成更新，只需幾秒鐘");
    // The button and the busy sign exclude each other: the ready rows have the button, and the
    // other visible rows are busy. Hidden rows expect empty texts too, so no wording is left
    // behind while the banner is away.
    const std::vector<Case> cases = {
        {UpdateCheckState::available(" 2.1 "), true, "新版本 v2.1 下載中…", downloading, true, false},
        {UpdateCheckState::downloaded(""), true, "新版本下載中…", downloading, true, false},
        {UpdateCheckState::readyToInstall(" 2.1 "), true, "新版本 v2.1 已就緒", restart, false, true},
        {UpdateCheckState::readyToInstall(" "), true, "新版本已就緒", restart, false, true},
        {UpdateCheckState::relaunching("2.1"), true, "重新啟動中…", "", true, false},
        {UpdateCheckState::checking(), false, "", "", false, false},
        {UpdateCheckState::upToDate(), false, "", "", false, false},
        {UpdateCheckState::error("x"), false, "", "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // Each row needs a fresh manager, as bring does not return to idle by itself. Without this
        // call the checking row would start from the relaunching state of the row before it.
        SetUp();
        bring(c.state);
        // Made after the state was reached, so this checks that a new model reads the present
        // state. Following later changes is left to the next test.
        UpdateBannerModel banner(*manager);
        EXPECT_EQ(banner.visible(), c.visible);
        EXPECT_EQ(banner.title(), c.title);
        EXPECT_EQ(banner.subtitle(), c.subtitle);
        EXPECT_EQ(banner.busy(), c.busy);
        EXPECT_EQ(banner.hasRestartButton(), c.button);
    }
    // The last row left the manager in the error state, so the label must be there even while the
    // banner is hidden.
    UpdateBannerModel banner(*manager);
    EXPECT_EQ(banner.restartLabel(), QStringLiteral("立即重新啟動"));
}

TEST_F(UpdateViewModelsTest, BannerRestartInstallsAndFollowsTheState) {
    bring(UpdateCheckState::readyToInstall("2.1"));
    UpdateBannerModel banner(*manager);
    // Connected after bring, so the count holds only what restart causes. The check below sets a
    // lower bound, which allows more than one signal for a single restart.
    QSignalSpy changed(&banner, &UpdateBannerModel::changed);
    banner.restart();
    EXPECT_EQ(updater.installCalls, 1);
    EXPECT_GE(changed.count(), 1);
    // Once the install has been requested the state is no longer ready, and the button must go
    // with it.
    EXPECT_FALSE(banner.hasRestartButton());
}

TEST_F(UpdateViewModelsTest, DialogContentForEveryState) {
    struct Case {
        UpdateCheckState state;
        QString title;
        QString detail;
        bool busy;
        int spacing;
        QString action;
    };
    // Unlike the menu and the banner, the dialog keeps the spaces around a version while
    // downloading: " 2.1 " gives "v 2.1 ". The other columns move together. Busy rows have no
    // action label and the rest have one; spacing is 6 where there is a detail text and 12 where
    // there is none.
    const std::vector<Case> cases = {
        {UpdateCheckState::checking(), "正在檢查更新…", "", true, 12, ""},
        {UpdateCheckState::available(" 2.1 "), "正在下載更新", "v 2.1 ", true, 6, ""},
        {UpdateCheckState::downloaded("2.1"), "正在準備更新…", "", true, 12, ""},
        {UpdateCheckState::readyToInstall("2.1"), "更新已就緒", "v2.1 已準備好安裝，重新啟動即可完成。", false, 6, "重新啟動"},
        {UpdateCheckState::relaunching("2.1"), "重新啟動中…", "", true, 12, ""},
        {UpdateCheckState::upToDate(), "已是最新版本", "Murvo Voice 1.4.0 是目前最新的版本。", false, 6, "知道了"},
        {UpdateCheckState::error("offline"), "無法檢查更新", "offline", false, 6, "重試"},
        {UpdateCheckState::installFailed("disk full"), "無法完成更新", "disk full", false, 6, "重試"},
        // Open while no check could start (the updater busy or its feed refused): said so.
        {UpdateCheckState::idle(), "目前無法檢查更新", "更新程式正忙或無法連線，請稍後再試。", false, 6, "重試"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        SetUp();
        bring(c.state);
        UpdateDialogModel dialog(*manager);
        EXPECT_EQ(dialog.title(), c.title);
        EXPECT_EQ(dialog.detail(), c.detail);
        EXPECT_EQ(dialog.busy(), c.busy);
        EXPECT_EQ(dialog.spacing(), c.spacing);
        EXPECT_EQ(dialog.actionLabel(), c.action);
        // The limit of 2 belongs to the two failure states, whose detail is whatever text came
        // with the failure. The other rows expect 0.
        EXPECT_EQ(dialog.detailMaxLines(), c.state.kind == UpdateCheckState::Kind::Error ||
                                                   c.state.kind == UpdateCheckState::Kind::InstallFailed
                                               ? 2
                                               : 0);
        // Only the acknowledgement of an up-to-date result is a default action. Restart and retry
        // must not be.
        EXPECT_EQ(dialog.actionIsDefault(), c.state.is(UpdateCheckState::Kind::UpToDate));
    }
}

TEST_F(UpdateViewModelsTest, DialogActionsAndClosing) {
    UpdateDialogModel dialog(*manager);
    // There is no window in this test, so it plays the window's part by calling windowDidOpen and
    // windowDidClose itself. These calls are how the manager learns whether the dialog is visible.
    dialog.windowDidOpen();
    EXPECT_TRUE(manager->isDialogVisible());

    bring(UpdateCheckState::upToDate());
    // For a finished result the action only has to ask for closing through this signal. The state
    // is checked for idle after windowDidClose, which the receiver of the signal would bring
    // about.
    QSignalSpy close(&dialog, &UpdateDialogModel::closeRequested);
    dialog.performAction();  // "知道了"
    EXPECT_EQ(close.count(), 1);
    dialog.windowDidClose();
    EXPECT_FALSE(manager->isDialogVisible());
    EXPECT_EQ(manager->updateCheckState(), UpdateCheckState::idle());

    // No SetUp in between: the same dialog follows one manager from idle to an error, by retry to
    // checking, and from there to ready. What performAction does changes with the state each time.
    bring(UpdateCheckState::error("offline"));
    dialog.performAction();  // "重試"
    EXPECT_EQ(manager->updateCheckState(), UpdateCheckState::checking());

    bring(UpdateCheckState::readyToInstall("2.1"));
    dialog.performAction();  // "重新啟動"
    EXPECT_EQ(updater.installCalls, 1);
}

TEST_F(UpdateViewModelsTest, OverlayWaitsThenOffersTheRestart) {
    UpdateOverlayModel overlay(*manager);
    EXPECT_FALSE(overlay.visible());
    // The running version is 1.4.0, so a minimum of 1.10.0 makes the update mandatory. The pair
    // also shows that the parts are compared as numbers: as plain text 1.10.0 would sort before
    // 1.4.0, and the overlay would stay hidden.
    manager->checkForceUpdate(QStringLiteral("1.10.0"));
    EXPECT_TRUE(overlay.visible());
    EXPECT_FALSE(overlay.ready());
    EXPECT_EQ(overlay.title(), QStringLiteral("有新版本可用"));
    EXPECT_EQ(overlay.message(), QStringLiteral("目前版本 1.4.0 已不再支援，請更新至 1.10.0 以繼續使用 Murvo Voice。"));
    EXPECT_EQ(overlay.waitingText(), QStringLiteral("正在準備更新⋯"));

    overlay.appeared();
    // One check in total by now: raising the requirement and then showing the overlay must not ask
    // twice.
    EXPECT_EQ(updater.checkRequests, 1);

    QSignalSpy changed(&overlay, &UpdateOverlayModel::changed);
    updater.offerReady(QStringLiteral("1.10.0"));
    EXPECT_GE(changed.count(), 1);
    EXPECT_TRUE(overlay.ready());
    EXPECT_EQ(overlay.message(), QStringLiteral("新版本已準備好，重新啟動即可完成更新"));
    overlay.appeared();  // an update is ready: no new check
    EXPECT_EQ(updater.checkRequests, 1);

    overlay.restart();
    EXPECT_EQ(updater.installCalls, 1);
    EXPECT_TRUE(overlay.ready());  // still ready while relaunching
    // The abort turns the relaunch into a failed install. The requirement itself still stands, so
    // the overlay loses its ready state but not its reason to be shown.
    updater.delegate()->updaterAborted(QStringLiteral("disk full"));
    EXPECT_FALSE(overlay.ready());  // back to waiting

    // A minimum equal to the running version is met, so the requirement is lifted and the overlay
    // goes away.
    manager->checkForceUpdate(QStringLiteral("1.4.0"));
    EXPECT_FALSE(overlay.visible());
}

// Looks an item up by its objectName and returns its text property. A null window or an unknown
// name gives "<missing>", so a comparison fails with a readable value and nothing null is
// dereferenced.
QString textOf(QWindow* window, const char* name) {
    QObject* item = window ? window->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
    return item ? item->property("text").toString() : QStringLiteral("<missing>");
}

TEST_F(UpdateViewModelsTest, DialogWindowShowsTheStateAndResetsAFinishedOutcomeOnClose) {
    // Stored before the window is made. The card's colour further down, 0.16 in each channel, is
    // what shows that the dark setting was taken up.
    defaults.setValue(QString::fromLatin1(keys::appearanceMode), QStringLiteral("深色"));
    UpdateWindow dialog(*manager, defaults);
    manager->checkForUpdatesManually();
    dialog.show();
    QWindow* window = dialog.window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(manager->isDialogVisible());
    EXPECT_EQ(textOf(window, "updateTitle"), QStringLiteral("正在檢查更新…"));
    auto* card = window->findChild<QObject*>(QStringLiteral("updateCard"));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->property("color").value<QColor>(), QColor::fromRgbF(0.16f, 0.16f, 0.16f, 1));

    dialog.show();  // already open: the same window comes forward
    EXPECT_EQ(dialog.window(), window);

    updater.delegate()->updaterFoundNoUpdate();
    EXPECT_EQ(textOf(window, "updateTitle"), QStringLiteral("已是最新版本"));
    clock.advance(std::chrono::seconds(5));  // the open dialog keeps the outcome
    EXPECT_EQ(manager->updateCheckState(), UpdateCheckState::upToDate());
    // Here the close request has a receiver: the window is given up within this call, before
    // events are drained. The local window pointer must not be used from here on.
    dialog.model().performAction();  // "知道了" closes
    EXPECT_FALSE(dialog.window());
    EXPECT_FALSE(manager->isDialogVisible());
    EXPECT_EQ(manager->updateCheckState(), UpdateCheckState::idle());
    // Runs what the closing left in the event queue, so that the second show starts without
    // leftovers.
    test::drainEvents();

    // Opened again while no check runs: it says so instead of showing an empty card.
    dialog.show();
    ASSERT_TRUE(dialog.window());
    EXPECT_EQ(textOf(dialog.window(), "updateTitle"), QStringLiteral("目前無法檢查更新"));
    EXPECT_TRUE(UpdateWindow::isDark(QStringLiteral("深色")));
    EXPECT_FALSE(UpdateWindow::isDark(QStringLiteral("淺色")));
}

// The dialog's pill and close button are pressed through the accessibility bus as a screen
// reader does, and are named there: the pill by its label, the close button by what it does.
TEST_F(UpdateViewModelsTest, DialogButtonsAnswerThePressAction) {
    const auto find = [](QWindow* window, const char* name) {
        return window ? window->findChild<QQuickItem*>(QString::fromLatin1(name)) : nullptr;
    };
    const auto nameOf = [](QQuickItem* item) {
        QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        return face ? face->text(QAccessible::Name) : QStringLiteral("<none>");
    };
    // Returns false if the item is null, has no accessible interface or does not offer the press
    // action, so the caller's assertion stops the test there. Otherwise it performs the action and
    // drains events, since part of the effect may be queued.
    const auto press = [](QQuickItem* item) {
        QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        QAccessibleActionInterface* actions = face ? face->actionInterface() : nullptr;
        if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction())) return false;
        actions->doAction(QAccessibleActionInterface::pressAction());
        test::drainEvents();
        return true;
    };
    UpdateWindow dialog(*manager, defaults);

    // The pill: "重試" after a failed check starts a new one and leaves the dialog open.
    bring(UpdateCheckState::error("offline"));
    dialog.show();
    ASSERT_TRUE(dialog.window());
    ASSERT_EQ(textOf(dialog.window(), "updateTitle"), QStringLiteral("無法檢查更新"));
    QQuickItem* pill = find(dialog.window(), "updateAction");
    ASSERT_TRUE(pill);
    EXPECT_EQ(nameOf(pill), QStringLiteral("重試"));
    ASSERT_TRUE(press(pill));
    EXPECT_EQ(manager->updateCheckState(), UpdateCheckState::checking());
    ASSERT_TRUE(dialog.window());

    // The close button closes the dialog.
    QQuickItem* close = find(dialog.window(), "updateClose");
    ASSERT_TRUE(close);
    EXPECT_EQ(nameOf(close), QStringLiteral("關閉視窗"));
    // Events have been drained by the time press returns, so the button may be gone along with its
    // window. Nothing after this touches the item.
    ASSERT_TRUE(press(close));
    EXPECT_FALSE(dialog.window());
    EXPECT_FALSE(manager->isDialogVisible());
    test::drainEvents();
}

TEST_F(UpdateViewModelsTest, BannerAndOverlayViewsFollowTheirModels) {
    // Declared before the views, as are both models, so the views are destroyed first while their
    // engine and model still exist.
    QQmlEngine engine;
    UpdateBannerModel bannerModel(*manager);
    UpdateOverlayModel overlayModel(*manager);
    // Creates a view from the resources and passes its ownership to the caller. The model goes in
    // as an initial property, so it is set before the component completes; setting it afterwards
    // would let bindings run without a model first. If creation fails the result is null and the
    // component's error text is printed.
    const auto load = [&](const char* file, QObject* model) {
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Murvo/Update/qml/") + QLatin1String(file)));
        std::unique_ptr<QObject> view(
            component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(model)}}));
        EXPECT_TRUE(view) << component.errorString().toStdString();
        return view;
    };
    const auto child = [](const std::unique_ptr<QObject>& view, const char* name, const char* property) {
        QObject* item = view ? view->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
        return item ? item->property(property) : QVariant(QStringLiteral("<missing>"));
    };

    // The requirement is raised before the view is loaded, so the overlay is due as soon as it is
    // created.
    manager->checkForceUpdate(QStringLiteral("1.10.0"));
    const auto overlay = load("ForceUpdateOverlay.qml", &overlayModel);
    EXPECT_EQ(updater.checkRequests, 1);  // on screen without a ready update: a check
    EXPECT_EQ(child(overlay, "overlayTitle", "text").toString(), QStringLiteral("有新版本可用"));
    EXPECT_EQ(child(overlay, "overlayMessage", "text").toString(),
              QStringLiteral("目前版本 1.4.0 已不再支援，請更新至 1.10.0 以繼續使用 Murvo Voice。"));
    EXPECT_FALSE(child(overlay, "overlayRestart", "visible").toBool());

    // The view is not loaded again: its bindings have to pick up the new state through the model's
    // change signal.
    updater.offerReady(QStringLiteral("1.10.0"));
    EXPECT_TRUE(child(overlay, "overlayRestart", "visible").toBool());
    EXPECT_EQ(child(overlay, "overlayRestart", "text").toString(), QStringLiteral("重新啟動"));

    const auto banner = load("UpdateReadyBanner.qml", &bannerModel);
    EXPECT_TRUE(banner->property("visible").toBool());
    EXPECT_EQ(child(banner, "bannerTitle", "text").toString(), QStringLiteral("新版本 v1.10.0 已就緒"));
    EXPECT_TRUE(child(banner, "bannerRestart", "visible").toBool());
    manager->installAndRelaunch(true);
    EXPECT_EQ(child(banner, "bannerTitle", "text").toString(), QStringLiteral("重新啟動中…"));
    EXPECT_FALSE(child(banner, "bannerRestart", "visible").toBool());
    // The relaunching state has an empty subtitle, and the view is expected to hide that line.
    EXPECT_FALSE(child(banner, "bannerSubtitle", "visible").toBool());
}

// A package or build-tree install has no updater: the gate says plainly that this version is no
// longer supported and how to update, shows no spinner and offers to quit; the update dialog says
// the same instead of an empty card.
TEST_F(UpdateViewModelsTest, WithoutAnUpdaterTheGateAndTheDialogSayHowToUpdate) {
    UpdateManager::Dependencies deps;
    deps.clock = &clock;
    deps.defaults = &defaults;
    deps.notifications = &center;
    // The null updater is what makes this an install that cannot update itself. The manager shares
    // the fixture's clock, defaults and notification center; the fixture's own manager stays alive
    // beside it and is not used here.
    UpdateManager packaged(nullptr, deps);
    packaged.attachUpdater();
    EXPECT_FALSE(packaged.canUpdateItself());
    int quits = 0;
    // The callback only counts, so the click further down can be checked without ending the test
    // process.
    UpdateOverlayModel overlayModel(packaged, [&] { ++quits; });
    packaged.checkForceUpdate(QStringLiteral("1.10.0"));
    ASSERT_TRUE(overlayModel.visible());
    EXPECT_FALSE(overlayModel.canUpdateItself());
    EXPECT_EQ(overlayModel.manualUpdateText(), manualUpdateText());
    EXPECT_TRUE(manualUpdateText().contains(QStringLiteral("套件管理員")));

    QQmlEngine engine;
    QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/Murvo/Update/qml/ForceUpdateOverlay.qml")));
    std::unique_ptr<QObject> overlay(
        component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject*>(&overlayModel)}}));
    ASSERT_TRUE(overlay) << component.errorString().toStdString();
    const auto child = [&](const char* name) { return overlay->findChild<QObject*>(QString::fromLatin1(name)); };
    ASSERT_TRUE(child("overlaySpinner"));
    EXPECT_FALSE(child("overlaySpinner")->property("visible").toBool());
    EXPECT_FALSE(child("overlayWaiting")->property("visible").toBool());
    EXPECT_EQ(child("overlayMessage")->property("text").toString(),
              QStringLiteral("目前版本 1.4.0 已不再支援，請更新至 1.10.0 以繼續使用 Murvo Voice。"));
    ASSERT_TRUE(child("overlayManualUpdate"));
    EXPECT_TRUE(child("overlayManualUpdate")->property("visible").toBool());
    EXPECT_EQ(child("overlayManualUpdate")->property("text").toString(), manualUpdateText());
    ASSERT_TRUE(child("overlayQuit"));
    EXPECT_TRUE(child("overlayQuit")->property("visible").toBool());
    EXPECT_EQ(child("overlayQuit")->property("text").toString(), QStringLiteral("結束 Murvo Voice"));
    // Emits clicked by name, which runs the view's handler without a real mouse event. Both sides
    // live in this thread, so the handler has finished when the call returns and the count can be
    // read at once.
    QMetaObject::invokeMethod(child("overlayQuit"), "clicked");
    EXPECT_EQ(quits, 1);

    // "Check for Updates…" on this install: the dialog says there is no updater and how to update.
    packaged.checkForUpdatesManually();
    EXPECT_EQ(packaged.updateCheckState(), UpdateCheckState::idle());
    // The same idle state reads differently with an updater: there the dialog reports that
    // checking is not possible right now and offers a retry, here it explains the install and
    // offers only an acknowledgement.
    UpdateDialogModel dialog(packaged);
    EXPECT_EQ(dialog.title(), QStringLiteral("這個安裝不會自行更新"));
    EXPECT_EQ(dialog.detail(), manualUpdateText());
    EXPECT_FALSE(dialog.busy());
    EXPECT_EQ(dialog.actionLabel(), QStringLiteral("知道了"));
}

}  // namespace
}  // namespace murvo
