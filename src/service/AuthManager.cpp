/*
 * Holds the account session in memory and keeps the keyring, the settings, the token refresher and
 * the listeners in step with it. A browser sign-in starts in signIn and ends in handleCallback,
 * which stores the tokens, hands them to the refresher and queues the profile fetch and the sync.
 * restoreSession reaches the same signed-in state from stored items, and signOut leads to
 * finishSignOut, which takes it down. sessionGeneration_ ties these paths together: a sign-in or
 * sign-out raises it, and work that was waiting compares it before applying its result. The shared
 * alive_ flag tells resumed coroutines whether the object still exists.
 */
#include "service/AuthManager.h"

#include "data/ModelContainer.h"
#include "data/ModelContext.h"
#include "data/SettingsKeys.h"
#include "platform/BrowserOpener.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"
#include "platform/Sleep.h"
#include "platform/UserDefaults.h"
#include "service/AccountHandOver.h"
#include "service/AccountSync.h"
#include "service/HttpSession.h"
#include "service/MurvoAPIClient.h"
#include "service/ServiceAddress.h"
#include "service/ServiceReplies.h"
#include "service/SignInCallback.h"

#include <QCoroFuture>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QtConcurrent/QtConcurrentRun>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "AuthManager")

using Write = KeychainManager::Write;
using Batches = std::vector<std::vector<Write>>;

// The account's items, in the order a sign-out deletes them; provider keys stay.
std::vector<Write> sessionDeletes() {
    // An item paired with std::nullopt stands for a deletion. finishSignOut queues this list, and
    // restoreSession runs it again while the sign-out mark is set.
    return {{APIKeyType::jwtToken, std::nullopt},  {APIKeyType::userEmail, std::nullopt},
            {APIKeyType::userName, std::nullopt},  {APIKeyType::userImage, std::nullopt},
            {APIKeyType::refreshToken, std::nullopt}, {APIKeyType::accessExpiresAt, std::nullopt}};
}

// Joins four 32-bit words into 32 hex digits. Each word is padded to eight digits, so 0x2a becomes
// "0000002a" and the length stays fixed. Hex digits need no escaping when signIn puts them in a
// query.
QString randomState() {
    quint32 words[4];
    // The system generator draws from the operating system's random source. The value has to be
    // unpredictable, because handleCallback accepts a callback only when it brings this state
    // back.
    QRandomGenerator::system()->fillRange(words);
    QString text;
    for (quint32 word : words) text += QStringLiteral("%1").arg(word, 8, 16, QLatin1Char('0'));
    return text;
}

constexpr std::chrono::milliseconds kProfileTimeout{60'000};
// Five minutes in milliseconds, the age below which refreshProfileIfStale leaves the profile
// alone.
constexpr qint64 kProfileFreshMs = 300'000;

}  // namespace

// Removes the query and fragment along with user info and port, so the callback's parameters stay
// out of the log, then keeps at most 80 characters of the encoded rest.
QString callbackForLog(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePort | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toString(QUrl::FullyEncoded)
        .left(80);
}

// Fills each empty dependency with its default first, because the refresher built further down
// copies the session, keychain, clock and base address from deps_ and would otherwise get null
// pointers or an empty address.
AuthManager::AuthManager(Dependencies dependencies, QObject* parent) : QObject(parent), deps_(std::move(dependencies)) {
    if (!deps_.keychain) deps_.keychain = &KeychainManager::shared();
    if (!deps_.defaults) deps_.defaults = &UserDefaults::standard();
    if (!deps_.session) deps_.session = &HttpSession::shared();
    if (!deps_.clock) deps_.clock = &defaultClock();
    if (!deps_.notifications) deps_.notifications = &NotificationCenter::defaultCenter();
    if (!deps_.browser) {
        // deps_.browser is a plain pointer, so the opener made here needs ownBrowser_ to keep it
        // alive. An injected one stays with its owner.
        ownBrowser_ = makeXdgBrowserOpener();
        deps_.browser = ownBrowser_.get();
    }
    if (!deps_.sync) {
        ownSync_ = std::make_unique<NoAccountSync>();
        deps_.sync = ownSync_.get();
    }
    if (deps_.baseURL.isEmpty()) deps_.baseURL = apiBaseURL();
    if (!deps_.startBackfill) {
        // The hook captures the settings pointer, not `this`, so it does not depend on the
        // manager's lifetime, only on that of the settings object.
        UserDefaults* defaults = deps_.defaults;
        deps_.startBackfill = [defaults](ModelContainer& container, const QString& email) {
            AccountHandOver::startUsageBackfill(container, email, *defaults);
        };
    }

    TokenRefresher::Dependencies refresherDeps;
    refresherDeps.session = deps_.session;
    refresherDeps.keychain = deps_.keychain;
    refresherDeps.clock = deps_.clock;
    refresherDeps.baseURL = deps_.baseURL;
    refresherDeps.didApply = [this](const TokenRefresher::Tokens& tokens) {
        // A renewal can finish after a sign-out. Without this test its token would land in
        // cachedToken_ while nobody is signed in.
        if (isAuthenticated_) cachedToken_ = tokens.access;
    };
    refresherDeps.signOut = [this](const QString& code, const QString& endpoint, const QString& source) {
        // The report goes out before signOut, because finishSignOut tells the reporter that no
        // user is signed in.
        deps_.reporter.report(QStringLiteral("Auth signed out by server"), {{QStringLiteral("auth_code"), code},
                                                                            {QStringLiteral("auth_endpoint"), endpoint},
                                                                            {QStringLiteral("auth_source"), source}});
        signOut();
    };
    // Looks up deps_.reporter at the time of the call, so a reporter installed later through
    // setReporter also receives the refresher's messages.
    refresherDeps.reporter.captureMessage = [this](const QString& message, const QVariantMap& tags) {
        deps_.reporter.report(message, tags);
    };
    refresher_ = std::make_unique<TokenRefresher>(std::move(refresherDeps));

    // A session held in memory ends with the session: the next sign-in tries the keyring again.
    connect(this, &AuthManager::isAuthenticatedChanged, this, [this] {
        // Acts only on the change to signed out. handleCallback raises the keyring trouble before
        // it sets isAuthenticated_ to true, and that change must leave the notice standing.
        if (isAuthenticated_ || keyringTrouble_ == KeyringTrouble::none) return;
        setKeyringTrouble(KeyringTrouble::none);
    });
}

