#pragma once

#include "app/OrchestratorPort.h"
#include "app/SecureInputPort.h"
#include "app/UpdatePort.h"

#include <QString>

#include <optional>
#include <vector>

namespace murvo {

// One entry of the status menu, described without any widget.
struct StatusMenuItem {
    enum class Kind { Action, Info, Separator };
    enum class Command { None, ResolveSecureInput, StartSilentInput, OpenMainWindow, InstallUpdateNow, CheckForUpdates, Quit };

    Kind kind = Kind::Separator;
    QString title;
    Command command = Command::None;
    bool enabled = false;
    int fontSize = 0;  // information lines only

    friend bool operator==(const StatusMenuItem&, const StatusMenuItem&) = default;
};

// What one opening of the menu shows.
struct StatusMenuInput {
    QString productName = QStringLiteral("Murvo Voice");
    QString version;  // empty: unknown
    bool betaBuild = false;
    PipelineState pipelineState;
    UpdateMenuEntry updateEntry;
    std::optional<SecureInputBlock> secureInput;
    // The silent-input shortcut's key names ("Shift+Alt+Space"); empty when it cannot fire.
    QString silentInputShortcut;
};

// The menu for one opening, items in order. Texts are localized here, except the update
// entry's (it comes localized) and the product name and version line (never localized).
std::vector<StatusMenuItem> buildStatusMenu(const StatusMenuInput& input);

// "v0.1.0", "v?" without a version, " BETA" after it in the beta build.
QString statusMenuVersionText(const QString& version, bool betaBuild);

// The disabled warning's title when the holder's process is not known.
QString secureInputHintTitle(const SecureInputBlock& block);

}  // namespace murvo
