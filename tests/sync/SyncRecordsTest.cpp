// The sync documents' JSON form, both directions, and the timestamp form.
#include "service/ServiceReplies.h"
#include "sync/SyncDateFormatter.h"
#include "sync/SyncPullResponse.h"
#include "sync/SyncPushRequest.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTimeZone>

namespace murvo {
namespace {

// A literal that does not parse is reported here, apart from any decoding failure. EXPECT is used
// because googletest's ASSERT macros return without a value and cannot stand in a function that
// returns one. After a parse error the result is an empty object.
QJsonObject json(const char* text) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
    return document.object();
}

// QJsonObject writes its keys in sorted order, so the text can be compared with a literal whatever
// the order of insertion.
QString compact(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Three treatments of a missing value are told apart: a part or list that is absent has no key, a
// category or original name is sent as null, and an output language is left out.
TEST(SyncPushRequestTest, AbsentValuesAreLeftOutOrNullAsEachMemberRequires) {
    SyncModePush mode;
    mode.clientId = QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E");
    mode.name = QStringLiteral("Mail");
    mode.customInstructions = QStringLiteral("Formal.");
    mode.languageCode = QStringLiteral("zh-TW");
    mode.iconName = QStringLiteral("text.bubble");
    mode.sortOrder = 3;
    mode.updatedAt = QStringLiteral("2026-01-01T09:00:00.000Z");

    SyncPushRequest request;
    // The four lists are, in order, changed words, deleted words, changed categories and deleted
    // categories. The second and fourth are absent, so only "categories" and "upsert" may appear
    // as keys.
    request.dictionary = SyncDictionaryPush{
        std::vector<SyncDictionaryWordPush>{{QStringLiteral("Murvo"), std::nullopt, QStringLiteral("2026-01-01T09:00:00.000Z")}},
        std::nullopt,
        std::vector<SyncDictionaryCategoryPush>{
            {QStringLiteral("Work"), std::nullopt, QStringLiteral("briefcase"), QStringLiteral("2026-01-01T09:00:00.000Z")}},
        std::nullopt};
    request.modes = SyncModesPush{std::vector<SyncModePush>{mode}, std::vector<QString>{mode.clientId}};

    const QJsonObject body = request.toJson();
    // The preferences were never set on the request, so their key is missing.
    EXPECT_FALSE(body.contains("preferences"));
    const QJsonObject dictionary = body["dictionary"].toObject();
    EXPECT_EQ(dictionary.keys(), (QStringList{"categories", "upsert"}));
    const QJsonObject word = dictionary["upsert"].toArray()[0].toObject();
    // Checks for the key first: the category has to be written as null, not dropped.
    EXPECT_TRUE(word.contains("category"));
    EXPECT_TRUE(word["category"].isNull());
    const QJsonObject category = dictionary["categories"].toArray()[0].toObject();
    EXPECT_TRUE(category["originalName"].isNull());

    const QJsonObject modes = body["modes"].toObject();
    EXPECT_EQ(modes["delete"].toArray(), QJsonArray{mode.clientId});
    const QJsonObject pushed = modes["upsert"].toArray()[0].toObject();
    EXPECT_FALSE(pushed.contains("outputLanguage"));
    // Bindings that were never filled are still written, as empty lists.
    EXPECT_EQ(pushed["appBindings"], QJsonArray());
    EXPECT_EQ(pushed["urlBindings"], QJsonArray());
    EXPECT_EQ(pushed["sortOrder"].toInteger(), 3);
    // The full key list also catches a member that was added or renamed, which the single checks
    // above would miss.
    EXPECT_EQ(pushed.keys(), (QStringList{"appBindings", "clientId", "customInstructions", "iconName", "isDefault",
                                          "isEnabled", "languageCode", "name", "sortOrder", "updatedAt", "urlBindings"}));

    // The request holds its own copy of the mode, so these changes affect only the second
    // conversion, made from the mode directly.
    mode.outputLanguage = QStringLiteral("en");
    mode.appBindings = {{QStringLiteral("org.example.mail"), QStringLiteral("Mail")}};
    mode.urlBindings = {{QStringLiteral("*.example.com")}};
    const QJsonObject bound = mode.toJson();
    EXPECT_EQ(bound["outputLanguage"], "en");
    EXPECT_EQ(compact(bound["appBindings"].toArray()[0].toObject()), R"({"bundleId":"org.example.mail","displayName":"Mail"})");
    EXPECT_EQ(compact(bound["urlBindings"].toArray()[0].toObject()), R"({"pattern":"*.example.com"})");
}

// Each list can be absent, present but empty, or filled. Only a filled one makes the request count
// as carrying something, yet an empty one still shows in the JSON as [].
TEST(SyncPushRequestTest, EmptinessLooksThroughAbsentAndEmptyLists) {
    // The unset time is written as an empty text, not as null, as the last case expects.
    const std::vector<SyncPreferencePush> preference{{QStringLiteral("speechLanguage"), QStringLiteral("\"ja\""), QString()}};
    struct Case {
        const char* name;
        SyncPushRequest request;
        bool empty;
        const char* json;
    };
    const std::vector<Case> cases{
        {"nothing at all", {}, true, "{}"},
        {"an empty dictionary part", {SyncDictionaryPush{}, std::nullopt, std::nullopt}, true, R"({"dictionary":{}})"},
        {"empty lists everywhere",
         {SyncDictionaryPush{std::vector<SyncDictionaryWordPush>{}, std::vector<QString>{}, std::nullopt, std::nullopt},
          SyncModesPush{std::vector<SyncModePush>{}, std::nullopt}, std::vector<SyncPreferencePush>{}},
         true, R"({"dictionary":{"delete":[],"upsert":[]},"modes":{"upsert":[]},"preferences":[]})"},
        {"one deleted word",
         {SyncDictionaryPush{std::nullopt, std::vector<QString>{"gone"}, std::nullopt, std::nullopt}, std::nullopt, std::nullopt},
         false, R"({"dictionary":{"delete":["gone"]}})"},
        {"one deleted mode", {std::nullopt, SyncModesPush{std::nullopt, std::vector<QString>{"ID"}}, std::nullopt}, false,
         R"({"modes":{"delete":["ID"]}})"},
        {"the preference alone", {std::nullopt, std::nullopt, preference}, false,
         R"({"preferences":[{"key":"speechLanguage","updatedAt":"","value":"\"ja\""}]})"},
    };
    for (const auto& c : cases) {
        // Emptiness and JSON are checked apart because they can differ: {"dictionary":{}} is not a
        // bare {}, but the request still counts as empty.
        EXPECT_EQ(c.request.isEmpty(), c.empty) << c.name;
        EXPECT_EQ(compact(c.request.toJson()), QString::fromUtf8(c.json)) << c.name;
    }
}

