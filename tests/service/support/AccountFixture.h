#pragma once

#include "ServiceHarness.h"
#include "TestSupport.h"

#include "data/ModelContainer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeBrowserOpener.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/MemorySecretStore.h"
#include "service/AccountSync.h"
#include "service/AuthManager.h"
#include "service/HttpSession.h"
#include "service/KeychainManager.h"

#include <QCoro/QCoroSignal>
#include <QJsonArray>
#include <QJsonObject>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>

namespace murvo::test {

// A secret store whose reads and writes of one item can be made to fail a number of times.
class FlakySecretStore final : public SecretStore {
public:
    // Only lookups in the current place can fail by script. The && stops early for any other
    // place, so those lookups are not counted in lookupsOf either.
    Lookup lookup(Place place, const QString& service, const QString& account) override {
        if (place == Place::current && takeFailure(lookupFailures, account)) return Lookup{kUnavailable, {}};
        return inner.lookup(place, service, account);
    }
    // A scripted failure returns before inner is touched, so the item keeps its earlier value.
    int store(const QString& service, const QString& account, const QByteArray& value, const QString& label) override {
        if (takeFailure(storeFailures, account)) return kUnavailable;
        return inner.store(service, account, value, label);
    }
    int remove(Place place, const QString& service, const QString& account) override {
        if (place == Place::current && takeFailure(removeFailures, account)) return kUnavailable;
        return inner.remove(place, service, account);
    }
    // Cannot be made to fail, and uses up none of the failures set by failRemovals.
    int removeAll(Place place, const QString& service) override { return inner.removeAll(place, service); }

    // Asks inner directly, so a look from the test neither uses up a scripted failure nor shows in
    // lookupsOf. The cast is needed because lookup is not const.
    std::optional<QString> item(const QString& account) const {
        auto found = const_cast<MemorySecretStore&>(inner).lookup(Place::current, kService, account);
        if (found.status != kOk) return std::nullopt;
        return QString::fromUtf8(found.value);
    }
    void putItem(const QString& account, const QString& value) { inner.put(Place::current, kService, account, value.toUtf8()); }

    // The number replaces what was left of an earlier one. With 2 the next two lookups fail and
    // the third goes through; 0 ends the failures.
    void failLookups(const QString& account, int times) { set(lookupFailures, account, times); }
    void failStores(const QString& account, int times) { set(storeFailures, account, times); }
    void failRemovals(const QString& account, int times) { set(removeFailures, account, times); }
    int lookupsOf(const QString& account) const {
        std::lock_guard lock(mutex);
        auto it = lookups.find(account);
        return it == lookups.end() ? 0 : it->second;
    }

    static inline const QString kService = QStringLiteral("ai.murvo.keychain");
    MemorySecretStore inner;

private:
    // Tells the operations apart by the address of the map passed in, and counts a lookup before
    // deciding whether it fails. A count of 1 drops to 0 and fails this call only, while -1 is not
    // above zero, so it is never used up.
    bool takeFailure(std::map<QString, int>& failures, const QString& account) {
        std::lock_guard lock(mutex);
        if (&failures == &lookupFailures) ++lookups[account];
        auto it = failures.find(account);
        if (it == failures.end() || it->second == 0) return false;
        if (it->second > 0) --it->second;
        return true;
    }
    void set(std::map<QString, int>& failures, const QString& account, int times) {
        std::lock_guard lock(mutex);
        failures[account] = times;  // -1: for ever
    }
    // Guards the four maps but not inner: takeFailure has released it by the time the call is
    // passed on.
    mutable std::mutex mutex;
    std::map<QString, int> lookupFailures, storeFailures, removeFailures, lookups;
};

// The sync as the account sees it: an optional store context and counters.
class FakeAccountSync final : public QObject, public AccountSync {
    Q_OBJECT
public:
    ModelContext* modelContext() const override { return context; }
    QCoro::Task<void> sync() override {
        ++syncs;
        co_return;
    }
    void resetSyncState() override { ++resets; }
    bool hasUnpushedChanges() const override { return unpushed; }
    // Tied to the flag, so the preset 3 shows only while unpushed is set and a successful push
    // brings the count to 0.
    qsizetype unpushedChangeCount() const override { return unpushed ? unsentCount : 0; }
    // Holds until `releasePush` is called (when `holdPushes`), then counts as sent unless
    // `failPushes` (the service could not be reached).
    QCoro::Task<void> pushUnpushedChanges() override {
        // Counted before the hold, so a test can wait for the push to begin and then act while it
        // is held.
        ++pushes;
        // The signal is not remembered: releasePush frees only pushes already waiting here.
        // failPushes is read after the wait, so a test can still choose the outcome during it.
        if (holdPushes) co_await qCoro(this, &FakeAccountSync::pushReleased);
        if (!failPushes) unpushed = false;
    }
    void releasePush() { emit pushReleased(); }