// Coroutines and browser callbacks hold their own copy of the shared flag. They test it after each
// resumption that is followed by member access, so it has to turn false before the members go.
AuthManager::~AuthManager() { *alive_ = false; }

AuthManager& AuthManager::shared() {
    // The instance is created on first use and never deleted, so references to it, and the
    // recovery installed below, stay valid until the process ends.
    static AuthManager* manager = [] {
        auto* created = new AuthManager(Dependencies{});
        // The service client's one recovery after a 401 is this account's renewal.
        MurvoAPIClient::shared().setRecoverAuth(created->tokenRefresher().recovery());
        return created;
    }();
    return *manager;
}

void AuthManager::setSync(AccountSync* sync) {
    // Null is ignored, which keeps deps_.sync non-null for the code that calls it unchecked. The
    // pointer is switched before ownSync_ is freed, and the caller keeps ownership of the new
    // object.
    if (sync) {
        deps_.sync = sync;
        ownSync_.reset();
    }
}

void AuthManager::setReporter(AccountReporter reporter) { deps_.reporter = std::move(reporter); }

void AuthManager::setMinimumVersionCheck(std::function<void(const std::optional<QString>&)> check) {
    deps_.checkMinimumVersion = std::move(check);
}

bool AuthManager::isSignInPending() const {
    // Uses the monotonic clock, so a change of the system time neither extends nor cuts the
    // period. An expired sign-in stays in pendingSignIn_ but no longer counts as pending.
    return pendingSignIn_ && deps_.clock->monotonicNow() - pendingSignIn_->openedAt <= kSignInValidity;
}

// --- sign-in -------------------------------------------------------------------------------

void AuthManager::signIn(bool forceFreshLogin) {
    // finishSignOut sets this key and a successful callback clears it, so the first sign-in after
    // a sign-out takes the route that ends the web session.
    const bool fresh = forceFreshLogin || readBool(*deps_.defaults, keys::authNeedsFreshWebLogin);
    const QString state = randomState();
    QUrl page;
    if (fresh) {
        // The service ends the browser's web session first, then continues to the sign-in,
        // which must carry the state as well.
        page = serviceURL(deps_.baseURL, QStringLiteral("api/auth/clear-session"));
        const QString next = QStringLiteral("/api/auth/app-signin?refresh=1&state=") + state;
        // The inner address is encoded as a whole, so its own separators stay inside the value of
        // `next`: "?refresh=1&state=" becomes "%3Frefresh%3D1%26state%3D". Unencoded, the "&"
        // would split off `state` as a parameter of the outer page.
        page.setQuery(QStringLiteral("next=") + QString::fromLatin1(QUrl::toPercentEncoding(next)));
    } else {
        page = serviceURL(deps_.baseURL, QStringLiteral("login/app"));
        page.setQuery(QStringLiteral("refresh=1&state=") + state);
    }
    // Must be set before the browser opens, since the failure hook below compares against it. A
    // second signIn overwrites it, after which a callback from the earlier page fails the state
    // check.
    pendingSignIn_ = PendingSignIn{state, deps_.clock->monotonicNow()};
    signInAddress_ = page;
    qCInfo(lc()) << "Opening sign-in URL in the browser:" << redacted(page.toString(QUrl::FullyEncoded));
    setSignInStage(SignInStage::opening);
    emit signInProgressChanged();  // a new address, even when the stage stays
    auto alive = alive_;
    const bool handedOver = deps_.browser->openURL(page, [this, alive, state] {
        // Only this sign-in's failure counts: a later one has its own browser.
        if (*alive && pendingSignIn_ && pendingSignIn_->state == state) setSignInStage(SignInStage::browserUnavailable);
    });
    if (!handedOver) {
        setSignInStage(SignInStage::browserUnavailable);
        return;
    }
    // The handle is stored so that leaving the opening stage can drop the timer. The stage is
    // tested again when it fires, so only a sign-in that is still opening moves on to waiting.
    openingTimer_ = deps_.clock->singleShot(kOpeningShownFor, [this] {
        if (signInStage_ == SignInStage::opening) setSignInStage(SignInStage::waiting);
    });
}

