/*
 * Collects settings, machine facts, the input device and store counts, and sends them as one event
 * for a signed-in user. reportSettingsSnapshot() drives this: it checks the session, waits for the
 * device, asks for the counts, has entries() join them with the settings and facts, and hands the
 * result to the service client. Sources other than the settings store may be absent and then give
 * a default or end the send; the store must be set before entries() or hotkeyDescription() runs.
 */
#include "app/SettingsSnapshotReport.h"

#include "app/AccountPort.h"
#include "app/ServiceClientPort.h"
#include "data/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QSysInfo>

#include <unistd.h>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "AppDelegate")

QString firstLineOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // The trim removes the line break that readLine() keeps. An unreadable file gives an empty
    // string, which the caller turns into its own default.
    return QString::fromUtf8(file.readLine()).trimmed();
}

// Takes the stored value only if it really is a string: a number under the key gives the fallback
// instead of being converted.
QString textOr(const UserDefaults& defaults, const char* key, const QString& fallback) {
    const QVariant value = defaults.value(QString::fromLatin1(key));
    return value.typeId() == QMetaType::QString ? value.toString() : fallback;
}

}  // namespace

MachineFacts MachineFacts::current() {
    MachineFacts facts;
    facts.machineModel = firstLineOf(QStringLiteral("/sys/devices/virtual/dmi/id/product_name"));
    if (facts.machineModel.isEmpty()) facts.machineModel = QStringLiteral("unknown");
    facts.chip = QSysInfo::currentCpuArchitecture();
    const long pages = ::sysconf(_SC_PHYS_PAGES);
    const long pageSize = ::sysconf(_SC_PAGE_SIZE);
    // Widening before the multiplication avoids overflow where long has 32 bits. The shift divides
    // by 2^30 and drops the rest: 4,000,000 pages of 4096 bytes are 16,384,000,000 bytes, which
    // gives 15. If either query fails, the size stays 0.
    if (pages > 0 && pageSize > 0) facts.memoryGB = (static_cast<qint64>(pages) * pageSize) >> 30;
    const QLocale locale = QLocale::system();
    facts.systemLocale = locale.name();
    facts.regionCode = locale.territory() == QLocale::AnyTerritory ? QStringLiteral("unknown")
                                                                   : QLocale::territoryToCode(locale.territory());
    facts.appVersion = QCoreApplication::applicationVersion();
    if (facts.appVersion.isEmpty()) facts.appVersion = QStringLiteral("unknown");
    facts.osVersion = QSysInfo::prettyProductName();
    return facts;
}

QString SettingsSnapshotReport::hotkeyDescription() const {
    const QString key = QString::fromLatin1(keys::globalHotkeyShortcut);
    if (!sources_.defaults->hasStoredValue(key) || !sources_.shortcutDisplayText) return QStringLiteral("none");
    const auto text = sources_.shortcutDisplayText(sources_.defaults->dataValue(key));
    return text ? *text : QStringLiteral("none");
}

std::vector<std::pair<QString, QVariant>> SettingsSnapshotReport::entries(const InputDeviceInfo& device,
                                                                    qint64 dictionaryCount, qint64 modeCount) const {
    const UserDefaults& d = *sources_.defaults;
    const auto boolean = [&d](const char* key) { return d.boolValue(QString::fromLatin1(key)); };
    // Read as a raw value because this setting counts as on when it is missing or not a boolean.
    const QVariant modeLabel = d.value(QString::fromLatin1(keys::showIndicatorModeLabel));
    const MachineFacts& m = sources_.machine;
    return {
        {"speechLanguage", textOr(d, keys::speechLanguage, QStringLiteral("zh-TW"))},
        {"enableSoundEffects", boolean(keys::enableSoundEffects)},
        {"soundEffectVolume", d.doubleValue(QString::fromLatin1(keys::soundEffectVolume))},
        {"systemVolumeMode", textOr(d, keys::systemVolumeMode, QStringLiteral("low"))},
        {"showIndicatorMicLabel", boolean(keys::showIndicatorMicLabel)},
        {"showIndicatorModeLabel", modeLabel.typeId() == QMetaType::Bool ? modeLabel.toBool() : true},
        {"screenContextEnabled", boolean(keys::screenContextEnabled)},
        {"appearanceMode", textOr(d, keys::appearanceMode, QStringLiteral("system"))},
        {"showInDock", boolean(keys::showInDock)},
        {"hotkey", hotkeyDescription()},
        {"machineModel", m.machineModel},
        {"chip", m.chip},
        {"memoryGB", m.memoryGB},
        {"defaultMic", device.name},
        {"isBluetooth", device.isBluetooth},
        {"systemLocale", m.systemLocale},
        {"regionCode", m.regionCode},
        {"dictionaryCount", dictionaryCount},
        {"modeCount", modeCount},
        {"appVersion", m.appVersion},
        {"osVersion", m.osVersion},
    };
}

// The coroutine uses sources_ again after it resumes, so this object must stay alive until the
// task ends.
QCoro::Task<void> SettingsSnapshotReport::reportSettingsSnapshot() {
    if (!sources_.account || !sources_.account->isAuthenticated()) co_return;
    InputDeviceInfo device;
    // Without a device source the defaults of InputDeviceInfo are sent: "Unknown" and not
    // Bluetooth.
    if (sources_.currentInputDevice) device = co_await sources_.currentInputDevice();
    // A count the store cannot give is reported as 0, the same as an empty store.
    const qint64 words = sources_.dictionaryWordCount ? sources_.dictionaryWordCount().value_or(0) : 0;
    const qint64 modes = sources_.modeCount ? sources_.modeCount().value_or(0) : 0;
    QVariantMap metadata;
    // The map sorts by key, so the order of entries() does not reach the event.
    for (const auto& [key, value] : entries(device, words, modes)) metadata.insert(key, value);
    qCInfo(lc()) << "Sending the settings snapshot";
    if (sources_.serviceClient) co_await sources_.serviceClient->reportEvent(QString::fromLatin1(kEventType), metadata);
}

}  // namespace murvo
