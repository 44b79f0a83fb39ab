#pragma once

#include "audio/AudioDeviceManager.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <optional>

namespace murvo {

class MicrophonePickerModel;
class MicrophonePreview;
class UserDefaults;

// The settings page's microphone state that the main window keeps across page switches: the
// level meter, the input device list, the chosen device (0: follow the system default) and the
// system default's name (unknown until the first list has been read), and the picker sheet's
// model over them. Main thread.
class SettingsMicrophoneState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList devices READ deviceRows NOTIFY devicesChanged)
    Q_PROPERTY(uint selectedDeviceID READ selectedDeviceID NOTIFY selectedDeviceIDChanged)
    Q_PROPERTY(QString defaultDeviceName READ defaultDeviceNameText NOTIFY defaultDeviceNameChanged)
    Q_PROPERTY(bool hasDefaultDeviceName READ hasDefaultDeviceName NOTIFY defaultDeviceNameChanged)
    Q_PROPERTY(QObject* preview READ previewObject CONSTANT)
    Q_PROPERTY(QObject* picker READ pickerObject CONSTANT)
public:
    using SnapshotSource = std::function<QCoro::Task<InputDeviceSnapshot>()>;

    // Either may be absent (tests, a program without sound); `snapshots` replaces the
    // manager's list when given.
    // `defaults` holds the saved microphone's name, which the picker shows while it is unplugged.
    SettingsMicrophoneState(AudioDeviceManager* devices, MicrophonePreview* preview, UserDefaults& defaults,
                            SnapshotSource snapshots = {}, QObject* parent = nullptr);

    const std::vector<AudioDevice>& devices() const { return devices_; }
    QVariantList deviceRows() const;
    std::uint32_t selectedDeviceID() const { return selectedDeviceID_; }
    const std::optional<QString>& defaultDeviceName() const { return defaultDeviceName_; }
    QString defaultDeviceNameText() const { return defaultDeviceName_.value_or(QString()); }
    bool hasDefaultDeviceName() const { return defaultDeviceName_.has_value(); }
    MicrophonePreview* preview() const { return preview_; }
    QObject* previewObject() const;
    MicrophonePickerModel* picker() const { return picker_; }
    QObject* pickerObject() const;

    // Reads a fresh list and writes the list, then the selection, then the default's name.
    // Loads that overlap are not coordinated: each writes what it found when it ends.
    QCoro::Task<void> loadSnapshot();
    void apply(const InputDeviceSnapshot& snapshot);

    // The user picked a device (0: automatic): stored, and the meter moves to it.
    Q_INVOKABLE void chooseDevice(uint deviceID);

    void startPreview();
    void stopPreview();

signals:
    void devicesChanged();
    void selectedDeviceIDChanged();
    void defaultDeviceNameChanged();

private:
    AudioDeviceManager* manager_;
    MicrophonePreview* preview_;
    SnapshotSource snapshots_;
    std::vector<AudioDevice> devices_;
    std::uint32_t selectedDeviceID_ = 0;
    std::optional<QString> defaultDeviceName_;
    MicrophonePickerModel* picker_ = nullptr;
};

}  // namespace murvo
