/*
 * Runs a KeychainManager against an in-memory secret store, so a test can seed entries, force a
 * status on lookups, saves or removals, and count or hold up the calls that reach the store.
 * Values go in through writeAsync or enqueueWrites, which share one write queue, and come back
 * through readItem as a kind, a value and a status. Awaiting a write means a read on the next line
 * sees its result. Test and manager share the store and the defaults, so a forced status stays in
 * effect until the test sets it back to 0.
 */
#include "TestSupport.h"
#include "ThreadGate.h"

#include "data/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "platform/fake/MemorySecretStore.h"
#include "service/KeychainManager.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace murvo::test {
namespace {

using Place = SecretStore::Place;
using Kind = KeychainManager::ReadResult::Kind;
// Entries put into or looked up in the store directly must use this name, or they miss the ones
// the manager reads; the first test ties it to defaultService().
const QString kService = QStringLiteral("ai.murvo.keychain");

// Members are built in declaration order and destroyed in reverse: the folder exists before the
// defaults file is placed in it, and the manager goes before the store, defaults and folder it was
// built from.
class KeychainManagerTest : public ::testing::Test {
protected:
    KeychainManagerTest() : defaults(folder.path("d.json")), store(std::make_shared<MemorySecretStore>()), keychain(store, defaults, QString()) {}

