#include "support/AccountFixture.h"

#include "data/DailyUsageSummary.h"
#include "data/DictationMode.h"
#include "data/DictationRecord.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/DictionaryWord.h"
#include "data/SettingsKeys.h"
#include "platform/Log.h"

#include <QSignalSpy>

#include <tuple>

namespace murvo {
namespace {

using test::standIn;

// Adds a local database to the account fixture. container is null until openStore() has run, so
// count() may be used only after it; the manager reaches the database only once a test also sets
// sync.context.
class AuthManagerTest : public test::AccountFixture {
protected:
    // A model store with history and totals nobody owns, and synchronised data.
    void openStore() {
        auto opened = ModelContainer::open(folder.path("murvo.store"), clock);
        ASSERT_TRUE(opened.ok()) << opened.error().message.toStdString();
        container = std::move(opened.value());
        ModelContext& main = container->mainContext();
        // One record without an owner and one with: a sign-in must claim the first and leave the
        // second, which is what the counts per email in the tests rest on.
        main.insert(std::make_shared<DictationRecord>(QStringLiteral("raw"), QStringLiteral("polished"), 2.0));
        auto owned = std::make_shared<DictationRecord>(QStringLiteral("raw 2"), QStringLiteral("polished 2"), 3.0);
        owned->setUserEmail(QStringLiteral("earlier@murvo.test"));
        main.insert(owned);
        main.insert(std::make_shared<DailyUsageSummary>(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), std::nullopt));
        main.insert(std::make_shared<DictionaryWord>(QStringLiteral("Murvo"), std::nullopt, false));
        main.insert(std::make_shared<DictationMode>(QStringLiteral("Mail"), QStringLiteral("formal"), std::nullopt,
                                                    std::nullopt, false, 0, std::nullopt));
        main.insert(std::make_shared<DictionaryCategoryMeta>(QStringLiteral("People"), std::nullopt, QStringLiteral("person")));
        ASSERT_TRUE(main.save().ok());
    }

    // A failed fetch gives -1, which matches no expected count, so it cannot pass for an empty
    // table.
    template <typename T>
    qint64 count(std::optional<Predicate<T>> predicate = {}) {
        return container->mainContext().fetchCount<T>(predicate).valueOr(-1);
    }

    // Opens a sign-in and follows the stand-in's page to the callback URL.
    QUrl signInThroughPage(AuthManager& auth, const std::string& email) {
        auth.signIn(false);
        return followSignInPage(email);
    }

    // Replaces every item of that name with one at the end of the query, or just removes them for
    // nullopt: token=a&email=b with email set to c becomes token=a&email=c. The caller's URL stays
    // as it was, since url is a copy.
    static QUrl withItem(QUrl url, const QString& name, const std::optional<QString>& value) {
        QUrlQuery query(url);
        query.removeAllQueryItems(name);
        if (value) query.addQueryItem(name, *value);
        url.setQuery(query);
        return url;
    }

    // The profile request may still be running when handleCallback() or the restore has finished,
    // so tests wait for its time stamp before they look at what it brings.
    void waitForProfile(AuthManager& auth) {
        ASSERT_TRUE(test::spinUntil([&] { return auth.profileFetchedAt().has_value(); }));
    }

