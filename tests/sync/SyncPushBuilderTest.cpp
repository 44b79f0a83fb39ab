// Push requests built from the model store: everything, or what the marks name.
#include "support/SyncFixture.h"

#include "data/AppBinding.h"
#include "data/DictationMode.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/DictionaryWord.h"
#include "data/URLBinding.h"
#include "sync/SyncPushBuilder.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace murvo::test {
namespace {

// Each test stores records and settings, builds a request, and compares its JSON. A full push
// reads the whole store and a dirty push reads only what the marks name; both take the setting
// from the same defaults.
class SyncPushBuilderTest : public SyncFixture {
protected:
    // Registers zh-TW without storing it. The tests depend on that difference: a full push sends
    // the language only when it is stored, while a dirty push with the settings marked sends the
    // registered one too.
    SyncPushBuilderTest() { defaults.registerDefaults({{QStringLiteral("speechLanguage"), QStringLiteral("zh-TW")}}); }

    // Sorts the texts so that no test depends on the order in which the store returns its records.
    // Capitals sort first, which puts "Murvo" before "auto". Without a member name the elements
    // themselves are read as texts.
    static QStringList texts(const QJsonValue& list, const char* member = nullptr) {
        QStringList out;
        for (const auto& item : list.toArray()) out << (member ? item.toObject()[member].toString() : item.toString());
        out.sort();
        return out;
    }
};

TEST_F(SyncPushBuilderTest, FullPushCarriesEveryRecordWithItsDefaultsFilledIn) {
    // Stores the same value as the registered default: being stored is what makes the full push
    // send it, not being different.
    defaults.setValue(QStringLiteral("speechLanguage"), QStringLiteral("zh-TW"));
    defaults.setValue(QStringLiteral("SyncManager.preferencesChangedAt"), QStringLiteral("2026-01-01T09:00:00.000Z"));
    addWord(QStringLiteral("Murvo"), std::nullopt, at("2026-01-02T03:04:05.678Z"));
    // Words that were detected automatically are pushed like the others.
    auto auto_ = std::make_shared<DictionaryWord>(QStringLiteral("auto"), QStringLiteral("Work"), true);
    context().insert(auto_);
    addCategory(QStringLiteral("Gone"), QStringLiteral("Names"), QStringLiteral("person"), at("2026-01-01T00:00:00.000Z"))
        ->setIsDeleted(true);
    auto mode = addMode(QStringLiteral("Mail"), at("2026-01-05T00:00:00.000Z"));
    // The two modes complement each other: Bare has a language, output language and icon but no
    // bindings, and Mail has bindings but none of those three. Every optional member is thus seen
    // both filled and unfilled.
    auto bare = addMode(QStringLiteral("Bare"), at("2026-01-05T00:00:00.000Z"));
    bare->setOutputLanguage(QStringLiteral("en"));
    bare->setLanguageCode(QStringLiteral("ja"));
    bare->setIconName(QStringLiteral("star"));
    auto app = std::make_shared<AppBinding>(QStringLiteral("org.example.mail"), QStringLiteral("Mail"));
    app->setMode(mode);
    auto site = std::make_shared<URLBinding>(QStringLiteral("mail.example.com"));
    site->setMode(mode);
    save();

    const QJsonObject body = buildFullPushRequest(context(), defaults).toJson();
    const QJsonObject dictionary = body["dictionary"].toObject();
    // No "categories" key, because the only stored category is deleted, and no "delete" key,
    // because a removed word leaves no row from which a full push could name it.
    EXPECT_EQ(dictionary.keys(), (QStringList{"deleteCategories", "upsert"}));
    EXPECT_EQ(texts(dictionary["upsert"], "word"), (QStringList{"Murvo", "auto"}));
    for (const auto& value : dictionary["upsert"].toArray()) {
        const QJsonObject word = value.toObject();
        if (word["word"] == "Murvo") {
            // Qt reports a missing key as undefined, not null, so this also proves that the
            // category is written out.
            EXPECT_TRUE(word["category"].isNull());
            EXPECT_EQ(word["updatedAt"], "2026-01-02T03:04:05.678Z");
        }
    }
    // A deleted category's marker travels as a deletion: as an entry it would be live again.
    EXPECT_EQ(dictionary["deleteCategories"], QJsonArray{"Gone"});

    const QJsonArray modes = body["modes"].toObject()["upsert"].toArray();
    ASSERT_EQ(modes.size(), 2);
    // A removed mode leaves no row either, so only a dirty push can name it.
    EXPECT_FALSE(body["modes"].toObject().contains("delete"));
    for (const auto& value : modes) {
        const QJsonObject pushed = value.toObject();
        if (pushed["name"] == "Mail") {
            EXPECT_EQ(pushed["clientId"], mode->id().toString(QUuid::WithoutBraces).toUpper());
            EXPECT_EQ(pushed["languageCode"], "");  // follows the global language
            // Stands in for an icon that was never set.
            EXPECT_EQ(pushed["iconName"], "text.bubble");
            // An unset output language is left out altogether, unlike a word's category, which is
            // sent as null.
            EXPECT_FALSE(pushed.contains("outputLanguage"));
            EXPECT_EQ(pushed["appBindings"], (QJsonArray{QJsonObject{{"bundleId", "org.example.mail"}, {"displayName", "Mail"}}}));
            EXPECT_EQ(pushed["urlBindings"], (QJsonArray{QJsonObject{{"pattern", "mail.example.com"}}}));
            EXPECT_EQ(pushed["updatedAt"], "2026-01-05T00:00:00.000Z");
        } else {
            EXPECT_EQ(pushed["languageCode"], "ja");
            EXPECT_EQ(pushed["iconName"], "star");
            EXPECT_EQ(pushed["outputLanguage"], "en");
            // A mode without bindings sends an empty list; a missing key would not compare equal.
            EXPECT_EQ(pushed["appBindings"], QJsonArray());
        }
    }
    const QJsonArray preferences = body["preferences"].toArray();
    ASSERT_EQ(preferences.size(), 1);
    EXPECT_EQ(preferences[0].toObject(),
              (QJsonObject{{"key", "speechLanguage"}, {"value", "\"zh-TW\""}, {"updatedAt", "2026-01-01T09:00:00.000Z"}}));
}

// Three states of the setting are tried: registered only, stored, and neither.
TEST_F(SyncPushBuilderTest, FullPushCarriesTheSpeechLanguageOnlyWhenItIsHeldHere) {
    // The locale's registered default alone: another installation's choice must not be overridden.
    const SyncPushRequest localeOnly = buildFullPushRequest(context(), defaults);
    EXPECT_TRUE(localeOnly.isEmpty());
    // With nothing to carry, the parts are absent and not just empty. A dirty push differs here,
    // see the vanished marks below.
    EXPECT_EQ(localeOnly.toJson(), QJsonObject());

    defaults.setValue(QStringLiteral("speechLanguage"), QStringLiteral("ja"));
    const SyncPushRequest chosen = buildFullPushRequest(context(), defaults);
    EXPECT_FALSE(chosen.isEmpty());
    EXPECT_EQ(chosen.toJson().keys(), QStringList{"preferences"});
    EXPECT_EQ(chosen.toJson()["preferences"].toArray()[0].toObject()["value"], "\"ja\"");

    // A second defaults file on which nothing is registered, so the key has no value of any kind.
    UserDefaults bare(folder.path(QStringLiteral("bare.json")));
    EXPECT_TRUE(buildFullPushRequest(context(), bare).isEmpty());
}

// The store stays the same for all cases and only the marks change. "untouched" and "Other" are
// stored but never marked, so their appearance in a body would mean that the marks were ignored.
TEST_F(SyncPushBuilderTest, DirtyPushCarriesOnlyWhatIsMarkedAndStillStored) {
    addWord(QStringLiteral("kept"), QStringLiteral("Work"), at("2026-01-01T00:00:00.000Z"));
    addWord(QStringLiteral("untouched"), std::nullopt, at("2026-01-01T00:00:00.000Z"));
    addCategory(QStringLiteral("Work"), std::nullopt, QStringLiteral("briefcase"), at("2026-01-01T00:00:00.000Z"));
    auto mode = addMode(QStringLiteral("Mail"), at("2026-01-01T00:00:00.000Z"));
    addMode(QStringLiteral("Other"), at("2026-01-01T00:00:00.000Z"));
    // Never stored, so it can serve both as a deleted mode and as a changed mode that no longer
    // exists.
    const QUuid goneMode = QUuid::createUuid();

    struct Case {
        const char* name;
        SyncChanges changes;
        const char* expected;  // the body with ids replaced by MODE / GONE
        bool empty;
    };
    SyncChanges everything;
    // "vanished" is marked as changed but not stored. It is skipped and does not turn into a
    // deletion; only names in the deleted lists are sent as such.
    everything.dirtyWords = {"kept", "vanished"};
    everything.deletedWords = {"old"};
    everything.dirtyCategories = {"Work"};
    everything.deletedCategories = {"Names"};
    everything.dirtyModeIds = {mode->id()};
    everything.deletedModeIds = {goneMode};
    everything.dirtyPrefs = true;
    SyncChanges onlyDeletedWord;
    onlyDeletedWord.deletedWords = {"old"};
    SyncChanges onlyDeletedMode;
    onlyDeletedMode.deletedModeIds = {goneMode};
    SyncChanges allVanished;
    allVanished.dirtyWords = {"vanished"};
    allVanished.dirtyModeIds = {goneMode};
    // Comparing whole bodies as text works because QJsonObject writes its keys in sorted order and
    // no list here has more than one entry. The setting goes out with the registered zh-TW and the
    // 1970 time, since nothing was chosen here.
    const std::vector<Case> cases{
        {"everything",
         everything,
         R"({"dictionary":{"categories":[{"icon":"briefcase","name":"Work","originalName":null,"updatedAt":"2026-01-01T00:00:00.000Z"}],)"
         R"("delete":["old"],"deleteCategories":["Names"],)"
         R"("upsert":[{"category":"Work","updatedAt":"2026-01-01T00:00:00.000Z","word":"kept"}]},)"
         R"("modes":{"delete":["GONE"],"upsert":[{"appBindings":[],"clientId":"MODE","customInstructions":"instructions of Mail",)"
         R"("iconName":"text.bubble","isDefault":false,"isEnabled":true,"languageCode":"","name":"Mail","sortOrder":0,)"
         R"("updatedAt":"2026-01-01T00:00:00.000Z","urlBindings":[]}]},)"
         R"("preferences":[{"key":"speechLanguage","updatedAt":"1970-01-01T00:00:00.000Z","value":"\"zh-TW\""}]})",
         false},
        {"a deleted word alone", onlyDeletedWord, R"({"dictionary":{"delete":["old"]}})", false},
        {"a deleted mode alone", onlyDeletedMode, R"({"modes":{"delete":["GONE"]}})", false},
        {"marks whose objects are gone", allVanished, R"({"dictionary":{},"modes":{}})", true},
        {"preferences not marked", SyncChanges{}, "{}", true},
    };
    for (const auto& c : cases) {
        const SyncPushRequest request = buildDirtyPushRequest(context(), c.changes, defaults);
        QString body = QString::fromUtf8(QJsonDocument(request.toJson()).toJson(QJsonDocument::Compact));
        // The ids are random on each run, so they are replaced by fixed words before the
        // comparison.
        body.replace(syncModeId(mode->id()), QStringLiteral("MODE")).replace(syncModeId(goneMode), QStringLiteral("GONE"));
        EXPECT_EQ(body, QString::fromUtf8(c.expected)) << c.name;
        // Checked apart from the body, because marks whose objects are gone give
        // {"dictionary":{},"modes":{}}, which has keys but carries nothing.
        EXPECT_EQ(request.isEmpty(), c.empty) << c.name;
    }
}