    TempFolder folder;
    UserDefaults defaults;
    // A shared pointer, so the test keeps its own handle on the very store the manager uses.
    std::shared_ptr<MemorySecretStore> store;
    KeychainManager keychain;
};

TEST_F(KeychainManagerTest, ServiceNameAndAccountNames) {
    // Only the whole suffixes dev, beta and sandbox carry over to the service name. "betamax"
    // starts with "beta" yet gets the plain name, so a prefix match would fail here.
    for (auto [id, service] : std::vector<std::pair<const char*, const char*>>{{"ai.murvo.app", "ai.murvo.keychain"},
                                                                                {"", "ai.murvo.keychain"},
                                                                                {"ai.murvo.app.dev", "ai.murvo.keychain.dev"},
                                                                                {"ai.murvo.app.beta", "ai.murvo.keychain.beta"},
                                                                                {"ai.murvo.app.betamax", "ai.murvo.keychain"},
                                                                                {"ai.murvo.app.sandbox", "ai.murvo.keychain.sandbox"}}) {
        EXPECT_EQ(KeychainManager::keychainService(QString::fromLatin1(id)), QString::fromLatin1(service)) << id;
    }
    EXPECT_EQ(keychain.defaultService(), kService);
    // Adding a key type means changing this count. The round trip below also proves the account
    // names distinct: if two types shared one, the reverse lookup could return only one of them.
    EXPECT_EQ(allAPIKeyTypes().size(), 10u);
    for (APIKeyType type : allAPIKeyTypes()) EXPECT_EQ(apiKeyTypeForAccount(accountName(type)), type);
    // The round trip would still pass if a name changed in both directions, so the literal names
    // are pinned too; an entry saved under a former name would no longer be found.
    EXPECT_EQ(accountName(APIKeyType::jwtToken), QStringLiteral("jwt-token"));
    EXPECT_EQ(accountName(APIKeyType::accessExpiresAt), QStringLiteral("access-expires-at"));
    EXPECT_FALSE(apiKeyTypeForAccount(QStringLiteral("jwt")));
}

TEST_F(KeychainManagerTest, WriteReadDelete) {
    // The braces nest as batches, then items, then a type with its value: this is one batch of two
    // items. The non-ASCII text checks that the conversion to the store's bytes and back loses
    // nothing.
    await(keychain.writeAsync({{{APIKeyType::jwtToken, QStringLiteral("tok 令牌")}, {APIKeyType::userEmail, QStringLiteral("a@b.c")}}}));
    EXPECT_EQ(keychain.readItem(APIKeyType::jwtToken).value, QStringLiteral("tok 令牌"));
    EXPECT_EQ(keychain.readItem(APIKeyType::userEmail).kind, Kind::found);
    EXPECT_EQ(keychain.readItem(APIKeyType::userName).kind, Kind::notFound);

    // An empty value deletes, as does no value; deleting what is not there is no failure.
    await(keychain.writeAsync({{{APIKeyType::jwtToken, QString()}, {APIKeyType::userEmail, std::nullopt}, {APIKeyType::userName, std::nullopt}}}));
    EXPECT_EQ(keychain.readItem(APIKeyType::jwtToken).kind, Kind::notFound);
    EXPECT_EQ(keychain.readItem(APIKeyType::userEmail).kind, Kind::notFound);
    // Asks the store itself, which shows that the entries are really gone and not merely reported
    // as absent.
    EXPECT_EQ(store->itemCount(), 0);
}

// Every request reads the access token: the keyring (over D-Bus) is asked once, and again only
// after the program changed the store or a read failed.
TEST_F(KeychainManagerTest, SessionItemsAreReadFromTheKeyringOnceUntilChanged) {
    await(keychain.writeAsync({{{APIKeyType::jwtToken, QStringLiteral("a1")}}}));
    // Taken after the write, so any lookup made by the write itself stays out of the difference.
    const int before = store->lookupCount();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(keychain.readItem(APIKeyType::jwtToken).value, QStringLiteral("a1"));
    // The absence is remembered as well: the first read misses in the current place and then in
    // the legacy one, two lookups, and the second read adds none. With one lookup for the three
    // token reads, that makes 3.
    EXPECT_EQ(keychain.readItem(APIKeyType::userName).kind, Kind::notFound);
    EXPECT_EQ(keychain.readItem(APIKeyType::userName).kind, Kind::notFound);
    EXPECT_EQ(store->lookupCount() - before, 1 + 2) << "found in the first place; absent from both";

    // Both kinds of remembered answer must give way here: the value "a1" and the absence of a user
    // name.
    await(keychain.writeAsync({{{APIKeyType::jwtToken, QStringLiteral("a2")}, {APIKeyType::userName, QStringLiteral("N")}}}));
    EXPECT_EQ(keychain.readItem(APIKeyType::jwtToken).value, QStringLiteral("a2"));
    EXPECT_EQ(keychain.readItem(APIKeyType::userName).value, QStringLiteral("N"));
    await(keychain.writeAsync({{{APIKeyType::jwtToken, std::nullopt}}}));
    EXPECT_EQ(keychain.readItem(APIKeyType::jwtToken).kind, Kind::notFound);

    // A failed save changes nothing, and what was read still answers.
    store->setStoreStatus(SecretStore::kFailed);
    EXPECT_THROW(await(keychain.writeAsync({{{APIKeyType::userName, QStringLiteral("M")}}})), KeychainError);
    store->setStoreStatus(0);
    // Would give "M" if the manager changed its remembered answer before the keyring had accepted
    // the save.
    EXPECT_EQ(keychain.readItem(APIKeyType::userName).value, QStringLiteral("N"));

    // A locked keyring is asked again; other items are never kept.
    store->setLookupStatus(SecretStore::kLocked);
    await(keychain.writeAsync({{{APIKeyType::openAI, QStringLiteral("sk")}}}));
    // This item has not been read before, so the lookup has to reach the locked store; the token's
    // remembered absence would have hidden the lock.
    EXPECT_EQ(keychain.readItem(APIKeyType::refreshToken).kind, Kind::failed);
    EXPECT_EQ(keychain.readItem(APIKeyType::openAI).kind, Kind::failed);
    store->setLookupStatus(0);
    // The earlier failure was not remembered as an answer, so the same read now gets through and
    // finds nothing.
    EXPECT_EQ(keychain.readItem(APIKeyType::refreshToken).kind, Kind::notFound);
    EXPECT_EQ(keychain.readItem(APIKeyType::openAI).value, QStringLiteral("sk"));
}

// The program ends (or signs out and drops its manager) while a write is still on its way: the
// write finishes against a manager whose read answers and held session are still there.
TEST(KeychainManagerEndTest, AWriteStillQueuedFinishesBeforeTheManagerGoes) {
    TempFolder folder;
    UserDefaults defaults(folder.path("d.json"));
    auto store = std::make_shared<MemorySecretStore>();
    // Held by pointer so that the test chooses the moment of destruction, while the store and
    // defaults live on for the second manager.
    auto keychain = std::make_unique<KeychainManager>(store, defaults, QString());
    await(keychain->writeAsync({{{APIKeyType::jwtToken, QStringLiteral("a1")}}}));
    EXPECT_EQ(keychain->readItem(APIKeyType::jwtToken).value, QStringLiteral("a1"));  // now answered from memory

    ThreadGate gate;
    store->setWriteHook([&gate] { gate.arrive(); });
    keychain->enqueueWrites({{APIKeyType::jwtToken, QStringLiteral("a2")}});
    // Makes sure the write has begun before the manager is destroyed. A failed ASSERT returns
    // here, before the opener thread exists, so no unjoined thread is left behind.
    ASSERT_TRUE(gate.waitForArrival());
    // Destroying the manager waits for the write, so the gate has to be opened from another
    // thread; opening it after reset() on this one would never be reached. The pause lets reset()
    // start first.
    std::thread opener([&gate] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        gate.open();
    });
    keychain.reset();
    opener.join();
    // The hook refers to gate, which is destroyed before the store, so it is taken out once the
    // write is done.
    store->setWriteHook({});
    EXPECT_TRUE(store->contains(Place::current, kService, QStringLiteral("jwt-token")));
    // A new manager has no remembered answers, so "a2" can only come from the store.
    KeychainManager next(store, defaults, QString());
    EXPECT_EQ(next.readItem(APIKeyType::jwtToken).value, QStringLiteral("a2"));
}

