// The sync manager on virtual time: debounce and back-off, the marks, sync runs, the
// initial push, pulls and the reset at sign-out.
#include "support/SyncFixture.h"

#include "data/DictationMode.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/DictionaryWord.h"
#include "platform/Log.h"
#include "sync/SyncManager.h"
#include "sync/SyncPendingChanges.h"

#include <QJsonArray>

namespace murvo::test {
namespace {

using namespace std::chrono_literals;

// Keys the tests read straight from the settings store, past the manager. A reset at sign-out
// removes the initial-push and last-sync values but leaves the backfill mark, and the pending key
// is gone from the file once the marked changes have been pushed.
const QString kInitialPush = QStringLiteral("SyncManager.hasCompletedInitialPush");
const QString kLastSync = QStringLiteral("SyncManager.lastSyncTime");
const QString kBackfill = QStringLiteral("SyncManager.createdAtBackfillDone.v1");
const QString kPending = QStringLiteral("SyncManager.pendingChanges");
// Later than any local edit of these tests: applied by a pull unless something holds it back.
const QString kLater = QStringLiteral("2099-01-01T00:00:00.000Z");

// Builds a real SyncManager around a fake service and a virtual clock. A test puts records in the
// store, marks them on the manager, moves time with advance(), then compares what the fake service
// received with the marks still held. Store changes and marks are separate steps here: adding a
// word does not mark it, so each test does both where it needs both.
class SyncManagerTest : public SyncFixture {
protected:
    // The service shares the fixture's clock, so its reply delays pass in virtual time. The
    // sign-in check reads signedIn at each call, which lets a test flip the flag on a manager that
    // is already running. The language is registered as a default, not stored: that difference
    // decides whether a full push has a preference to send.
    SyncManagerTest() : service(clock) {
        SyncManager::Dependencies deps;
        deps.service = &service;
        deps.defaults = &defaults;
        deps.clock = &clock;
        deps.notifications = &center;
        deps.isAuthenticated = [this] { return signedIn; };
        sync = std::make_unique<SyncManager>(std::move(deps));
        sync->setModelContext(&context());
        center.observe(QStringLiteral("syncDidComplete"), &observer, [this](const Notification&) { ++completions; });
        defaults.registerDefaults({{QStringLiteral("speechLanguage"), QStringLiteral("zh-TW")}});
    }
    // The manager goes first, and the events it leaves queued run while the service, the observer
    // and the log capture still exist. Members are destroyed after this body, so draining any
    // later would be too late.
    ~SyncManagerTest() override {
        sync.reset();
        drainEvents();
    }

    // Moves virtual time on a second at a time, noting when each push was sent.
    void advance(Duration by) {
        // The end is fixed once, before the loop, so the steps add up to exactly the time asked
        // for; a remainder below one second becomes a shorter last step.
        const auto end = clock.monotonicNow() + by;
        while (clock.monotonicNow() < end) {
            const size_t before = service.pushes.size();
            clock.advance(std::min<Duration>(1s, end - clock.monotonicNow()));
            drainEvents();
            // One entry per step in which the service received something, so two pushes within the
            // same second would give a single entry. Tests that care about the number of requests
            // check service.pushes.size() as well.
            if (service.pushes.size() > before) pushTimes.push_back(seconds());
        }
    }
    // Counted from the clock's origin, not from the last advance(), and cut to whole seconds. That
    // is why later expectations are written as sums such as 200 + 96.
    int seconds() const {
        return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(clock.monotonicNow().sinceOrigin).count());
    }
    // Gives one request's words as a flat list, deletions with a leading "-". Sorting makes the
    // list comparable whatever order the manager's sets gave, and puts the deletions before plain
    // lower-case words. A request with no dictionary part gives an empty list.
    QStringList pushedWords(size_t index) const {
        QStringList words;
        const QJsonObject dictionary = service.pushes.at(index)["dictionary"].toObject();
        for (const auto& w : dictionary["upsert"].toArray()) words << w.toObject()["word"].toString();
        for (const auto& w : dictionary["delete"].toArray()) words << QStringLiteral("-") + w.toString();
        words.sort();
        return words;
    }
    // await() runs the event loop but does not move virtual time, so this suits replies without a
    // delay. A test whose reply is delayed starts a Job and calls advance() instead; otherwise the
    // wait would not end.
    void runSync() { await(sync->sync()); }

