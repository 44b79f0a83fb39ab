#pragma once

#include <QMetaObject>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>

namespace murvo {

// The names of the program's in-process notifications.
namespace notifications {
inline constexpr char dictationRecordSaved[] = "dictationRecordSaved";
inline constexpr char authStateDidChange[] = "authStateDidChange";
inline constexpr char syncDidComplete[] = "syncDidComplete";
inline constexpr char usageBackfillDidComplete[] = "usageBackfillDidComplete";
inline constexpr char hotkeyShortcutChanged[] = "hotkeyShortcutChanged";
inline constexpr char systemHotkeysDidLoad[] = "systemHotkeysDidLoad";
inline constexpr char onboardingDidComplete[] = "onboardingDidComplete";
inline constexpr char onboardingAccessibilityGranted[] = "onboardingAccessibilityGranted";
inline constexpr char sidebarSwitchTab[] = "sidebarSwitchTab";
inline constexpr char forceUpdateActivated[] = "forceUpdateActivated";
inline constexpr char audioDevicesDidChange[] = "AudioDeviceManager.devicesDidChange";
}  // namespace notifications

struct Notification {
    QString name;
    QVariant object;       // what the poster sends along (a SidebarTab, say)
    QVariantMap userInfo;
};

// In-process named notifications. Observers run on their context object's thread: at once
// when that is the posting thread, else queued to it. An observer ends with its context.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    NotificationCenter();

    // The program's one centre, created on first use.
    static NotificationCenter& defaultCenter();

    void post(const QString& name, const QVariant& object = {}, const QVariantMap& userInfo = {});

    QMetaObject::Connection observe(const QString& name, QObject* context,
                                    std::function<void(const Notification&)> handler);

signals:
    void posted(const murvo::Notification& notification);
};

}  // namespace murvo

Q_DECLARE_METATYPE(murvo::Notification)
