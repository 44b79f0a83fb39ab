/*
 * Brings an older settings file into the program's own settings, guarded by a flag stored among
 * them. migrateLegacyDefaults calls copyLegacyDefaults, which checks the flag, tests the file,
 * filters its keys and writes those not yet stored. A missing or damaged file sets the flag too,
 * so it is not tried again.
 */
#include "app/LegacySettingsImport.h"

#include "data/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QStandardPaths>

namespace murvo {

namespace {
MURVO_LOG_CATEGORY(lc, "AppDelegate")
}  // namespace

QString LegacySettingsImport::standardLegacyPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/') +
           QLatin1String(kLegacyDomain) + QStringLiteral("/defaults.json");
}

bool LegacySettingsImport::isCopyableLegacyKey(const QString& key, const QVariant&) {
    // The prefixes are case-sensitive: "NSWindow" is held back, "nsWindow" passes.
    return !key.startsWith(QLatin1String("NS")) && !key.startsWith(QLatin1String("Apple")) &&
           !key.startsWith(QLatin1String("com.apple"));
}

std::optional<int> LegacySettingsImport::copyLegacyDefaults(UserDefaults& standard, const QString& legacyPath) {
    const QString doneKey = QString::fromLatin1(keys::userDefaultsMigratedFromLegacy);
    if (standard.boolValue(doneKey)) return std::nullopt;

    const QFileInfo file(legacyPath);
    if (!file.isFile() || !file.isReadable()) {
        standard.setValue(doneKey, true);
        return std::nullopt;
    }
    // Checked before the defaults reader sees it, which would move a damaged file aside:
    // the legacy file is only ever read.
    QFile source(legacyPath);
    // Valid JSON is not enough: the top level must be an object, so a file holding [1, 2] is
    // turned down like a cut-off one.
    const bool readable = source.open(QIODevice::ReadOnly) && QJsonDocument::fromJson(source.readAll()).isObject();
    source.close();
    if (!readable) {
        qCWarning(lc()) << "Legacy settings could not be read; nothing imported";
        standard.setValue(doneKey, true);
        return std::nullopt;
    }
    const UserDefaults legacy(legacyPath);

    int kept = 0;
    const QVariantMap values = legacy.persistentDomain();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!isCopyableLegacyKey(it.key(), it.value())) continue;
        // Counted before the check for a stored value: of five keys, with one platform key and two
        // already stored, two are written and 4 is returned.
        ++kept;
        // A registered default does not count as a value: only the user's own does.
        if (!standard.hasStoredValue(it.key())) standard.setValue(it.key(), it.value());
    }
    // Set last, so a run that breaks off earlier is repeated, skipping the keys it had already
    // stored.
    standard.setValue(doneKey, true);
    return kept;
}

void LegacySettingsImport::migrateLegacyDefaults(UserDefaults& standard, const QString& legacyPath) {
    // This tests for a count, not for a nonzero one: an import that kept 0 keys is logged too.
    if (const auto count = copyLegacyDefaults(standard, legacyPath)) {
        qCInfo(lc()).noquote() << QStringLiteral("Migrated %1 UserDefaults keys from legacy domain").arg(*count);
    }
}

}  // namespace murvo
