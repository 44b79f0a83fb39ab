#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace murvo {

// The crash reporter as the account code uses it. The program's crash reporter fills the
// hooks in; an empty hook drops what it is given.
struct AccountReporter {
    struct User {
        std::optional<QString> email;
        std::optional<QString> name;
    };
    // The signed-in user; std::nullopt when nobody is signed in.
    std::function<void(const std::optional<User>& user)> setUser;
    // A message with its tags ("Auth signed out by server", {"auth_code": ...}).
    std::function<void(const QString& message, const QVariantMap& tags)> captureMessage;

    void reportUser(const std::optional<User>& user) const {
        if (setUser) setUser(user);
    }
    void report(const QString& message, const QVariantMap& tags = {}) const {
        if (captureMessage) captureMessage(message, tags);
    }
};

}  // namespace murvo
