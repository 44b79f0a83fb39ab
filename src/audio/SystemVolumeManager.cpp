/*
 * Changes the default output device's volume or mute state for a while and later writes the
 * earlier state back. The public calls only post steps to one serial queue, so saved_ needs no
 * lock as long as nothing else touches it. applyStep() fills saved_ before it changes the device,
 * and restoreStep() empties it again; an empty saved_ means there is nothing to undo.
 */
#include "audio/SystemVolumeManager.h"

#include "data/SettingsKeys.h"
#include "platform/AudioServer.h"
#include "platform/Log.h"

#include <QCoreApplication>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "SystemVolumeManager")

OutputVolume scaled(const OutputVolume& volume, double factor) {
    // Works on a copy because the saved level must survive unscaled for the restore. One factor
    // for each channel keeps the balance: 0.8 and 0.6 times 0.5 give 0.4 and 0.3.
    OutputVolume out = volume;
    for (double& channel : out.channels) channel *= factor;
    return out;
}

}  // namespace

QString toString(SystemVolumeMode mode) {
    switch (mode) {
    case SystemVolumeMode::mute: return QStringLiteral("mute");
    case SystemVolumeMode::low: return QStringLiteral("low");
    case SystemVolumeMode::off: return QStringLiteral("off");
    }
    return {};
}

SystemVolumeManager::SystemVolumeManager(AudioOutputPort& port, UserDefaults& defaults)
    : port_(port), defaults_(defaults), queue_(std::make_unique<SerialExecutor>(QStringLiteral("ai.murvo.SystemVolumeManager"))) {}

SystemVolumeManager::~SystemVolumeManager() {
    // Queued steps capture this, so the queue is emptied and destroyed while saved_ still exists.
    restoreBeforeQuit();
    queue_.reset();
}

SystemVolumeManager& SystemVolumeManager::shared() {
    // Never deleted, so the aboutToQuit handler cannot outlive the object it captures. The handler
    // is connected only if the application object exists at the first call.
    static SystemVolumeManager* manager = [] {
        auto* m = new SystemVolumeManager(defaultAudioServer().output(), UserDefaults::standard());
        if (auto* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [m] { m->restoreBeforeQuit(); });
        return m;
    }();
    return *manager;
}

SystemVolumeMode SystemVolumeManager::currentMode(const UserDefaults& defaults) {
    // The comparison is exact, so "Mute" with a capital letter ends up as off.
    const QString value = readText(defaults, keys::systemVolumeMode);  // "low" when absent
    if (value == QLatin1String("mute")) return SystemVolumeMode::mute;
    if (value == QLatin1String("low")) return SystemVolumeMode::low;
    return SystemVolumeMode::off;
}

void SystemVolumeManager::applySystemVolumeMode() {
    // The setting is read at the time of the call and handed over by value; changing it later does
    // not alter a step already queued.
    const SystemVolumeMode mode = currentMode(defaults_);
    if (mode == SystemVolumeMode::off) return;
    queue_->post([this, mode] { applyStep(mode); });
}

void SystemVolumeManager::restoreSystemVolume() {
    // Whatever the setting says now, what was changed is put back.
    queue_->post([this] { restoreStep(); });
}

bool SystemVolumeManager::restoreBeforeQuit(std::chrono::milliseconds timeout) {
    if (!queue_) return true;
    // Runs behind a lowering that is still queued, so that one is undone too. A repeated call
    // finds saved_ empty and changes nothing.
    queue_->post([this] { restoreStep(); });
    return queue_->drain(timeout);
}

bool SystemVolumeManager::waitIdle(std::chrono::milliseconds timeout) { return queue_->drain(timeout); }

void SystemVolumeManager::applyStep(SystemVolumeMode mode) {
    const auto device = port_.defaultOutputDevice();
    if (!device) {
        qCWarning(lc) << "No default output device; volume left alone";
        return;
    }
    // Another device became the default since the last lowering: give that one its level
    // back before this one is saved.
    if (saved_ && saved_->device != *device) restoreStep();
    // Also true right after the device switch above, since restoreStep() cleared saved_.
    if (!saved_) {
        Saved saved;
        saved.device = *device;
        // An unreadable mute state counts as not muted, so mute mode still tries to mute.
        saved.wasMuted = port_.isMuted(*device).value_or(false);
        saved.volume = port_.volume(*device);
        saved_ = saved;
    }
    // A second lowering before the restore keeps the level saved by the first one.
    if (mode == SystemVolumeMode::low && saved_->volume) {
        // Scales the saved level, not the current one: 0.8 becomes 0.4, and a second lowering
        // gives 0.4 again, not 0.2. The flag is set only on success, so the restore touches only
        // what was really changed.
        if (port_.setVolume(*device, scaled(*saved_->volume, 0.5)))
            saved_->lowered = true;
        else
            qCWarning(lc) << "Could not lower the output volume";
    } else if (mode == SystemVolumeMode::mute && !saved_->wasMuted) {
        if (port_.setMuted(*device, true))
            saved_->mutedByUs = true;
        else
            qCWarning(lc) << "Could not mute the output";
    }
}

void SystemVolumeManager::restoreStep() {
    if (!saved_) return;
    const Saved saved = *saved_;
    // Cleared before the device calls, so a failed restore is logged once and not tried again, and
    // the next lowering saves afresh.
    saved_.reset();
    // The volume goes back before the mute is lifted, so sound returns at the restored level.
    if (saved.lowered && saved.volume && !port_.setVolume(saved.device, *saved.volume))
        qCWarning(lc) << "Could not restore the output volume; the device may be gone";
    if (saved.mutedByUs && !port_.setMuted(saved.device, false))
        qCWarning(lc) << "Could not unmute the output; the device may be gone";
}

}  // namespace murvo
