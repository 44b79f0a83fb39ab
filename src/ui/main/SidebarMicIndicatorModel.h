#pragma once

#include <QCoro/QCoroTask>
#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

namespace murvo {

class AudioDeviceManager;
class NotificationCenter;
class UserDefaults;

// The sidebar's microphone capsule: the name of the input dictation will use and whether it
// is a Bluetooth one. It starts from the device manager's cached read, so it never waits before
// its first look, and re-reads the device whenever the devices, the default input or any user
// default changes (the chosen microphone is stored there). Every trigger starts its own read; the
// read that finishes last leaves its values.
class SidebarMicIndicatorModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY changed)
    Q_PROPERTY(bool isBluetooth READ isBluetooth NOTIFY changed)
    Q_PROPERTY(QString symbolName READ symbolName NOTIFY changed)

public:
    struct Device {
        QString name = QStringLiteral("Unknown");
        bool isBluetooth = false;
    };
    struct Services {
        std::function<Device()> cached;           // synchronous, cheap
        std::function<QCoro::Task<Device>()> read;  // the effective input, read afresh
        UserDefaults* defaults = nullptr;         // any change triggers a read
        NotificationCenter* center = nullptr;     // "AudioDeviceManager.devicesDidChange"
    };

    explicit SidebarMicIndicatorModel(Services services, QObject* parent = nullptr);
    // Over the program's device manager, user defaults and notification centre.
    static std::unique_ptr<SidebarMicIndicatorModel> over(AudioDeviceManager& manager, UserDefaults& defaults,
                                                          QObject* parent = nullptr);
    ~SidebarMicIndicatorModel() override;

    QString deviceName() const { return device_.name; }
    bool isBluetooth() const { return device_.isBluetooth; }
    QString symbolName() const {
        return device_.isBluetooth ? QStringLiteral("wave.3.right") : QStringLiteral("mic.fill");
    }

    // The capsule came on screen: listen for changes and read the device once.
    Q_INVOKABLE void appear();
    // It left the screen: stop listening (reads under way still finish).
    Q_INVOKABLE void disappear();

signals:
    void changed();

private:
    // Starts a read on a later turn of the main loop, never inside the caller.
    void scheduleRefresh();
    QCoro::Task<> refresh();

    Services services_;
    Device device_;
    std::vector<QMetaObject::Connection> listeners_;
};

}  // namespace murvo
