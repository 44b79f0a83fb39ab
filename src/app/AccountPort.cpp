/*
 * Logs that a sign-in callback arrived and drops its URL without logging it.
 */
#include "app/AccountPort.h"

#include "platform/Log.h"

namespace murvo {

void SignedOutAccount::handleCallback(const QUrl&) {
    qCInfo(logCategory("AuthManager")) << "Sign-in callback received; this build has no account manager yet";
}

}  // namespace murvo
