/*
 * Reads the account manager's current sign-in fields into a plain value, which does not follow
 * later changes in the manager.
 */
#include "ui/main/AccountSnapshot.h"

#include "service/AuthManager.h"

namespace murvo {

AccountSnapshot AccountSnapshot::of(const AuthManager& auth) {
    return AccountSnapshot{auth.isAuthenticated(), auth.userName(), auth.userEmail(), auth.userImage(),
                           auth.signOutStep() == AuthManager::SignOutStep::pushing, auth.unsentAtSignOut()};
}

}  // namespace murvo