// A valid mode that the failing cases below alter by replacing text. Their fragments must match
// this literal exactly, spacing included; otherwise the replacement does nothing, the reply
// decodes, and the case fails. The language, output language and icon are left out because they
// are optional.
constexpr const char* kMode =
    R"({"clientId":"0F8FAD5B-D9CB-469F-A165-70867728950E","name":"Mail","customInstructions":"","isDefault":false,
        "isEnabled":true,"sortOrder":2,"appBindings":[{"bundleId":"a","displayName":"A"}],"urlBindings":[],
        "isDeleted":false,"updatedAt":"2026-01-01T09:00:00.000Z"})";

// Surrounds one mode with every other required member, so a decoding failure can come only from
// the mode itself.
QString pullWithMode(const QString& mode) {
    return QStringLiteral(R"({"dictionary":[],"dictionaryCategories":[],"modes":[%1],"preferences":[],"serverTime":"S"})")
        .arg(mode);
}

TEST(SyncPullResponseTest, ReadsOptionalMembersAsAbsentAndIgnoresUnknownOnes) {
    // Times such as "T1" are no real times and still decode: they stay text here and are
    // interpreted only when the reply is applied. Unknown members, both inside a word and at the
    // top level, must not cause an error.
    const SyncPullResponse reply = SyncPullResponse::decode(json(R"({
        "dictionary":[{"word":"Murvo","isDeleted":false,"updatedAt":"T1"},
                      {"word":"x","category":"Work","isDeleted":true,"updatedAt":"T2","createdAt":"T0","extra":1}],
        "dictionaryCategories":[{"name":"Work","originalName":null,"icon":"briefcase","isDeleted":false,"updatedAt":"T3"}],
        "modes":[{"clientId":"c","name":"Mail","customInstructions":"i","languageCode":null,"iconName":null,
                  "isDefault":true,"isEnabled":false,"sortOrder":-4,"appBindings":[],"urlBindings":[{"pattern":"p"}],
                  "isDeleted":false,"updatedAt":"T4"}],
        "preferences":[{"key":"speechLanguage:macos","value":"\"ja\"","updatedAt":"T5"}],
        "serverTime":"opaque 1","future":{"a":1}})"));
    ASSERT_EQ(reply.dictionary.size(), 2u);
    EXPECT_EQ(reply.dictionary[0].category, std::nullopt);
    EXPECT_EQ(reply.dictionary[0].createdAt, std::nullopt);
    EXPECT_EQ(reply.dictionary[1].category, "Work");
    EXPECT_TRUE(reply.dictionary[1].isDeleted);
    EXPECT_EQ(reply.dictionary[1].createdAt, "T0");
    // Sent as null, and read the same as a member that is missing.
    EXPECT_EQ(reply.dictionaryCategories.at(0).originalName, std::nullopt);
    const SyncModePull& mode = reply.modes.at(0);
    EXPECT_EQ(mode.iconName, std::nullopt);
    EXPECT_EQ(mode.languageCode, std::nullopt);
    // Missing from the reply altogether, whereas the icon and language above were sent as null;
    // all three come out absent.
    EXPECT_EQ(mode.outputLanguage, std::nullopt);
    // An empty code is how a mode that follows the global language travels.
    const SyncPullResponse following = SyncPullResponse::decode(json(R"({
        "dictionary":[],"dictionaryCategories":[],"preferences":[],"serverTime":"S",
        "modes":[{"clientId":"c","name":"Mail","customInstructions":"i","languageCode":"","isDefault":false,
                  "isEnabled":true,"sortOrder":0,"appBindings":[],"urlBindings":[],"isDeleted":false,"updatedAt":"T"}]})"));
    EXPECT_EQ(following.modes.at(0).languageCode, std::nullopt);
    EXPECT_TRUE(mode.isDefault);
    EXPECT_FALSE(mode.isEnabled);
    // A sort order may be negative; only its type is restricted.
    EXPECT_EQ(mode.sortOrder, -4);
    EXPECT_EQ(mode.urlBindings.at(0).pattern, "p");
    // The value is JSON text inside a JSON string, so its inner quotes survive this step. They are
    // removed only when the preference is applied.
    EXPECT_EQ(reply.preferences.at(0).value, "\"ja\"");
    EXPECT_EQ(reply.serverTime, "opaque 1");
}