    bool signedIn = true;
    FakeSyncService service;
    std::unique_ptr<SyncManager> sync;
    QObject observer;
    int completions = 0;
    // The seconds at which advance() saw a push leave. Tests clear it between phases to look at
    // one phase alone.
    std::vector<int> pushTimes;
    LogCapture log;
};

// The first mark is made at 0 s, the second word and the preference at 1 s. Each mark restarts the
// 3 s wait, so the push leaves at 1 + 3 = 4 s and not at 3 s.
TEST_F(SyncManagerTest, ABurstOfEditsGivesOnePushThreeSecondsAfterTheLastOne) {
    addWord(QStringLiteral("a"), std::nullopt, clock.wallNow());
    addWord(QStringLiteral("b"), std::nullopt, clock.wallNow());
    sync->markWordDirty(QStringLiteral("a"));
    advance(1s);
    sync->markWordDirty(QStringLiteral("b"));
    sync->markPrefsDirty();
    // Runs on to 11 s, well past the push, to show that the burst leaves no second request behind.
    advance(10s);
    EXPECT_EQ(pushTimes, std::vector<int>{4});
    EXPECT_EQ(pushedWords(0), (QStringList{"a", "b"}));
    EXPECT_EQ(service.pushes[0]["preferences"].toArray().size(), 1);
    EXPECT_TRUE(sync->changes().isEmpty());
    EXPECT_TRUE(log.contains("pushDirty OK: 2 words, 0 delWords, 0 modes, 0 delModes, 0 cats, 0 delCats, prefs: true, "
                             "serverTime: push-1",
                             "SyncManager"));
}

TEST_F(SyncManagerTest, FailedPushesBackOffAndGiveUpAfterTheFifthUntilTheNextEdit) {
    addWord(QStringLiteral("a"), std::nullopt, clock.wallNow());
    // Each queued outcome is used up by one push. With the five failures spent, the fake goes back
    // to answering with success, which the push after the next edit relies on.
    for (int i = 0; i < 5; ++i) service.pushOutcomes.push_back({QStringLiteral("offline"), {}});
    sync->markWordDirty(QStringLiteral("a"));
    // The wait doubles after each failure: 3, 6, 12, 24, 48 s, which puts the pushes at 3, 9, 21,
    // 45 and 93 s. A sixth automatic try would come 96 s later, at 189 s, so 200 s is long enough
    // to prove there is none.
    advance(200s);
    EXPECT_EQ(pushTimes, (std::vector<int>{3, 9, 21, 45, 93}));
    EXPECT_EQ(sync->consecutiveFailures(), 5);
    EXPECT_FALSE(sync->hasPendingPush());
    EXPECT_TRUE(sync->changes().dirtyWords.contains(QStringLiteral("a")));
    EXPECT_TRUE(log.contains("pushDirty failed (1/5): ", "SyncManager"));
    EXPECT_TRUE(log.contains("pushDirty failed (5/5): ", "SyncManager"));
    EXPECT_TRUE(log.contains("pushDirty: max retries reached, giving up until next user action", "SyncManager"));

    // The next edit waits the current delay, and a success brings it back to 3 s.
    pushTimes.clear();
    sync->markWordDirty(QStringLiteral("a"));
    advance(100s);
    // The fifth failure had already doubled the wait from 48 to 96 s. The edit is made at 200 s,
    // so its push leaves at 296 s; the clock then stands at 300 s for the next edit.
    EXPECT_EQ(pushTimes, std::vector<int>{200 + 96});
    EXPECT_EQ(sync->consecutiveFailures(), 0);
    pushTimes.clear();
    sync->markWordDirty(QStringLiteral("a"));
    advance(5s);
    EXPECT_EQ(pushTimes, std::vector<int>{300 + 3});
}

TEST_F(SyncManagerTest, EachMarkMovesItsKeyOutOfTheOppositeSet) {
    const QUuid mode = QUuid::createUuid();
    struct Case {
        const char* name;
        std::function<void(SyncManager&)> marks;
        SyncChanges expected;
    };
    SyncChanges deletedWord;
    deletedWord.deletedWords = {"w"};
    SyncChanges dirtyWord;
    dirtyWord.dirtyWords = {"w"};
    SyncChanges deletedCategory;
    deletedCategory.deletedCategories = {"c"};
    SyncChanges dirtyMode;
    dirtyMode.dirtyModeIds = {mode};
    SyncChanges prefs;
    prefs.dirtyPrefs = true;
    const std::vector<Case> cases{
        {"word changed then deleted", [](SyncManager& s) { s.markWordDirty("w"), s.markWordDeleted("w"); }, deletedWord},
        {"word deleted then changed", [](SyncManager& s) { s.markWordDeleted("w"), s.markWordDirty("w"); }, dirtyWord},
        {"category changed then deleted",
         [](SyncManager& s) { s.markCategoryDirty("c"), s.markCategoryDeleted("c"); }, deletedCategory},
        {"mode deleted then changed", [&](SyncManager& s) { s.markModeDeleted(mode), s.markModeDirty(mode); }, dirtyMode},
        {"speech language", [](SyncManager& s) { s.markPrefsDirty(); }, prefs},
    };
    for (const auto& c : cases) {
        // The cases share one manager, so the marks of the case before must go first. No virtual
        // time passes in this test, so no debounced push can take the marks away before they are
        // compared.
        sync->clearDirtyState();
        c.marks(*sync);
        // Comparing the whole set of changes also catches a key left behind in the opposite set,
        // or a mark that touched another kind of record.
        EXPECT_EQ(sync->changes(), c.expected) << c.name;
    }
}

TEST_F(SyncManagerTest, EditsMadeSignedOutWaitAndTravelWithTheFirstEditAfterSignIn) {
    signedIn = false;
    addWord(QStringLiteral("early"), std::nullopt, clock.wallNow());
    addWord(QStringLiteral("later"), std::nullopt, clock.wallNow());
    sync->markWordDirty(QStringLiteral("early"));
    // A deletion is sent by its key alone, so "gone" needs no record in the store. A changed word
    // is different: its record is looked up when the push is built.
    sync->markWordDeleted(QStringLiteral("gone"));
    EXPECT_FALSE(sync->hasPendingPush());
    // Longer than the 3 s debounce, so a push scheduled in spite of the missing sign-in would show
    // here.
    advance(10s);
    EXPECT_TRUE(service.pushes.empty());

    signedIn = true;
    sync->markWordDirty(QStringLiteral("later"));
    advance(5s);
    ASSERT_EQ(service.pushes.size(), 1u);
    EXPECT_EQ(pushedWords(0), (QStringList{"-gone", "early", "later"}));
}

TEST_F(SyncManagerTest, AnEditDuringAPushCancelsItAndBothEditsGoOutWithTheRetry) {
    addWord(QStringLiteral("a"), std::nullopt, clock.wallNow());
    addWord(QStringLiteral("b"), std::nullopt, clock.wallNow());
    // An outcome is an error, or none for success, and the delay before the reply. This push would
    // succeed at 3 + 5 = 8 s if nothing disturbed it.
    service.pushOutcomes.push_back({std::nullopt, 5s});
    sync->markWordDirty(QStringLiteral("a"));
    advance(4s);  // the push left at 3 s and waits for its reply
    ASSERT_EQ(service.pushes.size(), 1u);
    // The marks leave the pending set when the request is sent, not when it is answered. Marks
    // made during the wait can therefore be told apart from those the request carries, which
    // matters when a failed push puts its own back.
    EXPECT_TRUE(sync->changes().isEmpty());

    sync->markWordDirty(QStringLiteral("b"));
    sync->markWordDeleted(QStringLiteral("a"));
    // Lets the cancelled push unwind without moving time, so the checks below see the state at 4
    // s, before any retry.
    drainEvents();
    EXPECT_EQ(service.pushesFinished, 0);
    // A cancelled push counts as a failure, so the next wait is 6 s rather than 3: the retry
    // leaves at 4 + 6 = 10 s.
    EXPECT_EQ(sync->consecutiveFailures(), 1);
    // The failed push's "a" went back under the newer deletion: it stays only deleted, or the
    // retry would send both and the service would apply the older edit too.
    EXPECT_EQ(sync->changes().dirtyWords, QSet<QString>{"b"});
    EXPECT_EQ(sync->changes().deletedWords, QSet<QString>{"a"});

    advance(10s);
    EXPECT_EQ(pushTimes, (std::vector<int>{3, 4 + 6}));
    EXPECT_EQ(pushedWords(1), (QStringList{"-a", "b"}));
    EXPECT_EQ(sync->consecutiveFailures(), 0);
}

TEST_F(SyncManagerTest, BeforeSignOutMarkedEditsGoAtOnceAndASilentServiceIsGivenUpAfterFiveSeconds) {
    addWord(QStringLiteral("a"), std::nullopt, clock.wallNow());
    addWord(QStringLiteral("b"), std::nullopt, clock.wallNow());
    EXPECT_FALSE(sync->hasUnpushedChanges());
    sync->markWordDirty(QStringLiteral("a"));
    ASSERT_TRUE(sync->hasUnpushedChanges());
    // No advance() around this call: it can end only if the push goes out without waiting for
    // virtual time.
    await(sync->pushUnpushedChanges());
    ASSERT_EQ(service.pushes.size(), 1u);  // no debounce wait
    EXPECT_EQ(pushedWords(0), QStringList{"a"});
    EXPECT_FALSE(sync->hasUnpushedChanges());

    // A service that does not answer holds the sign-out no longer than the deadline.
    service.pushOutcomes.push_back({std::nullopt, 60s});
    sync->markWordDirty(QStringLiteral("b"));
    // Run as a Job because its end depends on the clock. It is still waiting at 4 s and has ended
    // by 6 s, on either side of the 5 s deadline and far ahead of the 60 s reply.
    auto pushing = Job<void>::start([this](CancellationToken) { return sync->pushUnpushedChanges(); });
    advance(4s);
    EXPECT_FALSE(pushing.isFinished());
    advance(2s);
    EXPECT_TRUE(pushing.isFinished());
    // Just the first push was answered; the one for "b" was abandoned while waiting.
    EXPECT_EQ(service.pushesFinished, 1);

    // Signed out there is nothing to send for.
    signedIn = false;
    EXPECT_FALSE(sync->hasUnpushedChanges());
}

TEST_F(SyncManagerTest, ADirtyWordGoneFromTheStoreIsDroppedWithoutARequest) {
    // Marked without a record in the store. When the debounce ends the lookup finds nothing, so
    // the request would be empty and is not sent. The mark goes too, or each later push would look
    // for the same missing word.
    sync->markWordDirty(QStringLiteral("never saved"));
    advance(5s);
    EXPECT_TRUE(service.pushes.empty());
    EXPECT_TRUE(log.contains("pushDirty: nothing to push", "SyncManager"));
    EXPECT_TRUE(sync->changes().isEmpty());
}

TEST_F(SyncManagerTest, SyncPushesEverythingOnceThenOnlyPullsAndRunsOneAtATime) {
    addWord(QStringLiteral("mine"), std::nullopt, clock.wallNow());
    service.pullOutcomes.push_back({std::nullopt, 2s});
    // The job runs as far as its first wait before start() returns, so isSyncing() can be checked
    // on the next line. The full push is answered at once; the pull then holds the run for 2 s.
    Job<void> first = Job<void>::start([this](CancellationToken) { return sync->sync(); });
    EXPECT_TRUE(sync->isSyncing());
    // Returns although time stands still, because a second run is refused at once rather than
    // queued behind the first. It also posts no completion, so the count below stays at 1.
    runSync();  // while the first waits for its pull
    EXPECT_TRUE(log.contains("Sync already in progress, skipping", "SyncManager"));
    advance(3s);
    ASSERT_TRUE(first.isFinished());
    EXPECT_FALSE(sync->isSyncing());
    EXPECT_EQ(completions, 1);
    ASSERT_EQ(service.pushes.size(), 1u);
    EXPECT_EQ(pushedWords(0), QStringList{"mine"});
    EXPECT_TRUE(defaults.boolValue(kInitialPush));
    ASSERT_EQ(service.pulls.size(), 1u);
    EXPECT_EQ(service.pulls[0], std::nullopt);  // the first pull asks for everything
    EXPECT_TRUE(log.contains("pushAll OK, serverTime: push-1", "SyncManager"));

    // Read before the second run, since that run may store a newer value; the second pull must ask
    // from the time the first one left.
    const QString lastSync = defaults.stringValue(kLastSync);
    runSync();
    EXPECT_EQ(service.pushes.size(), 1u);
    ASSERT_EQ(service.pulls.size(), 2u);
    EXPECT_EQ(service.pulls[1], lastSync);  // the reply had no words: backfill done
    EXPECT_EQ(completions, 2);
}

TEST_F(SyncManagerTest, AFailedFullPushStillPullsAndIsRepeatedByTheNextSync) {
    // A stored language gives the full push something to send although the store holds no words.
    // The registered default alone would not, as the second half of this test shows.
    defaults.setValue(QStringLiteral("speechLanguage"), QStringLiteral("ja"));
    service.pushOutcomes.push_back({QStringLiteral("offline"), {}});
    runSync();
    EXPECT_TRUE(log.contains("pushAll failed: ", "SyncManager"));
    EXPECT_FALSE(defaults.hasStoredValue(kInitialPush));
    EXPECT_EQ(service.pulls.size(), 1u);
    EXPECT_EQ(completions, 1);

    runSync();
    EXPECT_EQ(service.pushes.size(), 2u);  // the preference item again
    EXPECT_TRUE(defaults.boolValue(kInitialPush));

    // Nothing at all to send, the language only the locale's: marked complete without a request.
    UserDefaults bare(folder.path(QStringLiteral("bare.json")));
    bare.registerDefaults({{QStringLiteral("speechLanguage"), QStringLiteral("zh-TW")}});
    // A separate settings file means neither a stored language nor an initial-push mark, while the
    // service is shared. The request count therefore carries on from the two pushes above and must
    // still be 2 at the end.
    SyncManager empty({&service, &bare, &clock, &center, [] { return true; }});
    empty.setModelContext(&context());
    await(empty.sync());
    EXPECT_TRUE(log.contains("pushAll: nothing to push, marked complete", "SyncManager"));
    EXPECT_TRUE(bare.boolValue(kInitialPush));
    EXPECT_EQ(service.pushes.size(), 2u);
}

TEST_F(SyncManagerTest, SignedOutNothingSyncsAndAPullFailsWithoutChangingAnything) {
    signedIn = false;
    runSync();
    EXPECT_TRUE(service.pulls.empty());
    EXPECT_EQ(completions, 0);

    defaults.setValue(kLastSync, QStringLiteral("S0"));
    // Unlike sync(), pull() does reach the service here, so the refusal comes back as a failed
    // request and the stored sync time must survive it.
    service.pullOutcomes.push_back({QStringLiteral("not signed in"), {}});
    await(sync->pull());
    EXPECT_TRUE(log.contains("pull failed: ", "SyncManager"));
    EXPECT_EQ(defaults.stringValue(kLastSync), "S0");

    // This manager is never given a model context. Both calls must end early: the single pull
    // counted below is the one made through the fixture's manager.
    SyncManager detached({&service, &defaults, &clock, &center, [] { return true; }});
    await(detached.pull());
    await(detached.pushAll());
    EXPECT_TRUE(log.contains("pull: no modelContext", "SyncManager"));
    EXPECT_EQ(service.pulls.size(), 1u);
    EXPECT_TRUE(service.pushes.empty());
}

TEST_F(SyncManagerTest, APullIsAppliedSavedAndRemembered) {
    SyncPullResponse reply;
    reply.dictionary = {{QStringLiteral("pulled"), QStringLiteral("Work"), false, QStringLiteral("2026-01-01T00:00:00.000Z"),
                         QStringLiteral("2025-12-31T00:00:00.000Z")}};
    // The value travels as JSON text, quotes included, and is stored as plain ja. No language was
    // chosen on this device, so the pulled one is taken even though its time is not a readable
    // date.
    reply.preferences = {{QStringLiteral("speechLanguage"), QStringLiteral("\"ja\""), QStringLiteral("x")}};
    // Deliberately not a date: the manager has to keep the service's time as it came and send it
    // back unchanged with the next pull.
    reply.serverTime = QStringLiteral("opaque+1");
    service.pullReplies.push_back(reply);
    await(sync->pull());

    EXPECT_FALSE(context().hasChanges());
    ASSERT_EQ(all<DictionaryWord>().size(), 1u);
    EXPECT_EQ(defaults.stringValue(QStringLiteral("speechLanguage")), "ja");
    EXPECT_EQ(defaults.stringValue(kLastSync), "opaque+1");
    EXPECT_TRUE(defaults.boolValue(kBackfill));
    EXPECT_TRUE(log.contains("pull OK: 1 dict, 0 cats, 0 modes, 1 prefs", "SyncManager"));
    await(sync->pull());
    EXPECT_EQ(service.pulls.back(), "opaque+1");
}

TEST_F(SyncManagerTest, ResetForgetsEverythingAndRequestsUnderWayChangeNothingAfterIt) {
    addWord(QStringLiteral("a"), std::nullopt, clock.wallNow());
    defaults.setValue(kLastSync, QStringLiteral("S0"));
    defaults.setValue(kInitialPush, true);
    defaults.setValue(kBackfill, true);

    // A push under way fails after the reset; a pull under way returns after it.
    service.pushOutcomes.push_back({QStringLiteral("offline"), 5s});
    service.pushOutcomes.push_back({QStringLiteral("offline"), {}});
    sync->markWordDirty(QStringLiteral("a"));
    advance(4s);
    ASSERT_EQ(service.pushes.size(), 1u);
    SyncPullResponse reply;
    reply.dictionary = {{QStringLiteral("old account"), std::nullopt, false, QStringLiteral("2026-01-01T00:00:00.000Z"),
                         std::nullopt}};
    reply.serverTime = QStringLiteral("S1");
    service.pullReplies.push_back(reply);
    // The pull starts at 4 s and returns at 6 s, after the reset, carrying a word of the account
    // that has just left.
    service.pullOutcomes.push_back({std::nullopt, 2s});
    Job<void> pulling = Job<void>::start([this](CancellationToken) { return sync->pull(); });
    sync->markWordDirty(QStringLiteral("b"));  // cancels the push under way...
    sync->markPrefsDirty();

    signedIn = false;
    sync->resetSyncState();
    // The cancelled push would be retried at 4 + 6 = 10 s and the pull returns at 6 s, so running
    // on to 14 s covers both. Neither may bring back marks, a sync time or a word.
    advance(10s);
    ASSERT_TRUE(pulling.isFinished());
    EXPECT_TRUE(sync->changes().isEmpty());
    EXPECT_FALSE(sync->hasPendingPush());
    EXPECT_FALSE(defaults.hasStoredValue(kLastSync));
    EXPECT_FALSE(defaults.hasStoredValue(kInitialPush));
    // The backfill mark is the one value of the three that a reset keeps.
    EXPECT_TRUE(defaults.boolValue(kBackfill));
    EXPECT_EQ(all<DictionaryWord>().size(), 1u);  // the old account's reply was dropped
    EXPECT_EQ(service.pushes.size(), 1u);
    EXPECT_TRUE(log.contains("Sync state reset", "SyncManager"));
}

TEST_F(SyncManagerTest, AFailedPushPutsEachKeyBackOnlyWhereTheNewerMarkLeftIt) {
    const QUuid mode = QUuid::createUuid();
    struct Case {
        const char* name;
        std::function<void()> before;  // marked, then pushed and failed
        std::function<void()> during;  // marked while that push waited
        SyncChanges expected;
    };
    SyncChanges wordDeleted;
    wordDeleted.deletedWords = {"w"};
    SyncChanges wordChanged;
    wordChanged.dirtyWords = {"w"};
    SyncChanges modeDeleted;
    modeDeleted.deletedModeIds = {mode};
    SyncChanges categoryChanged;
    categoryChanged.dirtyCategories = {"c"};
    const std::vector<Case> cases{
        {"word changed, then deleted", [&] { sync->markWordDirty("w"); }, [&] { sync->markWordDeleted("w"); }, wordDeleted},
        {"word deleted, then added again", [&] { sync->markWordDeleted("w"); }, [&] { sync->markWordDirty("w"); },
         wordChanged},
        {"mode changed, then deleted", [&] { sync->markModeDirty(mode); }, [&] { sync->markModeDeleted(mode); },
         modeDeleted},
        {"category deleted, then made again", [&] { sync->markCategoryDeleted("c"); },
         [&] { sync->markCategoryDirty("c"); }, categoryChanged},
    };
    // Real records for the changed keys; without them a push would drop those marks as having
    // nothing to send and could not fail with them.
    addWord(QStringLiteral("w"), std::nullopt, clock.wallNow());
    addCategory(QStringLiteral("c"), std::nullopt, QStringLiteral("star"), clock.wallNow());
    addMode(QStringLiteral("m"), clock.wallNow())->setId(mode);
    save();
    for (const auto& c : cases) {
        sync->clearDirtyState();
        // Replaces the whole queue rather than adding to it, so each case starts with exactly one
        // failing push.
        service.pushOutcomes = {{QStringLiteral("offline"), 2s}};
        c.before();
        // pushDirty() is called directly, without the debounce, and has taken the marks by the
        // time start() returns. The marks of c.during() are thus the newer ones.
        auto pushing = Job<void>::start([this](CancellationToken) { return sync->pushDirty(); });
        c.during();
        advance(2s);
        ASSERT_TRUE(pushing.isFinished()) << c.name;
        EXPECT_EQ(sync->changes(), c.expected) << c.name;
        // The copy in the settings file has to agree with the one in memory, or a restart would
        // revive the older mark.
        EXPECT_EQ(pendingSync::load(defaults), c.expected) << c.name;
        // Empties the marks and brings the back-off down again, so a late retry of this case
        // cannot run into the next one.
        advance(200s);  // the retries succeed
    }
}

TEST_F(SyncManagerTest, APullTakesTheNewerOfAPendingEditAndTheServicesRecord) {
    // The service keeps the newer of two versions, so the device does too: an older record
    // leaves the local edit to go out; a newer one replaces it and its mark is dropped (the
    // service would ignore that push). A deletion made here always goes out; a mode deleted
    // on the service always goes.
    const QUuid modeId = QUuid::createUuid();
    // The test clock starts on 2026-01-01, so this is older than any edit made here, as kLater is
    // newer.
    const QString earlier = QStringLiteral("2025-01-01T00:00:00.000Z");
    // Looks the word up afresh at each call, because a pull may have removed the record; a null
    // result means it is not in the store.
    const auto word = [this](const QString& text) -> Ptr<DictionaryWord> {
        for (const auto& w : all<DictionaryWord>())
            if (w->word() == text) return w;
        return nullptr;
    };
    // The service's one record, of a time the case chooses.
    const auto wordReply = [](QString text, std::optional<QString> category, bool deleted) {
        // Captures by copy: the returned function is called from the loop below, long after the
        // outer lambda's arguments are gone.
        return [=](const QString& at) {
            SyncPullResponse r;
            r.dictionary = {{text, category, deleted, at, std::nullopt}};
            return r;
        };
    };
    const auto modeReply = [modeId](QString name, bool deleted) {
        return [=](const QString& at) {
            SyncModePull mode;
            mode.clientId = syncModeId(modeId);
            mode.name = name;
            mode.isDeleted = deleted;
            mode.updatedAt = at;
            SyncPullResponse r;
            r.modes = {mode};
            return r;
        };
    };
    struct Case {
        const char* name;
        std::function<void()> edit;                           // made locally (store and mark) before the pull
        std::function<SyncPullResponse(const QString&)> reply;  // the service's record, of the given time
        std::function<void()> expectOlder, expectNewer;       // the local state after the pull
        QStringList pushedOlder, pushedNewer;                 // the words of the next push
        bool modePushedOlder, categoryPushedOlder;            // (a newer record sends neither)
    };
    const std::vector<Case> cases{
        {"a word re-added locally, deleted on the service",
         [&] {
             addWord(QStringLiteral("re-added"), std::nullopt, clock.wallNow());
             sync->markWordDirty(QStringLiteral("re-added"));
         },
         wordReply(QStringLiteral("re-added"), std::nullopt, true),
         [&] { EXPECT_TRUE(word(QStringLiteral("re-added"))); }, [&] { EXPECT_FALSE(word(QStringLiteral("re-added"))); },
         {"re-added"}, {}, false, false},
        {"a word deleted locally, still on the service",
         [&] { sync->markWordDeleted(QStringLiteral("removed")); },
         wordReply(QStringLiteral("removed"), std::nullopt, false),
         [&] { EXPECT_FALSE(word(QStringLiteral("removed"))); }, [&] { EXPECT_FALSE(word(QStringLiteral("removed"))); },
         {"-removed"}, {"-removed"}, false, false},
        {"a word moved locally, in another category on the service",
         [&] {
             addWord(QStringLiteral("moved"), QStringLiteral("New"), clock.wallNow());
             sync->markWordDirty(QStringLiteral("moved"));
         },
         wordReply(QStringLiteral("moved"), QStringLiteral("Old"), false),
         [&] { EXPECT_EQ(word(QStringLiteral("moved"))->category(), "New"); },
         [&] { EXPECT_EQ(word(QStringLiteral("moved"))->category(), "Old"); }, {"moved"}, {}, false, false},
        {"a mode edited locally, deleted on the service",
         [&] {
             addMode(QStringLiteral("Mail"), clock.wallNow())->setId(modeId);
             save();
             sync->markModeDirty(modeId);
         },
         modeReply(QString(), true),
         [&] { EXPECT_TRUE(all<DictationMode>().empty()); }, [&] { EXPECT_TRUE(all<DictationMode>().empty()); }, {}, {},
         false, false},
        {"a mode renamed locally, renamed otherwise on the service",
         [&] {
             addMode(QStringLiteral("Mine"), clock.wallNow())->setId(modeId);
             save();
             sync->markModeDirty(modeId);
         },
         modeReply(QStringLiteral("Theirs"), false),
         [&] { EXPECT_EQ(all<DictationMode>().front()->name(), "Mine"); },
         [&] { EXPECT_EQ(all<DictationMode>().front()->name(), "Theirs"); }, {}, {}, true, false},
        {"a category edited locally, deleted on the service",
         [&] {
             addCategory(QStringLiteral("Work"), std::nullopt, QStringLiteral("briefcase"), clock.wallNow());
             sync->markCategoryDirty(QStringLiteral("Work"));
         },
         [](const QString& at) {
             SyncPullResponse r;
             // A category deleted on the service stays in the store as a record flagged as
             // deleted, so the checks read the flag of the first record instead of expecting an
             // empty list.
             r.dictionaryCategories = {{QStringLiteral("Work"), std::nullopt, QStringLiteral("star"), true, at}};
             return r;
         },
         [&] { EXPECT_FALSE(all<DictionaryCategoryMeta>().front()->isDeleted()); },
         [&] { EXPECT_TRUE(all<DictionaryCategoryMeta>().front()->isDeleted()); }, {}, {}, false, true},
    };
    for (const auto& c : cases) {
        // Each case runs twice from an empty store with the same local edit; just the time of the
        // service's record differs.
        for (const bool newer : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (newer ? ", the service's newer" : ", the service's older"));
            for (const auto& w : all<DictionaryWord>()) context().remove(w);
            for (const auto& m : all<DictationMode>()) context().remove(m);
            for (const auto& k : all<DictionaryCategoryMeta>()) context().remove(k);
            save();
            // Removing records straight from the context makes no marks, so what is cleared here
            // is left over from the run before. Clearing the recorded pushes as well lets the
            // checks below count from zero.
            sync->clearDirtyState();
            service.pushes.clear();
            c.edit();
            service.pullReplies.push_back(c.reply(newer ? kLater : earlier));
            // Virtual time stands still during this wait, so the 3 s debounce started by the edit
            // is still running when the reply is applied.
            await(sync->pull());  // before the debounced push left
            (newer ? c.expectNewer : c.expectOlder)();
            advance(5s);
            const QStringList pushed = newer ? c.pushedNewer : c.pushedOlder;
            const bool modePushed = !newer && c.modePushedOlder;
            const bool categoryPushed = !newer && c.categoryPushedOlder;
            if (pushed.isEmpty() && !modePushed && !categoryPushed) {
                // Nothing left to send: no request, or one with nothing in it.
                for (const auto& body : service.pushes) {
                    EXPECT_TRUE(body["modes"].toObject()["upsert"].toArray().isEmpty());
                    EXPECT_TRUE(body["dictionary"].toObject()["categories"].toArray().isEmpty());
                    EXPECT_TRUE(body["dictionary"].toObject()["upsert"].toArray().isEmpty());
                }
                // The request count is left open here: dropping the last mark may leave the
                // scheduled push with nothing to send.
                continue;
            }
            ASSERT_EQ(service.pushes.size(), 1u);
            // Also run for the mode and category cases, where the expected word list is empty.
            EXPECT_EQ(pushedWords(0), pushed);
            EXPECT_EQ(!service.pushes[0]["modes"].toObject()["upsert"].toArray().isEmpty(), modePushed);
            EXPECT_EQ(service.pushes[0]["dictionary"].toObject().contains("categories"), categoryPushed);
        }
    }
}