TEST_F(KeychainManagerTest, LegacyCopiesAreReadAndReplaced) {
    store->put(Place::legacy, kService, QStringLiteral("refresh-token"), "old");
    // Nothing is in the current place, so the read falls back to the legacy one.
    EXPECT_EQ(keychain.readItem(APIKeyType::refreshToken).value, QStringLiteral("old"));
    await(keychain.writeAsync({{{APIKeyType::refreshToken, QStringLiteral("new")}}}));
    EXPECT_EQ(keychain.readItem(APIKeyType::refreshToken).value, QStringLiteral("new"));
    // A legacy copy left behind could answer again through that fallback once the current entry is
    // gone.
    EXPECT_FALSE(store->contains(Place::legacy, kService, QStringLiteral("refresh-token")));
}

TEST_F(KeychainManagerTest, ReadFailures) {
    store->setLookupStatus(SecretStore::kUnavailable);
    const auto failed = keychain.readItem(APIKeyType::jwtToken);
    EXPECT_EQ(failed.kind, Kind::failed);
    EXPECT_EQ(failed.status, SecretStore::kUnavailable);

    store->setLookupStatus(0);
    // These two bytes are not valid UTF-8. The lookup itself succeeds, so the result is a failure
    // with status 0: callers must test the kind, not the status.
    store->put(Place::current, kService, QStringLiteral("jwt-token"), QByteArray("\xff\xfe", 2));
    const auto unreadable = keychain.readItem(APIKeyType::jwtToken);
    EXPECT_EQ(unreadable.kind, Kind::failed);
    EXPECT_EQ(unreadable.status, 0);
}

