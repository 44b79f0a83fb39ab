/*
 * Turns one StatusMenuInput snapshot into an ordered list of menu items. Small builders fix the
 * kind, command and enabled state of an item, and buildStatusMenu appends their results from top
 * to bottom. Nothing is kept between calls, so a changed state shows up when the list is built
 * again.
 */
#include "app/StatusMenuModel.h"

#include "data/UiLocalization.h"

namespace murvo {

namespace {

// Relies on the defaults of StatusMenuItem: kind Separator, no command, disabled.
StatusMenuItem separator() { return {}; }

StatusMenuItem info(const QString& title, int fontSize) {
    return {StatusMenuItem::Kind::Info, title, StatusMenuItem::Command::None, false, fontSize};
}

StatusMenuItem action(const QString& title, StatusMenuItem::Command command) {
    return {StatusMenuItem::Kind::Action, title, command, true, 0};
}

// The Disabled case leaves the switch and ends in a grayed item that keeps its title but carries
// no command, so progress texts stay readable without being clickable.
StatusMenuItem updateItem(const UpdateMenuEntry& entry) {
    switch (entry.action) {
    case UpdateMenuEntry::Action::InstallUpdateNow:
        return action(entry.title, StatusMenuItem::Command::InstallUpdateNow);
    case UpdateMenuEntry::Action::CheckForUpdates:
        return action(entry.title, StatusMenuItem::Command::CheckForUpdates);
    case UpdateMenuEntry::Action::Disabled:
        break;
    }
    return {StatusMenuItem::Kind::Action, entry.title, StatusMenuItem::Command::None, false, 0};
}

// A title with an inserted name is looked up by its literal parts; the name goes in after.
QString blockedPrefix() { return uiText("⚠️ 快捷鍵暫時失效："); }

}  // namespace

QString statusMenuVersionText(const QString& version, bool betaBuild) {
    return QStringLiteral("v") + (version.isEmpty() ? QStringLiteral("?") : version) +
           (betaBuild ? QStringLiteral(" BETA") : QString());
}

QString secureInputHintTitle(const SecureInputBlock& block) {
    // The order matters: a known culprit is named outright, a mere candidate gets the softer
    // quoted wording, and the generic browser hint is the last resort.
    if (block.culprit != SecureInputBlock::Culprit::Unknown) return blockedPrefix() + block.appName;
    if (block.unknownCandidateName) {
        return uiText("⚠️ 快捷鍵暫時失效：「%1」占用安全輸入，先結束它再試").arg(*block.unknownCandidateName);
    }
    return uiText("⚠️ 快捷鍵暫時失效：背景 App 占用安全輸入，先結束瀏覽器再試");
}

std::vector<StatusMenuItem> buildStatusMenu(const StatusMenuInput& input) {
    using Command = StatusMenuItem::Command;
    std::vector<StatusMenuItem> items;
    // The update entry appears exactly once: here with its own separator when pinned, otherwise
    // further down, right after the item that opens the main window.
    if (input.updateEntry.pinnedToTop) {
        items.push_back(updateItem(input.updateEntry));
        items.push_back(separator());
    }
    items.push_back(info(input.pipelineState.statusText(), 11));
    items.push_back(info(statusMenuVersionText(input.version, input.betaBuild), 10));
    items.push_back(separator());

    if (input.secureInput) {
        const SecureInputBlock& block = *input.secureInput;
        // With a process id there is something to act on, so the item is enabled and carries
        // ResolveSecureInput. Without one the warning is a disabled line.
        if (block.pid) {
            items.push_back(action(blockedPrefix() + block.appName + uiText("，前往處理"), Command::ResolveSecureInput));
        } else {
            items.push_back({StatusMenuItem::Kind::Action, secureInputHintTitle(block), Command::None, false, 0});
        }
        items.push_back(separator());
    }

    // Only a shortcut that works from anywhere is named: the open and quit items have none on
    // this desktop, and a silent-input shortcut that cannot fire here gets no label.
    QString silentTitle = uiText("靜音輸入");
    // For example, "Shift+Alt+Space" is appended after two spaces; an empty shortcut leaves the
    // bare title.
    if (!input.silentInputShortcut.isEmpty()) silentTitle += QStringLiteral("  ") + input.silentInputShortcut;
    items.push_back(action(silentTitle, Command::StartSilentInput));
    items.push_back(separator());
    items.push_back(action(uiText("打開 ") + input.productName, Command::OpenMainWindow));
    if (!input.updateEntry.pinnedToTop) items.push_back(updateItem(input.updateEntry));
    items.push_back(separator());
    items.push_back(action(uiText("結束 ") + input.productName, Command::Quit));
    return items;
}

}  // namespace murvo
