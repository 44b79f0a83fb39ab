// Two installations of one account synchronising through the stand-in service, with the
// real service client and its wire form; edits made just before a quit, a kill or a sign-out
// while the service cannot be reached.
#include "support/SyncFixture.h"

#include "ServiceHarness.h"

#include "data/AppBinding.h"
#include "data/DictationMode.h"
#include "data/DictionaryCategories.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/DictionaryCategoryMigration.h"
#include "data/DictionaryWord.h"
#include "data/URLBinding.h"
#include "platform/Log.h"
#include "platform/fake/MemorySecretStore.h"
#include "service/HttpSession.h"
#include "service/KeychainManager.h"
#include "service/MurvoAPIClient.h"
#include "sync/APISyncService.h"
#include "sync/SyncManager.h"
#include "sync/SyncPendingChanges.h"
#include "service/AuthManager.h"
#include "platform/fake/FakeBrowserOpener.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <algorithm>

namespace murvo::test {
namespace {

using namespace std::chrono_literals;

// Every installation in a test talks through the one client built in the constructor, so they
// share the account's token and the serviceDown switch, while models and settings stay apart in
// files named after each installation. The harness outlives the tests of the suite; the account is
// new for each.
class SyncRoundTripTest : public SyncFixture {
protected:
    // One installation: its own store and settings, the shared client of the account.
    struct Installation {
        // The name decides the files, so building a second Installation with an earlier name
        // reopens the same settings and store. That is how the tests below play a restart. The
        // client must exist by now, as service is bound to it.
        Installation(SyncRoundTripTest& test, const QString& name)
            : name(name), defaults(test.folder.path(name + QStringLiteral(".json"))), service(*test.client) {
            // EXPECT is used because gtest's fatal ASSERT macros return from the function and
            // cannot be used in a constructor.
            auto opened = ModelContainer::open(test.folder.path(name + QStringLiteral(".store")), test.clock);
            EXPECT_TRUE(opened);
            container = std::move(*opened);
            // Registered, not set: reading the key gives zh-TW, yet it does not count as a choice
            // of the user. The first test relies on this when it expects 0 prefs in a pull.
            defaults.registerDefaults({{QStringLiteral("speechLanguage"), QStringLiteral("zh-TW")}});
            // The manager keeps pointers to members of this struct. They stay valid because the
            // struct can be neither copied nor moved: it holds unique_ptr members and declares its
            // own destructor.
            sync = std::make_unique<SyncManager>(
                SyncManager::Dependencies{&service, &defaults, &test.clock, &test.center, [] { return true; }});
            sync->setModelContext(&container->mainContext());
        }
        // The manager goes first, while the service, settings and model context it points to still
        // exist.
        ~Installation() { sync.reset(); }
        ModelContext& context() { return container->mainContext(); }
        // A word added and saved the way the dictionary page does it, then marked.
        void addWord(const QString& text) {
            // The mark comes only after a successful save. A failed ASSERT leaves this helper but
            // not the calling test, and the word is then not marked.
            context().insert(std::make_shared<DictionaryWord>(text, std::nullopt, false));
            ASSERT_TRUE(context().save());
            sync->markWordDirty(text);
        }
        bool hasWord(const QString& text) {
            auto found = all<DictionaryWord>();
            return std::any_of(found.begin(), found.end(), [&](const auto& w) { return w->word() == text; });
        }
        template <typename T>
        std::vector<Ptr<T>> all() {
            // A failed fetch gives an empty list here, the same as a store with no rows of that
            // type.
            return context().fetch<T>().valueOr({});
        }

        QString name;
        UserDefaults defaults;
        std::unique_ptr<ModelContainer> container;
        APISyncService service;
        std::unique_ptr<SyncManager> sync;
    };

    // One harness serves the whole suite; the constructor resets it before each test.
    static void SetUpTestSuite() { harness_ = new ServiceHarness(); }
    static void TearDownTestSuite() {
        delete harness_;
        harness_ = nullptr;
    }

