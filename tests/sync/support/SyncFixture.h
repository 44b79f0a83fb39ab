#pragma once

#include "TestSupport.h"

#include "data/ModelContainer.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "sync/SyncService.h"

#include <gtest/gtest.h>

#include <QJsonObject>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace murvo {
class DictationMode;
class DictionaryCategoryMeta;
class DictionaryWord;
}  // namespace murvo

namespace murvo::test {

// The sync calls answered from scripts: each call takes the next scripted outcome (a
// success at once when none is left). A call can take virtual time; a push cancelled while
// it waits fails as the service client's would.
class FakeSyncService final : public SyncService {
public:
    struct Outcome {
        std::optional<QString> error;  // the call fails with this network error
        Duration takes{};              // virtual time the call waits for its reply
    };

    explicit FakeSyncService(Clock& clock) : clock_(clock) {}

    QCoro::Task<SyncPushResponse> syncPush(SyncPushRequest request, CancellationToken token) override;
    QCoro::Task<SyncPullResponse> syncPull(std::optional<QString> since) override;

    std::vector<QJsonObject> pushes;             // the bodies, in call order
    std::vector<std::optional<QString>> pulls;   // the "since" of each pull
    std::deque<Outcome> pushOutcomes;
    std::deque<Outcome> pullOutcomes;
    std::deque<SyncPullResponse> pullReplies;    // none left: an empty reply
    int pushesFinished = 0;
    int pullsFinished = 0;

private:
    QCoro::Task<void> wait(Outcome outcome, CancellationToken token);
    Clock& clock_;
    int serverTime_ = 0;
};

// A model store, user defaults and notification centre of their own, on virtual time that
// also stamps the models the store creates.
class SyncFixture : public ::testing::Test {
protected:
    SyncFixture();
    ~SyncFixture() override;

    ModelContext& context() { return container->mainContext(); }
    template <typename T>
    std::vector<Ptr<T>> all() {
        return context().fetch<T>().valueOr({});
    }
    // Saved at once, stamped with `updatedAt`.
    Ptr<DictionaryWord> addWord(const QString& word, std::optional<QString> category, const QDateTime& updatedAt);
    Ptr<DictionaryCategoryMeta> addCategory(const QString& name, std::optional<QString> originalName,
                                                  const QString& icon, const QDateTime& updatedAt);
    Ptr<DictationMode> addMode(const QString& name, const QDateTime& updatedAt);
    void save() { ASSERT_TRUE(context().save()); }

    static QDateTime at(const QString& text);

    TempFolder folder;
    FakeClock clock;
    UserDefaults defaults;
    NotificationCenter center;
    std::unique_ptr<ModelContainer> container;
};

}  // namespace murvo::test
