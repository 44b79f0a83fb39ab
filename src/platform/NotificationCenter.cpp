/*
 * Sends every notification through a single Qt signal shared by all names; each observer's
 * connection compares the name and drops what it did not ask for.
 */
#include "platform/NotificationCenter.h"

namespace murvo {

// A queued connection to another thread has to copy the argument, which needs the type registered
// with Qt's meta-object system.
NotificationCenter::NotificationCenter() { qRegisterMetaType<murvo::Notification>(); }

NotificationCenter& NotificationCenter::defaultCenter() {
    static auto* center = new NotificationCenter;  // lives until exit, like the observers it serves
    return *center;
}

void NotificationCenter::post(const QString& name, const QVariant& object, const QVariantMap& userInfo) {
    emit posted(Notification{name, object, userInfo});
}

// The returned connection lets a caller stop observing before the context is destroyed.
QMetaObject::Connection NotificationCenter::observe(const QString& name, QObject* context,
                                                    std::function<void(const Notification&)> handler) {
    return connect(this, &NotificationCenter::posted, context,
                   [name, handler = std::move(handler)](const Notification& notification) {
                       if (notification.name == name) handler(notification);
                   });
}

}  // namespace murvo
