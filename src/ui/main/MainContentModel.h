#pragma once

#include "ui/main/AccountSnapshot.h"
#include "ui/main/MainPageSource.h"
#include "ui/main/SidebarViewModel.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <map>
#include <optional>

namespace murvo {

class NotificationCenter;
class UserDefaults;

// The main window's content: the sidebar, the page shown beside it, the banners above the page
// and the overlays over everything. It keeps what outlives page switches (the selected page and
// each page's kept state); every other page state is made afresh when its page is shown.
// Main thread only.
class MainContentModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* sidebar READ sidebar CONSTANT)
    Q_PROPERTY(QObject* mic READ mic CONSTANT)
    Q_PROPERTY(QObject* footer READ footer CONSTANT)
    Q_PROPERTY(QString selectedTab READ selectedTabRaw NOTIFY pageChanged)
    Q_PROPERTY(QUrl pageSource READ pageSource NOTIFY pageChanged)
    Q_PROPERTY(QObject* pageModel READ pageModel NOTIFY pageChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle NOTIFY pageChanged)
    // "light", "dark" or "system".
    Q_PROPERTY(QString colorScheme READ colorScheme NOTIFY appearanceChanged)
    Q_PROPERTY(bool dark READ dark NOTIFY appearanceChanged)
    // The interface locale of the speech language ("zh-Hant-TW", "en", ...).
    Q_PROPERTY(QString locale READ locale NOTIFY localeChanged)
    Q_PROPERTY(bool screenContextEnabled READ screenContextEnabled NOTIFY bannersChanged)
    Q_PROPERTY(bool permissionBannerVisible READ permissionBannerVisible NOTIFY bannersChanged)
    Q_PROPERTY(bool updateBannerVisible READ updateBannerVisible NOTIFY bannersChanged)
    Q_PROPERTY(bool secureInputBannerVisible READ secureInputBannerVisible NOTIFY bannersChanged)
    Q_PROPERTY(bool updateOverlayVisible READ updateOverlayVisible NOTIFY updateOverlayChanged)
    // {qml, property, model} of each shell view; empty without a shell.
    Q_PROPERTY(QVariantMap permissionBanner READ permissionBanner CONSTANT)
    Q_PROPERTY(QVariantMap updateBanner READ updateBanner CONSTANT)
    Q_PROPERTY(QVariantMap secureInputBanner READ secureInputBanner CONSTANT)
    Q_PROPERTY(QVariantMap updateOverlay READ updateOverlay CONSTANT)
    Q_PROPERTY(QUrl modeSheetOverlay READ modeSheetOverlay CONSTANT)
    Q_PROPERTY(QObject* modeSheet READ modeSheet CONSTANT)
    Q_PROPERTY(bool onScreen READ onScreen NOTIFY onScreenChanged)

public:
    static constexpr char kPlaceholderPage[] = "qrc:/Murvo/Main/qml/PlaceholderPage.qml";

    struct Services {
        UserDefaults* defaults = nullptr;             // required
        NotificationCenter* center = nullptr;         // none: the program's centre
        MainContentShell* shell = nullptr;            // none: no banners and no blocking screen
        std::function<AccountSnapshot()> account;     // none: signed out
        MainPageSources pages;
        QUrl modeSheetOverlay;                        // QML with `property var sheet`; empty: none
        std::optional<SidebarViewModel::Build> build;  // none: the running build's
        std::function<QObject*(QObject* parent)> makeMic;     // the sidebar's microphone capsule
        std::function<QObject*(QObject* parent)> makeFooter;  // the sidebar's footer
        std::function<bool()> systemIsDark;           // none: the desktop palette decides
    };

    explicit MainContentModel(Services services, QObject* parent = nullptr);
    ~MainContentModel() override;

    QObject* sidebar() { return &sidebar_; }
    SidebarViewModel& sidebarModel() { return sidebar_; }
    QObject* mic() const { return mic_; }
    QObject* footer() const { return footer_; }

    SidebarTab selectedTab() const { return sidebar_.selected(); }
    QString selectedTabRaw() const { return rawValue(selectedTab()); }
    void select(SidebarTab tab) { sidebar_.select(tab); }
    QUrl pageSource() const { return pageSource_; }
    QObject* pageModel() const { return pageModel_; }
    QString pageTitle() const { return title(selectedTab()); }
    // The state kept for a page across switches, or nullptr.
    QObject* kept(SidebarTab tab) const;

    QString colorScheme() const;
    bool dark() const;
    // "淺色" light, "深色" dark, anything else follows the system.
    static QString colorSchemeFor(const QString& appearanceMode);
    QString locale() const;

    bool screenContextEnabled() const;
    // Microphone or Accessibility missing, or screen recording missing while screen context is on.
    static bool permissionBannerRule(bool mic, bool accessibility, bool screenRecording, bool screenContext);
    bool permissionBannerVisible() const;
    bool updateBannerVisible() const;
    bool secureInputBannerVisible() const;
    bool updateOverlayVisible() const;

    QVariantMap permissionBanner() const;
    QVariantMap updateBanner() const;
    QVariantMap secureInputBanner() const;
    QVariantMap updateOverlay() const;
    QUrl modeSheetOverlay() const { return services_.modeSheetOverlay; }
    QObject* modeSheet() const { return kept(SidebarTab::modes); }

    bool onScreen() const { return onScreen_; }
    // The content came on screen / left it: permission polling runs only in between.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void disappeared();

signals:
    void pageChanged();
    void appearanceChanged();
    void localeChanged();
    void bannersChanged();
    void updateOverlayChanged();
    void onScreenChanged();

private:
    // Calls `method` (no arguments) on the modes page's sheet, when it has one.
    void callModeSheet(const char* method);
    void showPage();
    void authStateChanged();
    void updateRequiredChanged();
    void defaultsChanged(const QString& key);

    Services services_;
    SidebarViewModel sidebar_;
    QPointer<MainContentShell> shell_;  // it may go first when both belong to the window
    QObject* mic_ = nullptr;
    QObject* footer_ = nullptr;
    std::map<SidebarTab, QObject*> kept_;
    QUrl pageSource_;
    QPointer<QObject> pageModel_;
    bool onScreen_ = false;
};

}  // namespace murvo
