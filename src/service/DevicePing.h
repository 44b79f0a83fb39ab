#pragma once

#include "platform/Clock.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace murvo {

class HttpSession;
class UserDefaults;

// Tells the service, at most once a day while the program runs, that this installation is
// alive: an anonymous POST of a random installation identifier and the program version.
// Switched off by "usagePingEnabled" = false. Main thread.
class DevicePing {
public:
    DevicePing(Clock& clock, UserDefaults& defaults, HttpSession& session, std::function<QUrl()> baseURL);
    ~DevicePing();

    // Over the program's clock, defaults and session; created on first use.
    static DevicePing& shared();

    // Pings now if due and then checks every hour; a second call does nothing.
    void start();
    // Sends a ping when none was started in the last 24 hours.
    void pingIfDue();
    // Starts a ping request unless the ping is switched off; true when one was started.
    bool sendDevicePing();

    std::optional<MonoTime> lastPingAt() const { return lastPingAt_; }

    static bool usagePingIsEnabled(const UserDefaults& defaults);
    // The installation identifier, made (a lower-case UUID) and stored on first use.
    static QString deviceIdentifier(UserDefaults& defaults);
    // The short version, else "unknown".
    static QString appVersion();

private:
    Clock& clock_;
    UserDefaults& defaults_;
    HttpSession& session_;
    std::function<QUrl()> baseURL_;
    std::unique_ptr<Timer> timer_;
    std::optional<MonoTime> lastPingAt_;
};

}  // namespace murvo
