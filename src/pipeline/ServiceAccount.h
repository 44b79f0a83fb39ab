#pragma once

#include <QCoro/QCoroTask>

namespace murvo {

// What the pipeline needs of the account manager and the service client.
class ServiceAccount {
public:
    virtual ~ServiceAccount() = default;

    virtual bool isAuthenticated() const = 0;
    // The start-up restore of the stored sign-in has finished, whatever its result.
    virtual bool hasRestoredSession() const = 0;
    // Waits for that restore (starting it when needed); returns at once when it is done.
    virtual QCoro::Task<void> awaitRestoredSession() = 0;
    // Refreshes the profile unless it is fresh; returns at once.
    virtual void refreshProfileIfStale() = 0;
    // Opens the web sign-in page in the browser.
    virtual void signIn(bool force) = 0;
    // Opens a connection to the service ahead of the dictate request; never fails.
    virtual QCoro::Task<void> warmUpDictate() = 0;
};

}  // namespace murvo
