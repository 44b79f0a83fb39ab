/*
 * Builds the rows of the mode menu as plain data, without touching any widget. The stored modifier
 * setting is first turned into a key prefix, which the automatic row and the first nine modes then
 * share.
 */
#include "indicator/ModeMenuModel.h"

namespace murvo {

std::optional<QString> modeKeyModifierPrefix(const QString& setting) {
    // Option, Control and Command of the stored setting are Alt, Super and Ctrl here.
    if (setting == QLatin1String("option")) return QStringLiteral("Alt+");
    if (setting == QLatin1String("control")) return QStringLiteral("Meta+");
    if (setting == QLatin1String("command")) return QStringLiteral("Ctrl+");
    if (setting == QLatin1String("shift")) return QStringLiteral("Shift+");
    // An empty prefix still counts as present, unlike nullopt, so the rows get the bare keys A and
    // 1 to 9.
    if (setting == QLatin1String("none")) return QString();
    return std::nullopt;
}

std::vector<ModeMenuItem> buildModeMenuItems(const std::vector<CapsuleMode>& modes, const QString& modifierSetting,
                                             const std::optional<QString>& currentModeName, bool manualOverride,
                                             const LocalizationBundle& bundle) {
    const auto prefix = modeKeyModifierPrefix(modifierSetting);
    std::vector<ModeMenuItem> items;

    ModeMenuItem automatic;
    automatic.kind = ModeMenuItem::Kind::automatic;
    automatic.title = bundle.text("回到自動配對");
    automatic.icon = QStringLiteral("arrow.triangle.2.circlepath");
    if (prefix) automatic.shortcut = *prefix + QLatin1Char('A');
    // Going back to automatic makes sense only after a manual choice, so this row is either
    // enabled or checked.
    automatic.enabled = manualOverride;
    automatic.checked = !manualOverride;
    items.push_back(automatic);

    items.push_back(ModeMenuItem{});

    if (modes.empty()) {
        ModeMenuItem empty;
        empty.kind = ModeMenuItem::Kind::empty;
        empty.title = bundle.text("沒有可用模式");
        items.push_back(empty);
        return items;
    }
    for (int i = 0; i < static_cast<int>(modes.size()); ++i) {
        const CapsuleMode& mode = modes[i];
        ModeMenuItem item;
        item.kind = ModeMenuItem::Kind::mode;
        item.title = mode.name;
        item.icon = mode.iconName && !mode.iconName->isEmpty() ? *mode.iconName : QStringLiteral("rectangle.stack");
        // With "option" the first mode gets "Alt+1"; the tenth and later ones get no shortcut.
        if (prefix && i < 9) item.shortcut = *prefix + QString::number(i + 1);
        item.enabled = true;
        // Independent of manualOverride: under automatic matching, both the automatic row and the
        // current mode can be checked.
        item.checked = currentModeName && *currentModeName == mode.name;
        // Ties the row to its place in `modes`; a pick must be resolved against that same list.
        item.modeIndex = i;
        items.push_back(item);
    }
    return items;
}

}  // namespace murvo