    // The keychain is built from secrets, so secrets has to be declared before it. The settings
    // passed here are the base fixture's, not those of an installation.
    SyncRoundTripTest() : keychain(secrets, defaults, QStringLiteral("ai.murvo.app")) {
        harness_->reset();
        // A fresh account per test: the service keeps its data between tests.
        static int accounts = 0;
        const auto account = harness_->createAccount("sync" + std::to_string(++accounts) + "@murvo.test");
        token = QString::fromStdString(account.access);
        // Put under the place, service and key that the sign-out test looks up again at its end,
        // to see that the token is still there.
        secrets->put(SecretStore::Place::current, QStringLiteral("ai.murvo.keychain"), QStringLiteral("jwt-token"),
                     token.toUtf8());
        // The address is a function that reads serviceDown when it is called. A test can therefore
        // cut off or restore the service for installations that already exist, without building a
        // new client.
        client = std::make_unique<MurvoAPIClient>(MurvoAPIClient::Dependencies{
            &session, &keychain, &clock,
            [this] { return serviceDown ? downURL() : QUrl(QStringLiteral("http://127.0.0.1:%1").arg(harness_->port())); },
            [] { return QString(); }, [] { return QStringLiteral("Test Microphone"); },
            [this](std::optional<Secret>, QString) -> QCoro::Task<TokenRefreshOutcome> {
                // The renewal hands back the token already in use. That is enough because the 401
                // in these tests is scripted, and the service still accepts the token afterwards.
                ++recoveries;
                co_return TokenRefreshOutcome::refreshed(Secret(token));
            }});
    }

