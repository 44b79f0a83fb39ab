#pragma once

#include "platform/Clock.h"
#include "platform/Job.h"
#include "platform/Log.h"
#include "service/AccountReporter.h"
#include "service/KeychainManager.h"
#include "service/TokenRefresher.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace murvo {

class AccountSync;
class BrowserOpener;
class HttpSession;
class ModelContainer;
class NotificationCenter;
class UserDefaults;

// The account: whether a user is signed in, who it is, and the session's access token.
// Sign-in goes through the service's web page in the default browser, which hands the
// session back as a murvo://auth/callback URL (through a second launch of the program when
// the desktop opens it); the session is restored from the keychain at start-up, and the
// profile ("api/v1/me") supplies e-mail, name and avatar. Main thread only.
//
//     AuthManager& auth = AuthManager::shared();
//     auth.signIn(false);                           // opens the page, remembers the sign-in
//     connect(&app, &MurvoApp::callbackURLOpened, &auth, &AuthManager::acceptCallback);
//     co_await auth.awaitRestoredSession();         // at launch
//
// A callback counts only while a sign-in opened by this process is pending (10 minutes,
// the latest sign-in wins) and only with the "state" that sign-in sent; its tokens must be
// visible ASCII of bounded length, as they go into request headers. Who the user is (the
// e-mail that owns local records) comes from the verified profile, never from the URL.
class AuthManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isAuthenticated READ isAuthenticated NOTIFY isAuthenticatedChanged)
    Q_PROPERTY(QString userEmail READ userEmailText NOTIFY userEmailChanged)
    Q_PROPERTY(QString userName READ userNameText NOTIFY userNameChanged)
    Q_PROPERTY(QString userImage READ userImageText NOTIFY userImageChanged)
    Q_PROPERTY(bool hasRestoredSession READ hasRestoredSession NOTIFY hasRestoredSessionChanged)
public:
    // Where a sign-out with edits not yet sent stands: their push under way, or the question
    // whether to discard them open.
    enum class SignOutStep { none, pushing, confirming };

    struct Dependencies {
        KeychainManager* keychain = nullptr;
        UserDefaults* defaults = nullptr;
        HttpSession* session = nullptr;
        Clock* clock = nullptr;
        NotificationCenter* notifications = nullptr;
        BrowserOpener* browser = nullptr;  // none: the default browser (xdg-open)
        AccountSync* sync = nullptr;       // none: no cloud sync (no context)
        QUrl baseURL;                      // empty: apiBaseURL()
        QString callbackScheme;            // empty: authCallbackScheme()
        AccountReporter reporter;
        // The force-update gate, given the profile's "minimumAppVersion".
        std::function<void(const std::optional<QString>& minimumVersion)> checkMinimumVersion;
        // Starts the usage backfill for `email`; none: UsageBackfill::runIfNeeded.
        std::function<void(ModelContainer& container, const QString& email)> startBackfill;
    };

    explicit AuthManager(Dependencies dependencies, QObject* parent = nullptr);
    ~AuthManager() override;

    // The program's account, created on first use over the shared keychain, defaults and
    // HTTP session; it also gives the shared service client its token renewal.
    static AuthManager& shared();

    // The shell and the sync code hand these in once they exist.
    void setSync(AccountSync* sync);
    void setReporter(AccountReporter reporter);
    void setMinimumVersionCheck(std::function<void(const std::optional<QString>&)> check);

    TokenRefresher& tokenRefresher() { return *refresher_; }

    // --- sign-in, callback, sign-out ---------------------------------------------------

    // Opens the sign-in page ("login/app?refresh=1", or "api/auth/clear-session" first when
    // forced or after a sign-out) with a fresh state value, and remembers the pending sign-in.
    void signIn(bool forceFreshLogin);
    // Gives up the pending sign-in: a callback for it is refused from now on.
    void cancelSignIn();

    // Where the latest sign-in stands, for the pages that show it.
    enum class SignInStage {
        idle,                // none opened, or it ended
        opening,             // the page is being handed to the browser
        waiting,             // the browser has the page; the callback is awaited
        browserUnavailable,  // no browser took the page: the user opens signInAddress by hand
    };
    SignInStage signInStage() const { return signInStage_; }
    // The page of the pending sign-in; empty when none is pending.
    QUrl signInAddress() const { return signInStage_ == SignInStage::idle ? QUrl() : signInAddress_; }
    static constexpr std::chrono::milliseconds kOpeningShownFor{1500};

    // Why the signed-in session is not kept in the keyring. With trouble the session is held
    // in memory for this run only (the next start is signed out) until a retry stores it.
    enum class KeyringTrouble { none, noService, noKeyring, locked, writeFailed };
    KeyringTrouble keyringTrouble() const { return keyringTrouble_; }
    // Tries once more to put the session held in memory into the keyring.
    void retryKeyringSave();
    QCoro::Task<void> storeHeldSession();
    // Validates and applies a sign-in callback; never throws. Its outcome shows in the
    // fields, the notification "authStateDidChange" and the log.
    QCoro::Task<void> handleCallback(QUrl url);
    // handleCallback without waiting: the slot for the shell's opened-URL signal.
    void acceptCallback(const QUrl& url);
    // Ends the session: at once, or once edits not yet sent to the service have been pushed
    // (a few seconds at most); the keychain and local clean-ups finish in the background. When
    // that push fails, nothing ends: the step turns to `confirming` until the user chooses
    // discardUnsentAndSignOut() or staySignedIn().
    void signOut();
    void discardUnsentAndSignOut();
    void staySignedIn();
    SignOutStep signOutStep() const { return signOutStep_; }
    // The edits the open question is about (0 while none is open).
    qsizetype unsentAtSignOut() const { return signOutStep_ == SignOutStep::confirming ? unsentAtSignOut_ : 0; }
    // Clears the session fields in memory only.
    void clearSessionState();

    // --- restore and profile -----------------------------------------------------------

    // Starts the one start-up restore if none started yet, and waits for it.
    QCoro::Task<void> awaitRestoredSession();
    // One profile request with `token` and, when `allowRenewal`, one renewal and retry after 401.
    QCoro::Task<void> fetchProfile(Secret token, bool allowRenewal);
    // With a session: the proactive token check and a fresh profile request.
    void refreshProfile();
    // The same, unless a profile arrived less than 300 seconds ago.
    void refreshProfileIfStale();

    // --- account data hand-over ----------------------------------------------------------

    // Gives history and daily totals without owner to userEmail and starts the backfill.
    void claimOrphanedRecords();
    // Deletes the local dictionary, modes and categories (sign-out).
    void clearLocalSyncedData();
    // Tells the crash reporter who is signed in.
    void setCrashReporterUser();

    // --- state ---------------------------------------------------------------------------

    bool isAuthenticated() const { return isAuthenticated_; }
    const std::optional<QString>& userEmail() const { return userEmail_; }
    const std::optional<QString>& userName() const { return userName_; }
    const std::optional<QString>& userImage() const { return userImage_; }
    const std::optional<QDateTime>& profileFetchedAt() const { return profileFetchedAt_; }
    const std::optional<Secret>& cachedToken() const { return cachedToken_; }
    quint64 sessionGeneration() const { return sessionGeneration_; }
    quint64 profileRequestSeq() const { return profileRequestSeq_; }
    quint64 lastAppliedProfileSeq() const { return lastAppliedProfileSeq_; }
    bool hasRestoredSession() const { return hasRestoredSession_; }
    bool isSignInPending() const;

    QString userEmailText() const { return userEmail_.value_or(QString()); }
    QString userNameText() const { return userName_.value_or(QString()); }
    QString userImageText() const { return userImage_.value_or(QString()); }

    // How long an opened sign-in waits for its callback.
    static constexpr std::chrono::minutes kSignInValidity{10};
    // Reads of a failing keychain item at restore, and the pause between them.
    static constexpr int kRestoreReadAttempts = 3;
    static constexpr std::chrono::milliseconds kRestoreReadPause{150};

