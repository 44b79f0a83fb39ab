// A pull reply applied to the store and the settings: the newer-than rule, deletions,
// bindings, accepted settings, and the creation-time backfill that steers "since".
#include "support/SyncFixture.h"

#include "data/AppBinding.h"
#include "data/DictationMode.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/DictionaryWord.h"
#include "data/URLBinding.h"
#include "sync/SyncManager.h"

namespace murvo::test {
namespace {

// The three times lie one day apart, so each outcome follows from their order alone. They carry
// milliseconds because an update time without a fraction does not read, as the word "no time"
// shows below.
constexpr auto kEarly = "2026-01-01T00:00:00.000Z";
constexpr auto kLocal = "2026-01-02T00:00:00.000Z";
constexpr auto kLate = "2026-01-03T00:00:00.000Z";

// Each test fills the store with local records, hands hand-built pull records to one of
// SyncManager's static functions, saves, and reads the store back. The lookups scan what is
// stored, so a removed record shows up as null instead of as a stale pointer held by the test.
class SyncPullApplyTest : public SyncFixture {
protected:
    Ptr<DictionaryWord> word(const QString& text) {
        for (const auto& w : all<DictionaryWord>()) {
            if (w->word() == text) return w;
        }
        return nullptr;
    }
    // Looks up by id, not by name, because applying a record replaces the name: "Local" is called
    // "Pulled" afterwards.
    Ptr<DictationMode> mode(const QUuid& id) {
        for (const auto& m : all<DictationMode>()) {
            if (m->id() == id) return m;
        }
        return nullptr;
    }
    // Default, enabled and sort order are set to true, false and 7, where a mode from addMode has
    // false, true and 0, so a field that was not copied is noticed. The icon and output language
    // stay absent unless a test sets them.
    static SyncModePull pulledMode(const QUuid& id, const QString& updatedAt) {
        SyncModePull pulled;
        // Upper case without braces is the form in which a push sends the id, so the pulled record
        // uses it too.
        pulled.clientId = id.toString(QUuid::WithoutBraces).toUpper();
        pulled.name = QStringLiteral("Pulled");
        pulled.customInstructions = QStringLiteral("pulled instructions");
        pulled.languageCode = QStringLiteral("ja");
        pulled.isDefault = true;
        pulled.isEnabled = false;
        pulled.sortOrder = 7;
        // The same pair twice, with outer spaces and capitals: trimming, lowercasing or removing
        // duplicates while applying would change either the count or the text checked later.
        pulled.appBindings = {{QStringLiteral(" Org.Example "), QStringLiteral("Example")},
                              {QStringLiteral(" Org.Example "), QStringLiteral("Example")}};
        pulled.urlBindings = {{QStringLiteral("Example.COM")}};
        pulled.updatedAt = updatedAt;
        return pulled;
    }
};

// Covers one word per rule: a newer record, an equal time, an older record, a deletion of a stored
// and of an unknown word, a new word, and one whose update time cannot be read.
TEST_F(SyncPullApplyTest, WordsFollowTheNewerRecordAndTakeCreationTimesRegardless) {
    // The pulled record has no value for the auto-detected flag, so the flag is set here to prove
    // that a newer record leaves it alone.
    addWord(QStringLiteral("older"), QStringLiteral("Local"), at(kLocal))->setIsAutoDetected(true);
    addWord(QStringLiteral("same"), QStringLiteral("Local"), at(kLocal));
    addWord(QStringLiteral("edited"), QStringLiteral("Local"), at(kLate));
    // The local time is later than the deletion's kEarly, and the word must go all the same:
    // deletions are not compared by time.
    addWord(QStringLiteral("deleted"), QStringLiteral("Local"), at(kLate));
    save();

    // The fields are word, category, deletion flag, update time and creation time, in that order.
    // The clock supplies the time of the pull where an update time cannot be used.
    SyncManager::applyPulledWords(
        {
            {QStringLiteral("older"), std::nullopt, false, kLate, QStringLiteral("2025-12-01T00:00:00Z")},
            {QStringLiteral("same"), QStringLiteral("Pulled"), false, kLocal, QStringLiteral("2025-12-02T00:00:00.000Z")},
            {QStringLiteral("edited"), QStringLiteral("Pulled"), false, kLocal, QStringLiteral("not a time")},
            {QStringLiteral("deleted"), std::nullopt, true, kEarly, std::nullopt},
            {QStringLiteral("never here"), std::nullopt, true, kEarly, std::nullopt},
            {QStringLiteral("new"), QStringLiteral("Pulled"), false, kEarly, QStringLiteral("2025-11-01T00:00:00.000Z")},
            {QStringLiteral("no time"), std::nullopt, false, QStringLiteral("2026-01-05T00:00:00Z"), std::nullopt},
        },
        context(), clock);
    save();

    auto older = word(QStringLiteral("older"));
    // The newer record has no category, and that clears the local "Local" instead of meaning
    // "unchanged".
    EXPECT_EQ(older->category(), std::nullopt);
    EXPECT_EQ(older->updatedAt(), at(kLate));
    // This creation time came without a fraction and is read all the same, so creation times
    // accept a form that update times do not.
    EXPECT_EQ(older->createdAt(), at("2025-12-01T00:00:00.000Z"));
    EXPECT_TRUE(older->isAutoDetected());
    // An equal time is not newer, yet the creation time is applied.
    auto same = word(QStringLiteral("same"));
    EXPECT_EQ(same->category(), "Local");
    EXPECT_EQ(same->createdAt(), at("2025-12-02T00:00:00.000Z"));
    auto edited = word(QStringLiteral("edited"));
    EXPECT_EQ(edited->category(), "Local");
    EXPECT_EQ(edited->createdAt(), clock.wallNow());  // an unreadable creation time is ignored
    EXPECT_EQ(word(QStringLiteral("deleted")), nullptr);
    // Deleting an unknown word must not leave a row behind.
    EXPECT_EQ(word(QStringLiteral("never here")), nullptr);
    auto created = word(QStringLiteral("new"));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->category(), "Pulled");
    EXPECT_FALSE(created->isAutoDetected());
    EXPECT_EQ(created->updatedAt(), at(kEarly));
    EXPECT_EQ(created->createdAt(), at("2025-11-01T00:00:00.000Z"));
    // Without a fraction the time does not read: the time of the pull stands in.
    EXPECT_EQ(word(QStringLiteral("no time"))->updatedAt(), clock.wallNow());
    // Four local words less "deleted", plus "new" and "no time", make five.
    EXPECT_EQ(all<DictionaryWord>().size(), 5u);
}

// Unlike a word, a deleted category stays stored with its flag set, and the full push later reads
// that row to send the deletion. The name identifies the row, while the original name is an
// ordinary field that a newer record may change.
TEST_F(SyncPullApplyTest, CategoriesKeepTheirRowAsDeletionMarkerAndNeverChangeName) {
    addCategory(QStringLiteral("Renamed"), QStringLiteral("Names"), QStringLiteral("person"), at(kLocal));
    addCategory(QStringLiteral("Kept"), std::nullopt, QStringLiteral("star"), at(kLate));
    addCategory(QStringLiteral("Dropped"), std::nullopt, QStringLiteral("trash"), at(kLate));

    // The fields are name, original name, icon, deletion flag and update time. "Kept" is pulled
    // with kLocal against a stored kLate, so neither its icon nor its original name may change.
    SyncManager::applyPulledCategories(
        {
            {QStringLiteral("Renamed"), std::nullopt, QStringLiteral("tag"), false, kLate},
            {QStringLiteral("Kept"), QStringLiteral("Work"), QStringLiteral("tag"), false, kLocal},
            {QStringLiteral("Dropped"), std::nullopt, QStringLiteral("x"), true, kEarly},
            {QStringLiteral("Unknown"), std::nullopt, QStringLiteral("x"), true, kEarly},
            {QStringLiteral("Fresh"), QStringLiteral("Places"), QStringLiteral("map"), false, kEarly},
        },
        context(), clock);
    save();

    // The map holds the live objects, so the check after the second apply sees the change through
    // the same pointer without another fetch.
    std::map<QString, Ptr<DictionaryCategoryMeta>> rows;
    for (const auto& row : all<DictionaryCategoryMeta>()) rows[row->name()] = row;
    // Three local rows and "Fresh". The count is asserted before the lookups because the map's
    // index operator would add a null entry for a missing name.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows["Renamed"]->originalName(), std::nullopt);
    EXPECT_EQ(rows["Renamed"]->icon(), "tag");
    EXPECT_EQ(rows["Renamed"]->updatedAt(), at(kLate));
    EXPECT_EQ(rows["Kept"]->icon(), "star");
    EXPECT_EQ(rows["Kept"]->originalName(), std::nullopt);
    // A deletion applies whatever the times say.
    EXPECT_TRUE(rows["Dropped"]->isDeleted());
    // The marker takes the deletion's own time even though it is older than the local one. That
    // lets the kLate record below count as newer and revive the row.
    EXPECT_EQ(rows["Dropped"]->updatedAt(), at(kEarly));
    EXPECT_EQ(rows["Fresh"]->originalName(), "Places");
    EXPECT_FALSE(rows["Fresh"]->isDeleted());
    // Uses count, since indexing would insert the very name that must be absent.
    EXPECT_EQ(rows.count("Unknown"), 0u);

    // A newer live record brings a deleted entry back.
    SyncManager::applyPulledCategories({{QStringLiteral("Dropped"), std::nullopt, QStringLiteral("x"), false, kLate}},
                                       context(), clock);
    save();
    EXPECT_FALSE(rows["Dropped"]->isDeleted());
}

TEST_F(SyncPullApplyTest, ANewerModeReplacesItsFieldsAndEveryBinding) {
    auto local = addMode(QStringLiteral("Local"), at(kLocal));
    // Kept from before the pull, to show that replacing the fields does not touch the creation
    // time.
    const QDateTime created = local->createdAt();
    // Differs from the pulled " Org.Example " in case and spaces, so an old binding that survived
    // can be told from a new one.
    auto app = std::make_shared<AppBinding>(QStringLiteral("org.example"), QStringLiteral("Example"));
    app->setMode(local);
    save();
    auto stale = addMode(QStringLiteral("Stale"), at(kLate));
    auto doomed = addMode(QStringLiteral("Doomed"), at(kLate));
    auto otherDefault = addMode(QStringLiteral("Default"), at(kLate));
    otherDefault->setIsDefault(true);
    save();
    const QUuid remoteId = QUuid::createUuid();

    // No local mode has this id, so there is no time to compare with and the old kEarly does not
    // keep it out.
    SyncModePull remote = pulledMode(remoteId, kEarly);
    // Ids match whatever their case: this one is sent in lower case and is still found under
    // remoteId.
    remote.clientId = remote.clientId.toLower();
    remote.outputLanguage = QStringLiteral("en");
    // Carries the latest time, so only its unreadable id can keep it out. It stands in the middle
    // of the list to show that the records after it are still applied.
    SyncModePull bad = pulledMode(QUuid::createUuid(), kLate);
    bad.clientId = QStringLiteral("not-a-uuid");
    SyncModePull deleted = pulledMode(doomed->id(), kEarly);
    deleted.isDeleted = true;
    SyncManager::applyPulledModes({pulledMode(local->id(), kLate), pulledMode(stale->id(), kLocal), bad, deleted, remote},
                                  context(), clock);
    save();

    EXPECT_EQ(local->name(), "Pulled");
    EXPECT_EQ(local->customInstructions(), "pulled instructions");
    EXPECT_EQ(local->languageCode(), "ja");
    EXPECT_EQ(local->outputLanguage(), std::nullopt);
    EXPECT_EQ(local->iconName(), std::nullopt);
    EXPECT_TRUE(local->isDefault());
    EXPECT_FALSE(local->isEnabled());
    EXPECT_EQ(local->sortOrder(), 7);
    EXPECT_EQ(local->updatedAt(), at(kLate));
    EXPECT_EQ(local->createdAt(), created);
    ASSERT_EQ(local->appBindings().size(), 2u);  // stored as pulled: duplicates and spaces kept
    for (const auto& binding : local->appBindings()) EXPECT_EQ(binding->bundleID(), " Org.Example ");
    ASSERT_EQ(local->urlBindings().size(), 1u);
    EXPECT_EQ(local->urlBindings()[0]->pattern(), "Example.COM");
    // The old binding is gone from the store too: two for this mode, two for the new one.
    EXPECT_EQ(all<AppBinding>().size(), 4u);
    for (const auto& binding : all<AppBinding>()) EXPECT_NE(binding->bundleID(), "org.example");

    EXPECT_EQ(stale->name(), "Stale");
    EXPECT_EQ(mode(doomed->id()), nullptr);
    EXPECT_TRUE(otherDefault->isDefault());  // a pulled default leaves others alone

    auto fresh = mode(remoteId);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->outputLanguage(), "en");
    EXPECT_EQ(fresh->createdAt(), clock.wallNow());
    EXPECT_EQ(fresh->updatedAt(), at(kEarly));
    EXPECT_EQ(fresh->appBindings().size(), 2u);
    EXPECT_EQ(fresh->urlBindings().size(), 1u);
    // Local, Stale, Default and the new one; Doomed was deleted and the unreadable id added
    // nothing.
    EXPECT_EQ(all<DictationMode>().size(), 4u);
}