TEST_F(SyncManagerTest, APulledLanguageIsTakenWhenItIsNewerThanTheChoiceMadeHere) {
    const QString language = QStringLiteral("speechLanguage");
    const auto pulled = [&](const char* value, const QString& at) {
        SyncPullResponse reply;
        reply.preferences = {{language, QString::fromLatin1(value), at}};
        return reply;
    };
    // Chosen here (09:00 on the test's clock), waiting for the debounce: an older choice made
    // elsewhere changes nothing, and the push sends the local one with the time it was chosen.
    defaults.setValue(language, QStringLiteral("ja"));
    sync->markPrefsDirty();
    // The hour separates the time of the choice from the time of sending: the pushed item must say
    // 09:00:00, not 10:00 or later.
    clock.advance(std::chrono::hours(1));
    // One second before the local choice, the closest older time at this resolution.
    service.pullReplies.push_back(pulled(R"("zh-TW")", QStringLiteral("2026-01-01T08:59:59.000Z")));
    await(sync->pull());
    EXPECT_EQ(defaults.stringValue(language), "ja");
    advance(5s);
    ASSERT_EQ(service.pushes.size(), 1u);
    EXPECT_EQ(service.pushes[0]["preferences"].toArray()[0].toObject(),
              (QJsonObject{{"key", "speechLanguage"}, {"value", "\"ja\""}, {"updatedAt", "2026-01-01T09:00:00.000Z"}}));

    // A newer one is taken even while the local choice is still under way, and its time is
    // kept: the push that follows carries it, and an older one arriving later is left.
    defaults.setValue(language, QStringLiteral("ko"));
    sync->markPrefsDirty();
    // The push for "ko" leaves 3 s after the mark and fails 2 s later, so at 4 s it is still
    // waiting when the next reply is applied.
    service.pushOutcomes.push_back({QStringLiteral("offline"), 2s});
    advance(4s);
    service.pullReplies.push_back(pulled(R"("it")", kLater));
    await(sync->pull());
    EXPECT_EQ(defaults.stringValue(language), "it");
    // 2098 is later than the choice made here but earlier than the 2099 record just taken. It is
    // refused only if the manager compares with the pulled time and not with that of the local
    // choice.
    service.pullReplies.push_back(pulled(R"("fr")", QStringLiteral("2098-01-01T00:00:00.000Z")));
    await(sync->pull());
    EXPECT_EQ(defaults.stringValue(language), "it");
    // The failure comes at 5 s after the mark and the retry 6 s later, at 11 s; this runs on to 14
    // s. The retry must carry the time of the pulled language.
    advance(10s);
    ASSERT_GE(service.pushes.size(), 3u);
    EXPECT_EQ(service.pushes.back()["preferences"].toArray()[0].toObject()["updatedAt"].toString(), kLater);

    // After a sign-out the next account's language wins over the one chosen here.
    sync->resetSyncState();
    defaults.setValue(language, QStringLiteral("ja"));
    // Dated nine hours before the first choice above and far before 2099, so it can win only
    // because the reset also forgot the remembered time.
    service.pullReplies.push_back(pulled(R"("fr")", QStringLiteral("2026-01-01T00:00:00.000Z")));
    await(sync->pull());
    EXPECT_EQ(defaults.stringValue(language), "fr");
}

