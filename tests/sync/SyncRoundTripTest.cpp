// Two installations of one account synchronising through the stand-in service, with the
// real service client and its wire form.
#include "support/SyncFixture.h"

#include "ServiceHarness.h"

#include "data/AppBinding.h"
#include "data/DictationMode.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/DictionaryWord.h"
#include "data/URLBinding.h"
#include "platform/Log.h"
#include "platform/fake/MemorySecretStore.h"
#include "service/HttpSession.h"
#include "service/KeychainManager.h"
#include "service/MurvoAPIClient.h"
#include "sync/APISyncService.h"
#include "sync/SyncManager.h"

#include <QJsonArray>

namespace murvo::test {
namespace {

using namespace std::chrono_literals;

class SyncRoundTripTest : public SyncFixture {
protected:
    // One installation: its own store and settings, the shared client of the account.
    struct Installation {
        Installation(SyncRoundTripTest& test, const QString& name)
            : defaults(test.folder.path(name + QStringLiteral(".json"))), service(*test.client) {
            auto opened = ModelContainer::open(test.folder.path(name + QStringLiteral(".store")), test.clock);
            EXPECT_TRUE(opened);
            container = std::move(*opened);
            defaults.registerDefaults({{QStringLiteral("speechLanguage"), QStringLiteral("zh-TW")}});
            sync = std::make_unique<SyncManager>(
                SyncManager::Dependencies{&service, &defaults, &test.clock, &test.center, [] { return true; }});
            sync->setModelContext(&container->mainContext());
        }
        ~Installation() { sync.reset(); }
        ModelContext& context() { return container->mainContext(); }
        template <typename T>
        std::vector<Ptr<T>> all() {
            return context().fetch<T>().valueOr({});
        }

        UserDefaults defaults;
        std::unique_ptr<ModelContainer> container;
        APISyncService service;
        std::unique_ptr<SyncManager> sync;
    };

    static void SetUpTestSuite() { harness_ = new ServiceHarness(); }
    static void TearDownTestSuite() {
        delete harness_;
        harness_ = nullptr;
    }

    SyncRoundTripTest() : keychain(secrets, defaults, QStringLiteral("ai.murvo.app")) {
        harness_->reset();
        // A fresh account per test: the service keeps its data between tests.
        static int accounts = 0;
        const auto account = harness_->createAccount("sync" + std::to_string(++accounts) + "@murvo.test");
        token = QString::fromStdString(account.access);
        secrets->put(SecretStore::Place::current, QStringLiteral("ai.murvo.keychain"), QStringLiteral("jwt-token"),
                     token.toUtf8());
        client = std::make_unique<MurvoAPIClient>(MurvoAPIClient::Dependencies{
            &session, &keychain, &clock,
            [] { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(harness_->port())); },
            [] { return QString(); }, [] { return QStringLiteral("Test Microphone"); },
            [this](std::optional<Secret>, QString) -> QCoro::Task<TokenRefreshOutcome> {
                ++recoveries;
                co_return TokenRefreshOutcome::refreshed(Secret(token));
            }});
    }

    static QJsonArray sent(const std::string& path) { return harness_->log(path); }

    std::shared_ptr<MemorySecretStore> secrets = std::make_shared<MemorySecretStore>();
    KeychainManager keychain;
    HttpSession session;
    QString token;
    std::unique_ptr<MurvoAPIClient> client;
    int recoveries = 0;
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
    auto mode = std::make_shared<DictationMode>(QStringLiteral("Mail"), QStringLiteral("Formal."), std::nullopt,
                                                QStringLiteral("en"), false, 2, std::nullopt);
    laptop.context().insert(mode);
    auto app = std::make_shared<AppBinding>(QStringLiteral("org.example.mail"), QStringLiteral("Mail"));
    app->setMode(mode);
    auto site = std::make_shared<URLBinding>(QStringLiteral("mail.example.com"));
    site->setMode(mode);
    ASSERT_TRUE(laptop.context().save());

    await(laptop.sync->sync());
    EXPECT_TRUE(laptop.defaults.boolValue(QStringLiteral("SyncManager.hasCompletedInitialPush")));
    EXPECT_TRUE(log.contains("pushAll OK, serverTime: ", "SyncManager"));
    await(desktop.sync->pull());
    EXPECT_TRUE(log.contains("pull OK: 2 dict, 1 cats, 1 modes, 1 prefs", "SyncManager"));