    // Requests the harness has logged for one path, in order; tests index into it to tell one call
    // from the next.
    static QJsonArray sent(const std::string& path) { return harness_->log(path); }
    // Nothing listens there: requests fail at once, as with the network gone.
    static QUrl downURL() { return QUrl(QStringLiteral("http://127.0.0.1:1")); }
    // The words the service holds for this account, deletions left out.
    QStringList serviceWords() {
        // Each probe gets a new name, and so an empty store and no earlier sync time: its pull
        // asks for everything. It only pulls, so looking at the service pushes nothing to it. The
        // pull does land in the harness log, which matters to a test that counts requests.
        Installation probe(*this, QStringLiteral("probe") + QString::number(++probes));
        await(probe.sync->pull());
        QStringList words;
        for (const auto& w : probe.all<DictionaryWord>()) words << w->word();
        // Sorted so that callers can compare with a fixed list, whatever order the rows arrive in.
        words.sort();
        return words;
    }
    // The files of an installation as they are on disk now, under a new name: what a kill at
    // this moment would leave for the next start.
    void copyAsKilled(const Installation& from, const QString& to) {
        // The pattern takes in the settings, the store and whatever else lies beside them under
        // the same name. Only the part after the name is kept: with "laptop" copied to "killed",
        // "laptop.store" loses its first 6 characters and becomes "killed.store".
        const QDir dir(folder.path());
        for (const QString& file : dir.entryList({from.name + QStringLiteral(".*")}, QDir::Files)) {
            ASSERT_TRUE(QFile::copy(dir.filePath(file), dir.filePath(to + file.mid(from.name.size()))));
        }
    }
    // Signed in once, its first sync done: the ordinary state before the edits below.
    void firstSync(Installation& installation) {
        await(installation.sync->sync());
        // With this flag set, the full first push is behind the installation, and what a test sees
        // next comes from its own edits.
        ASSERT_TRUE(installation.defaults.boolValue(QStringLiteral("SyncManager.hasCompletedInitialPush")));
    }

    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    KeychainManager keychain;
    HttpSession session;
    QString token;
    // Declared after the keychain and session it points to, so it is destroyed before them.
    std::unique_ptr<MurvoAPIClient> client;
    // Counts token renewals, so that a test can tell one renewal from several.
    int recoveries = 0;
    bool serviceDown = false;
    // Makes the name of each probe unique within a test.
    int probes = 0;
    LogCapture log;
    static inline ServiceHarness* harness_ = nullptr;
};

TEST_F(SyncRoundTripTest, EditsOfOneInstallationReachAnotherDeletionsIncluded) {
    Installation laptop(*this, QStringLiteral("laptop"));
    Installation desktop(*this, QStringLiteral("desktop"));

    auto word = std::make_shared<DictionaryWord>(QStringLiteral("Murvo"), QStringLiteral("Work"), false);
    laptop.context().insert(word);
    auto plain = std::make_shared<DictionaryWord>(QStringLiteral("plain"), std::nullopt, false);
    laptop.context().insert(plain);
    auto category = std::make_shared<DictionaryCategoryMeta>(QStringLiteral("Work"), QStringLiteral("工作"),
                                                             QStringLiteral("briefcase"));
    laptop.context().insert(category);
    // No language of its own but English output and sort order 2: a mix of absent and set fields,
    // each checked on the desktop below.
    auto mode = std::make_shared<DictationMode>(QStringLiteral("Mail"), QStringLiteral("Formal."), std::nullopt,
                                                QStringLiteral("en"), false, 2, std::nullopt);
    laptop.context().insert(mode);
    // The two bindings are never inserted themselves. Tying them to an inserted mode with setMode
    // is enough for them to be saved and to reach the desktop.
    auto app = std::make_shared<AppBinding>(QStringLiteral("org.example.mail"), QStringLiteral("Mail"));
    app->setMode(mode);
    auto site = std::make_shared<URLBinding>(QStringLiteral("mail.example.com"));
    site->setMode(mode);
    ASSERT_TRUE(laptop.context().save());

    // The account is new, so this sync ends in a full push, as the log line checked below shows.
    // It pulls as well, which makes it the first of the three pulls counted later.
    await(laptop.sync->sync());
    EXPECT_TRUE(laptop.defaults.boolValue(QStringLiteral("SyncManager.hasCompletedInitialPush")));
    EXPECT_TRUE(log.contains("pushAll OK, serverTime: ", "SyncManager"));
    await(desktop.sync->pull());
    // The laptop's language is only its locale's default: it stays with the laptop.
    EXPECT_TRUE(log.contains("pull OK: 2 dict, 1 cats, 1 modes, 0 prefs", "SyncManager"));

    std::map<QString, Ptr<DictionaryWord>> words;
    for (const auto& w : desktop.all<DictionaryWord>()) words[w->word()] = w;
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words["Murvo"]->category(), "Work");
    EXPECT_EQ(words["plain"]->category(), std::nullopt);
    // Compared with the laptop's own object: the edit time travels with the word.
    EXPECT_EQ(words["Murvo"]->updatedAt(), word->updatedAt());
    ASSERT_EQ(desktop.all<DictionaryCategoryMeta>().size(), 1u);
    EXPECT_EQ(desktop.all<DictionaryCategoryMeta>()[0]->originalName(), "工作");
    const auto modes = desktop.all<DictationMode>();
    ASSERT_EQ(modes.size(), 1u);
    // The id has to match on both sides, because the deletion further down names the mode by id
    // alone.
    EXPECT_EQ(modes[0]->id(), mode->id());
    EXPECT_EQ(modes[0]->languageCode(), std::nullopt);  // follows the global language there too
    EXPECT_EQ(modes[0]->outputLanguage(), "en");
    EXPECT_EQ(modes[0]->iconName(), "text.bubble");
    EXPECT_EQ(modes[0]->sortOrder(), 2);
    ASSERT_EQ(modes[0]->appBindings().size(), 1u);
    EXPECT_EQ(modes[0]->appBindings()[0]->displayName(), "Mail");
    ASSERT_EQ(modes[0]->urlBindings().size(), 1u);
    EXPECT_EQ(modes[0]->urlBindings()[0]->pattern(), "mail.example.com");
    // The desktop reads its own registered default here; no language came from the service.
    EXPECT_EQ(desktop.defaults.stringValue(QStringLiteral("speechLanguage")), "zh-TW");
    // Kept to compare with the "since" of the desktop's next pull. The check that it is not empty
    // keeps that comparison from passing on two empty strings.
    const QString firstServerTime = desktop.defaults.stringValue(QStringLiteral("SyncManager.lastSyncTime"));
    EXPECT_FALSE(firstServerTime.isEmpty());

