/*
 * Drives what the main window shows: a tab change in the sidebar picks the page and builds its
 * model, and sign-in, settings and shell changes are turned into property signals for QML. State
 * kept per tab is created once in the constructor and handed to each page model made later.
 * Banners and the blocking overlay are read from the shell on demand, and without a shell they are
 * hidden and empty. Coming on screen and leaving it bracket the shell's permission polling.
 */
#include "ui/main/MainContentModel.h"

#include "data/SettingsKeys.h"
#include "pipeline/SpeechLanguage.h"
#include "platform/BundleInfo.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace murvo {

namespace {

const QLoggingCategory& lc() { return logCategory("MainWindow"); }

NotificationCenter& centerOf(const MainContentModel::Services& services) {
    return services.center ? *services.center : NotificationCenter::defaultCenter();
}

// An explicitly supplied build wins, and the running program's version and badge are looked up
// only without one.
SidebarViewModel::Build buildOf(const MainContentModel::Services& services) {
    if (services.build) return *services.build;
    return {bundleShortVersion(), currentSidebarBadge()};
}

QVariantMap viewMap(const MainShellView& view) {
    // A view without a QML file becomes an empty map, the same value the banner getters return
    // without a shell.
    if (view.qml.isEmpty()) return {};
    return {{QStringLiteral("qml"), view.qml},
            {QStringLiteral("property"), view.property},
            {QStringLiteral("model"), QVariant::fromValue(view.model)}};
}

}  // namespace

MainContentModel::MainContentModel(Services services, QObject* parent)
    : QObject(parent),
      services_(std::move(services)),
      sidebar_(buildOf(services_), centerOf(services_)),
      shell_(services_.shell) {
    Q_ASSERT(services_.defaults);
    if (services_.makeMic) mic_ = services_.makeMic(this);
    if (services_.makeFooter) footer_ = services_.makeFooter(this);
    // Has to finish before the first page is shown at the end of the constructor, because a page's
    // model is built from its kept state. Tabs without a maker get no entry and later read as
    // null.
    for (SidebarTab tab : allSidebarTabs) {
        auto source = services_.pages.find(tab);
        if (source != services_.pages.end() && source->second.makeKept) kept_[tab] = source->second.makeKept(this);
    }

    connect(&sidebar_, &SidebarViewModel::selectedTabChanged, this, &MainContentModel::showPage);
    centerOf(services_).observe(QString::fromLatin1(notifications::authStateDidChange), this,
                                [this](const Notification&) { authStateChanged(); });
    connect(services_.defaults, &UserDefaults::changed, this, &MainContentModel::defaultsChanged);
    if (MainContentShell* shell = shell_) {
        connect(shell, &MainContentShell::permissionsChanged, this, &MainContentModel::bannersChanged);
        connect(shell, &MainContentShell::updateStateChanged, this, &MainContentModel::bannersChanged);
        connect(shell, &MainContentShell::secureInputChanged, this, &MainContentModel::bannersChanged);
        // Goes through a method of this class rather than straight to a signal, since a required
        // update also has to close the mode sheet.
        connect(shell, &MainContentShell::updateRequiredChanged, this, &MainContentModel::updateRequiredChanged);
    }
    showPage();
}

MainContentModel::~MainContentModel() {
    // Ends polling when the window content is destroyed without having left the screen first. The
    // guarded pointer is null if the shell was destroyed earlier.
    if (onScreen_ && shell_) shell_->stopPermissionPolling();
}

QObject* MainContentModel::kept(SidebarTab tab) const {
    auto found = kept_.find(tab);
    return found == kept_.end() ? nullptr : found->second;
}

void MainContentModel::showPage() {
    const SidebarTab tab = selectedTab();
    QObject* previous = pageModel_;
    // Cleared up front so that a placeholder page, or a page without a model maker, ends up with
    // no model instead of the previous page's.
    pageModel_.clear();
    auto source = services_.pages.find(tab);
    if (source == services_.pages.end() || source->second.qml.isEmpty()) {
        pageSource_ = QUrl(QString::fromLatin1(kPlaceholderPage));
    } else {
        pageSource_ = source->second.qml;
        if (source->second.makeModel) pageModel_ = source->second.makeModel(kept(tab), this);
    }
    qCInfo(lc()).noquote() << "Main window page:" << rawValue(tab);
    emit pageChanged();
    // The page that showed it may still read it until the new page has replaced it. A page whose
    // model is its kept state (history) leaves it alone.
    const bool previousIsKept =
        std::any_of(kept_.begin(), kept_.end(), [previous](const auto& entry) { return entry.second == previous; });
    // Deletion waits for the event loop, so the old model survives the signal above. Deleting a
    // kept model here would leave a dangling pointer in the map of kept states.
    if (previous && !previousIsKept) previous->deleteLater();
}