TEST_F(SyncPushBuilderTest, TheSettingCarriesTheTimeItWasChosenHere) {
    // Never chosen here (or the time does not read): older than anything the service holds,
    // so another device's choice is not overwritten by this one's default.
    const std::pair<std::optional<QString>, QString> cases[] = {
        {std::nullopt, QStringLiteral("1970-01-01T00:00:00.000Z")},
        {QStringLiteral("2026-03-01T10:00:00.500Z"), QStringLiteral("2026-03-01T10:00:00.500Z")},
        {QStringLiteral("yesterday"), QStringLiteral("1970-01-01T00:00:00.000Z")},
    };
    // The order matters: the case without a stored time must come first, because nothing removes
    // the time that a later case stores.
    for (const auto& [stored, sent] : cases) {
        if (stored) defaults.setValue(QStringLiteral("SyncManager.preferencesChangedAt"), *stored);
        // Moves the clock so that a time taken from the present would not match: what is sent
        // depends on the stored time alone.
        clock.advance(std::chrono::hours(1));
        const auto items = buildPreferenceItems(defaults);
        ASSERT_TRUE(items && items->size() == 1u);
        EXPECT_EQ(items->front().updatedAt, sent) << stored.value_or(QStringLiteral("none")).toStdString();
    }
}

TEST_F(SyncPushBuilderTest, PreferenceValuesBecomeJsonTextAsStored) {
    struct Case {
        const char* name;
        QVariant value;
        std::optional<QString> text;
    };
    // A plain true becomes 1, while a true inside a dictionary stays true. Dates and raw bytes
    // have no text form.
    const std::vector<Case> cases{
        {"a text, quoted as it stands", QStringLiteral("ja"), QStringLiteral("\"ja\"")},
        {"a text with a quote inside is not escaped", QStringLiteral("a\"b"), QStringLiteral("\"a\"b\"")},
        {"on", true, QStringLiteral("1")},
        {"off", false, QStringLiteral("0")},
        {"a whole number", QVariant::fromValue<qint64>(42), QStringLiteral("42")},
        {"a fraction", 0.25, QStringLiteral("0.25")},
        {"a list", QVariantList{1, QStringLiteral("x")}, QStringLiteral("[1,\"x\"]")},
        {"a dictionary", QVariantMap{{QStringLiteral("k"), true}}, QStringLiteral("{\"k\":true}")},
        {"a date", QDateTime(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC), std::nullopt},
        {"data", QByteArray("bytes"), std::nullopt},
    };
    for (const auto& c : cases) {
        defaults.setValue(QStringLiteral("speechLanguage"), c.value);
        EXPECT_EQ(preferenceValueText(defaults, QStringLiteral("speechLanguage")), c.text) << c.name;
        const auto items = buildPreferenceItems(defaults);
        // A value without a text form gives no list at all, not an empty list.
        EXPECT_EQ(items.has_value(), c.text.has_value()) << c.name;
    }
    // Neither stored nor registered, so there is no value to turn into text.
    EXPECT_EQ(preferenceValueText(defaults, QStringLiteral("neverSet")), std::nullopt);
}

}  // namespace
}  // namespace murvo::test
