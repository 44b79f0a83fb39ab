/*
 * Posts notices over the D-Bus session bus and turns clicks on them back into the caller's
 * identifiers. A post sends Notify without waiting, and the number in the daemon's reply is stored
 * under the notice's identifier. That table works both ways: the next post looks up the number to
 * replace, and a click looks up the identifier. Clicks arrive only once a handler has been set,
 * since that subscribes to the signal.
 */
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

const char kService[] = "org.freedesktop.Notifications";
const char kPath[] = "/org/freedesktop/Notifications";

// Receives the daemon's ActionInvoked signal; the default action is a click on the notice.
class ActionListener : public QObject {
    Q_OBJECT
public:
    std::function<void(uint id)> onClick;

public slots:
    void actionInvoked(uint id, const QString& key) {
        if (key == QLatin1String("default") && onClick) onClick(id);
    }
};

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
        // The hint has to travel as a D-Bus byte; a plain int would go out as a 32-bit integer.
        hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1));
        // A notice with the same identifier replaces the one still on screen.
        const uint replaces = ids_->value(notice.identifier, 0);
        // The default action makes the whole notice clickable.
        const QStringList actions{QStringLiteral("default"), notice.title};
        call << QStringLiteral("Murvo Voice") << replaces << QString() << notice.title << notice.body << actions
             << hints << -1;
        auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
        // Captured in place of `this`, so a reply that arrives after the notifier is gone still
        // has a table to write to.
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

    void setClickHandler(std::function<void(const QString&)> handler) override {
        // A failed subscription leaves the flag false, so the next call tries again.
        if (!listening_) {
            listening_ = QDBusConnection::sessionBus().connect(
                QLatin1String(kService), QLatin1String(kPath), QLatin1String(kService), QStringLiteral("ActionInvoked"),
                &listener_, SLOT(actionInvoked(uint, QString)));
        }
        listener_.onClick = [ids = ids_, handler = std::move(handler)](uint id) {
            // The daemon's signal can also concern other programs' notices: an id not in the table
            // gives an empty identifier and is dropped.
            const QString identifier = ids->key(id);
            if (!identifier.isEmpty() && handler) handler(identifier);
        };
    }

private:
    ActionListener listener_;
    bool listening_ = false;
    // After a reply of 7 for "a", the next post of "a" sends 7 as the notice to replace, and a
    // click on 7 calls the handler with "a".
    std::shared_ptr<QHash<QString, uint>> ids_ = std::make_shared<QHash<QString, uint>>();
};

}  // namespace

std::unique_ptr<DesktopNotifier> createDesktopNotifier() {
    return std::make_unique<DBusDesktopNotifier>();
}

}  // namespace murvo

#include "DBusDesktopNotifier.moc"