// Clearing pendingSignIn_ is what makes the cancellation hold: the browser page may still send its
// callback, and handleCallback then refuses it.
void AuthManager::cancelSignIn() {
    if (!pendingSignIn_ && signInStage_ == SignInStage::idle) return;
    pendingSignIn_.reset();
    openingTimer_.reset();
    qCInfo(lc()) << "Sign-in cancelled";
    setSignInStage(SignInStage::idle);
}

void AuthManager::setSignInStage(SignInStage stage) {
    if (signInStage_ == stage) return;
    signInStage_ = stage;
    // Every stage except opening ends the timer, so it cannot later replace browserUnavailable or
    // idle with waiting.
    if (stage != SignInStage::opening) openingTimer_.reset();
    emit signInProgressChanged();
}

void AuthManager::setKeyringTrouble(KeyringTrouble trouble) {
    if (keyringTrouble_ == trouble) return;
    keyringTrouble_ = trouble;
    emit signInProgressChanged();
}

namespace {
// A write failure that may pass; the others are the keyring's answer and stay so.
bool worthRetrying(int status) {
    // Any other status gets one more attempt in handleCallback; these three end the attempts at
    // once.
    return status != SecretStore::kUnavailable && status != SecretStore::kNoKeyring && status != SecretStore::kLocked;
}

// Statuses without a case of their own become writeFailed, so a failed write always yields a
// trouble other than none.
AuthManager::KeyringTrouble troubleFor(int status) {
    if (status == SecretStore::kUnavailable) return AuthManager::KeyringTrouble::noService;
    if (status == SecretStore::kNoKeyring) return AuthManager::KeyringTrouble::noKeyring;
    if (status == SecretStore::kLocked) return AuthManager::KeyringTrouble::locked;
    return AuthManager::KeyringTrouble::writeFailed;
}
}  // namespace

// setKeyringTrouble signals only when the kind changes, while keyringTroubleRaised goes out on
// each call, so a second sign-in with the same fault is announced again.
void AuthManager::holdSessionInMemory(const std::vector<Write>& writes, int status) {
    deps_.keychain->holdSessionInMemory(writes);
    setKeyringTrouble(troubleFor(status));
    emit keyringTroubleRaised();
}

void AuthManager::retryKeyringSave() {
    Job<void>::start([this, alive = alive_](CancellationToken) -> QCoro::Task<void> {
        if (*alive) co_await storeHeldSession();
    });
}

QCoro::Task<void> AuthManager::storeHeldSession() {
    auto alive = alive_;
    // Nothing is held, so there is nothing to write and any notice left over is withdrawn.
    if (!deps_.keychain->holdsSessionInMemory()) {
        setKeyringTrouble(KeyringTrouble::none);
        co_return;
    }
    // The error is carried out of the handler so that one alive_ check covers both outcomes before
    // members are touched.
    std::optional<KeychainError> failure;
    try {
        co_await deps_.keychain->storeHeldSession();
    } catch (const KeychainError& error) {
        failure = error;
    }
    if (!*alive) co_return;
    if (failure) {
        qCWarning(lc()).noquote() << "The session still cannot be saved in the keyring:" << keyringProblemText(failure->status());
        setKeyringTrouble(troubleFor(failure->status()));
        // The notice is there already; a new one tells that the retry ran.
        emit signInProgressChanged();
        co_return;
    }
    if (!deps_.keychain->holdsSessionInMemory()) {
        // Remembered now: the next start restores it.
        if (isAuthenticated_) deps_.defaults->setValue(QString::fromLatin1(keys::authSignedOut), false);
        qCInfo(lc()) << "The session is saved in the keyring now";
        setKeyringTrouble(KeyringTrouble::none);
    }
}

void AuthManager::acceptCallback(const QUrl& url) {
    Job<void>::start([this, url](CancellationToken) { return handleCallback(url); });
}

