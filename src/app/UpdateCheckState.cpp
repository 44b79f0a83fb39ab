/*
 * Maps the state of the update check to the single entry shown in menus: its title, what a click
 * does and whether it is pinned to the top. An update under way or ready is pinned; checking, idle
 * and finished outcomes are not.
 */
#include "app/UpdateCheckState.h"

#include "data/UiLocalization.h"

namespace murvo {

std::optional<QString> trimmedNonEmpty(const QString& text) {
    QString trimmed = text.trimmed();
    // A text of blanks and line breaks yields none, while " 1.2 " yields "1.2".
    if (trimmed.isEmpty()) return std::nullopt;
    return trimmed;
}

UpdateMenuEntry updateMenuEntry(const UpdateCheckState& state) {
    using Kind = UpdateCheckState::Kind;
    using Action = UpdateMenuEntry::Action;
    const auto version = trimmedNonEmpty(state.text);
    switch (state.kind) {
    case Kind::Available:
    case Kind::Downloaded:
        if (version) return {uiText("新版本 v%1 下載中…").arg(*version), Action::Disabled, true};
        return {uiText("新版本下載中…"), Action::Disabled, true};
    case Kind::ReadyToInstall:
        if (version) return {uiText("↻ 重新啟動更新到 v%1").arg(*version), Action::InstallUpdateNow, true};
        return {uiText("↻ 重新啟動以完成更新"), Action::InstallUpdateNow, true};
    case Kind::Relaunching:
        return {uiText("重新啟動中…"), Action::Disabled, true};
    case Kind::Checking:
        return {uiText("正在檢查更新…"), Action::Disabled, false};
    // Failures offer a new check just like idle does; their message is not shown in the menu.
    case Kind::Error:
    case Kind::InstallFailed:
    case Kind::Idle:
    case Kind::UpToDate:
        break;
    }
    return {uiText("檢查更新…"), Action::CheckForUpdates, false};
}

}  // namespace murvo