TEST_F(SyncManagerTest, AGivenUpPushGoesOnceAPullReachesTheServiceAgain) {
    addWord(QStringLiteral("a"), std::nullopt, clock.wallNow());
    for (int i = 0; i < 5; ++i) service.pushOutcomes.push_back({QStringLiteral("offline"), {}});
    sync->markWordDirty(QStringLiteral("a"));
    // The fifth failure falls at 93 s, so by now the manager has long stopped trying by itself.
    advance(200s);
    ASSERT_EQ(sync->consecutiveFailures(), 5);
    ASSERT_FALSE(sync->hasPendingPush());
    pushTimes.clear();

    // A failed pull changes nothing; the first that gets through sends the marks 3 s later.
    service.pullOutcomes.push_back({QStringLiteral("offline"), {}});
    await(sync->pull());
    advance(10s);
    EXPECT_TRUE(pushTimes.empty());
    await(sync->pull());
    EXPECT_TRUE(log.contains("The service answers again, pushing the marked changes", "SyncManager"));
    advance(5s);
    // The failed pull left the clock to run from 200 to 210 s without a push. The wait after the
    // pull that succeeds is the plain 3 s, not the 96 s the back-off had reached.
    EXPECT_EQ(pushTimes, std::vector<int>{210 + 3});
    EXPECT_EQ(pushedWords(service.pushes.size() - 1), QStringList{"a"});
    EXPECT_TRUE(sync->changes().isEmpty());
}