// Takes the address by value: the coroutine suspends during the keyring writes, and a reference
// could outlive the caller's object.
QCoro::Task<void> AuthManager::handleCallback(QUrl url) {
    auto alive = alive_;
    qCInfo(lc()) << "handleCallback invoked:" << redacted(callbackForLog(url));

    const QString scheme = deps_.callbackScheme.isEmpty() ? authCallbackScheme() : deps_.callbackScheme;
    const std::optional<SignInCallback> callback = SignInCallback::parse(url, scheme);
    if (!callback) {
        qCCritical(lc()) << "Invalid callback URL:" << redacted(callbackForLog(url));
        co_return;
    }
    const QString& token = callback->token;
    // A link delivered twice carries the token already in use. Returning here also keeps a newer
    // pending sign-in untouched, since the repeat is not its answer.
    if (isAuthenticated_ && cachedToken_ && cachedToken_->reveal() == token) {
        qCInfo(lc()) << "Duplicate auth callback ignored";
        co_return;
    }
    // Has to precede the state comparison, which reads pendingSignIn_ without testing it.
    if (!isSignInPending()) {
        qCWarning(lc()) << "Sign-in callback ignored: no sign-in is pending";
        co_return;
    }
    // Any local program or web page can open a callback link: without the state of the
    // sign-in this process opened, it could sign the program in to another account.
    const auto& state = callback->state;
    if (!state || *state != pendingSignIn_->state) {
        qCWarning(lc()) << (state ? "Sign-in callback ignored: its state does not match the pending sign-in"
                                  : "Sign-in callback ignored: it carries no state");
        co_return;
    }
    const std::optional<QString>& refresh = callback->refresh;
    // Tokens go into request headers: a line break would add headers of the sender's choosing.
    if (const char* fault = callback->accessFault) {
        qCWarning(lc()).noquote() << "Sign-in callback ignored: its access token" << fault;
        co_return;
    }
    if (const char* fault = callback->refreshFault) {
        qCWarning(lc()).noquote() << "Sign-in callback ignored: its refresh token" << fault;
        co_return;
    }
    // Cleared only after every check has passed, so a refused callback does not use up the sign-in
    // the browser is still working on. It also happens before the first wait, so a repeat arriving
    // during the keyring writes finds nothing pending.
    pendingSignIn_.reset();
    setSignInStage(SignInStage::idle);

    const std::optional<QString>& email = callback->email;
    const std::optional<QDateTime>& expiry = callback->expiry;

    // Raised before anything is written, so a startup restore or a profile reply still under way
    // for the previous session sees a different number and drops its result.
    bumpGeneration();
    const quint64 generation = sessionGeneration_;

    // Who signed in is learnt from the profile: the previous user's identity goes now.
    Batches first{{Write{APIKeyType::refreshToken, refresh}}};
    // The refresh token forms the first step and the access token the second, so the access token
    // is not written when the refresh token could not be. Values the callback lacks are sent as
    // std::nullopt, which keeps an earlier session's expiry or refresh token from surviving beside
    // the new access token.
    Batches second{{Write{APIKeyType::accessExpiresAt, expiry ? std::optional(expiryText(*expiry)) : std::nullopt},
                    Write{APIKeyType::jwtToken, token}, Write{APIKeyType::userEmail, std::nullopt},
                    Write{APIKeyType::userName, std::nullopt}, Write{APIKeyType::userImage, std::nullopt}}};
    // A new sign-in asks the keyring again, even after it failed earlier in this run.
    deps_.keychain->releaseHeldSession();
    // Two steps, each tried twice, but only while no newer sign-in or sign-out came: their
    // writes queue behind ours and decide what stays. A keyring that is missing or whose prompt
    // the user dismissed is not asked again at once: that would only show the prompt again.
    std::optional<KeychainError> failure;
    for (int step = 0; step < 2 && !failure; ++step) {
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Tested before each write, since each wait may have let in a newer sign-in or a
            // sign-out. The break leaves only the inner loop, but the same test then stops the
            // next step too.
            if (!*alive || sessionGeneration_ != generation) break;
            // Works on a copy because writeAsync consumes its argument, while a second attempt and
            // the in-memory fallback need the lists again.
            Batches batches = step == 0 ? first : second;
            // Forgets the first attempt's error. If attempt 0 of step 0 fails and attempt 1
            // succeeds, `failure` is empty and step 1 runs; if both fail, it stays set and step 1
            // is skipped.
            failure.reset();
            try {
                co_await deps_.keychain->writeAsync(std::move(batches));
            } catch (const KeychainError& error) {
                failure = error;
            }
            if (!failure || !worthRetrying(failure->status())) break;
        }
    }
    if (!*alive) co_return;
    if (sessionGeneration_ != generation) {
        qCInfo(lc()) << "Auth callback superseded by a newer auth action — discarded";
        co_return;
    }
    if (failure) {
        // The user signed in: leaving them signed out over a keyring fault loses the sign-in for
        // nothing. The session lives in memory for this run, and the pages say it is not remembered.
        qCCritical(lc()).noquote() << "Could not save the session in the keyring:" << keyringProblemText(failure->status())
                                   << "— signed in for this run only";
        // Both steps are joined even if the first one had been saved, so the in-memory session is
        // complete: refresh token, expiry, access token and the cleared identity.
        std::vector<Write> session = first.front();
        session.insert(session.end(), second.front().begin(), second.front().end());
        holdSessionInMemory(session, failure->status());
    } else {
        setKeyringTrouble(KeyringTrouble::none);
    }

    // Held in memory only: the next start finds the sign-out mark and starts signed out.
    deps_.defaults->setValue(QString::fromLatin1(keys::authSignedOut), failure.has_value());
    deps_.defaults->setValue(QString::fromLatin1(keys::authNeedsFreshWebLogin), false);
    const Secret accessToken(token);
    cachedToken_ = accessToken;
    // The last argument is the flag that restoreSession fills with refreshReadFailed. Here the
    // refresh token came with the callback, so a missing one really is missing.
    refresher_->adopt(accessToken, refresh ? std::optional(Secret(*refresh)) : std::nullopt, expiry, false);
    // The cached token and the refresher are ready before this signal, so a listener that reacts
    // to the sign-in finds a usable session. Signing in over an existing session emits nothing
    // here, because the value does not change.
    setAuthenticated(true);
    // The callback's e-mail goes only to the log. These fields stay empty until fetchProfile fills
    // them from the service's reply.
    setUserEmail(std::nullopt);
    setUserName(std::nullopt);
    setUserImage(std::nullopt);
    claimedFor_.reset();
    qCInfo(lc()) << "Sign-in successful (email:" << redacted(email.value_or(QStringLiteral("unknown"))) << ")";
    deps_.notifications->post(QString::fromLatin1(notifications::authStateDidChange));
    Job<void>::startLater([this, alive, accessToken](CancellationToken) -> QCoro::Task<void> {
        if (*alive) co_await signInFollowUp(accessToken);
    });
}