TEST_F(SyncPullApplyTest, OnlyTheSpeechLanguageOfThisKindIsWritten) {
    const QString language = QStringLiteral("speechLanguage");
    struct Case {
        const char* key;
        const char* value;
        QVariant stored;  // invalid: left alone
    };
    // Values are JSON text, so the quotes around ja are removed on the way in. Only the bare key
    // or the exact suffix ":macos" is accepted. A JSON null, or two values separated by a comma,
    // is not a usable text and leaves the setting as it was.
    const std::vector<Case> cases{
        {"speechLanguage", R"("ja")", QStringLiteral("ja")},
        {"speechLanguage:macos", R"("ko")", QStringLiteral("ko")},
        {"speechLanguage:windows", R"("ko")", {}},
        {"speechLanguage:", R"("ko")", {}},
        {":speechLanguage:macos", R"("ko")", {}},
        {"speechLanguage:macos:x", R"("ko")", {}},
        {"saveAudioRecording", "false", {}},
        {"speechLanguage", "not json", {}},
        {"speechLanguage", "null", {}},
        {"speechLanguage", R"("a","b")", {}},
    };
    for (const auto& c : cases) {
        // Reset for each case, so a value written by the previous case cannot pass for a result of
        // this one.
        defaults.setValue(language, QStringLiteral("before"));
        defaults.remove(QStringLiteral("SyncManager.preferencesChangedAt"));
        SyncManager::applyPulledPreferences({{QString::fromLatin1(c.key), QString::fromLatin1(c.value), kEarly}}, defaults);
        const QVariant expected = c.stored.isValid() ? c.stored : QVariant(QStringLiteral("before"));
        EXPECT_EQ(defaults.value(language), expected) << c.key << " " << c.value;
        EXPECT_FALSE(defaults.hasStoredValue(QStringLiteral("saveAudioRecording"))) << c.key;
    }
}

