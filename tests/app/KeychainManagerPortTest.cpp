/*
 * Checks that a flush requested through the port finishes only once the writes already queued in
 * the keychain are stored. The store is held shut by a hook, so the flush can be seen waiting
 * before the writes are let through.
 */
#include "app/KeychainManagerPort.h"

#include "platform/Job.h"
#include "platform/UserDefaults.h"
#include "platform/fake/MemorySecretStore.h"
#include "service/KeychainManager.h"

#include "TestSupport.h"

#include <future>

#include <gtest/gtest.h>

namespace murvo {
namespace {

// What termination waits for: every write queued before the flush was asked for.
TEST(KeychainManagerPortTest, FlushEndsOnlyAfterTheWritesQueuedBeforeIt) {
    test::TempFolder folder;
    UserDefaults defaults(folder.path("defaults.json"));
    auto store = std::make_shared<MemorySecretStore>();
    KeychainManager keychain(store, defaults, QStringLiteral("ai.murvo.app"));
    KeychainManagerPort port(keychain);

    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // Each write blocks here until the promise is fulfilled. The future is shared because the hook
    // may run for both writes, and a plain one gives its result only once.
    store->setWriteHook([released] { released.wait(); });
    keychain.enqueueWrites({{APIKeyType::userName, QStringLiteral("first")}, {APIKeyType::userEmail, QStringLiteral("a@b.c")}});

    const Job<void> flush = Job<void>::start([&port](CancellationToken) { return port.flushWrites(); });
    test::spinUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_FALSE(flush.isFinished());

    // Must come before the wait below: until then the writes, and so the flush, cannot finish.
    release.set_value();
    ASSERT_TRUE(test::spinUntil([&] { return flush.isFinished(); }));
    EXPECT_EQ(keychain.readItem(APIKeyType::userName).value, QStringLiteral("first"));
    EXPECT_EQ(keychain.readItem(APIKeyType::userEmail).value, QStringLiteral("a@b.c"));

    // Nothing queued: it ends at once.
    const Job<void> idle = Job<void>::start([&port](CancellationToken) { return port.flushWrites(); });
    EXPECT_TRUE(test::spinUntil([&] { return idle.isFinished(); }));
}

}  // namespace
}  // namespace murvo