// fetchProfile handles its own request failures and returns normally, so the sync runs even when
// the profile could not be fetched.
QCoro::Task<void> AuthManager::signInFollowUp(Secret token) {
    auto alive = alive_;
    // The profile first: it names the user who owns the local records before the sync.
    co_await fetchProfile(token, true);
    if (!*alive) co_return;
    co_await deps_.sync->sync();
}

// Ends the session at once when there is nothing unsent. Otherwise it starts a push and returns,
// and the sign-out finishes after the push or after the user's answer, so callers cannot assume
// they are signed out on return.
void AuthManager::signOut() {
    // The question about unsent edits is open: only its answer goes on from there.
    if (signOutStep_ == SignOutStep::confirming) return;
    // Edits not yet sent to the service go first; the local copies are deleted below.
    if (isAuthenticated() && deps_.sync->hasUnpushedChanges()) {
        // A push is already running and will finish the sign-out. If the edits have gone out by
        // the time of a second call, that call skips this block and finishes directly.
        if (signOutStep_ == SignOutStep::pushing) return;
        setSignOutStep(SignOutStep::pushing);
        Job<void>::start([this, alive = alive_](CancellationToken) -> QCoro::Task<void> {
            auto pushing = deps_.sync->pushUnpushedChanges();
            co_await pushing;
            // Another call may have completed the sign-out during the push. finishSignOut sets the
            // step to none, so this job then has nothing left to do.
            if (!*alive || signOutStep_ != SignOutStep::pushing) co_return;
            if (!isAuthenticated()) {
                setSignOutStep(SignOutStep::none);
                co_return;
            }
            if (deps_.sync->hasUnpushedChanges()) {
                // Deleting them now would lose them for good: the user decides.
                unsentAtSignOut_ = deps_.sync->unpushedChangeCount();
                qCWarning(lc()).noquote()
                    << QStringLiteral("Sign-out waits for the user: %1 changes could not be sent").arg(unsentAtSignOut_);
                // The count is stored before this call because it emits the signal, and a listener
                // showing the question needs the number.
                setSignOutStep(SignOutStep::confirming);
                co_return;
            }
            setSignOutStep(SignOutStep::none);
            finishSignOut();
        });
        return;
    }
    finishSignOut();
}

void AuthManager::discardUnsentAndSignOut() {
    if (signOutStep_ != SignOutStep::confirming) return;
    // Logged before the step changes, since leaving confirming sets the count back to zero.
    qCWarning(lc()).noquote() << QStringLiteral("Signing out, %1 unsent changes discarded").arg(unsentAtSignOut_);
    setSignOutStep(SignOutStep::none);
    finishSignOut();
}

// Only closes the question: the session, the tokens and the unsent edits stay as they are, and a
// later signOut starts over with a new push.
void AuthManager::staySignedIn() {
    if (signOutStep_ != SignOutStep::confirming) return;
    qCInfo(lc()).noquote() << QStringLiteral("Sign-out cancelled, %1 unsent changes kept").arg(unsentAtSignOut_);
    setSignOutStep(SignOutStep::none);
}

void AuthManager::setSignOutStep(SignOutStep step) {
    if (step == signOutStep_) return;
    signOutStep_ = step;
    // The count has a meaning only while the question is open, so every other step clears it.
    if (step != SignOutStep::confirming) unsentAtSignOut_ = 0;
    emit signOutStepChanged();
}

void AuthManager::finishSignOut() {
    setSignOutStep(SignOutStep::none);
    // Comes first so that requests and reads still waiting belong to an old session and cannot
    // bring back what is cleared next.
    bumpGeneration();
    clearSessionState();
    refresher_->reset();
    // Set before the deletions are queued. They are not awaited here, so if they fail or the
    // program ends first, restoreSession finds this mark, ignores the leftover items and deletes
    // them again.
    deps_.defaults->setValue(QString::fromLatin1(keys::authSignedOut), true);
    deps_.defaults->setValue(QString::fromLatin1(keys::authNeedsFreshWebLogin), true);
    deps_.keychain->enqueueWrites(sessionDeletes());
    setProfileFetchedAt(std::nullopt);
    claimedFor_.reset();
    deps_.sync->resetSyncState();
    deps_.reporter.reportUser(std::nullopt);
    deps_.notifications->post(QString::fromLatin1(notifications::authStateDidChange));
    // Deferred so that the signals and the notification above reach their listeners before the
    // local data is deleted.
    runLater(this, [this] { clearLocalSyncedData(); });
    qCInfo(lc()) << "Signed out";
}

// Clears memory only; the keyring and the settings are the caller's concern. The token goes before
// isAuthenticated_ changes, so no listener sees a signed-out state with a token.
void AuthManager::clearSessionState() {
    cachedToken_.reset();
    setAuthenticated(false);
    setUserEmail(std::nullopt);
    setUserName(std::nullopt);
    setUserImage(std::nullopt);
}

