/*
 * Works out which microphone to open and tells the program when that may have changed. The choice
 * is kept in the user defaults as a UID, with a numeric id as fallback, and is resolved against
 * the port whenever it is asked for. Device events and new selections become jobs on one serial
 * listener thread, which refreshes the cached snapshot and then asks the main thread for a
 * throttled notification. Synchronous readers copy that snapshot under cacheMutex_. It holds only
 * its defaults until a refresh job has run, such as the one startListening() queues.
 */
#include "audio/AudioDeviceManager.h"

#include "data/SettingsKeys.h"
#include "platform/AudioServer.h"
#include "platform/Breadcrumbs.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QLocale>
#include <QMetaObject>
#include <QStringList>
#include <QThread>

#include <limits>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "AudioDevice")
const QString kCategory = QStringLiteral("audio.device");

}  // namespace

// context_ is created on the calling thread, and Qt lets an object be pushed to another thread
// only from its own, so the move has to happen here. Without an application object it stays where
// it was made.
AudioDeviceManager::AudioDeviceManager(AudioDevicePort& port, UserDefaults& defaults, Clock& clock)
    : port_(port),
      defaults_(defaults),
      clock_(clock),
      listener_(std::make_unique<SerialExecutor>(QStringLiteral("ai.murvo.audio-device-listener"))),
      context_(std::make_unique<QObject>()) {
    // Notifications are throttled and posted on the main thread, whoever made the manager.
    if (auto* app = QCoreApplication::instance(); app && context_->thread() != app->thread())
        context_->moveToThread(app->thread());
}

// The change handler is detached first, since onDeviceEvent() posts through listener_. The
// explicit reset matters too: members are destroyed in reverse order of declaration, so context_,
// which queued jobs use, would otherwise go before the listener.
AudioDeviceManager::~AudioDeviceManager() {
    if (listening_) port_.setChangeHandler({});
    listener_.reset();  // runs what is queued while everything it touches still exists
}

// Created on first use and not deleted, so references to it hold until the process ends and its
// destructor does not run.
AudioDeviceManager& AudioDeviceManager::shared() {
    static auto* manager = new AudioDeviceManager(defaultAudioServer().devices(), UserDefaults::standard(), defaultClock());
    return *manager;
}

// Aggregate devices are grouped by transport alone here, while isBluetoothDevice() also looks at
// their name. Virtual and network devices fall into the default group.
QString AudioDeviceManager::categoryKey(AudioTransport transport) {
    switch (transport) {
    case AudioTransport::bluetooth:
    case AudioTransport::bluetoothLE:
    case AudioTransport::aggregate: return QStringLiteral("藍牙麥克風");
    case AudioTransport::builtIn: return QStringLiteral("內建麥克風");
    default: return QStringLiteral("外部麥克風");
    }
}

// The transport alone decides, except for an aggregate, whose lowered name is searched for the
// hints at any position: "BT Headset" becomes "bt headset" and matches "bt", while "Studio Mix"
// matches none.
bool AudioDeviceManager::isBluetoothDevice(AudioTransport transport, const QString& name) {
    switch (transport) {
    case AudioTransport::bluetooth:
    case AudioTransport::bluetoothLE: return true;
    case AudioTransport::aggregate: {
        // A combined device counts as Bluetooth when its name gives a headset away.
        static const QStringList hints{QStringLiteral("airpods"), QStringLiteral("beats"), QStringLiteral("bluetooth"),
                                       QStringLiteral("bt"),      QStringLiteral("wh-"),   QStringLiteral("wf-"),
                                       QStringLiteral("galaxy buds")};
        const QString lower = QLocale().toLower(name);
        for (const auto& hint : hints)
            if (lower.contains(hint)) return true;
        return false;
    }
    default: return false;
    }
}

// A device list that cannot be had gives the same empty result as having no devices. Devices
// without input or without a name are skipped.
std::vector<AudioDeviceManager::Listed> AudioDeviceManager::listWithTransports() {
    const auto devices = port_.devices();
    if (!devices) return {};
    const std::uint32_t defaultInput = port_.defaultInputDevice();
    std::vector<Listed> rows;
    for (const auto& d : *devices) {
        if (!d.hasInput || d.name.isEmpty()) continue;
        rows.push_back({AudioDevice{d.id, d.name, d.id == defaultInput, categoryKey(d.transport)}, d.transport});
    }
    return rows;
}

std::vector<AudioDevice> AudioDeviceManager::listInputDevices() {
    std::vector<AudioDevice> rows;
    for (auto& listed : listWithTransports()) rows.push_back(std::move(listed.row));
    return rows;
}

// An unavailable device list and an unknown UID both give nothing, so a caller cannot tell the two
// apart.
std::optional<std::uint32_t> AudioDeviceManager::deviceID(const QString& uid) {
    const auto devices = port_.devices();
    if (!devices) return std::nullopt;
    for (const auto& d : *devices)
        if (d.uid == uid) return d.id;
    return std::nullopt;
}