signals:
    void isAuthenticatedChanged();
    void userEmailChanged();
    void userNameChanged();
    void userImageChanged();
    void profileFetchedAtChanged();
    void sessionGenerationChanged();
    void hasRestoredSessionChanged();
    void signOutStepChanged();
    // signInStage, signInAddress or keyringTrouble changed.
    void signInProgressChanged();
    // A sign-in just completed could not be kept in the keyring: the user is to be told.
    void keyringTroubleRaised();

private:
    SignOutStep signOutStep_ = SignOutStep::none;
    qsizetype unsentAtSignOut_ = 0;
    void setSignOutStep(SignOutStep step);
    struct PendingSignIn {
        QString state;
        MonoTime openedAt;
    };
    struct SessionSnapshot {
        KeychainManager::ReadResult tokenResult;
        std::optional<QString> userEmail;
        std::optional<QString> userName;
        std::optional<QString> userImage;
        std::optional<QString> refreshToken;
        bool refreshReadFailed = false;
        std::optional<QDateTime> accessExpiresAt;
    };

    QCoro::Task<void> restoreSession();
    QCoro::Task<SessionSnapshot> readSnapshot();
    QCoro::Task<KeychainManager::ReadResult> readWithRetries(APIKeyType type);
    QCoro::Task<KeychainManager::ReadResult> readOnce(APIKeyType type);
    QCoro::Task<void> signInFollowUp(Secret token);
    void startProfileFetch(Secret token);
    void finishSignOut();
    void setAuthenticated(bool value);
    void setUserEmail(std::optional<QString> value);
    void setUserName(std::optional<QString> value);
    void setUserImage(std::optional<QString> value);
    void setProfileFetchedAt(std::optional<QDateTime> value);
    void setHasRestoredSession();
    void bumpGeneration();
    void claimAfterProfile();
    void setSignInStage(SignInStage stage);
    void setKeyringTrouble(KeyringTrouble trouble);
    void holdSessionInMemory(const std::vector<KeychainManager::Write>& writes, int status);

    Dependencies deps_;
    std::unique_ptr<AccountSync> ownSync_;
    std::shared_ptr<BrowserOpener> ownBrowser_;
    std::unique_ptr<TokenRefresher> refresher_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    bool isAuthenticated_ = false;
    std::optional<QString> userEmail_;
    std::optional<QString> userName_;
    std::optional<QString> userImage_;
    std::optional<QDateTime> profileFetchedAt_;
    quint64 sessionGeneration_ = 0;
    quint64 profileRequestSeq_ = 0;
    quint64 lastAppliedProfileSeq_ = 0;
    std::optional<Secret> cachedToken_;
    bool hasRestoredSession_ = false;
    std::optional<Job<void>> restoreTask_;
    std::optional<PendingSignIn> pendingSignIn_;
    SignInStage signInStage_ = SignInStage::idle;
    QUrl signInAddress_;
    std::unique_ptr<Timer> openingTimer_;
    KeyringTrouble keyringTrouble_ = KeyringTrouble::none;
    // The e-mail and session that local records were last claimed for.
    std::optional<std::pair<quint64, QString>> claimedFor_;
};

// The log form of a callback URL: scheme, host and path; never the query.
QString callbackForLog(const QUrl& url);

}  // namespace murvo
