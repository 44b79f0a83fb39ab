#include "app/UpdatePort.h"

#include "data/UiLocalization.h"
#include "platform/Log.h"

namespace murvo {

UpdateMenuEntry NoUpdates::menuEntry() const {
    return {uiText("檢查更新…"), UpdateMenuEntry::Action::CheckForUpdates, false};
}

void NoUpdates::checkForUpdatesManually() {
    qCInfo(logCategory("UpdateManager")) << "Update check asked for; this build has no updater";
}

}  // namespace murvo
