#include "app/UpdateOverlayModel.h"

#include "app/UpdateManager.h"
#include "data/UiLocalization.h"
#include "platform/BundleInfo.h"

namespace murvo {

UpdateOverlayModel::UpdateOverlayModel(UpdateManager& manager, QObject* parent) : QObject(parent), manager_(manager) {
    connect(&manager_, &UpdateManager::isUpdateRequiredChanged, this, &UpdateOverlayModel::changed);
    connect(&manager_, &UpdateManager::isReadyToInstallChanged, this, &UpdateOverlayModel::changed);
    connect(&manager_, &UpdateManager::minimumVersionChanged, this, &UpdateOverlayModel::changed);
}

bool UpdateOverlayModel::visible() const { return manager_.isUpdateRequired(); }
bool UpdateOverlayModel::ready() const { return manager_.isReadyToInstall(); }
QString UpdateOverlayModel::title() const { return uiText("有新版本可用"); }
QString UpdateOverlayModel::waitingText() const { return uiText("正在準備更新⋯"); }
QString UpdateOverlayModel::restartLabel() const { return uiText("重新啟動"); }
QString UpdateOverlayModel::currentVersion() { return bundleShortVersion().value_or(QStringLiteral("—")); }

QString UpdateOverlayModel::message() const {
    if (manager_.isReadyToInstall()) return uiText("新版本已準備好，重新啟動即可完成更新");
    const auto& minimum = manager_.minimumVersion();
    if (!minimum) return {};
    return uiText("目前版本 %1 已不再支援，請更新至 %2 以繼續使用 Murvo Voice。").arg(currentVersion(), *minimum);
}

void UpdateOverlayModel::appeared() {
    if (!manager_.isReadyToInstall()) manager_.triggerBackgroundCheck();
}

void UpdateOverlayModel::restart() { manager_.installAndRelaunch(true); }

}  // namespace murvo