// --- restore ---------------------------------------------------------------------------------

QCoro::Task<void> AuthManager::awaitRestoredSession() {
    // The first caller starts the restore and later callers wait for the same job, even a finished
    // one, so the keyring is read for it only once per object.
    if (!restoreTask_) restoreTask_ = Job<void>::start([this](CancellationToken) { return restoreSession(); });
    const Job<void> task = *restoreTask_;
    co_await task;
}

QCoro::Task<KeychainManager::ReadResult> AuthManager::readOnce(APIKeyType type) {
    // The worker thread gets a copy of the pointer instead of `this`, so it never touches members
    // of an object living on another thread.
    KeychainManager* keychain = deps_.keychain;
    // The store may sit behind D-Bus: never block the main thread on it.
    QFuture<KeychainManager::ReadResult> read = QtConcurrent::run([keychain, type] { return keychain->readItem(type); });
    co_return co_await read;
}

QCoro::Task<KeychainManager::ReadResult> AuthManager::readWithRetries(APIKeyType type) {
    auto alive = alive_;
    KeychainManager::ReadResult result;
    for (int attempt = 1;; ++attempt) {
        result = co_await readOnce(type);
        // Only a failed read is repeated, because found and notFound are answers. With a limit of
        // n there are at most n reads and n - 1 pauses, as the last failure returns without
        // waiting.
        if (result.kind != KeychainManager::ReadResult::Kind::failed || attempt == kRestoreReadAttempts) break;
        if (!*alive) break;
        co_await sleepFor(*deps_.clock, kRestoreReadPause);
        if (!*alive) break;
    }
    co_return result;
}

QCoro::Task<AuthManager::SessionSnapshot> AuthManager::readSnapshot() {
    using Kind = KeychainManager::ReadResult::Kind;
    SessionSnapshot snapshot;
    snapshot.tokenResult = co_await readWithRetries(APIKeyType::jwtToken);
    // Without an access token there is no session, so the remaining items are not read.
    if (snapshot.tokenResult.kind != Kind::found) co_return snapshot;
    const auto text = [](const KeychainManager::ReadResult& r) {
        return r.kind == Kind::found ? std::optional(r.value) : std::nullopt;
    };
    // The identity items get a single attempt, and a failed read looks like a missing item. That
    // costs little, since the profile fetched after the restore supplies them again.
    snapshot.userEmail = text(co_await readOnce(APIKeyType::userEmail));
    snapshot.userName = text(co_await readOnce(APIKeyType::userName));
    snapshot.userImage = text(co_await readOnce(APIKeyType::userImage));
    const KeychainManager::ReadResult refresh = co_await readWithRetries(APIKeyType::refreshToken);
    if (refresh.kind == Kind::found) snapshot.refreshToken = refresh.value;
    // Keeps "could not be read" apart from "not stored". In both cases refreshToken is empty, but
    // only one of them means that the session has none.
    snapshot.refreshReadFailed = refresh.kind == Kind::failed;
    const KeychainManager::ReadResult expiry = co_await readOnce(APIKeyType::accessExpiresAt);
    if (expiry.kind == Kind::found) snapshot.accessExpiresAt = parseExpiry(expiry.value);
    co_return snapshot;
}

