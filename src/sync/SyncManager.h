#pragma once

#include "data/SyncMarker.h"
#include "platform/Clock.h"
#include "platform/Job.h"
#include "service/AccountSync.h"
#include "sync/SyncPullResponse.h"
#include "sync/SyncPushBuilder.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace murvo {

class Clock;
class ModelContext;
class NotificationCenter;
class SyncService;
class UserDefaults;

// Keeps the dictionary (words and categories), the modes with their bindings and the
// speech language in step with the Murvo service. Edits are marked by key and pushed 3 s
// after the last one (3 × 2^n s after n failed pushes in a row); everything is pushed once
// after the first sign-in; the service's changes are pulled on every activation and after
// each sign-in. Marks are written to the user defaults with the edit and kept until the
// service accepted them, so a quit, crash or failed push loses none; a pull never
// overwrites a record whose local edit is still pending. Main thread only; failures end as
// log lines, never reach the caller.
//
//     SyncManager sync({&service, &defaults, &clock, &center, [&] { return auth.isAuthenticated(); }});
//     sync.setModelContext(&container.mainContext());
//     SyncMarker::setShared(&sync);             // edits now reach it
//     sync.markWordDirty(QStringLiteral("Murvo"));
class SyncManager final : public QObject, public SyncMarker, public AccountSync {
    Q_OBJECT
    Q_PROPERTY(bool isSyncing READ isSyncing NOTIFY isSyncingChanged)
public:
    struct Dependencies {
        SyncService* service = nullptr;
        UserDefaults* defaults = nullptr;             // none: the standard defaults
        Clock* clock = nullptr;                       // none: the default clock
        NotificationCenter* notifications = nullptr;  // none: the default centre
        std::function<bool()> isAuthenticated;        // none: never signed in
    };

    // Failed incremental pushes in a row after which no retry is scheduled by itself.
    static constexpr qint64 kMaxRetries = 5;

    explicit SyncManager(Dependencies dependencies, QObject* parent = nullptr);
    ~SyncManager() override;

    // The store's main context, set once at start-up; until then pushes and pulls do nothing.
    ModelContext* modelContext() const override { return context_; }
    void setModelContext(ModelContext* context) { context_ = context; }

    // --- marks: the key joins one set, leaves the opposite one, and a push is scheduled
    // (only while signed in; marks made signed out wait in the sets).
    void markWordDirty(const QString& word) override;
    void markWordDeleted(const QString& word) override;
    void markCategoryDirty(const QString& name) override;
    void markCategoryDeleted(const QString& name) override;
    void markModeDirty(const QUuid& id) override;
    void markModeDeleted(const QUuid& id) override;
    void markPrefsDirty() override;
    void setDirtyPrefs(bool dirty);

    // A push of the marked changes after the debounce; restarts the wait of a pending one.
    void scheduleDebouncedPush();

    // After a sign-in or a restored session: everything once (until that succeeded), the pending
    // marks, then a pull. A second call while one runs is skipped, unless the account changed
    // since that one started: then it runs again for the new account as soon as the first ends.
    // Posts "syncDidComplete" after each run.
    QCoro::Task<void> sync() override;
    // The service's changes since the last pull, applied to the store and the settings.
    QCoro::Task<void> pull();
    QCoro::Task<void> pushAll();
    // The marked changes; `token` cancelled gives the request up (a failure, retried).
    QCoro::Task<void> pushDirty(CancellationToken token = {});
    // At sign-out: the pending push, the marks and the bookkeeping keys go. A request still
    // under way changes nothing once it returns (a full push under way is given up).
    void resetSyncState() override;
    // Before a sign-out: the marked changes go at once (the debounce is skipped), given up after
    // kSignOutPushWait.
    bool hasUnpushedChanges() const override;
    qsizetype unpushedChangeCount() const override;
    QCoro::Task<void> pushUnpushedChanges() override;
    static constexpr Duration kSignOutPushWait = std::chrono::seconds(5);
    // At quit: the same, given up after kQuitPushWait; what did not go stays marked for the
    // next start.
    QCoro::Task<void> pushBeforeQuit();
    static constexpr Duration kQuitPushWait = std::chrono::seconds(2);
    void clearDirtyState();

    bool isSyncing() const { return isSyncing_; }
    qint64 consecutiveFailures() const { return consecutiveFailures_; }
    // The marks not yet sent; pending() adds those of a push under way.
    const SyncChanges& changes() const { return changes_; }
    SyncChanges pending() const;
    // A debounced push is waiting (or its request is under way).
    bool hasPendingPush() const { return debounceTask_.isValid() && !debounceTask_.isFinished(); }

    // --- applying a pull reply to the context, in this order; nothing saved or logged. The
    // service keeps the newer of two versions of a record, so a record whose key `pending`
    // marks as changed is taken only when it is newer than the local edit, whose mark is then
    // dropped from `pending` (the service would ignore that push, or a deleted category's row
    // would bring it back there). A key marked deleted here is skipped: the deletion goes out
    // with the next push and wins. A mode deleted elsewhere goes here whatever is pending: a
    // deleted mode never comes back.
    static void applyPulledWords(const std::vector<SyncDictionaryWordPull>& words, ModelContext& context, const Clock& clock,
                                 SyncChanges* pending = nullptr);
    static void applyPulledCategories(const std::vector<SyncDictionaryCategoryPull>& categories, ModelContext& context,
                                      const Clock& clock, SyncChanges* pending = nullptr);
    static void applyPulledModes(const std::vector<SyncModePull>& modes, ModelContext& context, const Clock& clock,
                                 SyncChanges* pending = nullptr);
    // A pulled setting is taken when it is newer than the last choice made here (or taken from
    // a pull), whose time is kept under "SyncManager.preferencesChangedAt".
    static void applyPulledPreferences(const std::vector<SyncPreferencePull>& preferences, UserDefaults& defaults);
    // The "since" of the next pull: the last sync time, once the creation times of words
    // have been received; none before (the pull then asks for everything).
    static std::optional<QString> pullSinceValue(const UserDefaults& defaults);
    // Notes that creation times have been received: a reply without words, or with one
    // that carries its creation time.
    static void updateCreatedAtBackfillFlag(const std::vector<SyncDictionaryWordPull>& words, UserDefaults& defaults);

signals:
    void isSyncingChanged();

private:
    bool signedIn() const;
    void setIsSyncing(bool syncing);
    // Writes the marks (those under way included) to the defaults.
    void persist();
    QCoro::Task<void> pushWithin(Duration wait, const char* occasion);

    Dependencies deps_;
    ModelContext* context_ = nullptr;
    bool isSyncing_ = false;
    Job<void> debounceTask_;
    qint64 consecutiveFailures_ = 0;
    SyncChanges changes_;
    // Sent and not yet answered: still pending for pulls, the store and a sign-out.
    SyncChanges inFlight_;
    // The push that holds inFlight_ (0: none); each push takes the next number.
    quint64 inFlightPush_ = 0;
    quint64 pushSequence_ = 0;
    // The generation the running sync started in, and whether a newer account asked for one.
    quint64 syncGeneration_ = 0;
    bool rerunSync_ = false;
    // Given up by resetSyncState: a full push of the account that left.
    CancellationToken fullPushToken_;
    // Raised by resetSyncState: replies to requests sent before it are dropped.
    quint64 generation_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace murvo
