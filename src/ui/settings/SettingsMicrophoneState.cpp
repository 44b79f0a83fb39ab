/*
 * Keeps the device list, the selection and the default's name in step with what a snapshot
 * reports, and hands each snapshot on to the picker model. The picker's callbacks end in the same
 * methods the page uses: a reload runs through loadSnapshot() to apply(), a choice through
 * chooseDevice(). Device manager and preview are tested before use, so the object also works
 * without either.
 */
#include "ui/settings/SettingsMicrophoneState.h"

#include "audio/MicrophonePreview.h"
#include "platform/Job.h"
#include "ui/main/MicrophonePickerModel.h"

namespace murvo {

SettingsMicrophoneState::SettingsMicrophoneState(AudioDeviceManager* devices, MicrophonePreview* preview,
                                                 UserDefaults& defaults, SnapshotSource snapshots, QObject* parent)
    : QObject(parent), manager_(devices), preview_(preview), snapshots_(std::move(snapshots)) {
    MicrophonePickerModel::Services services;
    services.defaults = &defaults;
    services.reloadDevices = [this] {
        // The job holds a QPointer so that it does nothing if it gets to run only after this
        // object is gone.
        Job<>::start([self = QPointer<SettingsMicrophoneState>(this)](CancellationToken) -> QCoro::Task<void> {
            if (self) co_await self->loadSnapshot();
        });
    };
    // The choice saves and moves a running preview in one step.
    services.selectDevice = [this](std::optional<std::uint32_t> id) { chooseDevice(id.value_or(0)); };
    services.startPreview = [this] { startPreview(); };
    services.stopPreview = [this] { stopPreview(); };
    picker_ = new MicrophonePickerModel(std::move(services), this);
    if (preview_) {
        connect(preview_, &MicrophonePreview::levelChanged, picker_, &MicrophonePickerModel::setLevel);
        // levelChanged tells of later changes only, so the picker gets the present level once
        // here.
        picker_->setLevel(preview_->level());
    }
}

QObject* SettingsMicrophoneState::pickerObject() const { return picker_; }

QVariantList SettingsMicrophoneState::deviceRows() const {
    QVariantList rows;
    for (const AudioDevice& device : devices_) {
        rows << QVariantMap{{QStringLiteral("id"), device.id},
                            {QStringLiteral("name"), device.name},
                            {QStringLiteral("isDefault"), device.isDefault},
                            {QStringLiteral("categoryKey"), device.categoryKey}};
    }
    return rows;
}

QObject* SettingsMicrophoneState::previewObject() const { return preview_; }

QCoro::Task<void> SettingsMicrophoneState::loadSnapshot() {
    // Taken before the first co_await: this object can be destroyed while the coroutine is
    // suspended, and afterwards only this pointer can tell.
    QPointer<SettingsMicrophoneState> self(this);
    InputDeviceSnapshot snapshot;
    if (snapshots_) {
        snapshot = co_await snapshots_();
    } else if (manager_) {
        snapshot = co_await manager_->inputDeviceSnapshot();
    } else {
        co_return;
    }
    // The window may have gone while the list was read.
    if (self) self->apply(snapshot);
}

void SettingsMicrophoneState::apply(const InputDeviceSnapshot& snapshot) {
    // Each value is stored just before its own signal, so a slot called directly by devicesChanged
    // still reads the old selection and default name.
    if (devices_ != snapshot.devices) {
        devices_ = snapshot.devices;
        emit devicesChanged();
    }
    if (selectedDeviceID_ != snapshot.selectedID) {
        selectedDeviceID_ = snapshot.selectedID;
        emit selectedDeviceIDChanged();
    }
    if (defaultDeviceName_ != snapshot.defaultName) {
        defaultDeviceName_ = snapshot.defaultName;
        emit defaultDeviceNameChanged();
    }
    picker_->setSnapshot(snapshot);
}

void SettingsMicrophoneState::chooseDevice(uint deviceID) {
    if (manager_) manager_->selectDevice(deviceID == 0 ? std::nullopt : std::optional<std::uint32_t>(deviceID));
    if (selectedDeviceID_ != deviceID) {
        selectedDeviceID_ = deviceID;
        emit selectedDeviceIDChanged();
    }
    // switchDevice() is given no id, so the manager has to know the new choice before this call. A
    // stopped preview stays stopped.
    if (preview_ && preview_->isRunning()) preview_->switchDevice();
}

void SettingsMicrophoneState::startPreview() {
    if (preview_) preview_->startPreview();
}

void SettingsMicrophoneState::stopPreview() {
    if (preview_) preview_->stopPreview();
}

}  // namespace murvo
