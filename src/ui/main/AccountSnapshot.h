#pragma once

#include <QString>

#include <optional>

namespace murvo {

class AuthManager;

// Who is signed in, as the account page and the sidebar's footer show it.
struct AccountSnapshot {
    bool isAuthenticated = false;
    std::optional<QString> userName;
    std::optional<QString> userEmail;
    std::optional<QString> userImage;

    // The account manager's fields now.
    static AccountSnapshot of(const AuthManager& auth);
};

}  // namespace murvo