QCoro::Task<void> AuthManager::restoreSession() {
    auto alive = alive_;
    const quint64 generation = sessionGeneration_;

    // The mark is set by a sign-out or by a sign-in that could not be saved. Either way, what the
    // keyring still holds must not be restored.
    if (readBool(*deps_.defaults, keys::authSignedOut)) {
        qCInfo(lc()) << "Sign-out tombstone present — ignoring residual keychain session";
        std::optional<KeychainError> failure;
        try {
            Batches deletes{sessionDeletes()};
            co_await deps_.keychain->writeAsync(std::move(deletes));
        } catch (const KeychainError& error) {
            failure = error;
        }
        if (!*alive) co_return;
        if (failure) {
            qCCritical(lc()) << "Sign-out tombstone cleanup failed, keeping tombstone:"
                             << redacted(failure->localizedDescription());
        }
        // If a sign-in completed during the deletion, the mark and the fields belong to it, and
        // changing them here would damage the new session.
        if (sessionGeneration_ == generation) {
            // After a failed deletion the mark stays, so the next start repeats the cleanup
            // instead of restoring the remains.
            if (!failure) deps_.defaults->setValue(QString::fromLatin1(keys::authSignedOut), false);
            clearSessionState();
            qCInfo(lc()) << "No saved session";
        }
        setHasRestoredSession();
        co_return;
    }

    const SessionSnapshot snapshot = co_await readSnapshot();
    if (!*alive) co_return;
    // A sign-in or sign-out finished while the items were being read, so the snapshot may mix old
    // and new values. The restore still counts as done.
    if (sessionGeneration_ != generation) {
        qCInfo(lc()).noquote() << QStringLiteral("Startup snapshot is stale (generation %1 != %2) — discarded")
                                      .arg(generation)
                                      .arg(sessionGeneration_);
        setHasRestoredSession();
        co_return;
    }

    switch (snapshot.tokenResult.kind) {
    // An unreadable keyring does not prove that no session exists. Nothing is deleted or marked,
    // so a later start can still find it.
    case KeychainManager::ReadResult::Kind::failed:
        qCCritical(lc()).noquote() << "Keyring read failed after retries (" + keyringProblemText(snapshot.tokenResult.status) +
                                          ") — session state left untouched";
        deps_.reporter.report(QStringLiteral("Keyring jwtToken read failed: ") + keyringProblemText(snapshot.tokenResult.status));
        break;
    case KeychainManager::ReadResult::Kind::notFound:
        clearSessionState();
        qCInfo(lc()) << "No saved session";
        break;
    case KeychainManager::ReadResult::Kind::found: {
        if (snapshot.tokenResult.value.isEmpty()) {
            clearSessionState();
            qCInfo(lc()) << "No saved session";
            break;
        }
        const Secret token(snapshot.tokenResult.value);
        cachedToken_ = token;
        setAuthenticated(true);
        setUserEmail(snapshot.userEmail);
        setUserName(snapshot.userName);
        setUserImage(snapshot.userImage);
        // Comes after setAuthenticated(true), because the didApply hook ignores renewed tokens
        // while nobody is signed in.
        refresher_->adopt(token, snapshot.refreshToken ? std::optional(Secret(*snapshot.refreshToken)) : std::nullopt,
                          snapshot.accessExpiresAt, snapshot.refreshReadFailed);
        qCInfo(lc()) << "Session restored (email:" << redacted(userEmail_.value_or(QStringLiteral("unknown"))) << ")";
        // The stored e-mail was written from a verified profile.
        setCrashReporterUser();
        claimOrphanedRecords();
        // Remembers this claim so that the profile fetch queued below does not repeat it for the
        // same e-mail. A profile with a different e-mail still triggers a new claim.
        if (userEmail_ && !userEmail_->isEmpty()) claimedFor_ = std::pair(sessionGeneration_, *userEmail_);
        startProfileFetch(token);
        // The sync does not wait for the profile as it does in signInFollowUp, because the stored
        // e-mail has already named the owner of the local records.
        Job<void>::startLater([this, alive](CancellationToken) -> QCoro::Task<void> {
            if (*alive) co_await deps_.sync->sync();
        });
        break;
    }
    }
    setHasRestoredSession();
}

// --- profile ---------------------------------------------------------------------------------

void AuthManager::startProfileFetch(Secret token) {
    auto alive = alive_;
    Job<void>::startLater([this, alive, token](CancellationToken) -> QCoro::Task<void> {
        if (*alive) co_await fetchProfile(token, true);
    });
}

void AuthManager::refreshProfile() {
    if (!cachedToken_ || cachedToken_->isEmpty()) return;
    refresher_->refreshProactivelyIfNeeded();
    // Dropping the time keeps the profile stale until a fetch succeeds. If this one fails, the
    // next refreshProfileIfStale tries again.
    setProfileFetchedAt(std::nullopt);
    startProfileFetch(*cachedToken_);
}

void AuthManager::refreshProfileIfStale() {
    if (!cachedToken_ || cachedToken_->isEmpty()) return;
    refresher_->refreshProactivelyIfNeeded();
    // For a profile fetched at 12:00:00, a call at 12:04:59 gives 299000 ms and returns, while one
    // at 12:05:00 gives 300000 ms and fetches again.
    if (profileFetchedAt_ && profileFetchedAt_->msecsTo(deps_.clock->wallNow()) < kProfileFreshMs) return;
    startProfileFetch(*cachedToken_);
}

