#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace murvo {

class AuthManager;

// Who is signed in, as the account page and the sidebar's footer show it.
struct AccountSnapshot {
    bool isAuthenticated = false;
    std::optional<QString> userName;
    std::optional<QString> userEmail;
    std::optional<QString> userImage;
    // A sign-out is sending the edits not yet pushed.
    bool signingOut = false;
    // A sign-out whose push failed asks about this many unsent edits (0: no question open).
    qsizetype unsentAtSignOut = 0;

    // The account manager's fields now.
    static AccountSnapshot of(const AuthManager& auth);
};

}  // namespace murvo
