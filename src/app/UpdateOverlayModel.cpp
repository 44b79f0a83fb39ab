/*
 * Supplies the texts and commands of the update card, reading them from the manager at each call
 * instead of keeping copies. Three manager signals feed the one changed signal, so a change to the
 * gate, the ready flag or the minimum makes bound properties read again. Once shown, the card
 * calls appeared() to start the search, and restart() installs what it brought.
 */
#include "app/UpdateOverlayModel.h"

#include "app/UpdateManager.h"
#include "data/UiLocalization.h"
#include "platform/BundleInfo.h"

#include <QCoreApplication>

namespace murvo {

UpdateOverlayModel::UpdateOverlayModel(UpdateManager& manager, std::function<void()> quit, QObject* parent)
    : QObject(parent), manager_(manager), quit_(std::move(quit)) {
    connect(&manager_, &UpdateManager::isUpdateRequiredChanged, this, &UpdateOverlayModel::changed);
    connect(&manager_, &UpdateManager::isReadyToInstallChanged, this, &UpdateOverlayModel::changed);
    connect(&manager_, &UpdateManager::minimumVersionChanged, this, &UpdateOverlayModel::changed);
}

bool UpdateOverlayModel::visible() const { return manager_.isUpdateRequired(); }
bool UpdateOverlayModel::ready() const { return manager_.isReadyToInstall(); }
QString UpdateOverlayModel::title() const { return uiText("有新版本可用"); }
QString UpdateOverlayModel::waitingText() const { return uiText("正在準備更新⋯"); }
QString UpdateOverlayModel::restartLabel() const { return uiText("重新啟動"); }
bool UpdateOverlayModel::canUpdateItself() const { return manager_.canUpdateItself(); }
// The qualified name picks the free function; without it this method would call itself without
// end.
QString UpdateOverlayModel::manualUpdateText() const { return murvo::manualUpdateText(); }
QString UpdateOverlayModel::quitLabel() const { return uiText("結束 ") + QStringLiteral("Murvo Voice"); }
QString UpdateOverlayModel::currentVersion() { return bundleShortVersion().value_or(QStringLiteral("—")); }

QString UpdateOverlayModel::message() const {
    if (manager_.isReadyToInstall()) return uiText("新版本已準備好，重新啟動即可完成更新");
    const auto& minimum = manager_.minimumVersion();
    // Without a minimum there is nothing to put in the second placeholder, so no sentence is
    // shown.
    if (!minimum) return {};
    return uiText("目前版本 %1 已不再支援，請更新至 %2 以繼續使用 Murvo Voice。").arg(currentVersion(), *minimum);
}

void UpdateOverlayModel::appeared() {
    // triggerBackgroundCheck() does not itself hold back when an update is staged, so that is
    // tested here.
    if (!manager_.isReadyToInstall() && manager_.canUpdateItself()) manager_.triggerBackgroundCheck();
}

void UpdateOverlayModel::quit() {
    if (quit_) {
        quit_();
    } else {
        QCoreApplication::quit();
    }
}

// Marked as the user's own attempt, so a failure opens the update dialog.
void UpdateOverlayModel::restart() { manager_.installAndRelaunch(true); }

}  // namespace murvo
