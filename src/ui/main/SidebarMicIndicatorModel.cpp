/*
 * Keeps a small copy of the current input device and refreshes it by asynchronous reads. While the
 * capsule is shown, notifications and default changes lead to `scheduleRefresh()`, which queues
 * `refresh()`; that awaits the read, stores the result and emits `changed` if something differs.
 * `appear()` and `disappear()` open and close the listening, and the connections they share are
 * kept in `listeners_`.
 */
#include "ui/main/SidebarMicIndicatorModel.h"

#include "audio/AudioDeviceManager.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QPointer>

namespace murvo {

SidebarMicIndicatorModel::SidebarMicIndicatorModel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    if (services_.cached) device_ = services_.cached();
}

SidebarMicIndicatorModel::~SidebarMicIndicatorModel() { disappear(); }

std::unique_ptr<SidebarMicIndicatorModel> SidebarMicIndicatorModel::over(AudioDeviceManager& manager,
                                                                         UserDefaults& defaults, QObject* parent) {
    Services services;
    services.cached = [&manager] {
        const auto cached = manager.cachedDevice();
        return Device{cached.name, cached.isBluetooth};
    };
    // The closure refers to `manager`, which must outlive the model.
    services.read = [&manager]() -> QCoro::Task<Device> {
        const auto info = co_await manager.currentDeviceInfo();
        co_return Device{info.name, info.isBluetooth};
    };
    services.defaults = &defaults;
    services.center = &NotificationCenter::defaultCenter();
    return std::make_unique<SidebarMicIndicatorModel>(std::move(services), parent);
}

void SidebarMicIndicatorModel::appear() {
    // A non-empty list means the listeners are already in place, so a second `appear()` adds no
    // duplicates but still asks for a read.
    if (listeners_.empty()) {
        // The device manager also posts this when the system's default input changes.
        if (services_.center)
            listeners_.push_back(services_.center->observe(QString::fromLatin1(notifications::audioDevicesDidChange),
                                                           this, [this](const Notification&) { scheduleRefresh(); }));
        if (services_.defaults)
            listeners_.push_back(connect(services_.defaults, &UserDefaults::changed, this,
                                         [this](const QString&) { scheduleRefresh(); }, Qt::QueuedConnection));
    }
    scheduleRefresh();
}

// Clearing the list is what lets a later `appear()` connect again. The destructor also comes
// through here.
void SidebarMicIndicatorModel::disappear() {
    for (const auto& connection : listeners_) disconnect(connection);
    listeners_.clear();
}

void SidebarMicIndicatorModel::scheduleRefresh() {
    runLater(this, [this] { refresh(); });
}

// After the `co_await` the model may be gone, so `self` is checked before any member is touched.
// The comparison uses `device_` as it stands when the read ends, not when it began, because
// another read may have finished in between.
QCoro::Task<> SidebarMicIndicatorModel::refresh() {
    if (!services_.read) co_return;
    QPointer<SidebarMicIndicatorModel> self(this);
    const Device device = co_await services_.read();
    if (!self) co_return;  // the capsule went away while the device was read
    const bool differs = device.name != device_.name || device.isBluetooth != device_.isBluetooth;
    device_ = device;
    if (differs) emit changed();
}

}  // namespace murvo
