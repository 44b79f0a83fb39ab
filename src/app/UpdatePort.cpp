/*
 * Gives the answers of an install without an updater: how to update by hand, a plain menu entry,
 * and a check that only logs.
 */
#include "app/UpdatePort.h"

#include "data/UiLocalization.h"
#include "platform/Log.h"

namespace murvo {

QString manualUpdateText() {
    return uiText("這個安裝不會自行更新：請用系統的套件管理員更新 Murvo Voice，或以新版原始碼重新建置。");
}

UpdateMenuEntry NoUpdates::menuEntry() const {
    return {uiText("檢查更新…"), UpdateMenuEntry::Action::CheckForUpdates, false};
}

void NoUpdates::checkForUpdatesManually() {
    qCInfo(logCategory("UpdateManager")) << "Update check asked for; this build has no updater";
}

}  // namespace murvo