    // A minute later the laptop deletes the word and the mode, renames the icon and the language.
    clock.advance(60s);
    // Removing a row and marking it deleted are separate steps: after the removal, the mark is
    // what tells pushDirty about it. Words are marked by text, modes by id. The local pointer
    // keeps the removed mode alive for the id() call.
    laptop.context().remove(word);
    laptop.sync->markWordDeleted(QStringLiteral("Murvo"));
    laptop.context().remove(mode);
    laptop.sync->markModeDeleted(mode->id());
    category->setIcon(QStringLiteral("star"));
    // Stamped by hand from virtual time, 60 s after the copy that was pushed first, so that this
    // edit is the newer one.
    category->setUpdatedAt(clock.wallNow());
    laptop.sync->markCategoryDirty(QStringLiteral("Work"));
    laptop.defaults.setValue(QStringLiteral("speechLanguage"), QStringLiteral("ja"));
    laptop.sync->markPrefsDirty();
    ASSERT_TRUE(laptop.context().save());
    await(laptop.sync->pushDirty());
    // One entry for each edit above. "plain" was not touched and is not sent, hence 0 words.
    EXPECT_TRUE(log.contains("pushDirty OK: 0 words, 1 delWords, 0 modes, 1 delModes, 1 cats, 0 delCats, prefs: true",
                             "SyncManager"));