// One broken member anywhere rejects the whole reply, so no part of it reaches the caller to be
// applied.
TEST(SyncPullResponseTest, AReplyThatBreaksARequiredMemberFailsAsAWhole) {
    QString mode = QString::fromUtf8(kMode);
    // The unaltered mode has to decode first; otherwise every altered one below could throw for a
    // reason unrelated to its change.
    ASSERT_NO_THROW(SyncPullResponse::decode(json(pullWithMode(mode).toUtf8())));
    struct Case {
        const char* name;
        QString reply;
    };
    // Each case copies the mode first, because QString's replace edits in place and the changes
    // would pile up. Numbers are not converted: 2.5 is not rounded and "2" is not read as 2. An
    // icon may be absent or null, but a number in its place is an error.
    const std::vector<Case> cases{
        {"no category list", R"({"dictionary":[],"modes":[],"preferences":[],"serverTime":"S"})"},
        {"no server time", R"({"dictionary":[],"dictionaryCategories":[],"modes":[],"preferences":[]})"},
        {"a null list", R"({"dictionary":null,"dictionaryCategories":[],"modes":[],"preferences":[],"serverTime":"S"})"},
        {"a mode without its enabled flag", pullWithMode(QString(mode).replace(R"("isEnabled":true,)", ""))},
        {"a fractional sort order", pullWithMode(QString(mode).replace(R"("sortOrder":2)", R"("sortOrder":2.5)"))},
        {"a sort order as text", pullWithMode(QString(mode).replace(R"("sortOrder":2)", R"("sortOrder":"2")"))},
        {"a deletion flag as text", pullWithMode(QString(mode).replace(R"("isDeleted":false)", R"("isDeleted":"false")"))},
        {"a null name", pullWithMode(QString(mode).replace(R"("name":"Mail")", R"("name":null)"))},
        {"an icon of another type", pullWithMode(QString(mode).replace(R"("name":"Mail")", R"("name":"Mail","iconName":5)"))},
        {"a binding without its name",
         pullWithMode(QString(mode).replace(R"(,"displayName":"A")", ""))},
        {"a word that is not an object",
         R"({"dictionary":["Murvo"],"dictionaryCategories":[],"modes":[],"preferences":[],"serverTime":"S"})"},
    };
    for (const auto& c : cases) {
        EXPECT_THROW(SyncPullResponse::decode(json(c.reply.toUtf8())), DecodingError) << c.name;
    }
}