    std::map<QString, Ptr<DictionaryWord>> words;
    for (const auto& w : desktop.all<DictionaryWord>()) words[w->word()] = w;
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words["Murvo"]->category(), "Work");
    EXPECT_EQ(words["plain"]->category(), std::nullopt);
    EXPECT_EQ(words["Murvo"]->updatedAt(), word->updatedAt());
    ASSERT_EQ(desktop.all<DictionaryCategoryMeta>().size(), 1u);
    EXPECT_EQ(desktop.all<DictionaryCategoryMeta>()[0]->originalName(), "工作");
    const auto modes = desktop.all<DictationMode>();
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0]->id(), mode->id());
    EXPECT_EQ(modes[0]->languageCode(), "zh-TW");  // filled in on the way out
    EXPECT_EQ(modes[0]->outputLanguage(), "en");
    EXPECT_EQ(modes[0]->iconName(), "text.bubble");
    EXPECT_EQ(modes[0]->sortOrder(), 2);
    ASSERT_EQ(modes[0]->appBindings().size(), 1u);
    EXPECT_EQ(modes[0]->appBindings()[0]->displayName(), "Mail");
    ASSERT_EQ(modes[0]->urlBindings().size(), 1u);
    EXPECT_EQ(modes[0]->urlBindings()[0]->pattern(), "mail.example.com");
    EXPECT_EQ(desktop.defaults.stringValue(QStringLiteral("speechLanguage")), "zh-TW");
    const QString firstServerTime = desktop.defaults.stringValue(QStringLiteral("SyncManager.lastSyncTime"));
    EXPECT_FALSE(firstServerTime.isEmpty());

    // A minute later the laptop deletes the word and the mode, renames the icon and the language.
    clock.advance(60s);
    laptop.context().remove(word);
    laptop.sync->markWordDeleted(QStringLiteral("Murvo"));
    laptop.context().remove(mode);
    laptop.sync->markModeDeleted(mode->id());
    category->setIcon(QStringLiteral("star"));
    category->setUpdatedAt(clock.wallNow());
    laptop.sync->markCategoryDirty(QStringLiteral("Work"));
    laptop.defaults.setValue(QStringLiteral("speechLanguage"), QStringLiteral("ja"));
    laptop.sync->markPrefsDirty();
    ASSERT_TRUE(laptop.context().save());
    await(laptop.sync->pushDirty());
    EXPECT_TRUE(log.contains("pushDirty OK: 0 words, 1 delWords, 0 modes, 1 delModes, 1 cats, 0 delCats, prefs: true",
                             "SyncManager"));

    await(desktop.sync->pull());
    const QJsonArray pulls = sent("/api/v1/sync/pull");
    ASSERT_EQ(pulls.size(), 3);
    EXPECT_FALSE(pulls[1].toObject()["query"].toObject().contains("since"));
    EXPECT_EQ(pulls[2].toObject()["query"].toObject()["since"], firstServerTime);
    EXPECT_TRUE(log.contains("pull OK: 1 dict, 1 cats, 1 modes, 1 prefs", "SyncManager"));
    ASSERT_EQ(desktop.all<DictionaryWord>().size(), 1u);
    EXPECT_EQ(desktop.all<DictionaryWord>()[0]->word(), "plain");
    EXPECT_TRUE(desktop.all<DictationMode>().empty());
    EXPECT_TRUE(desktop.all<AppBinding>().empty());
    EXPECT_EQ(desktop.all<DictionaryCategoryMeta>()[0]->icon(), "star");
    EXPECT_EQ(desktop.defaults.stringValue(QStringLiteral("speechLanguage")), "ja");
}

TEST_F(SyncRoundTripTest, ARefusedTokenIsRenewedOnceAndThePushGoesThrough) {
    Installation laptop(*this, QStringLiteral("laptop"));
    harness_->script("/api/v1/sync/push", QJsonArray{QJsonObject{{"status", 401}}});
    laptop.sync->markPrefsDirty();
    await(laptop.sync->pushDirty());
    EXPECT_EQ(recoveries, 1);
    EXPECT_EQ(laptop.sync->consecutiveFailures(), 0);
    const QJsonArray pushes = sent("/api/v1/sync/push");
    ASSERT_EQ(pushes.size(), 2);
    EXPECT_EQ(pushes[0].toObject()["status"].toInt(), 401);
    EXPECT_EQ(pushes[1].toObject()["status"].toInt(), 200);
    EXPECT_TRUE(log.contains("pushDirty OK: 0 words, 0 delWords, 0 modes, 0 delModes, 0 cats, 0 delCats, prefs: true",
                             "SyncManager"));
}

}  // namespace
}  // namespace murvo::test
