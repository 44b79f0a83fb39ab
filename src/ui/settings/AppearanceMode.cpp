/*
 * Converts appearance modes to their stored texts and back; the reverse lookup goes through
 * rawValue(), so both directions share one set of strings.
 */
#include "ui/settings/AppearanceMode.h"

namespace murvo {

QString rawValue(AppearanceMode mode) {
    switch (mode) {
    case AppearanceMode::system: return QStringLiteral("系統");
    case AppearanceMode::light: return QStringLiteral("淺色");
    case AppearanceMode::dark: return QStringLiteral("深色");
    }
    // Reached only by a value outside the enumerators.
    return {};
}

std::optional<AppearanceMode> appearanceModeFromRaw(const QString& raw) {
    for (AppearanceMode mode : kAllAppearanceModes)
        if (rawValue(mode) == raw) return mode;
    return std::nullopt;
}

}  // namespace murvo