TEST_F(KeychainManagerTest, FailingBatchStopsTheRestAndKeepsTheOldValue) {
    await(keychain.writeAsync({{{APIKeyType::refreshToken, QStringLiteral("r1")}, {APIKeyType::jwtToken, QStringLiteral("a1")}}}));
    store->setStoreStatus(SecretStore::kFailed);
    try {
        // Two batches this time, one item in each, unlike the single batch above.
        await(keychain.writeAsync({{{APIKeyType::refreshToken, QStringLiteral("r2")}}, {{APIKeyType::jwtToken, QStringLiteral("a2")}}}));
        FAIL() << "no error";
    } catch (const KeychainError& e) {
        EXPECT_EQ(e.kind(), KeychainError::Kind::saveFailed);
        EXPECT_EQ(e.localizedDescription(), QStringLiteral("Keyring save failed: the keyring refused the change"));
    }
    store->setStoreStatus(0);
    // Neither item has been read before in this test, so both answers come from the store and not
    // from memory.
    EXPECT_EQ(keychain.readItem(APIKeyType::refreshToken).value, QStringLiteral("r1"));
    EXPECT_EQ(keychain.readItem(APIKeyType::jwtToken).value, QStringLiteral("a1"));

    // Removals have a status of their own. Saves work again at this point, but a missing value
    // takes the removal path and so reports deleteFailed with the store's status.
    store->setRemoveStatus(SecretStore::kUnavailable);
    try {
        await(keychain.writeAsync({{{APIKeyType::jwtToken, std::nullopt}}}));
        FAIL() << "no error";
    } catch (const KeychainError& e) {
        EXPECT_EQ(e.kind(), KeychainError::Kind::deleteFailed);
        EXPECT_EQ(e.status(), SecretStore::kUnavailable);
        EXPECT_EQ(e.localizedDescription(), QStringLiteral("Keyring delete failed: no Secret Service or keyring is available"));
    }
}

// A session the keyring would not take: its items live in memory, other items still go to the
// keyring, and the keyring forgets its older copies of the session.
TEST_F(KeychainManagerTest, SessionHeldInMemoryAnswersReadsAndWrites) {
    await(keychain.writeAsync({{{APIKeyType::jwtToken, QStringLiteral("old")}, {APIKeyType::userName, QStringLiteral("Old")}}}));
    // From here a save to the store fails, so the renewal below can succeed only by staying in
    // memory.
    store->setStoreStatus(SecretStore::kLocked);
    keychain.holdSessionInMemory({{APIKeyType::jwtToken, QStringLiteral("new")}, {APIKeyType::refreshToken, QStringLiteral("r")},
                                  {APIKeyType::userName, std::nullopt}});
    EXPECT_TRUE(keychain.holdsSessionInMemory());
    EXPECT_EQ(keychain.readItem(APIKeyType::jwtToken).value, QStringLiteral("new"));
    // The held session has no user name, and that absence must win over the "Old" still saved
    // earlier.
    EXPECT_EQ(keychain.readItem(APIKeyType::userName).kind, KeychainManager::ReadResult::Kind::notFound);
    // A renewal and a provider key while held.
    await(keychain.writeAsync({{{APIKeyType::jwtToken, QStringLiteral("renewed")}}}));
    EXPECT_EQ(keychain.readItem(APIKeyType::jwtToken).value, QStringLiteral("renewed"));
    // Items outside the session go to the store even while the session is held, so saves must work
    // again before the provider key is written.
    store->setStoreStatus(0);
    await(keychain.writeAsync({{{APIKeyType::openAI, QStringLiteral("sk")}}}));
    // Waits for the queue to run dry, so that the count below is taken after the pending changes.
    ASSERT_TRUE(keychain.flushWrites(std::chrono::seconds(5)));
    EXPECT_EQ(store->itemCount(), 1);  // the provider key; the old session is gone
    EXPECT_TRUE(store->contains(SecretStore::Place::current, keychain.defaultService(), QStringLiteral("openai-api-key")));

    // Stored once the keyring takes it.
    await(keychain.storeHeldSession());
    EXPECT_FALSE(keychain.holdsSessionInMemory());
    // Looks in the store directly, since readItem could answer from memory. The value is
    // "renewed", not "new": the write made while holding had updated the held session.
    EXPECT_EQ(store->lookup(SecretStore::Place::current, keychain.defaultService(), QStringLiteral("jwt-token")).value, "renewed");
    EXPECT_EQ(store->lookup(SecretStore::Place::current, keychain.defaultService(), QStringLiteral("refresh-token")).value, "r");
    // The provider key, the access token and the refresh token; the user name had no value and
    // adds no entry.
    EXPECT_EQ(store->itemCount(), 3);
}