void MainContentModel::authStateChanged() {
    // History first: its playback stops before anything reloads.
    auto reload = [this](SidebarTab tab) {
        auto source = services_.pages.find(tab);
        // The callback receives null for a page that has this hook but keeps no state.
        if (source != services_.pages.end() && source->second.authChanged) source->second.authChanged(kept(tab));
    };
    reload(SidebarTab::history);
    for (SidebarTab tab : allSidebarTabs)
        if (tab != SidebarTab::history) reload(tab);
    // Asked only after the pages have reloaded. Without an account source the user counts as
    // signed out, so the selection goes to the home tab.
    const bool signedIn = services_.account ? services_.account().isAuthenticated : false;
    if (!signedIn) select(SidebarTab::home);
}

void MainContentModel::callModeSheet(const char* method) {
    // The modes page's sheet is known here only as an object: a method it lacks is left alone.
    QObject* sheet = modeSheet();
    // The lookup needs the full signature, such as "close()", whereas the invocation takes the
    // bare name. Checking first avoids Qt's warning about a missing method.
    if (sheet && sheet->metaObject()->indexOfMethod(QByteArray(method) + "()") >= 0) QMetaObject::invokeMethod(sheet, method);
}

void MainContentModel::updateRequiredChanged() {
    emit updateOverlayChanged();
    // When the requirement has been lifted, observers are told that the overlay changed and the
    // sheet is left as it is.
    if (!updateOverlayVisible()) return;
    // Nothing stays open under the blocking screen.
    callModeSheet("close");
}

void MainContentModel::defaultsChanged(const QString& key) {
    if (key == QLatin1String(keys::appearanceMode)) emit appearanceChanged();
    if (key == QLatin1String(keys::speechLanguage)) emit localeChanged();
    // Screen context decides whether a missing screen recording permission matters, so switching
    // it can show or hide the permission banner.
    if (key == QLatin1String(keys::screenContextEnabled)) emit bannersChanged();
}

QString MainContentModel::colorSchemeFor(const QString& appearanceMode) {
    if (appearanceMode == QStringLiteral("淺色")) return QStringLiteral("light");
    if (appearanceMode == QStringLiteral("深色")) return QStringLiteral("dark");
    return QStringLiteral("system");
}

QString MainContentModel::colorScheme() const {
    return colorSchemeFor(readText(*services_.defaults, keys::appearanceMode));
}

// An explicit light or dark setting wins. Otherwise the supplied system check answers, and failing
// that the desktop's window colour, which counts as dark in the lower half of Qt's 0 to 255
// lightness scale.
bool MainContentModel::dark() const {
    const QString scheme = colorScheme();
    if (scheme == QLatin1String("dark")) return true;
    if (scheme == QLatin1String("light")) return false;
    if (services_.systemIsDark) return services_.systemIsDark();
    return QGuiApplication::palette().color(QPalette::Window).lightness() < 128;
}

QString MainContentModel::locale() const {
    // Goes from the stored speech language to its table entry, then from that entry's locale code
    // to the interface locale, so the interface language follows the speech setting.
    return SpeechLanguage::interfaceLocale(SpeechLanguage::lookup(readSpeechLanguage(*services_.defaults)).localeCode);
}

bool MainContentModel::screenContextEnabled() const { return readBool(*services_.defaults, keys::screenContextEnabled); }

bool MainContentModel::permissionBannerRule(bool mic, bool accessibility, bool screenRecording, bool screenContext) {
    // With microphone and accessibility granted but screen recording missing, the result is false
    // while screen context is off and true while it is on.
    return !mic || !accessibility || (screenContext && !screenRecording);
}

bool MainContentModel::permissionBannerVisible() const {
    const MainContentShell* shell = shell_.data();
    return shell && permissionBannerRule(shell->micGranted(), shell->accessibilityGranted(),
                                         shell->screenRecordingGranted(), screenContextEnabled());
}

bool MainContentModel::updateBannerVisible() const { return shell_ && shell_->hasUpdateBanner(); }

bool MainContentModel::secureInputBannerVisible() const {
    return shell_ && shell_->hasSecureInputBanner();
}

bool MainContentModel::updateOverlayVisible() const { return shell_ && shell_->isUpdateRequired(); }

QVariantMap MainContentModel::permissionBanner() const {
    return shell_ ? viewMap(shell_->permissionBanner()) : QVariantMap();
}
QVariantMap MainContentModel::updateBanner() const {
    return shell_ ? viewMap(shell_->updateBanner()) : QVariantMap();
}
QVariantMap MainContentModel::secureInputBanner() const {
    return shell_ ? viewMap(shell_->secureInputBanner()) : QVariantMap();
}
QVariantMap MainContentModel::updateOverlay() const {
    return shell_ ? viewMap(shell_->updateOverlay()) : QVariantMap();
}

void MainContentModel::appeared() {
    // Repeated calls are ignored, so each start of polling is matched by one stop, either on
    // leaving the screen or in the destructor.
    if (onScreen_) return;
    onScreen_ = true;
    if (shell_) shell_->startPermissionPolling();
    emit onScreenChanged();
}

void MainContentModel::disappeared() {
    if (!onScreen_) return;
    onScreen_ = false;
    if (shell_) shell_->stopPermissionPolling();
    // The window going away closes the mode editor with it: a new mode left blank is deleted, as
    // when the editor is closed by hand.
    callModeSheet("dismiss");
    emit onScreenChanged();
}

}  // namespace murvo