TEST(SyncPushResponseTest, AnyDecodableReplyCountsWhateverItsOkSays) {
    // A false "ok" is reported to the caller as a value and is not treated as a decoding error.
    const auto reply = SyncPushResponse::decode(json(R"({"ok":false,"serverTime":"S9"})"));
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.serverTime, "S9");
    // Both members are required, and a text does not pass for a flag.
    EXPECT_THROW(SyncPushResponse::decode(json(R"({"ok":true})")), DecodingError);
    EXPECT_THROW(SyncPushResponse::decode(json(R"({"ok":"yes","serverTime":"S"})")), DecodingError);
}

TEST(SyncDateFormatterTest, WritesUtcWithMillisecondsAndReadsBothForms) {
    // 05:06:07.089 at eight hours ahead of UTC is 21:06:07.089 on the day before, so the expected
    // text checks the change of date too. The 89 milliseconds must be padded to .089.
    const QDateTime moment(QDate(2026, 3, 4), QTime(5, 6, 7, 89), QTimeZone(8 * 3600));
    EXPECT_EQ(syncDateFormatter().string(moment), "2026-03-03T21:06:07.089Z");
    const QDateTime utc = moment.toUTC();

    struct Case {
        const char* text;
        std::optional<QDateTime> withFraction;
        std::optional<QDateTime> parsed;  // parseSyncDate
    };
    // The same moment without its 89 milliseconds, which is what a text without a fraction can
    // express.
    const QDateTime whole = utc.addMSecs(-89);
    // Offsets are applied: 16:06:07-05:00 is 21:06:07 UTC. More than three fraction digits are
    // accepted, and .08912 reads as .089. A space in place of the T, a day that does not exist and
    // a missing zone are all refused by both readers.
    const std::vector<Case> cases{
        {"2026-03-03T21:06:07.089Z", utc, utc},
        {"2026-03-04T05:06:07.089+08:00", utc, utc},
        {"2026-03-03T21:06:07.08912Z", utc, utc},
        {"2026-03-03T21:06:07Z", std::nullopt, whole},
        {"2026-03-03T16:06:07-05:00", std::nullopt, whole},
        {"2026-03-03 21:06:07.089Z", std::nullopt, std::nullopt},
        {"2026-02-30T21:06:07.000Z", std::nullopt, std::nullopt},
        {"2026-03-03T21:06:07.089", std::nullopt, std::nullopt},
        {"yesterday", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        // This reader insists on a fraction, while parseSyncDate takes either form. The rows with
        // a whole second are the only ones where the two differ.
        EXPECT_EQ(syncDateFormatter().date(QString::fromLatin1(c.text)), c.withFraction) << c.text;
        EXPECT_EQ(parseSyncDate(QString::fromLatin1(c.text)), c.parsed) << c.text;
    }
    // The reader without a fraction refuses one, so neither formatter alone covers both forms.
    EXPECT_EQ(syncDateFormatterNoFraction().date(QStringLiteral("2026-03-03T21:06:07.089Z")), std::nullopt);
}

}  // namespace
}  // namespace murvo
