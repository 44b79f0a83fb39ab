#pragma once

#include <QCoro/QCoroTask>
#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace murvo {

class AccountPort;
class ServiceClientPort;
class UserDefaults;

// The effective input device as the snapshot reports it.
struct InputDeviceInfo {
    QString name = QStringLiteral("Unknown");
    bool isBluetooth = false;
};

// The machine and locale facts of the snapshot, read once per process.
struct MachineFacts {
    QString machineModel;   // the board's product name, else "unknown"
    QString chip;           // the processor architecture this process runs on ("x86_64", "arm64")
    qint64 memoryGB = 0;    // physical memory in whole GiB, rounded down
    QString systemLocale;   // "en_US"
    QString regionCode;     // "US", or "unknown"
    QString appVersion;     // "0.1.0", or "unknown"
    QString osVersion;      // "Debian GNU/Linux 12 (bookworm)"

    static MachineFacts current();
};

// The "app_settings_snapshot" event, sent once per launch after the session restore and
// only while someone is signed in.
class SettingsSnapshotReport {
public:
    struct Sources {
        UserDefaults* defaults = nullptr;
        AccountPort* account = nullptr;
        ServiceClientPort* serviceClient = nullptr;
        std::function<QCoro::Task<InputDeviceInfo>()> currentInputDevice;
        // The stored dictation shortcut's key labels joined, or none when it does not decode.
        std::function<std::optional<QString>(const QByteArray& stored)> shortcutDisplayText;
        // Counts in the store; none (or no function) when the store cannot answer.
        std::function<std::optional<qint64>()> dictionaryWordCount;
        std::function<std::optional<qint64>()> modeCount;
        MachineFacts machine;
    };

    static constexpr char kEventType[] = "app_settings_snapshot";

    explicit SettingsSnapshotReport(Sources sources) : sources_(std::move(sources)) {}

    // "none" when no shortcut is stored or it does not decode.
    QString hotkeyDescription() const;

    // The 21 entries in the order they are built, read now.
    std::vector<std::pair<QString, QVariant>> entries(const InputDeviceInfo& device, qint64 dictionaryCount,
                                                      qint64 modeCount) const;

    QCoro::Task<void> reportSettingsSnapshot();

private:
    Sources sources_;
};

}  // namespace murvo