// A UID that is not empty wins. Failing that, an old numeric id is turned into the UID of the
// device that has it now, and the id is removed, so later calls take the first branch.
std::optional<QString> AudioDeviceManager::storedDeviceUID() {
    if (const auto uid = defaults_.optionalString(QString::fromLatin1(keys::selectedAudioDeviceUID)); uid && !uid->isEmpty())
        return uid;
    const qint64 oldID = defaults_.integerValue(QString::fromLatin1(keys::selectedAudioDeviceID), 0);
    // 0 is also what a missing key reads as. The upper bound keeps the cast below from wrapping:
    // 4294967297 would otherwise turn into device 1.
    if (oldID <= 0 || oldID > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    const auto device = port_.device(std::uint32_t(oldID));
    if (!device || device->uid.isEmpty()) return std::nullopt;  // kept for when the device returns
    // The UID is written before the id is removed, so the choice is stored under at least one key
    // throughout.
    defaults_.setValue(QString::fromLatin1(keys::selectedAudioDeviceUID), device->uid);
    if (!device->name.isEmpty()) defaults_.setValue(QString::fromLatin1(keys::selectedAudioDeviceName), device->name);
    defaults_.remove(QString::fromLatin1(keys::selectedAudioDeviceID));
    qCInfo(lc).nospace().noquote() << "Migrated device selection from ID " << oldID << " to UID " << redacted(device->uid);
    return device->uid;
}

// The stored UID is resolved to a current id and that device is then queried by itself, as being
// listed does not make it alive or give it input. A failure at any step falls through to the
// system default but leaves the stored choice in place, so it applies again once the device is
// back.
std::uint32_t AudioDeviceManager::effectiveDeviceID() {
    if (const auto uid = storedDeviceUID()) {
        if (const auto id = deviceID(*uid)) {
            const auto device = port_.device(*id);
            if (device && device->alive && device->hasInput) return *id;
        }
    }
    return port_.defaultInputDevice();
}

std::uint32_t AudioDeviceManager::systemDefaultInputDevice() { return port_.defaultInputDevice(); }

bool AudioDeviceManager::isAlive(std::uint32_t id) {
    const auto device = port_.device(id);
    return device && device->alive;
}

std::optional<QString> AudioDeviceManager::deviceName(std::uint32_t id) {
    const auto device = port_.device(id);
    if (!device || device->name.isEmpty()) return std::nullopt;
    return device->name;
}

bool AudioDeviceManager::isBluetooth(std::uint32_t id) {
    const auto device = port_.device(id);
    return device && isBluetoothDevice(device->transport, device->name);
}

AudioDeviceManager::DeviceSnapshot AudioDeviceManager::cachedDevice() const {
    std::lock_guard lock(cacheMutex_);
    return cache_;
}

// The callers are all listener jobs, so refreshes do not overlap and the last one queued wins. The
// port is queried before cacheMutex_ is taken, so cachedDevice() waits for no more than a copy.
void AudioDeviceManager::refreshCache() {
    DeviceSnapshot snapshot;
    snapshot.deviceID = effectiveDeviceID();
    snapshot.name = deviceName(snapshot.deviceID).value_or(QStringLiteral("Unknown"));
    snapshot.isBluetooth = isBluetooth(snapshot.deviceID);
    std::lock_guard lock(cacheMutex_);
    cache_ = snapshot;
}

// Writes the defaults on the calling thread and leaves breadcrumbs, cache refresh and notification
// to later threads. A UID and a numeric id are not left stored together: each branch removes the
// key it does not set.
void AudioDeviceManager::selectDevice(std::optional<std::uint32_t> id) {
    // Read before the refresh job is queued, so the breadcrumb names the device that was cached
    // before this change.
    const QString previous = cachedDevice().name;
    const QString uidKey = QString::fromLatin1(keys::selectedAudioDeviceUID);
    const QString idKey = QString::fromLatin1(keys::selectedAudioDeviceID);
    const QString nameKey = QString::fromLatin1(keys::selectedAudioDeviceName);
    if (!id) {
        defaults_.remove(uidKey);
        defaults_.remove(idKey);
        defaults_.remove(nameKey);
        qCInfo(lc) << "Reset to system default audio device";
        listener_->post([previous] {
            leaveBreadcrumb(kCategory, QStringLiteral("Reset to system default (from: %1)").arg(previous));
        });
    } else {
        const auto device = port_.device(*id);
        const QString uid = device ? device->uid : QString();
        if (uid.isEmpty()) {
            qCCritical(lc).noquote() << QString::asprintf("Cannot get UID for device %u, storing ID as fallback", *id);
            // An older stable choice would otherwise win over this one.
            defaults_.remove(uidKey);
            defaults_.remove(nameKey);
            // storedDeviceUID() can still turn this id into a UID on a later call, once the device
            // reports one.
            defaults_.setValue(idKey, qint64(*id));
        } else {
            defaults_.setValue(uidKey, uid);
            defaults_.remove(idKey);
            if (!device->name.isEmpty()) defaults_.setValue(nameKey, device->name);
            qCInfo(lc).nospace().noquote() << "Selected audio device: " << *id << " (UID: " << redacted(uid) << ")";
            listener_->post([this, id = *id, uid, previous] {
                const auto name = deviceName(id);
                leaveBreadcrumb(kCategory,
                                QStringLiteral("Device selected: %1 (from: %2)").arg(name.value_or(QStringLiteral("?")), previous),
                                {{QStringLiteral("deviceID"), id},
                                 {QStringLiteral("uid"), uid},
                                 {QStringLiteral("isBluetooth"), isBluetooth(id)}});
            });
        }
    }
    // Queued after the defaults are written, so the refresh resolves the new choice. The
    // notification is requested only after the refresh, so its receivers find the new device in
    // cachedDevice().
    listener_->post([this] {
        refreshCache();
        QMetaObject::invokeMethod(context_.get(), [this] { requestNotification(); }, Qt::QueuedConnection);
    });
}

// The refresh and the read share one listener job, so no other refresh comes between them. After
// the wait only the local snapshot is used, not the manager.
QCoro::Task<AudioDeviceManager::DeviceInfo> AudioDeviceManager::currentDeviceInfo() {
    const DeviceSnapshot snapshot = co_await listener_->run([this] {
        refreshCache();
        return cachedDevice();
    });
    co_return DeviceInfo{snapshot.name, snapshot.isBluetooth};
}

QCoro::Task<InputDeviceSnapshot> AudioDeviceManager::inputDeviceSnapshot() {
    co_return co_await listener_->run([this] {
        InputDeviceSnapshot snapshot;
        for (auto& listed : listWithTransports()) {
            // Software devices (monitors of outputs, remapped sources) and network
            // devices are not microphones a person picks.
            if (listed.transport == AudioTransport::virtualDevice || listed.transport == AudioTransport::network) continue;
            snapshot.devices.push_back(std::move(listed.row));
        }
        // A stored device that is not present gives 0, the system default row. The lookup covers
        // the port's whole list, so the id can also belong to a device skipped above.
        if (const auto uid = storedDeviceUID()) snapshot.selectedID = deviceID(*uid).value_or(0);
        snapshot.defaultName = deviceName(port_.defaultInputDevice());
        return snapshot;
    });
}

void AudioDeviceManager::startListening() {
    if (listening_) {
        qCCritical(lc) << "Device change listener already started — ignoring";
        return;
    }
    listening_ = true;
    // The handler goes in before the first refresh is queued, so a change in between becomes a job
    // of its own and is not missed.
    port_.setChangeHandler([this](AudioDeviceEvent event) { onDeviceEvent(event); });
    listener_->post([this] { refreshCache(); });
    qCInfo(lc) << "Audio device change listener started";
}

void AudioDeviceManager::onDeviceEvent(AudioDeviceEvent event) {
    // On the server's thread: hand everything to the listener thread.
    listener_->post([this, event] {
        refreshCache();
        QMetaObject::invokeMethod(context_.get(), [this] { requestNotification(); }, Qt::QueuedConnection);
        if (event == AudioDeviceEvent::deviceListChanged) {
            QStringList names;
            for (const auto& d : listInputDevices()) names << QStringLiteral("%1 (%2)").arg(d.name).arg(d.id);
            leaveBreadcrumb(kCategory, QStringLiteral("Device list changed"),
                            {{QStringLiteral("devices"), names.join(QStringLiteral(", "))}});
        } else {
            // The event does not say which device it is about, so the default is asked for when
            // the job runs and may already be a newer one.
            const std::uint32_t id = port_.defaultInputDevice();
            leaveBreadcrumb(kCategory,
                            QStringLiteral("Default input changed: %1").arg(deviceName(id).value_or(QStringLiteral("?"))),
                            {{QStringLiteral("deviceID"), id}});
        }
    });
}

// With requests at 0, 100 and 200 ms and no earlier post, the first posts at once, the second sets
// a timer for 150 ms and the third replaces it with one for 50 ms, so both aim at 250 ms. Dropping
// the waiting timer first also keeps a direct post from being followed by a leftover one.
void AudioDeviceManager::requestNotification() {
    const MonoTime now = clock_.monotonicNow();
    pendingPost_.reset();
    if (!lastPost_ || now - *lastPost_ >= kNotificationSpacing) {
        post();
        return;
    }
    pendingPost_ = clock_.singleShot(kNotificationSpacing - (now - *lastPost_), [this] { post(); });
}

// Direct and delayed posts both set the time here, so the next spacing counts from the post itself
// and not from the request.
void AudioDeviceManager::post() {
    lastPost_ = clock_.monotonicNow();
    NotificationCenter::defaultCenter().post(QString::fromLatin1(notifications::audioDevicesDidChange));
}

bool AudioDeviceManager::waitForListener(std::chrono::milliseconds timeout) { return listener_->drain(timeout); }

}  // namespace murvo