    std::unique_ptr<ModelContainer> container;
};

// After a sign-out the browser may still hold the web session of the old account, so the next
// sign-in first goes through the page that ends it, with its real target in the next item.
TEST_F(AuthManagerTest, SignInPageCarriesStateAndGoesThroughClearSessionAfterSignOut) {
    auto auth = makeAuth();
    auth->signIn(false);
    ASSERT_EQ(browser.opened.size(), 1u);
    QUrl page = browser.opened[0];
    EXPECT_EQ(page.path(), "/login/app");
    QUrlQuery query(page);
    EXPECT_EQ(query.queryItemValue("refresh"), "1");
    const QString state = query.queryItemValue("state");
    EXPECT_EQ(state.size(), 32);
    EXPECT_TRUE(auth->isSignInPending());

    // A new sign-in replaces the pending one with a new state.
    auth->signIn(false);
    EXPECT_NE(QUrlQuery(browser.opened[1]).queryItemValue("state"), state);

    auth->signOut();
    auth->signIn(false);
    page = browser.opened.back();
    EXPECT_EQ(page.path(), "/api/auth/clear-session");
    // next holds an address with its own query, which is percent-encoded inside the outer one;
    // decoding it fully makes it comparable as plain text.
    const QString next = QUrlQuery(page).queryItemValue("next", QUrl::FullyDecoded);
    EXPECT_TRUE(next.startsWith("/api/auth/app-signin?refresh=1&state=")) << next.toStdString();

    // The stand-in ends its web session and leads to a callback carrying the same state.
    auto reply = standIn().http().Get((page.path() + "?" + page.query(QUrl::FullyEncoded)).toStdString());
    ASSERT_TRUE(reply);
    // The redirect's own status and target are checked. The request above was sent with next still
    // encoded, or the & inside it would have cut the value off before the state.
    ASSERT_EQ(reply->status, 302);
    const std::string location = reply->get_header_value("Location");
    EXPECT_EQ(location, next.toStdString());
}

// Each row hands a callback URL to a new manager and expects no trace of it: no session, no
// signal, no keyring item, no profile request and no token in the log.
TEST_F(AuthManagerTest, ForgedCallbacksChangeNothing) {
    const auto account = standIn().createAccount("victim@murvo.test");
    const QString token = QString::fromStdString(account.access);
    // Valid tokens of a real account but no state, as the tokens alone must not be enough. The
    // refresh token stands last, so text appended to good without an & becomes part of it.
    const QString good = "murvo://auth/callback?token=" + token + "&refresh=" + QString::fromStdString(account.refresh);
    struct Row {
        const char* name;
        bool signInPending;
        QString url;
        std::chrono::minutes waited{0};
        bool withPendingState = false;  // the pending sign-in's own state is added to the URL
    };
    // Decoded, %0D%0A is CR LF, which would begin a new header line in a request carrying the
    // token, %20 is a space and %C3%A9 is one non-ASCII letter in UTF-8.
    const Row rows[] = {
        {"no sign-in pending", false, good},
        {"wrong state", true, good + "&state=0123456789abcdef0123456789abcdef"},
        // A link any local program could open while the user's own sign-in is pending.
        {"no state", true, good},
        {"empty state", true, good + "&state="},
        {"access token with CR LF", true,
         "murvo://auth/callback?token=" + token + "%0D%0AX-Injected:%20yes", std::chrono::minutes(0), true},
        {"access token with a space", true, "murvo://auth/callback?token=a%20b", std::chrono::minutes(0), true},
        {"access token with a non-ASCII letter", true, "murvo://auth/callback?token=t%C3%A9", std::chrono::minutes(0), true},
        {"access token too long", true, "murvo://auth/callback?token=" + QString(8193, 'a'), std::chrono::minutes(0), true},
        {"refresh token with a line feed", true, good + "%0Aevil", std::chrono::minutes(0), true},
        {"sign-in opened more than 10 minutes ago", true, good, std::chrono::minutes(11)},
        {"other host", true, "murvo://evil/callback?token=" + token},
        {"path with a trailing slash", true, "murvo://auth/callback/?token=" + token},
        {"other scheme", true, "https://auth/callback?token=" + token},
        {"empty token", true, "murvo://auth/callback?token=&email=victim%40murvo.test"},
        {"no query", true, "murvo://auth/callback"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto auth = makeAuth();
        QSignalSpy changes(auth.get(), &AuthManager::isAuthenticatedChanged);
        authStateChanges = 0;
        if (row.signInPending) auth->signIn(false);
        clock.advance(row.waited);
        QUrl url(row.url);
        // With the right state in the URL, only the token itself can be the reason for the refusal
        // in these rows.
        if (row.withPendingState) url = withItem(url, "state", QUrlQuery(browser.opened.back()).queryItemValue("state"));
        LogCapture log;
        run(auth->handleCallback(url));
        // Anything the callback had queued runs now, so the checks below do not pass merely
        // because they came too early.
        test::drainEvents();
        EXPECT_FALSE(auth->isAuthenticated());
        EXPECT_EQ(changes.count(), 0);
        EXPECT_EQ(authStateChanges, 0);
        EXPECT_EQ(store->inner.itemCount(), 0);
        EXPECT_EQ(test::requestCount("/api/v1/me"), 0);
        for (const auto& line : log.lines()) EXPECT_FALSE(line.message.contains(token)) << line.message.toStdString();
        EXPECT_TRUE(log.contains("Sign-in callback ignored") || log.contains("Invalid callback URL"));
    }
}

// The email in a callback URL is only a claim. The account comes from the profile fetched with the
// token, and local data without an owner goes to that account.
TEST_F(AuthManagerTest, CallbackSignsInAsTheUserTheProfileNames) {
    openStore();
    sync.context = &container->mainContext();
    standIn().createAccount("real@murvo.test", "Real Name");
    auto auth = makeAuth();

    // The URL claims someone else; the session is the real account's.
    const QUrl callback = withItem(signInThroughPage(*auth, "real@murvo.test"), "email", "intruder@murvo.test");
    // Both marks are set after the page was opened, so that only the accepted callback can explain
    // why they are gone.
    defaults.setValue(keys::authNeedsFreshWebLogin, true);
    defaults.setValue(keys::authSignedOut, true);
    run(auth->handleCallback(callback));
    EXPECT_TRUE(auth->isAuthenticated());
    EXPECT_EQ(authStateChanges, 1);
    EXPECT_FALSE(readBool(defaults, keys::authNeedsFreshWebLogin));
    EXPECT_FALSE(readBool(defaults, keys::authSignedOut));
    const QUrlQuery query(callback);
    // The session is in the keyring as soon as handleCallback() has finished, without a flush,
    // while the verified name and email wait for the profile.
    EXPECT_EQ(item("jwt-token"), query.queryItemValue("token"));
    EXPECT_EQ(item("refresh-token"), query.queryItemValue("refresh"));
    EXPECT_EQ(item("access-expires-at"), query.queryItemValue("access_expires_at"));
    EXPECT_EQ(auth->cachedToken()->reveal(), query.queryItemValue("token"));
    EXPECT_EQ(auth->tokenRefresher().accessToken()->reveal(), query.queryItemValue("token"));

    waitForProfile(*auth);
    ASSERT_TRUE(test::spinUntil([&] { return sync.syncs == 1; }));
    EXPECT_EQ(auth->userEmail(), "real@murvo.test");
    EXPECT_EQ(auth->userName(), "Real Name");
    // The profile's items are written in the background; without the flush, item() could read the
    // keyring too early.
    ASSERT_TRUE(keychain->flushWrites(std::chrono::seconds(5)));
    EXPECT_EQ(item("user-email"), "real@murvo.test");
    EXPECT_EQ(item("user-name"), "Real Name");
    ASSERT_FALSE(reportedUsers.empty());
    EXPECT_EQ(reportedUsers.back()->email, "real@murvo.test");
    // Local records without owner went to the verified user; owned ones kept theirs.
    EXPECT_EQ(count<DictationRecord>(DictationRecord::userEmailPredicate(QStringLiteral("real@murvo.test"))), 1);
    EXPECT_EQ(count<DictationRecord>(DictationRecord::userEmailPredicate(QStringLiteral("earlier@murvo.test"))), 1);
    EXPECT_EQ(count<DailyUsageSummary>(DailyUsageSummary::userEmailPredicate(QStringLiteral("real@murvo.test"))), 1);
    EXPECT_EQ(count<DictationRecord>(DictationRecord::userEmailPredicate(QStringLiteral("intruder@murvo.test"))), 0);
    EXPECT_EQ(backfills, std::vector<QString>{"real@murvo.test"});

    // The same callback again is a duplicate: no second profile request or sync.
    run(auth->handleCallback(callback));
    test::drainEvents();
    EXPECT_EQ(test::requestCount("/api/v1/me"), 1);
    EXPECT_EQ(sync.syncs, 1);
    EXPECT_EQ(authStateChanges, 1);
}

// The keyring holds another person's session at the start. When neither the callback nor the
// profile names the new user, name and email must end up empty and not show the earlier person.
TEST_F(AuthManagerTest, CallbackWithoutEmailLeavesNoEarlierIdentityBehind) {
    store->putItem("user-email", "previous@murvo.test");
    store->putItem("user-name", "Previous");
    store->putItem("refresh-token", "previous-refresh");
    standIn().createAccount("next@murvo.test");
    auto auth = makeAuth();
    QUrl callback = signInThroughPage(*auth, "next@murvo.test");
    const QString refresh = QUrlQuery(callback).queryItemValue("refresh");
    callback = withItem(callback, "email", std::nullopt);
    // The fraction .9 tells cutting from rounding: 4102444800 must be stored, where rounding would
    // give 4102444801.
    callback = withItem(callback, "access_expires_at", "4102444800.9");
    standIn().script("/api/v1/me", QJsonArray{QJsonObject{{"status", 503}}});
    run(auth->handleCallback(callback));
    ASSERT_TRUE(auth->isAuthenticated());
    ASSERT_TRUE(test::spinUntil([&] { return sync.syncs == 1; }));  // after the failed profile request
    EXPECT_FALSE(auth->userEmail().has_value());
    EXPECT_FALSE(auth->userName().has_value());
    EXPECT_FALSE(item("user-email").has_value());
    EXPECT_FALSE(item("user-name").has_value());
    EXPECT_EQ(item("refresh-token"), refresh);
    EXPECT_EQ(item("access-expires-at"), "4102444800");  // whole seconds
}

// A keyring that takes nothing (no Secret Service, locked, refusing) does not undo a sign-in the
// user finished: the session lives in memory for this run, the trouble is told, the next start
// is signed out, and a retry that works makes it remembered.
TEST_F(AuthManagerTest, KeyringThatCannotSaveKeepsTheSessionForThisRunOnly) {
    store->putItem("user-email", "previous@murvo.test");
    standIn().createAccount("one@murvo.test", "One");
    auto auth = makeAuth();
    const QUrl callback = signInThroughPage(*auth, "one@murvo.test");
    const QString token = QUrlQuery(callback).queryItemValue("token");
    // Only the access token is refused, while other items could be stored. The keyring must still
    // end up without them, so that it is not left with half a session.
    store->failStores("jwt-token", -1);
    LogCapture log;
    run(auth->handleCallback(callback));
    EXPECT_TRUE(auth->isAuthenticated());
    EXPECT_EQ(auth->keyringTrouble(), AuthManager::KeyringTrouble::noService);
    EXPECT_TRUE(log.contains("Could not save the session in the keyring: no Secret Service or keyring is available"));
    for (const auto& line : log.lines()) {
        EXPECT_FALSE(line.message.contains("-25") || line.message.contains(token)) << line.message.toStdString();
    }
    // The program goes on with the session: requests read the token, the profile arrives.
    EXPECT_EQ(keychain->readItem(APIKeyType::jwtToken).value, token);
    waitForProfile(*auth);
    EXPECT_EQ(auth->userEmail(), "one@murvo.test");
    ASSERT_TRUE(keychain->flushWrites(std::chrono::seconds(5)));
    // readItem() answers from memory here, while item() looks into the keyring itself and finds
    // nothing.
    EXPECT_EQ(keychain->readItem(APIKeyType::userEmail).value, "one@murvo.test");
    // Nothing of it, nor of the earlier session, is left in the keyring.
    EXPECT_FALSE(item("jwt-token").has_value());
    EXPECT_FALSE(item("refresh-token").has_value());
    // An earlier user's email stood here before: the failed save must clear that as well.
    EXPECT_FALSE(item("user-email").has_value());

    // The next start, keyring or not, does not sign in.
    {
        // A new manager on the same keyring has none of the values held in memory, just like a new
        // process.
        KeychainManager nextKeychain(store, defaults, QStringLiteral("ai.murvo.app"));
        AuthManager::Dependencies deps;
        deps.keychain = &nextKeychain;
        deps.defaults = &defaults;
        deps.session = &session;
        deps.clock = &clock;
        deps.notifications = &center;
        deps.browser = &browser;
        deps.sync = &sync;
        deps.baseURL = test::standInURL();
        AuthManager next(deps);
        run(next.awaitRestoredSession());
        EXPECT_FALSE(next.isAuthenticated());
    }

    // A retry while the keyring still refuses keeps the notice; once it takes the items, the
    // session is remembered.
    run(auth->storeHeldSession());
    EXPECT_EQ(auth->keyringTrouble(), AuthManager::KeyringTrouble::noService);
    store->failStores("jwt-token", 0);
    run(auth->storeHeldSession());
    EXPECT_EQ(auth->keyringTrouble(), AuthManager::KeyringTrouble::none);
    EXPECT_EQ(item("jwt-token"), token);
    // The email came with the profile after the failed save, and is held along with the tokens
    // until it can be stored.
    EXPECT_EQ(item("user-email"), "one@murvo.test");
    // Were the mark set, the next start would take these items for leftovers and remove them.
    EXPECT_FALSE(readBool(defaults, keys::authSignedOut));
}

// The keyring's own answers (none there, its prompt dismissed) are taken at once: asking again
// would only put the same prompt up again. A failed write is tried once more.
TEST_F(AuthManagerTest, KeyringTroubleIsNamedByItsKind) {
    // Each row has the status the keyring returns, the trouble it must be told as, and the writes
    // expected in all. A total of 1 also means that no other item is tried after the first
    // refusal; 2 is the first try and its one repeat.
    const std::tuple<int, AuthManager::KeyringTrouble, int> rows[] = {
        {SecretStore::kUnavailable, AuthManager::KeyringTrouble::noService, 1},
        {SecretStore::kNoKeyring, AuthManager::KeyringTrouble::noKeyring, 1},
        {SecretStore::kLocked, AuthManager::KeyringTrouble::locked, 1},
        {SecretStore::kFailed, AuthManager::KeyringTrouble::writeFailed, 2},
    };
    for (const auto& [status, trouble, stores] : rows) {
        SCOPED_TRACE(status);
        defaults.setValue(keys::authNeedsFreshWebLogin, false);  // the sign-out of the row before
        auto memory = std::make_shared<MemorySecretStore>();
        memory->setStoreStatus(status);
        KeychainManager refusing(memory, defaults, QStringLiteral("ai.murvo.app"));
        standIn().createAccount("kind@murvo.test");
        AuthManager::Dependencies deps;
        deps.keychain = &refusing;
        deps.defaults = &defaults;
        deps.session = &session;
        deps.clock = &clock;
        deps.notifications = &center;
        deps.browser = &browser;
        deps.sync = &sync;
        deps.baseURL = test::standInURL();
        deps.callbackScheme = QStringLiteral("murvo");
        AuthManager auth(deps);
        run(auth.handleCallback(signInThroughPage(auth, "kind@murvo.test")));
        EXPECT_TRUE(auth.isAuthenticated());
        EXPECT_EQ(auth.keyringTrouble(), trouble);
        EXPECT_EQ(memory->storeCount(), stores);
        // Signing out ends the session held in memory and its notice.
        auth.signOut();
        EXPECT_EQ(auth.keyringTrouble(), AuthManager::KeyringTrouble::none);
        ASSERT_TRUE(refusing.flushWrites(std::chrono::seconds(5)));
        // notFound shows that the copy in memory is gone too; the store itself refused the token.
        EXPECT_EQ(refusing.readItem(APIKeyType::jwtToken).kind, KeychainManager::ReadResult::Kind::notFound);
    }
}

// Every sign-in button shows where its sign-in stands, and where no browser takes the page the
// address is there to open by hand.
TEST_F(AuthManagerTest, SignInStagesFollowTheBrowser) {
    auto auth = makeAuth();
    QSignalSpy progress(auth.get(), &AuthManager::signInProgressChanged);
    EXPECT_EQ(auth->signInStage(), AuthManager::SignInStage::idle);
    auth->signIn(false);
    EXPECT_EQ(auth->signInStage(), AuthManager::SignInStage::opening);
    EXPECT_EQ(auth->signInAddress(), browser.opened.back());
    EXPECT_GE(progress.count(), 1);
    clock.advance(AuthManager::kOpeningShownFor);
    test::drainEvents();
    EXPECT_EQ(auth->signInStage(), AuthManager::SignInStage::waiting);
    // xdg-open reports later that it found no browser.
    browser.reportFailure();
    EXPECT_EQ(auth->signInStage(), AuthManager::SignInStage::browserUnavailable);
    EXPECT_EQ(auth->signInAddress(), browser.opened.back());

    // A failure reported for an older sign-in does not touch the newer one.
    auto staleFailure = browser.lastFailed;
    auth->signIn(false);
    // This is the report of the first sign-in, kept from before, arriving while the second is
    // open.
    staleFailure();
    EXPECT_EQ(auth->signInStage(), AuthManager::SignInStage::opening);

    // No xdg-open at all: the address at once.
    browser.succeeds = false;
    auth->signIn(false);
    EXPECT_EQ(auth->signInStage(), AuthManager::SignInStage::browserUnavailable);
    // The page is followed by its address, as a user would by hand after the failure. Its callback
    // belongs to the sign-in still pending, so the cancelling is what makes it count for nothing
    // below.
    const QUrl callback = followSignInPage("stages@murvo.test");

    // Cancelled: the stage ends and the callback of that sign-in no longer counts.
    auth->cancelSignIn();
    EXPECT_EQ(auth->signInStage(), AuthManager::SignInStage::idle);
    EXPECT_TRUE(auth->signInAddress().isEmpty());
    run(auth->handleCallback(callback));
    EXPECT_FALSE(auth->isAuthenticated());

    // An accepted callback ends the stage.
    auth->signIn(false);
    run(auth->handleCallback(followSignInPage("stages@murvo.test")));
    EXPECT_TRUE(auth->isAuthenticated());
    EXPECT_EQ(auth->signInStage(), AuthManager::SignInStage::idle);
}

// sync.context is not set at first, so the sign-out has no database to clear; the second sign-out,
// made after the context was set, has one.
TEST_F(AuthManagerTest, SignOutBeforeSyncHasAStoreDeletesNothingLocal) {
    openStore();
    standIn().createAccount("leaving@murvo.test");
    // A key of another kind that lies in the same keyring; signing out must not take it along.
    store->putItem("openai-api-key", "provider-key");
    auto auth = makeAuth();
    run(auth->handleCallback(signInThroughPage(*auth, "leaving@murvo.test")));
    ASSERT_TRUE(auth->isAuthenticated());
    waitForProfile(*auth);

    authStateChanges = 0;
    auth->signOut();
    test::drainEvents();
    EXPECT_FALSE(auth->isAuthenticated());
    EXPECT_FALSE(auth->userEmail().has_value());
    EXPECT_FALSE(auth->profileFetchedAt().has_value());
    EXPECT_EQ(authStateChanges, 1);
    EXPECT_EQ(sync.resets, 1);
    EXPECT_FALSE(reportedUsers.back().has_value());
    EXPECT_TRUE(readBool(defaults, keys::authSignedOut));
    EXPECT_TRUE(readBool(defaults, keys::authNeedsFreshWebLogin));
    ASSERT_TRUE(keychain->flushWrites(std::chrono::seconds(5)));
    for (const char* account : {"jwt-token", "refresh-token", "access-expires-at", "user-email", "user-name", "user-image"}) {
        EXPECT_FALSE(item(account).has_value()) << account;
    }
    EXPECT_EQ(item("openai-api-key"), "provider-key");
    // No store context yet: every local row is still there, and nothing was claimed.
    EXPECT_EQ(count<DictionaryWord>(), 1);
    EXPECT_EQ(count<DictationMode>(), 1);
    EXPECT_EQ(count<DictionaryCategoryMeta>(), 1);
    // The profile named a user, but without a context the record could not be claimed and is still
    // without an owner.
    EXPECT_EQ(count<DictationRecord>(DictationRecord::userEmailPredicate(std::nullopt)), 1);
    EXPECT_TRUE(backfills.empty());

    // With the store handed over, sign-out clears the synchronised data, never history.
    sync.context = &container->mainContext();
    auth->signOut();
    test::drainEvents();
    EXPECT_EQ(count<DictionaryWord>(), 0);
    EXPECT_EQ(count<DictationMode>(), 0);
    EXPECT_EQ(count<DictionaryCategoryMeta>(), 0);
    EXPECT_EQ(count<DictationRecord>(), 2);
    EXPECT_EQ(count<DailyUsageSummary>(), 1);
}

TEST_F(AuthManagerTest, SignOutSendsEditsNotYetPushedBeforeItEndsTheSession) {
    standIn().createAccount("editor@murvo.test");
    auto auth = makeAuth();
    run(auth->handleCallback(signInThroughPage(*auth, "editor@murvo.test")));
    ASSERT_TRUE(auth->isAuthenticated());
    waitForProfile(*auth);

    // unpushed makes the sign-out try a push first, and holdPushes keeps that push open until
    // releasePush().
    sync.unpushed = true;
    sync.holdPushes = true;
    authStateChanges = 0;
    auth->signOut();
    auth->signOut();  // asked again while the push is under way
    test::drainEvents();
    // The push needs the session, so it is still there; the second request added nothing.
    EXPECT_EQ(sync.pushes, 1);
    EXPECT_TRUE(auth->isAuthenticated());
    EXPECT_EQ(sync.resets, 0);
    EXPECT_EQ(authStateChanges, 0);

    sync.releasePush();
    ASSERT_TRUE(test::spinUntil([&] { return !auth->isAuthenticated(); }));
    EXPECT_EQ(sync.resets, 1);
    EXPECT_EQ(authStateChanges, 1);
    ASSERT_TRUE(keychain->flushWrites(std::chrono::seconds(5)));
    EXPECT_FALSE(item("jwt-token").has_value());
}

// A sign-out with unsent edits goes from none to pushing, and from there to confirming when the
// push fails. From confirming, staySignedIn() leads back to none with everything kept, and
// discardUnsentAndSignOut() ends the session.
TEST_F(AuthManagerTest, ASignOutWhosePushFailsDeletesNothingUntilTheUserAgrees) {
    standIn().createAccount("offline@murvo.test");
    auto auth = makeAuth();
    run(auth->handleCallback(signInThroughPage(*auth, "offline@murvo.test")));
    ASSERT_TRUE(auth->isAuthenticated());
    waitForProfile(*auth);
    QSignalSpy steps(auth.get(), &AuthManager::signOutStepChanged);

    sync.unpushed = true;
    sync.failPushes = true;
    sync.holdPushes = true;
    authStateChanges = 0;
    auth->signOut();
    test::drainEvents();
    EXPECT_EQ(auth->signOutStep(), AuthManager::SignOutStep::pushing);  // shown while the push runs
    sync.releasePush();
    ASSERT_TRUE(test::spinUntil([&] { return auth->signOutStep() == AuthManager::SignOutStep::confirming; }));
    EXPECT_EQ(auth->unsentAtSignOut(), 3);
    EXPECT_GE(steps.count(), 2);
    // Asked, not done: the session, the marks and the local data are all still there.
    auth->signOut();  // the button pressed again changes nothing while asking
    test::drainEvents();
    EXPECT_EQ(sync.pushes, 1);
    EXPECT_TRUE(auth->isAuthenticated());
    EXPECT_EQ(sync.resets, 0);
    EXPECT_EQ(authStateChanges, 0);
    EXPECT_TRUE(item("jwt-token").has_value());

    // "Stay signed in": everything stays, and the next sign-out asks again.
    auth->staySignedIn();
    test::drainEvents();
    EXPECT_EQ(auth->signOutStep(), AuthManager::SignOutStep::none);
    EXPECT_EQ(auth->unsentAtSignOut(), 0);
    EXPECT_TRUE(auth->isAuthenticated());
    EXPECT_EQ(sync.resets, 0);
    EXPECT_TRUE(sync.unpushed);

    sync.holdPushes = false;
    auth->signOut();
    ASSERT_TRUE(test::spinUntil([&] { return auth->signOutStep() == AuthManager::SignOutStep::confirming; }));
    // One push for each of the two sign-outs; the press while the question was open added none.
    EXPECT_EQ(sync.pushes, 2);
    auth->discardUnsentAndSignOut();
    ASSERT_TRUE(test::spinUntil([&] { return !auth->isAuthenticated(); }));
    EXPECT_EQ(sync.resets, 1);
    EXPECT_EQ(auth->signOutStep(), AuthManager::SignOutStep::none);
    ASSERT_TRUE(keychain->flushWrites(std::chrono::seconds(5)));
    EXPECT_FALSE(item("jwt-token").has_value());
    // Without a question open the answers do nothing.
    auth->discardUnsentAndSignOut();
    auth->staySignedIn();
    EXPECT_EQ(sync.resets, 1);
}

// Signs out while the callback's tokens are being written. The callback must then not bring the
// session back, neither in memory nor in the keyring.
TEST_F(AuthManagerTest, SignOutWhileTheCallbackIsStoredWins) {
    standIn().createAccount("racer@murvo.test");
    auto auth = makeAuth();
    const QUrl callback = signInThroughPage(*auth, "racer@murvo.test");
    // The hook waits on this flag until the test's thread clears it, so the write has to run on
    // another thread, and the flag has to be atomic.
    std::atomic<bool> hold{true};
    store->inner.setWriteHook([&] {
        while (hold) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    auto applying = Job<void>::start([&](CancellationToken) { return auth->handleCallback(callback); });
    auth->signOut();
    hold = false;
    ASSERT_TRUE(test::spinUntil([&] { return applying.isFinished(); }));
    // The hook refers to the local hold, so it must be gone before the test ends.
    store->inner.setWriteHook({});
    ASSERT_TRUE(keychain->flushWrites(std::chrono::seconds(5)));
    EXPECT_FALSE(auth->isAuthenticated());
    EXPECT_FALSE(item("jwt-token").has_value());
    EXPECT_FALSE(item("refresh-token").has_value());
}

// Reads at the start are tried up to three times, 150 ms apart. Without the access token there is
// no session; an unreadable refresh token alone does not prevent one.
TEST_F(AuthManagerTest, RestoreRetriesAFailingKeychainInVirtualTime) {
    struct Row {
        const char* name;
        int tokenFailures;
        int refreshFailures;
        bool restored;
    };
    const Row rows[] = {
        {"token read fails twice", 2, 0, true},
        {"token read fails three times", 3, 0, false},
        {"refresh read fails three times", 0, 3, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Fresh tokens: a renewal of an earlier row has spent that row's refresh token.
        const auto account = standIn().createAccount("back@murvo.test", "Back");
        // A new store and keychain set the lookup counts back to 0 and drop what the keychain of
        // the row before may hold in memory.
        store = std::make_shared<test::FlakySecretStore>();
        keychain = std::make_unique<KeychainManager>(store, defaults, QStringLiteral("ai.murvo.app"));
        reportedMessages.clear();
        store->putItem("jwt-token", QString::fromStdString(account.access));
        store->putItem("refresh-token", QString::fromStdString(account.refresh));
        store->putItem("user-email", "back@murvo.test");
        store->failLookups("jwt-token", row.tokenFailures);
        store->failLookups("refresh-token", row.refreshFailures);

        auto auth = makeAuth();
        // Two waits on one restore: the lookup counts below show that the second does not read the
        // keyring again.
        auto first = Job<void>::start([&](CancellationToken) { return auth->awaitRestoredSession(); });
        auto second = Job<void>::start([&](CancellationToken) { return auth->awaitRestoredSession(); });
        // Each failed read waits 150 ms of virtual time before the next.
        const int pauses = std::min(row.tokenFailures, 2) + std::min(row.refreshFailures, 2);
        // Three tries have two gaps, so 3 failures give 2 pauses, and so do 2 failures, where the
        // third try succeeds.
        for (int i = 0; i < pauses; ++i) {
            // The clock may only move once the timer is set, or the time would pass before the
            // wait begins.
            ASSERT_TRUE(test::spinUntil([&] { return clock.activeTimerCount() > 0; }));
            EXPECT_FALSE(first.isFinished());
            // 149 ms must leave the timer running and 1 ms more must end it, which pins the pause
            // at 150 ms.
            clock.advance(std::chrono::milliseconds(149));
            EXPECT_EQ(clock.activeTimerCount(), 1);
            clock.advance(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(test::spinUntil([&] { return first.isFinished() && second.isFinished(); }));
        EXPECT_TRUE(auth->hasRestoredSession());
        // 2 failures need a third read and 3 failures stop at it, so both give 3; no failure gives
        // 1.
        EXPECT_EQ(store->lookupsOf("jwt-token"), std::min(row.tokenFailures + 1, 3));
        EXPECT_EQ(auth->isAuthenticated(), row.restored);
        // An unreadable refresh token is read again by the first renewal, which starts on its own
        // after the restore.
        const int refreshLookups = row.restored ? (row.refreshFailures ? 4 : 1) : 0;
        // 4 is the three failed reads plus the one of the renewal, 1 a read that worked, and 0 the
        // row without an access token, where the refresh token is not read. The wait ends at the
        // expected number, and the next line compares it exactly.
        test::spinUntil([&] { return store->lookupsOf("refresh-token") >= refreshLookups; });
        EXPECT_EQ(store->lookupsOf("refresh-token"), refreshLookups);
        if (row.restored) {
            EXPECT_EQ(auth->userEmail(), "back@murvo.test");
            EXPECT_EQ(authStateChanges, 0);  // a restore is not a sign-in
            waitForProfile(*auth);
            EXPECT_EQ(auth->userName(), "Back");
        } else {
            ASSERT_EQ(reportedMessages.size(), 1u);
            EXPECT_EQ(reportedMessages[0].first, "Keyring jwtToken read failed: no Secret Service or keyring is available");
            // The token could not be read but was not refused, so it must stay for a later start.
            EXPECT_EQ(item("jwt-token"), QString::fromStdString(account.access));
        }
        // A later wait returns at once.
        run(auth->awaitRestoredSession());
        test::drainEvents();
    }
}

// The signed-out mark outlives the manager. While it is set, a start does not restore a session
// but removes what is left in the keyring, and the mark goes only when that has worked.
TEST_F(AuthManagerTest, TombstoneKeepsLeftoversFromComingBack) {
    defaults.setValue(keys::authSignedOut, true);
    store->putItem("jwt-token", "left-over");
    // Just the first removal fails, so the first start below cannot clean up and the second can.
    store->failRemovals("jwt-token", 1);
    {
        auto auth = makeAuth();
        run(auth->awaitRestoredSession());
        EXPECT_FALSE(auth->isAuthenticated());
        EXPECT_TRUE(auth->hasRestoredSession());
        EXPECT_TRUE(readBool(defaults, keys::authSignedOut));  // the clean-up failed: try again next launch
    }
    auto auth = makeAuth();
    run(auth->awaitRestoredSession());
    EXPECT_FALSE(auth->isAuthenticated());
    EXPECT_FALSE(item("jwt-token").has_value());
    EXPECT_FALSE(readBool(defaults, keys::authSignedOut));
}

// The first part has an expired access token with a good refresh token, which one renewal mends;
// in the second both are refused, which ends the session.
TEST_F(AuthManagerTest, RefusedProfileRenewsOnceAndAFinalRefusalSignsOut) {
    const auto account = standIn().createAccount("stale@murvo.test", "Stale");
    store->putItem("jwt-token", QString::fromStdString(account.access));
    store->putItem("refresh-token", QString::fromStdString(account.refresh));
    standIn().http().Post("/__control/tokens/expire", test::compact(QJsonObject{{"token", QString::fromStdString(account.access)}}),
                          "application/json");
    auto auth = makeAuth();
    run(auth->awaitRestoredSession());
    waitForProfile(*auth);
    const auto me = standIn().log("/api/v1/me");
    // Two requests: the first is refused with 401, then the renewal runs, and the repeat with the
    // new token gets 200.
    ASSERT_EQ(me.size(), 2);
    EXPECT_EQ(me[0].toObject()["status"].toInt(), 401);
    EXPECT_EQ(me[1].toObject()["status"].toInt(), 200);
    EXPECT_EQ(test::requestCount("/api/v1/auth/refresh"), 1);
    EXPECT_EQ(auth->cachedToken(), auth->tokenRefresher().accessToken());
    EXPECT_EQ(item("jwt-token"), auth->cachedToken()->reveal());

    // The service refuses the session for good: the user is signed out and it is reported.
    standIn().http().Post("/__control/tokens/revoke", test::compact(QJsonObject{{"token", auth->cachedToken()->reveal()}}),
                          "application/json");
    // Scripted, so that the renewal is refused with a code of its own; the revoked access token
    // makes the profile request fail first and sets the renewal off.
    standIn().script("/api/v1/auth/refresh", QJsonArray{QJsonObject{{"status", 401}, {"json", QJsonObject{{"code", "revoked"}}}}});
    run(auth->fetchProfile(*auth->cachedToken(), true));
    EXPECT_FALSE(auth->isAuthenticated());
    ASSERT_FALSE(reportedMessages.empty());
    EXPECT_EQ(reportedMessages.back().first, "Auth signed out by server");
    EXPECT_EQ(reportedMessages.back().second["auth_code"], "revoked");
    // auth_endpoint names the call that gave the final refusal, auth_source the request that led
    // to it.
    EXPECT_EQ(reportedMessages.back().second["auth_endpoint"], "refresh");
    EXPECT_EQ(reportedMessages.back().second["auth_source"], "/api/v1/me");
}

TEST_F(AuthManagerTest, ProfileRefreshesFollowTheirSchedule) {
    const auto account = standIn().createAccount("timer@murvo.test");
    auto auth = makeAuth();
    auth->refreshProfile();
    auth->refreshProfileIfStale();
    test::drainEvents();
    EXPECT_EQ(test::requestCount("/api/v1/me"), 0);  // nobody signed in

    store->putItem("jwt-token", QString::fromStdString(account.access));
    store->putItem("refresh-token", QString::fromStdString(account.refresh));
    store->putItem("access-expires-at", expiryText(clock.wallNow().addDays(20)));
    run(auth->awaitRestoredSession());
    waitForProfile(*auth);
    // 299 s is one second short, so no request goes out. The next second makes it 300, which
    // already counts as stale.
    clock.advance(std::chrono::seconds(299));
    auth->refreshProfileIfStale();
    test::drainEvents();
    EXPECT_EQ(test::requestCount("/api/v1/me"), 1);
    clock.advance(std::chrono::seconds(1));
    auth->refreshProfileIfStale();
    // The first profile left one entry in minimumVersions, so a second entry means that the new
    // reply was handled and not merely asked for.
    ASSERT_TRUE(test::spinUntil([&] { return minimumVersions.size() == 2; }));
    EXPECT_EQ(test::requestCount("/api/v1/me"), 2);
}

}  // namespace
}  // namespace murvo
