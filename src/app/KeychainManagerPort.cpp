#include "app/KeychainManagerPort.h"

#include "platform/Log.h"
#include "service/KeychainManager.h"

#include <QCoro/QCoroFuture>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "KeychainManager")

template <typename F>
void logFailure(const char* what, F&& work) {
    try {
        work();
    } catch (const std::exception& e) {
        qCWarning(lc()) << what << "failed:" << e.what();
    } catch (...) {
        qCWarning(lc()) << what << "failed";
    }
}

}  // namespace

void KeychainManagerPort::migrateLegacyServices() {
    logFailure("Legacy keychain clean-up", [this] { keychain_.migrateLegacyServices(); });
}

void KeychainManagerPort::fixKeychainACL() {
    logFailure("Keychain ACL clean-up", [this] { keychain_.fixKeychainACL(); });
}

QCoro::Task<void> KeychainManagerPort::flushWrites() {
    // The write queue runs in order: an empty task queued now ends after every earlier write.
    co_await keychain_.writeQueue().run([] {});
}

}  // namespace murvo
