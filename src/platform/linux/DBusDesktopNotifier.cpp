#include "platform/DesktopNotifier.h"

#include "platform/Log.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QHash>
#include <QVariantMap>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "DesktopNotifier")

class DBusDesktopNotifier final : public DesktopNotifier {
public:
    void post(const DesktopNotice& notice) override {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) return;
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
            QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
        QVariantMap hints;
        if (notice.sound) hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1));
        // A notice with the same identifier replaces the one still on screen.
        const uint replaces = ids_->value(notice.identifier, 0);
        call << QStringLiteral("Murvo Voice") << replaces << QString() << notice.title << notice.body << QStringList()
             << hints << -1;
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
        auto ids = ids_;
        const QString identifier = notice.identifier;
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, [ids, identifier](QDBusPendingCallWatcher* w) {
            QDBusPendingReply<uint> reply = *w;
            if (reply.isError()) {
                qCInfo(lc()) << "Notification not shown:" << reply.error().message();
            } else {
                ids->insert(identifier, reply.value());
            }
            w->deleteLater();
        });
    }

private:
    std::shared_ptr<QHash<QString, uint>> ids_ = std::make_shared<QHash<QString, uint>>();
};

}  // namespace

std::unique_ptr<DesktopNotifier> createDesktopNotifier() {
    return std::make_unique<DBusDesktopNotifier>();
}

}  // namespace murvo
