#pragma once

#include "data/UiLocalization.h"

#include <QString>

#include <optional>
#include <vector>

namespace murvo {

// A mode as the capsule's mode menu offers it.
struct CapsuleMode {
    QString id;
    QString name;
    std::optional<QString> iconName;
    friend bool operator==(const CapsuleMode&, const CapsuleMode&) = default;
};

// One row of the mode menu.
struct ModeMenuItem {
    enum class Kind { automatic, separator, mode, empty };
    Kind kind = Kind::separator;
    QString title;
    QString icon;      // symbol name; empty for none
    QString shortcut;  // key combination in QKeySequence's portable text ("Alt+1"); empty for none
    bool enabled = false;
    bool checked = false;
    int modeIndex = -1;  // mode items: position in the provided list
};

// The modifier of the mode keys, from the "modeSwitchModifier" setting; nothing when the keys
// are off ("off" or an unknown value). "none" gives an empty prefix: bare keys.
std::optional<QString> modeKeyModifierPrefix(const QString& setting);

// The menu, top to bottom: the automatic item, a separator, then one item per mode (the first
// nine with the digits 1-9) or a disabled "沒有可用模式".
std::vector<ModeMenuItem> buildModeMenuItems(const std::vector<CapsuleMode>& modes, const QString& modifierSetting,
                                             const std::optional<QString>& currentModeName, bool manualOverride,
                                             const LocalizationBundle& bundle);

}  // namespace murvo
