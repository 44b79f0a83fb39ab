#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace murvo {

class UserDefaults;

// Copies, once per installation, the settings an older build left in its own defaults
// file into the program's, never overwriting a value the program already holds.
class LegacySettingsImport {
public:
    // The older build's settings domain: a defaults file of the same format under
    // $XDG_CONFIG_HOME/<domain>/defaults.json.
    static constexpr char kLegacyDomain[] = "ai.murvo.desktop";
    static QString standardLegacyPath();

    // Platform keys ("NS…", "Apple…", "com.apple…") are never copied.
    static bool isCopyableLegacyKey(const QString& key, const QVariant& value);

    // The number of keys that passed the filter (written or not), or none when the import
    // did not run (done before, or the legacy file could not be opened: then it is marked
    // done all the same).
    static std::optional<int> copyLegacyDefaults(UserDefaults& standard, const QString& legacyPath);

    // Runs the copy and logs "Migrated %ld UserDefaults keys from legacy domain" when it ran.
    static void migrateLegacyDefaults(UserDefaults& standard, const QString& legacyPath);
};

}  // namespace murvo
