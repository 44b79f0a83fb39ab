#pragma once

#include <QString>

#include <array>
#include <optional>

namespace murvo {

// How the program's windows look, stored under "appearanceMode" as its raw text.
enum class AppearanceMode { system, light, dark };

inline constexpr std::array<AppearanceMode, 3> kAllAppearanceModes{AppearanceMode::system, AppearanceMode::light,
                                                                   AppearanceMode::dark};

// "系統", "淺色" or "深色".
QString rawValue(AppearanceMode mode);
// No mode for any other text.
std::optional<AppearanceMode> appearanceModeFromRaw(const QString& raw);

}  // namespace murvo