TEST_F(KeychainManagerTest, WritesRunInQueueOrderOnTheWriteThread) {
    // Atomic because the hook runs on the write thread while the test reads the counts. offThread
    // counts calls on the write queue, onMain those on any other thread.
    std::atomic<int> offThread{0}, onMain{0};
    store->setWriteHook([&] { (keychain.writeQueue().isCurrent() ? offThread : onMain)++; });
    EXPECT_EQ(keychain.writeQueue().label(), QStringLiteral("ai.murvo.keychain.writes"));

    await(keychain.writeAsync({{}, {}}));  // only empty batches: the queue is not touched
    EXPECT_EQ(offThread + onMain, 0);

    keychain.enqueueWrites({{APIKeyType::userName, QStringLiteral("first")}});
    // Awaiting the second write covers the first as well, because the queue keeps its order; in
    // the reverse order "first" would be left in the store.
    await(keychain.writeAsync({{{APIKeyType::userName, QStringLiteral("second")}}}));
    EXPECT_EQ(keychain.readItem(APIKeyType::userName).value, QStringLiteral("second"));
    EXPECT_GT(offThread.load(), 0);
    EXPECT_EQ(onMain.load(), 0);
}

TEST_F(KeychainManagerTest, FlushWaitsForQueuedWritesWithinItsLimit) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // The hook keeps its own copy of the shared future, so every call can wait on it, and calls
    // after the release pass at once.
    store->setWriteHook([released] { released.wait(); });
    keychain.enqueueWrites({{APIKeyType::userImage, QStringLiteral("https://img")}});
    // Running out of time only ends the waiting: the write stays queued and is complete at the
    // second flush.
    EXPECT_FALSE(keychain.flushWrites(std::chrono::milliseconds(50)));
    release.set_value();
    EXPECT_TRUE(keychain.flushWrites(std::chrono::seconds(5)));
    EXPECT_EQ(keychain.readItem(APIKeyType::userImage).value, QStringLiteral("https://img"));
}

TEST_F(KeychainManagerTest, StartupCleanUpsRunOnce) {
    LogCapture capture;
    const QString account = QStringLiteral("jwt-token");
    auto seed = [&] {
        store->put(Place::legacy, QStringLiteral("com.murvo.api"), account, "v1");
        store->put(Place::legacy, QStringLiteral("com.murvo.keychain"), account, "v2");
        store->put(Place::legacy, kService, account, "legacy copy");
        store->put(Place::current, kService, account, "current");
    };
    seed();
    // The values under the two former service names are deleted, not carried over; the second
    // clean-up removes the legacy copy under the present name. The entry in the current place
    // survives both.
    keychain.migrateLegacyServices();
    keychain.fixKeychainACL();
    EXPECT_FALSE(store->contains(Place::legacy, QStringLiteral("com.murvo.api"), account));
    EXPECT_FALSE(store->contains(Place::legacy, QStringLiteral("com.murvo.keychain"), account));
    EXPECT_FALSE(store->contains(Place::legacy, kService, account));
    EXPECT_EQ(keychain.readItem(APIKeyType::jwtToken).value, QStringLiteral("current"));
    EXPECT_TRUE(capture.contains(QStringLiteral("Deleted legacy keychain services (V1 + V2)"), QStringLiteral("KeychainManager")));
    EXPECT_TRUE(capture.contains(QStringLiteral("Deleted standard keychain items for ACL fix"), QStringLiteral("KeychainManager")));
    EXPECT_TRUE(defaults.boolValue(keys::keychainMigratedV3));
    EXPECT_TRUE(defaults.boolValue(keys::keychainACLFixedV1));

    // A second launch does nothing; removing the flags makes them run once more.
    seed();
    keychain.migrateLegacyServices();
    keychain.fixKeychainACL();
    // Seeding restored the three deleted entries and overwrote the fourth, so 4 means that neither
    // clean-up ran.
    EXPECT_EQ(store->itemCount(), 4);
    // The same manager runs the clean-ups again, so the flags must be read from the defaults at
    // each call. Only the current entry is then left.
    defaults.remove(keys::keychainMigratedV3);
    defaults.remove(keys::keychainACLFixedV1);
    keychain.migrateLegacyServices();
    keychain.fixKeychainACL();
    EXPECT_EQ(store->itemCount(), 1);
}

}  // namespace
}  // namespace murvo::test