QCoro::Task<void> AuthManager::fetchProfile(Secret token, bool allowRenewal) {
    auto alive = alive_;
    const quint64 generation = sessionGeneration_;
    // Numbers the requests in the order they are sent, because replies can arrive in another
    // order. If 5 is applied first, a later reply to 4 meets 5 >= 4 below and is discarded.
    const quint64 seq = ++profileRequestSeq_;

    HttpRequest request;
    request.url = serviceURL(deps_.baseURL, QStringLiteral("api/v1/me"));
    request.timeout = kProfileTimeout;
    request.setHeader("Authorization", "Bearer " + token.reveal().toUtf8());
    HttpResponse response;
    std::optional<QString> transportError;
    try {
        response = co_await deps_.session->perform(std::move(request));
    } catch (const HttpError& error) {
        transportError = error.localizedDescription();
    }
    if (!*alive) co_return;
    if (transportError) {
        qCCritical(lc()).noquote() << "Failed to fetch profile:" << *transportError;
        co_return;
    }
    // Checked before the status, so a 401 for an earlier session's token cannot start a renewal in
    // the current one.
    if (sessionGeneration_ != generation) {
        qCInfo(lc()).noquote()
            << QStringLiteral("Profile response belongs to a stale session (generation %1) — discarded").arg(generation);
        co_return;
    }
    if (response.status <= 0) co_return;
    if (response.status == 401) {
        qCCritical(lc()) << "/me 401 — renewing token";
        // The repeated call passes false, so a second 401 ends here instead of renewing and asking
        // without end.
        if (!allowRenewal) co_return;
        const TokenRefreshOutcome outcome = co_await refresher_->refreshOnDemand(token, QStringLiteral("/api/v1/me"));
        if (!*alive) co_return;
        // The renewal was another wait, so the generation is compared again before the new token
        // is used. The repeated request takes its own, higher number.
        if (outcome.kind == TokenRefreshOutcome::Kind::refreshed && sessionGeneration_ == generation) {
            co_await fetchProfile(outcome.accessToken, false);
        }
        co_return;
    }
    if (response.status != 200) {
        qCCritical(lc()).noquote() << "Failed to fetch profile: HTTP" << response.status;
        co_return;
    }
    const std::optional<ProfileResponse> profile = ProfileResponse::decode(response.body);
    if (!profile) co_return;
    if (lastAppliedProfileSeq_ >= seq) {
        qCInfo(lc()).noquote() << QStringLiteral("Profile response #%1 arrived after #%2 — discarded").arg(seq).arg(lastAppliedProfileSeq_);
        co_return;
    }
    // Recorded only once the body has been decoded, so an unreadable newer reply does not block an
    // older one that is still on its way.
    lastAppliedProfileSeq_ = seq;

    // Only fields present in the reply are written. If it has an e-mail but no name, the stored
    // name stays in the keyring and in memory.
    std::vector<Write> writes;
    if (profile->email) {
        writes.push_back({APIKeyType::userEmail, *profile->email});
        setUserEmail(profile->email);
    }
    if (profile->name) {
        writes.push_back({APIKeyType::userName, *profile->name});
        setUserName(profile->name);
    }
    if (profile->image) {
        writes.push_back({APIKeyType::userImage, *profile->image});
        setUserImage(profile->image);
    }
    deps_.keychain->enqueueWrites(std::move(writes));
    if (deps_.checkMinimumVersion) {
        // Called even when the reply names no minimum version; the hook then receives
        // std::nullopt.
        deps_.checkMinimumVersion(profile->minimumAppVersion);
    }
    // Reached only after a decoded and applied reply, so failed or discarded fetches never make
    // the profile look fresh.
    setProfileFetchedAt(deps_.clock->wallNow());
    qCInfo(lc()) << "Profile fetched and cached (name:" << redacted(userName_.value_or(QStringLiteral("nil")))
                 << "email:" << redacted(userEmail_.value_or(QStringLiteral("nil"))) << ")";
    claimAfterProfile();
}

void AuthManager::claimAfterProfile() {
    if (!isAuthenticated_ || !userEmail_ || userEmail_->isEmpty()) return;
    // The pair limits the claim to once per session and e-mail. With generation 3, a second
    // profile with the same e-mail returns below, while a changed e-mail or a new sign-in with
    // generation 4 claims again.
    const auto key = std::pair(sessionGeneration_, *userEmail_);
    if (claimedFor_ == key) return;
    claimedFor_ = key;
    setCrashReporterUser();
    claimOrphanedRecords();
}

// --- account data hand-over ------------------------------------------------------------------

void AuthManager::claimOrphanedRecords() {
    if (!userEmail_ || userEmail_->isEmpty()) return;
    ModelContext* context = deps_.sync->modelContext();
    if (!context) return;
    const QString email = *userEmail_;
    // Only std::nullopt stops here. A claim that found no ownerless records still holds a value
    // with zero counts, so the backfill starts as well.
    if (!AccountHandOver::claimOrphanedRecords(*context, email)) return;
    if (ModelContainer* container = context->container()) deps_.startBackfill(*container, email);
}

void AuthManager::clearLocalSyncedData() {
    ModelContext* context = deps_.sync->modelContext();
    if (!context) return;
    AccountHandOver::clearLocalSyncedData(*context);
}

// Sends both fields as they stand, and either may be empty. Signing out is reported differently,
// with std::nullopt in place of a user.
void AuthManager::setCrashReporterUser() { deps_.reporter.reportUser(AccountReporter::User{userEmail_, userName_}); }

// --- fields ------------------------------------------------------------------------------------

void AuthManager::setAuthenticated(bool value) {
    // This setter and those below follow one pattern: an equal value returns without a signal, and
    // a new one is stored before the signal, so listeners read the updated field.
    if (isAuthenticated_ == value) return;
    isAuthenticated_ = value;
    emit isAuthenticatedChanged();
}

void AuthManager::setUserEmail(std::optional<QString> value) {
    if (userEmail_ == value) return;
    userEmail_ = std::move(value);
    emit userEmailChanged();
}

void AuthManager::setUserName(std::optional<QString> value) {
    if (userName_ == value) return;
    userName_ = std::move(value);
    emit userNameChanged();
}

void AuthManager::setUserImage(std::optional<QString> value) {
    if (userImage_ == value) return;
    userImage_ = std::move(value);
    emit userImageChanged();
}

void AuthManager::setProfileFetchedAt(std::optional<QDateTime> value) {
    if (profileFetchedAt_ == value) return;
    profileFetchedAt_ = std::move(value);
    emit profileFetchedAtChanged();
}

// Goes from false to true once and never back. It means that the restore has ended, whether it
// found a session, found none or could not read the keyring.
void AuthManager::setHasRestoredSession() {
    if (hasRestoredSession_) return;
    hasRestoredSession_ = true;
    emit hasRestoredSessionChanged();
}

// The number is only compared for equality. Callers raise it before changing session state, so
// that waiting work sees the change as soon as it resumes.
void AuthManager::bumpGeneration() {
    ++sessionGeneration_;
    emit sessionGenerationChanged();
}

}  // namespace murvo