TEST_F(SyncManagerTest, MarksAreWrittenWithTheEditAndGoOutWithTheFirstSyncOfTheNextStart) {
    // With the full push already marked as done, the sync after the restart has to send the marks
    // themselves; a full push would hide whether they were kept.
    defaults.setValue(kInitialPush, true);
    addWord(QStringLiteral("kept"), std::nullopt, clock.wallNow());
    const QUuid mode = QUuid::createUuid();
    service.pushOutcomes = {{QStringLiteral("offline"), {}}};
    sync->markWordDirty(QStringLiteral("kept"));
    sync->markWordDeleted(QStringLiteral("dropped"));
    sync->markModeDeleted(mode);
    sync->markPrefsDirty();
    // On disk at once, as a kill right now would leave it.
    UserDefaults onDisk(defaults.filePath());
    SyncChanges expected;
    expected.dirtyWords = {"kept"};
    expected.deletedWords = {"dropped"};
    expected.deletedModeIds = {mode};
    expected.dirtyPrefs = true;
    EXPECT_EQ(pendingSync::load(onDisk), expected);
    // A failed push keeps them, and a push at quit that finds the service down too.
    advance(4s);
    ASSERT_EQ(service.pushes.size(), 1u);
    service.pushOutcomes = {{std::nullopt, 60s}};
    // The service would answer after 60 s, yet the job has to end within the 2 s below, so
    // quitting is not held up. The marks it tried to send stay in the file.
    auto quitting = Job<void>::start([this](CancellationToken) { return sync->pushBeforeQuit(); });
    advance(2s);
    ASSERT_TRUE(quitting.isFinished());
    EXPECT_EQ(service.pushes.size(), 2u);
    // Ends the first manager before its successor is built from the file, as a restart would; the
    // drained events are the last it can cause.
    sync.reset();
    drainEvents();

    UserDefaults restarted(defaults.filePath());
    SyncManager next({&service, &restarted, &clock, &center, [] { return true; }});
    next.setModelContext(&context());
    EXPECT_EQ(next.changes(), expected);
    EXPECT_TRUE(next.hasUnpushedChanges());
    // One changed word, one deleted word, one deleted mode and the preference.
    EXPECT_EQ(next.unpushedChangeCount(), 4);
    service.pushes.clear();
    // Ends without any advance(), so the restored marks go out at once with the sync and not after
    // a debounce.
    await(next.sync());
    ASSERT_EQ(service.pushes.size(), 1u);
    EXPECT_EQ(pushedWords(0), (QStringList{"-dropped", "kept"}));
    EXPECT_EQ(service.pushes[0]["modes"].toObject()["delete"].toArray().size(), 1);
    EXPECT_TRUE(next.pending().isEmpty());
    // Read from the file again: after the push the key is removed, not kept with an empty set.
    EXPECT_FALSE(UserDefaults(defaults.filePath()).hasStoredValue(kPending));
}