// The last sync time is handed out only when two things are stored: that time and the backfill
// flag. Each is taken away in turn.
TEST_F(SyncPullApplyTest, SinceIsSentOnlyOnceCreationTimesHaveArrived) {
    const QString last = QStringLiteral("SyncManager.lastSyncTime");
    const QString flag = QStringLiteral("SyncManager.createdAtBackfillDone.v1");
    defaults.setValue(last, QStringLiteral("S1"));
    EXPECT_EQ(SyncManager::pullSinceValue(defaults), std::nullopt);

    const SyncDictionaryWordPull withoutCreation{QStringLiteral("a"), std::nullopt, false, kEarly, std::nullopt};
    SyncManager::updateCreatedAtBackfillFlag({withoutCreation}, defaults);
    EXPECT_EQ(SyncManager::pullSinceValue(defaults), std::nullopt);
    EXPECT_FALSE(defaults.hasStoredValue(flag));

    SyncDictionaryWordPull withCreation = withoutCreation;
    withCreation.createdAt = QString::fromLatin1(kEarly);
    // One word with a creation time is enough to set the flag, even beside a word without one.
    SyncManager::updateCreatedAtBackfillFlag({withoutCreation, withCreation}, defaults);
    EXPECT_EQ(SyncManager::pullSinceValue(defaults), "S1");

    // Cleared so that the empty list has to set the flag by itself.
    defaults.remove(flag);
    SyncManager::updateCreatedAtBackfillFlag({}, defaults);  // no words: nothing left to backfill
    EXPECT_TRUE(defaults.boolValue(flag));
    // With the flag set but no stored time there is nothing to send.
    defaults.remove(last);
    EXPECT_EQ(SyncManager::pullSinceValue(defaults), std::nullopt);
}

}  // namespace
}  // namespace murvo::test
