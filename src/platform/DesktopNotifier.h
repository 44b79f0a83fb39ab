#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace murvo {

// One local notification. A later one with the same identifier replaces it on screen.
struct DesktopNotice {
    QString identifier;
    QString title;
    QString body;
    bool sound = true;
};

// Shows local notifications. Main thread; never blocks, and a notice the desktop refuses or
// the user has turned off is simply not shown.
class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;
    virtual void post(const DesktopNotice& notice) = 0;
    // `handler` gets the identifier of a notice the user clicks, where the desktop reports clicks.
    virtual void setClickHandler(std::function<void(const QString& identifier)> handler) { (void)handler; }
};

// The desktop's notifier (org.freedesktop.Notifications on the session bus).
std::unique_ptr<DesktopNotifier> createDesktopNotifier();

}  // namespace murvo