    await(desktop.sync->pull());
    const QJsonArray pulls = sent("/api/v1/sync/pull");
    // In order: the pull inside the laptop's sync, the desktop's first, which has no "since"
    // because it had never synced, and the one just made, which starts from the stored server
    // time.
    ASSERT_EQ(pulls.size(), 3);
    EXPECT_FALSE(pulls[1].toObject()["query"].toObject().contains("since"));
    EXPECT_EQ(pulls[2].toObject()["query"].toObject()["since"], firstServerTime);
    // Deletions count as rows: the 1 dict is the deleted "Murvo" and the 1 mode the deleted
    // "Mail". "plain" has not changed since the last pull and is left out.
    EXPECT_TRUE(log.contains("pull OK: 1 dict, 1 cats, 1 modes, 1 prefs", "SyncManager"));
    ASSERT_EQ(desktop.all<DictionaryWord>().size(), 1u);
    EXPECT_EQ(desktop.all<DictionaryWord>()[0]->word(), "plain");
    EXPECT_TRUE(desktop.all<DictationMode>().empty());
    // No binding was deleted by name; they go with their mode.
    EXPECT_TRUE(desktop.all<AppBinding>().empty());
    EXPECT_EQ(desktop.all<DictionaryCategoryMeta>()[0]->icon(), "star");
    EXPECT_EQ(desktop.defaults.stringValue(QStringLiteral("speechLanguage")), "ja");
}

TEST_F(SyncRoundTripTest, ALanguageChosenOnOneInstallationOutlivesAnotherOnesFirstSignIn) {
    const QString language = QStringLiteral("speechLanguage");
    Installation laptop(*this, QStringLiteral("laptop"));
    // Set, not registered, so it counts as the user's choice and goes out with the first push.
    laptop.defaults.setValue(language, QStringLiteral("ja"));
    firstSync(laptop);

    // A new installation, its locale's language registered only, signed in a minute later.
    clock.advance(60s);
    // The later clock is the point of the test: a zh-TW pushed by the desktop as if it were chosen
    // would be newer than the laptop's ja and would replace it.
    Installation desktop(*this, QStringLiteral("desktop"));
    firstSync(desktop);
    EXPECT_EQ(desktop.defaults.stringValue(language), "ja");

    // Pulled again because the desktop's own value says nothing about what its full push left on
    // the service.
    await(laptop.sync->pull());
    EXPECT_EQ(laptop.defaults.stringValue(language), "ja");
}


// A new installation seeds the built-in categories on its first start, later than the user's
// edits of them elsewhere: its first sign-in (a pull, then the full push) keeps those edits.
TEST_F(SyncRoundTripTest, AnotherInstallationsFirstSignInKeepsTheCategoryEditsMadeHere) {
    Installation laptop(*this, QStringLiteral("laptop"));
    // Seeds the built-in categories, so there are rows to edit.
    DictionaryCategoryMigration::migrate(laptop.context(), laptop.defaults);
    firstSync(laptop);
    // Two different built-in categories, one to be edited and one deleted, so that the two cases
    // cannot hide each other.
    const QString places = builtInCategories()[4].name;
    const QString projects = builtInCategories()[5].name;
    // The category helpers change the store only; the sync mark is a separate call each time.
    ASSERT_TRUE(setCategoryIcon(QStringLiteral("star"), places, laptop.context()));
    laptop.sync->markCategoryDirty(places);
    ASSERT_TRUE(deleteDictionaryCategory(projects, laptop.context()));
    laptop.sync->markCategoryDeleted(projects);
    await(laptop.sync->pushDirty());

    Installation desktop(*this, QStringLiteral("desktop"));
    // Seeded after the laptop's edits, so the desktop starts with its own untouched copies of both
    // categories.
    DictionaryCategoryMigration::migrate(desktop.context(), desktop.defaults);
    await(desktop.sync->pull());
    firstSync(desktop);
    // Lets the laptop see what the desktop's full push did to the service. Without it the laptop's
    // half of the loop would check only its own local edits.
    await(laptop.sync->pull());

    for (Installation* installation : {&laptop, &desktop}) {
        // Names the installation in a failure message, since both run through the same checks.
        SCOPED_TRACE(installation->name.toStdString());
        EXPECT_EQ(categoryIcon(places, installation->context()), "star");
        EXPECT_FALSE(visibleBuiltInCategories(installation->context()).contains(projects));
    }
}

// A built-in category deleted before the account's first push: the service learns the deletion
// from that push, and the next installation hides the category too.
TEST_F(SyncRoundTripTest, ACategoryDeletedBeforeTheFirstPushStaysDeletedElsewhere) {
    Installation laptop(*this, QStringLiteral("laptop"));
    DictionaryCategoryMigration::migrate(laptop.context(), laptop.defaults);
    const QString people = builtInCategories()[0].name;
    // No markCategoryDeleted follows, unlike in the test above: the full push has to find the
    // deletion in the store by itself.
    ASSERT_TRUE(deleteDictionaryCategory(people, laptop.context()));
    firstSync(laptop);

    Installation desktop(*this, QStringLiteral("desktop"));
    DictionaryCategoryMigration::migrate(desktop.context(), desktop.defaults);
    // Here the sync runs without a separate pull before it, so it has to bring in the deletion on
    // its own.
    firstSync(desktop);
    EXPECT_FALSE(visibleBuiltInCategories(desktop.context()).contains(people));
}

TEST_F(SyncRoundTripTest, ARefusedTokenIsRenewedOnceAndThePushGoesThrough) {
    Installation laptop(*this, QStringLiteral("laptop"));
    // Scripts a single refusal; the next push gets the service's normal answer.
    harness_->script("/api/v1/sync/push", QJsonArray{QJsonObject{{"status", 401}}});
    // Gives pushDirty something to send without needing any model rows.
    laptop.sync->markPrefsDirty();
    await(laptop.sync->pushDirty());
    EXPECT_EQ(recoveries, 1);
    // The renewal and the repeat stay inside one pushDirty, so the manager sees a success and
    // counts no failure.
    EXPECT_EQ(laptop.sync->consecutiveFailures(), 0);
    const QJsonArray pushes = sent("/api/v1/sync/push");
    ASSERT_EQ(pushes.size(), 2);
    EXPECT_EQ(pushes[0].toObject()["status"].toInt(), 401);
    EXPECT_EQ(pushes[1].toObject()["status"].toInt(), 200);
    EXPECT_TRUE(log.contains("pushDirty OK: 0 words, 0 delWords, 0 modes, 0 delModes, 0 cats, 0 delCats, prefs: true",
                             "SyncManager"));
}

TEST_F(SyncRoundTripTest, AWordAddedJustBeforeAQuitReachesTheServiceAndTheOtherInstallation) {
    {
        // The inner scope closes this installation before the same files are opened again under
        // the name "laptop".
        Installation laptop(*this, QStringLiteral("laptop"));
        firstSync(laptop);
        laptop.addWord(QStringLiteral("quick"));
        // Quit well within the push's 3 s debounce: the shell's quit push is all that runs.
        clock.advance(500ms);
        await(laptop.sync->pushBeforeQuit());
    }
    EXPECT_EQ(serviceWords(), QStringList{"quick"});
    Installation again(*this, QStringLiteral("laptop"));
    // Read from the reopened settings: the quit push also cleared the pending mark on disk, so the
    // word is not sent again.
    EXPECT_FALSE(again.sync->hasUnpushedChanges());
    Installation desktop(*this, QStringLiteral("desktop"));
    await(desktop.sync->sync());
    EXPECT_TRUE(desktop.hasWord(QStringLiteral("quick")));
}

TEST_F(SyncRoundTripTest, AWordAddedJustBeforeAKillGoesOutWithTheNextStart) {
    {
        Installation laptop(*this, QStringLiteral("laptop"));
        firstSync(laptop);
        laptop.addWord(QStringLiteral("survivor"));
        // Copied after the word is saved and marked but before any push, so the copy passes only
        // if both the row and its pending mark are on disk already.
        copyAsKilled(laptop, QStringLiteral("killed"));
        // The live installation goes without any push; only its copy on disk starts again.
        laptop.sync.reset();
    }
    // Shows that the word has not reached the service by some other way, so its later arrival is
    // due to the restart.
    EXPECT_TRUE(serviceWords().isEmpty());
    Installation restarted(*this, QStringLiteral("killed"));
    EXPECT_TRUE(restarted.hasWord(QStringLiteral("survivor")));
    // The mark came back from the copied settings; without it the restart would have no record
    // that the word is still unsent.
    ASSERT_TRUE(restarted.sync->hasUnpushedChanges());
    await(restarted.sync->sync());  // what the restored session starts
    EXPECT_FALSE(restarted.sync->hasUnpushedChanges());
    EXPECT_EQ(serviceWords(), QStringList{"survivor"});
    Installation desktop(*this, QStringLiteral("desktop"));
    await(desktop.sync->sync());
    EXPECT_TRUE(desktop.hasWord(QStringLiteral("survivor")));
}

TEST_F(SyncRoundTripTest, AnEditMadeWhileTheServiceIsDownArrivesAfterTheRestartThatFindsItUp) {
    {
        Installation laptop(*this, QStringLiteral("laptop"));
        firstSync(laptop);
        // Cut off only after the first sync, so that the word's push is the one that fails.
        serviceDown = true;
        laptop.addWord(QStringLiteral("offline"));
        // The debounced push fails, then the quit push does too.
        clock.advance(4s);
        // 4 s of virtual time passes the 3 s debounce and starts the push, but the request is a
        // real one and fails later on the event loop, so the test has to wait for the count.
        ASSERT_TRUE(test::spinUntil([&] { return laptop.sync->consecutiveFailures() == 1; }));
        await(laptop.sync->pushBeforeQuit());
        // A failed push must leave the marks in place, as the restart below depends on them.
        EXPECT_TRUE(laptop.sync->hasUnpushedChanges());
    }
    // Restored before the probe runs, since probes use the same client and would fail too.
    serviceDown = false;
    EXPECT_TRUE(serviceWords().isEmpty());
    Installation restarted(*this, QStringLiteral("laptop"));
    await(restarted.sync->sync());
    EXPECT_EQ(serviceWords(), QStringList{"offline"});
    // The other installation's pull does not undo it either.
    Installation desktop(*this, QStringLiteral("desktop"));
    await(desktop.sync->sync());
    EXPECT_TRUE(desktop.hasWord(QStringLiteral("offline")));
}

TEST_F(SyncRoundTripTest, ASignOutWithTheServiceDownDeletesNothingUnlessTheUserAgrees) {
    Installation laptop(*this, QStringLiteral("laptop"));
    // Added before the first sync, so the full push takes it along and only the later word is left
    // unsent.
    laptop.addWord(QStringLiteral("pushed"));
    firstSync(laptop);
    serviceDown = true;

    // The account over this installation, its session restored from the keychain.
    FakeBrowserOpener browser;
    // The dependencies point at locals of this test and at fixture members. auth is declared after
    // them all and so is destroyed first.
    AuthManager::Dependencies deps;
    deps.keychain = &keychain;
    deps.defaults = &laptop.defaults;
    deps.session = &session;
    deps.clock = &clock;
    deps.notifications = &center;
    deps.browser = &browser;
    deps.sync = laptop.sync.get();
    deps.baseURL = downURL();
    deps.callbackScheme = QStringLiteral("murvo");
    deps.checkMinimumVersion = [](const std::optional<QString>&) {};
    deps.startBackfill = [](ModelContainer&, const QString&) {};
    AuthManager auth(deps);
    // The session comes from the token put in the secret store by the constructor, and it is
    // restored even though the service is down.
    await(auth.awaitRestoredSession());
    ASSERT_TRUE(auth.isAuthenticated());

    laptop.addWord(QStringLiteral("unsent"));
    // Returns before the sign-out is decided: it first tries to push, and the loop below waits
    // until that attempt is over.
    auth.signOut();
    ASSERT_TRUE(test::spinUntil([&] { return auth.signOutStep() != AuthManager::SignOutStep::pushing; },
                                std::chrono::seconds(10)));
    ASSERT_EQ(auth.signOutStep(), AuthManager::SignOutStep::confirming);
    // Only "unsent" counts; "pushed" already went out with the first sync.
    EXPECT_EQ(auth.unsentAtSignOut(), 1);
    // Lets queued work run first, so that a deletion put off to the event loop would show in the
    // checks below.
    drainEvents();
    // Nothing deleted without the answer.
    EXPECT_TRUE(auth.isAuthenticated());
    EXPECT_TRUE(laptop.hasWord(QStringLiteral("pushed")));
    EXPECT_TRUE(laptop.hasWord(QStringLiteral("unsent")));
    EXPECT_TRUE(laptop.sync->hasUnpushedChanges());
    // Keychain writes may still be queued. Waiting for them makes the lookup below show the final
    // state, with any queued removal of the token included.
    EXPECT_TRUE(keychain.flushWrites(std::chrono::seconds(5)));
    EXPECT_TRUE(secrets->lookup(SecretStore::Place::current, QStringLiteral("ai.murvo.keychain"), QStringLiteral("jwt-token"))
                    .status == SecretStore::kOk);

    // "Stay signed in" keeps everything, and the edit goes out once the service is back.
    auth.staySignedIn();
    drainEvents();
    EXPECT_TRUE(auth.isAuthenticated());
    EXPECT_EQ(laptop.all<DictionaryWord>().size(), 2u);
    // Opens the settings file afresh instead of asking the running installation, so it proves that
    // the pending mark is on disk.
    EXPECT_TRUE(pendingSync::load(UserDefaults(laptop.defaults.filePath())).dirtyWords.contains(QStringLiteral("unsent")));
    serviceDown = false;
    await(laptop.sync->pushDirty());
    EXPECT_EQ(serviceWords(), (QStringList{"pushed", "unsent"}));
}

}  // namespace
}  // namespace murvo::test