    ModelContext* context = nullptr;
    int syncs = 0;
    int resets = 0;
    bool unpushed = false;
    bool holdPushes = false;
    bool failPushes = false;
    qsizetype unsentCount = 3;
    int pushes = 0;

signals:
    void pushReleased();
};

// One stand-in service for the whole test program, started on first use and stopped after
// the last test.
inline std::unique_ptr<ServiceHarness>& standInSlot() {
    // A static inside an inline function is one object for the whole program, however many test
    // sources include this header.
    static std::unique_ptr<ServiceHarness> harness;
    return harness;
}

inline ServiceHarness& standIn() {
    if (!standInSlot()) standInSlot() = std::make_unique<ServiceHarness>();
    return *standInSlot();
}

class StandInEnvironment final : public ::testing::Environment {
public:
    // Runs before RUN_ALL_TESTS returns, so the service does not linger until static destruction.
    // An empty slot is fine here.
    void TearDown() override { standInSlot().reset(); }
};

// As an inline variable it is initialised once per program, which registers the environment once.
// GoogleTest takes ownership of the pointer, so nothing here may delete it.
inline ::testing::Environment* const standInEnvironment = ::testing::AddGlobalTestEnvironment(new StandInEnvironment);

inline QUrl standInURL() { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(standIn().port())); }

// Log entries of `path` since the last reset.
inline int requestCount(const std::string& path) { return standIn().log(path).size(); }

// An account manager over the stand-in, an in-memory keychain, virtual time and fakes.
class AccountFixture : public ::testing::Test {
protected:
    AccountFixture() {
        standIn().reset();
        store = std::make_shared<FlakySecretStore>();
        keychain = std::make_unique<KeychainManager>(store, defaults, QStringLiteral("ai.murvo.app"));
        // Virtual wall time starts months before the stand-in's real one, so the tokens it
        // issues are far from expiry unless a test says otherwise.
    }

    // The manager gets pointers to the fixture's members and lambdas that capture the fixture, so
    // it must be destroyed first; a local variable in the test body is.
    std::unique_ptr<AuthManager> makeAuth() {
        AuthManager::Dependencies deps;
        deps.keychain = keychain.get();
        deps.defaults = &defaults;
        deps.session = &session;
        deps.clock = &clock;
        deps.notifications = &center;
        deps.browser = &browser;
        deps.sync = &sync;
        deps.baseURL = standInURL();
        deps.callbackScheme = QStringLiteral("murvo");
        deps.reporter.setUser = [this](const std::optional<AccountReporter::User>& user) { reportedUsers.push_back(user); };
        deps.reporter.captureMessage = [this](const QString& message, const QVariantMap& tags) {
            reportedMessages.push_back({message, tags});
        };
        deps.checkMinimumVersion = [this](const std::optional<QString>& v) { minimumVersions.push_back(v); };
        deps.startBackfill = [this](ModelContainer&, const QString& email) { backfills.push_back(email); };
        auto auth = std::make_unique<AuthManager>(deps);
        // The manager is the connection's context, so counting ends with it. Two managers alive at
        // once would count each notification twice.
        QObject::connect(&center, &NotificationCenter::posted, auth.get(), [this](const Notification& n) {
            if (n.name == QLatin1String(notifications::authStateDidChange)) ++authStateChanges;
        });
        return auth;
    }

    // The callback URL the stand-in's sign-in page redirects to for the last opened page.
    QUrl followSignInPage(const std::string& email) {
        EXPECT_FALSE(browser.opened.empty());
        QUrl page = browser.opened.back();
        QUrlQuery query(page);
        query.addQueryItem(QStringLiteral("email"), QString::fromStdString(email));
        page.setQuery(query);
        // The HTTP client already knows host and port, so only path and query are sent, still
        // percent-encoded as the page's URL had them.
        auto reply = standIn().http().Get(page.path(QUrl::FullyEncoded).toStdString() + "?" +
                                          page.query(QUrl::FullyEncoded).toStdString());
        EXPECT_TRUE(reply);
        EXPECT_EQ(reply->status, 302);
        // The Location header is the callback itself, which the test passes on in the browser's
        // place. Strict parsing makes a malformed one an invalid URL instead of quietly repairing
        // it.
        return QUrl::fromEncoded(QByteArray::fromStdString(reply->get_header_value("Location")), QUrl::StrictMode);
    }

    // Drives a call to its end.
    void run(QCoro::Task<void>&& task) { test::await(std::move(task)); }

    std::optional<QString> item(const char* account) const { return store->item(QString::fromLatin1(account)); }

    // Must stay ahead of defaults, whose initialiser asks it for a path.
    TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    std::shared_ptr<FlakySecretStore> store;
    std::unique_ptr<KeychainManager> keychain;
    HttpSession session;
    FakeClock clock;
    NotificationCenter center;
    FakeBrowserOpener browser;
    FakeAccountSync sync;
    std::vector<std::optional<AccountReporter::User>> reportedUsers;
    std::vector<std::pair<QString, QVariantMap>> reportedMessages;
    std::vector<std::optional<QString>> minimumVersions;
    std::vector<QString> backfills;
    int authStateChanges = 0;
};

}  // namespace murvo::test
