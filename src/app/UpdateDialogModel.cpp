/*
 * Supplies the texts, layout hints and single button of the update dialog, all computed from the
 * manager's state at the time of the call. A state change is forwarded as one signal, after which
 * the view reads the values again. Clicks and the opening and closing of the window go back to the
 * manager, so the dialog keeps no state of its own.
 */
#include "app/UpdateDialogModel.h"

#include "app/UpdateManager.h"
#include "data/UiLocalization.h"
#include "platform/BundleInfo.h"

namespace murvo {

using Kind = UpdateCheckState::Kind;

UpdateDialogModel::UpdateDialogModel(UpdateManager& manager, QObject* parent) : QObject(parent), manager_(manager) {
    connect(&manager_, &UpdateManager::updateCheckStateChanged, this, &UpdateDialogModel::changed);
}

QString UpdateDialogModel::currentVersion() { return bundleShortVersion().value_or(QStringLiteral("?")); }

// A missing or non-string name in the bundle information falls back to the built-in one.
QString UpdateDialogModel::displayName() {
    const QJsonValue name = bundleInfo().value(QStringLiteral("CFBundleDisplayName"));
    return name.isString() ? name.toString() : QStringLiteral("Murvo Voice");
}

QString UpdateDialogModel::title() const {
    switch (manager_.updateCheckState().kind) {
    case Kind::Checking: return uiText("正在檢查更新…");
    case Kind::Available: return uiText("正在下載更新");
    case Kind::Downloaded: return uiText("正在準備更新…");
    case Kind::ReadyToInstall: return uiText("更新已就緒");
    case Kind::Relaunching: return uiText("重新啟動中…");
    case Kind::UpToDate: return uiText("已是最新版本");
    case Kind::Error: return uiText("無法檢查更新");
    case Kind::InstallFailed: return uiText("無法完成更新");
    // Idle while open: no check could start. Say why instead of showing an empty dialog.
    case Kind::Idle: return manager_.canUpdateItself() ? uiText("目前無法檢查更新") : uiText("這個安裝不會自行更新");
    }
    return {};
}

QString UpdateDialogModel::detail() const {
    const auto& state = manager_.updateCheckState();
    switch (state.kind) {
    // Versions are shown exactly as the state carries them.
    case Kind::Available: return QStringLiteral("v") + state.text;
    case Kind::ReadyToInstall: return uiText("v%1 已準備好安裝，重新啟動即可完成。").arg(state.text);
    case Kind::UpToDate: return uiText("%1 %2 是目前最新的版本。").arg(displayName(), currentVersion());
    case Kind::Error:
    case Kind::InstallFailed: return state.text;
    // Follows the same test as title() and action(). An install that can update itself gets a
    // retry hint; one that cannot gets the manual instructions and a button that just closes.
    case Kind::Idle: return manager_.canUpdateItself() ? uiText("更新程式正忙或無法連線，請稍後再試。") : manualUpdateText();
    default: return {};
    }
}

// Error and InstallFailed are the states whose detail is a message passed through from the state,
// of unknown length, so they alone get a limit.
int UpdateDialogModel::detailMaxLines() const {
    const auto kind = manager_.updateCheckState().kind;
    return kind == Kind::Error || kind == Kind::InstallFailed ? 2 : 0;
}

bool UpdateDialogModel::busy() const {
    switch (manager_.updateCheckState().kind) {
    case Kind::Checking:
    case Kind::Available:
    case Kind::Downloaded:
    case Kind::Relaunching: return true;
    default: return false;
    }
}

// The wider gap goes to the busy states for which detail() is empty. Available is busy too, but
// shows its version line and so keeps the narrow gap.
int UpdateDialogModel::spacing() const {
    switch (manager_.updateCheckState().kind) {
    case Kind::Checking:
    case Kind::Downloaded:
    case Kind::Relaunching: return 12;
    default: return 6;
    }
}

UpdateDialogModel::Action UpdateDialogModel::action() const {
    switch (manager_.updateCheckState().kind) {
    case Kind::ReadyToInstall: return Action::Restart;
    case Kind::Error:
    case Kind::InstallFailed: return Action::Retry;
    case Kind::Idle: return manager_.canUpdateItself() ? Action::Retry : Action::Dismiss;
    case Kind::UpToDate: return Action::Dismiss;
    default: return Action::None;
    }
}

// Built on action(), as performAction() is, so the label and the effect of the button agree for a
// given state.
QString UpdateDialogModel::actionLabel() const {
    switch (action()) {
    case Action::Restart: return uiText("重新啟動");
    case Action::Retry: return uiText("重試");
    case Action::Dismiss: return uiText("知道了");
    case Action::None: break;
    }
    return {};
}

void UpdateDialogModel::performAction() {
    // The state is read again at the click. If a check has started since the button was drawn, the
    // action is None and nothing happens.
    switch (action()) {
    case Action::Restart: manager_.installAndRelaunch(true); break;
    case Action::Retry: manager_.checkForUpdatesManually(); break;
    // The model does not close the window itself; it asks through the signal, and windowDidClose()
    // passes the closing on to the manager.
    case Action::Dismiss: emit closeRequested(); break;
    case Action::None: break;
    }
}

void UpdateDialogModel::windowDidOpen() { manager_.setDialogVisible(true); }

void UpdateDialogModel::windowDidClose() { manager_.dialogDidClose(); }

}  // namespace murvo
