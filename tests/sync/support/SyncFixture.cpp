/*
 * Scripted sync calls, and a fixture that gives each test its own store, settings and virtual
 * clock. A fake push or pull records its argument, takes the next scripted outcome, waits it out
 * in virtual time and then throws or replies. The fixture makes its clock the default before it
 * opens the store, and its destructor undoes this in reverse. Its add helpers save each row with
 * the edit time the test chose.
 */
#include "SyncFixture.h"

#include "data/DictationMode.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/DictionaryWord.h"
#include "platform/Sleep.h"
#include "service/MurvoAPIError.h"

namespace murvo::test {

QCoro::Task<void> FakeSyncService::wait(Outcome outcome, CancellationToken token) {
    if (outcome.takes > Duration::zero()) {
        auto sleeping = sleepFor(clock_, outcome.takes, token);
        // False means cancelled. This comes before the scripted error: a call set to take 2 s and
        // fail with "x", cancelled after 1 s, fails with "cancelled".
        const bool elapsed = co_await sleeping;
        if (!elapsed) throw MurvoAPIError::networkError(QStringLiteral("cancelled"));
    }
    if (outcome.error) throw MurvoAPIError::networkError(*outcome.error);
}

QCoro::Task<SyncPushResponse> FakeSyncService::syncPush(SyncPushRequest request, CancellationToken token) {
    // Recorded before the wait, so failed pushes are listed too, while pushesFinished counts only
    // those that got a reply.
    pushes.push_back(request.toJson());
    Outcome outcome;
    if (!pushOutcomes.empty()) {
        outcome = pushOutcomes.front();
        pushOutcomes.pop_front();
    }
    auto waiting = wait(outcome, token);
    co_await waiting;
    ++pushesFinished;
    // Pushes and pulls share one counter: a push followed by an unscripted pull gives push-1, then
    // pull-2.
    co_return SyncPushResponse{true, QStringLiteral("push-%1").arg(++serverTime_)};
}

QCoro::Task<SyncPullResponse> FakeSyncService::syncPull(std::optional<QString> since) {
    pulls.push_back(since);
    Outcome outcome;
    if (!pullOutcomes.empty()) {
        outcome = pullOutcomes.front();
        pullOutcomes.pop_front();
    }
    SyncPullResponse reply;
    if (!pullReplies.empty()) {
        // Taken before the wait, so a pull that fails still uses up its scripted reply.
        reply = pullReplies.front();
        pullReplies.pop_front();
    } else {
        reply.serverTime = QStringLiteral("pull-%1").arg(++serverTime_);
    }
    auto waiting = wait(outcome, CancellationToken());
    co_await waiting;
    ++pullsFinished;
    co_return reply;
}

SyncFixture::SyncFixture() : defaults(folder.path(QStringLiteral("defaults.json"))) {
    setDefaultClockForTesting(&clock);
    auto opened = ModelContainer::open(folder.path(QStringLiteral("murvo.store")), clock);
    EXPECT_TRUE(opened) << opened.error().message.toStdString();
    // On failure container stays null, and context() must not be called.
    if (opened) container = std::move(*opened);
}

SyncFixture::~SyncFixture() {
    // Cancelled waits finish on the main loop; they still reach this fixture's clock.
    drainEvents();
    container.reset();
    setDefaultClockForTesting(nullptr);
}

QDateTime SyncFixture::at(const QString& text) { return QDateTime::fromString(text, Qt::ISODateWithMs); }

Ptr<DictionaryWord> SyncFixture::addWord(const QString& word, std::optional<QString> category, const QDateTime& updatedAt) {
    auto entry = std::make_shared<DictionaryWord>(word, std::move(category), false);
    // Replaces the time stamped at creation.
    entry->setUpdatedAt(updatedAt);
    context().insert(entry);
    EXPECT_TRUE(context().save());
    return entry;
}

Ptr<DictionaryCategoryMeta> SyncFixture::addCategory(const QString& name, std::optional<QString> originalName,
                                                     const QString& icon, const QDateTime& updatedAt) {
    auto row = std::make_shared<DictionaryCategoryMeta>(name, std::move(originalName), icon);
    row->setUpdatedAt(updatedAt);
    context().insert(row);
    EXPECT_TRUE(context().save());
    return row;
}

Ptr<DictationMode> SyncFixture::addMode(const QString& name, const QDateTime& updatedAt) {
    auto mode = std::make_shared<DictationMode>(name, QStringLiteral("instructions of ") + name, std::nullopt, std::nullopt,
                                                false, 0, std::nullopt);
    mode->setUpdatedAt(updatedAt);
    context().insert(mode);
    EXPECT_TRUE(context().save());
    return mode;
}

}  // namespace murvo::test