TEST_F(SyncManagerTest, ASignInWhileTheLastAccountsSyncWaitsRunsItsOwnSyncWhenThatEnds) {
    // Account A's sync waits for its pull when A signs out and B signs in.
    defaults.setValue(QStringLiteral("speechLanguage"), QStringLiteral("ja"));
    service.pullOutcomes.push_back({std::nullopt, 5s});
    Job<void> first = Job<void>::start([this](CancellationToken) { return sync->sync(); });
    advance(1s);
    ASSERT_EQ(service.pushes.size(), 1u);  // A's initial push
    sync->resetSyncState();
    addWord(QStringLiteral("mine"), std::nullopt, clock.wallNow());
    // Started at 1 s while A's pull waits until 5 s. After a reset a new run is not skipped as a
    // duplicate but waits for the old one, then runs in full.
    Job<void> second = Job<void>::start([this](CancellationToken) { return sync->sync(); });
    EXPECT_FALSE(log.contains("Sync already in progress, skipping", "SyncManager"));
    advance(5s);
    ASSERT_TRUE(first.isFinished() && second.isFinished());
    // B's initial push and pull followed A's pull.
    ASSERT_EQ(service.pushes.size(), 2u);
    EXPECT_EQ(pushedWords(1), QStringList{"mine"});
    // The reset had removed A's mark, so this one was set by B's own full push.
    EXPECT_TRUE(defaults.boolValue(kInitialPush));
    EXPECT_EQ(service.pulls.size(), 2u);
    EXPECT_FALSE(sync->isSyncing());

    // A full push of A that hangs is given up at the sign-out; B's goes at once.
    sync->resetSyncState();
    service.pushOutcomes.push_back({std::nullopt, 600s});
    // The reset removed the initial-push mark, so this run starts with a full push again, and that
    // push takes the 600 s reply.
    first = Job<void>::start([this](CancellationToken) { return sync->sync(); });
    advance(1s);
    sync->resetSyncState();
    second = Job<void>::start([this](CancellationToken) { return sync->sync(); });
    advance(3s);
    ASSERT_TRUE(first.isFinished() && second.isFinished());
    EXPECT_EQ(service.pushes.size(), 4u);
    // Four requests were sent and three answered; the missing answer is that of the hanging push.
    // B's run did not wait for it, as both jobs ended within 3 s of the reset.
    EXPECT_EQ(service.pushesFinished, 3);
    EXPECT_TRUE(defaults.boolValue(kInitialPush));
}

}  // namespace
}  // namespace murvo::test
