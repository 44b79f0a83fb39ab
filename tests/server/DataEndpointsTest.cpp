// Sync push and pull, usage history, events and the system dictionary.
#include "support/AudioFixtures.h"
#include "support/ServiceTestBase.h"

#include <QJsonArray>
#include <QUrl>
#include <QJsonDocument>
#include <QRegularExpression>

namespace murvo::test {
namespace {

// Checks sync, usage history, events and the system dictionary over HTTP. fullPush() builds one
// valid sync body, which the tests send as it is or with a single part changed; push() posts it,
// and pull() reads the account's data back and checks the form of the reply. Tests that store data
// make their own account first, so their records stay apart. The serverTime of one pull serves as
// the "since" of a later one, which makes the order of pushes and pulls part of what is tested.
const char* const kModeId = "3F2504E0-4F89-11D3-9A0C-0305E82C3301";

// Each call builds a new object, so a caller may change its copy freely. Entries that have no
// category or original name carry an explicit null, since a word with the category left out is
// refused. A preference value is itself JSON text, which is why the string "zh-TW" keeps its own
// quotes inside the value. The mode id is in upper case, and the deletion test relies on that.
QJsonObject fullPush() {
    return QJsonObject{
        {"dictionary",
         QJsonObject{{"upsert", QJsonArray{QJsonObject{{"word", "Murvo"}, {"category", QJsonValue()},
                                                       {"updatedAt", "2026-03-01T10:00:00.000Z"}},
                                           QJsonObject{{"word", "Opus"}, {"category", "術語"},
                                                       {"updatedAt", "2026-03-01T10:00:01.000Z"}}}},
                     {"categories", QJsonArray{QJsonObject{{"name", "我的詞"}, {"originalName", QJsonValue()},
                                                           {"icon", "star"},
                                                           {"updatedAt", "2026-03-01T10:00:02.000Z"}}}}}},
        {"modes",
         QJsonObject{{"upsert",
                      QJsonArray{QJsonObject{{"clientId", kModeId},
                                             {"name", "郵件"},
                                             {"customInstructions", "Formal tone"},
                                             {"languageCode", "zh-TW"},
                                             {"isDefault", false},
                                             {"isEnabled", true},
                                             {"sortOrder", 2},
                                             {"iconName", "envelope"},
                                             {"appBindings", QJsonArray{QJsonObject{{"bundleId", "org.example.mail"},
                                                                                    {"displayName", "Mail"}}}},
                                             {"urlBindings", QJsonArray{QJsonObject{{"pattern", "mail.example.org"}}}},
                                             {"updatedAt", "2026-03-01T10:00:03.000Z"}}}}}},
        {"preferences", QJsonArray{QJsonObject{{"key", "speechLanguage"}, {"value", "\"zh-TW\""},
                                               {"updatedAt", "2026-03-01T10:00:04.000Z"}}}},
    };
}

class DataEndpointsTest : public ServiceTest {
protected:
    httplib::Result push(const std::string& token, const QJsonObject& body) {
        return http().Post("/api/v1/sync/push", ServiceHarness::bearer(token), compact(body), "application/json");
    }
    // Fetches everything when since is empty, otherwise only what changed after it. The time is
    // percent-encoded because it goes into a query string. The checks are EXPECT, since ASSERT
    // cannot be used in a function that returns a value; the early return therefore keeps a failed
    // request from being dereferenced and hands the caller an empty object.
    QJsonObject pull(const std::string& token, const std::string& since = {}) {
        const auto res = http().Get(since.empty() ? "/api/v1/sync/pull"
                                                  : "/api/v1/sync/pull?since=" +
                                                        QUrl::toPercentEncoding(QString::fromStdString(since)).toStdString(),
                                    ServiceHarness::bearer(token));
        EXPECT_TRUE(res);
        if (!res) return {};
        EXPECT_EQ(res->status, 200) << res->body;
        const auto reply = jsonObject(res->body);
        // An empty string means that checkRecord found nothing wrong; otherwise its text shows up
        // in the failure message.
        EXPECT_EQ(checkRecord(reply, records::syncPullResponse()), QString());
        return reply;
    }
};

TEST_F(DataEndpointsTest, PullReturnsWhatWasPushed) {
    const auto account = harness().createAccount("sync@murvo.test");
    const auto res = push(account.access, fullPush());
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(checkRecord(jsonObject(res->body), records::syncPushResponse()), QString());

    const auto reply = pull(account.access);
    const auto words = reply["dictionary"].toArray();
    // The size is asserted because the lines below index into the list. Words are expected in the
    // order they were pushed.
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[0].toObject()["word"].toString(), "Murvo");
    EXPECT_TRUE(words[0].toObject()["category"].isNull());
    EXPECT_EQ(words[1].toObject()["category"].toString(), QString::fromUtf8("術語"));
    EXPECT_EQ(words[1].toObject()["updatedAt"].toString(), "2026-03-01T10:00:01.000Z");
    EXPECT_FALSE(words[1].toObject()["isDeleted"].toBool());

    const auto categories = reply["dictionaryCategories"].toArray();
    ASSERT_EQ(categories.size(), 1);
    EXPECT_EQ(categories[0].toObject()["icon"].toString(), "star");

    const auto modes = reply["modes"].toArray();
    ASSERT_EQ(modes.size(), 1);
    // The expected mode is the pushed one plus isDeleted, which the service adds. Comparing whole
    // objects catches a member that is lost, changed or added on the way.
    auto expectedMode = fullPush()["modes"].toObject()["upsert"].toArray()[0].toObject();
    expectedMode["isDeleted"] = false;
    EXPECT_EQ(modes[0].toObject(), expectedMode);
    // A member that was not pushed must stay absent, not come back as null; contains() can tell
    // the two apart.
    EXPECT_FALSE(modes[0].toObject().contains("outputLanguage"));

    const auto preferences = reply["preferences"].toArray();
    ASSERT_EQ(preferences.size(), 1);
    // The value comes back as the same JSON text, quotes included, and not as a parsed string.
    EXPECT_EQ(preferences[0].toObject()["value"].toString(), "\"zh-TW\"");

    // Accounts do not see each other's data.
    const auto other = harness().createAccount("other@murvo.test");
    EXPECT_TRUE(pull(other.access)["dictionary"].toArray().isEmpty());
}

TEST_F(DataEndpointsTest, PullSinceReturnsOnlyLaterChangesAndDeletions) {
    const auto account = harness().createAccount("since@murvo.test");
    ASSERT_EQ(push(account.access, fullPush())->status, 200);
    // The service's own clock marks the point to continue from, so pulling again at once must
    // bring no words or modes.
    const auto since = pull(account.access)["serverTime"].toString().toStdString();
    const auto nothing = pull(account.access, since);
    EXPECT_TRUE(nothing["dictionary"].toArray().isEmpty());
    EXPECT_TRUE(nothing["modes"].toArray().isEmpty());

    // Three rules are tried at once. Murvo is deleted by its bare word. The Opus update is stamped
    // January, before the stored 2026-03-01T10:00:01.000Z, so it must lose. The mode is deleted by
    // a lower-case id although it was stored in upper case, so ids have to match regardless of
    // case.
    const QJsonObject changes{
        {"dictionary", QJsonObject{{"delete", QJsonArray{"Murvo"}},
                                   {"upsert", QJsonArray{QJsonObject{{"word", "Opus"}, {"category", "舊"},
                                                                     {"updatedAt", "2026-01-01T00:00:00.000Z"}}}}}},
        {"modes", QJsonObject{{"delete", QJsonArray{QString(kModeId).toLower()}}}},
    };
    ASSERT_EQ(push(account.access, changes)->status, 200);
    const auto later = pull(account.access, since);
    const auto words = later["dictionary"].toArray();
    ASSERT_EQ(words.size(), 1) << "the older Opus update is ignored";
    // A deletion is sent as an entry with isDeleted set, so that other devices learn of it; a word
    // that merely vanished from the list would go unnoticed.
    EXPECT_EQ(words[0].toObject()["word"].toString(), "Murvo");
    EXPECT_TRUE(words[0].toObject()["isDeleted"].toBool());
    // Stamps the service writes have the form the program parses: UTC with milliseconds.
    const QRegularExpression stamp(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$)");
    // The delete list holds words without times, so this stamp is one that the service made
    // itself.
    EXPECT_TRUE(stamp.match(words[0].toObject()["updatedAt"].toString()).hasMatch());
    EXPECT_TRUE(stamp.match(later["serverTime"].toString()).hasMatch());
    const auto modes = later["modes"].toArray();
    ASSERT_EQ(modes.size(), 1);
    // The id comes back in the upper-case form first stored, not in the lower-case form used to
    // delete it.
    EXPECT_EQ(modes[0].toObject()["clientId"].toString(), kModeId);
    EXPECT_TRUE(modes[0].toObject()["isDeleted"].toBool());
    // A later edit of a deleted mode (a device that had not heard of the deletion) leaves it
    // deleted.
    QJsonObject stale = fullPush()["modes"].toObject()["upsert"].toArray()[0].toObject();
    // This time is later than the deletion, so a plain rule of newest wins would bring the mode
    // back.
    stale["updatedAt"] = "2099-01-01T00:00:00.000Z";
    ASSERT_EQ(push(account.access, QJsonObject{{"modes", QJsonObject{{"upsert", QJsonArray{stale}}}}})->status, 200);
    const auto afterStale = pull(account.access)["modes"].toArray();
    ASSERT_EQ(afterStale.size(), 1);
    EXPECT_TRUE(afterStale[0].toObject()["isDeleted"].toBool());
    // This pull has no since and returns the full state, where Opus must still have the category
    // from the first push.
    for (const auto& word : pull(account.access)["dictionary"].toArray()) {
        if (word.toObject()["word"] == QLatin1String("Opus")) {
            EXPECT_EQ(word.toObject()["category"].toString(), QString::fromUtf8("術語"));
        }
    }
}

TEST_F(DataEndpointsTest, SyncDataAndTokensSurviveARestart) {
    const auto account = harness().createAccount("restart@murvo.test");
    ASSERT_EQ(push(account.access, fullPush())->status, 200);
    const auto before = pull(account.access);
    // The token made before the restart is used again after it; if accounts or tokens were lost,
    // pull() would fail its check for status 200.
    harness().restart();
    const auto after = pull(account.access);
    EXPECT_EQ(after["modes"], before["modes"]);
    EXPECT_EQ(after["dictionary"], before["dictionary"]);
    // Comparing the stamps as text works because they are UTC with a fixed width, so alphabetical
    // order is also time order.
    EXPECT_GT(after["serverTime"].toString(), before["serverTime"].toString());
}

TEST_F(DataEndpointsTest, MalformedPushesAreRefusedWhole) {
    const auto account = harness().createAccount("badpush@murvo.test");
    // Returns a valid push with one member of its mode replaced, or removed when the value is
    // Undefined. The toObject() and toArray() calls give copies, so the change has to be written
    // back level by level: mode into list, list into modes, modes into body. Without those steps
    // the push would go out unchanged and be accepted.
    const auto withMode = [](const char* member, const QJsonValue& value) {
        auto body = fullPush();
        auto modes = body["modes"].toObject();
        auto list = modes["upsert"].toArray();
        auto mode = list[0].toObject();
        if (value.isUndefined()) mode.remove(member);
        else mode[member] = value;
        list[0] = mode;
        modes["upsert"] = list;
        body["modes"] = modes;
        return body;
    };
    // Only the dictionary is replaced, so the modes and preferences stay valid and the missing
    // category is the sole reason for refusal.
    auto wordWithoutCategory = fullPush();
    wordWithoutCategory["dictionary"] = QJsonObject{
        {"upsert", QJsonArray{QJsonObject{{"word", "Lost"}, {"updatedAt", "2026-03-01T10:00:00.000Z"}}}}};
    auto wordWithColour = fullPush();
    // The category is present as null here, which is allowed, so that only the unknown colour can
    // be at fault.
    wordWithColour["dictionary"] = QJsonObject{{"upsert", QJsonArray{QJsonObject{{"word", "Lost"},
                                                                                 {"category", QJsonValue::Null},
                                                                                 {"colour", "red"},
                                                                                 {"updatedAt", "2026-03-01T10:00:00.000Z"}}}}};
    auto misspeltDictionary = fullPush();
    // take() removes the member and returns it, so the same valid content now sits under the wrong
    // name.
    misspeltDictionary["dictionry"] = misspeltDictionary.take("dictionary");
    auto deleteAll = fullPush();
    deleteAll["dictionary"] = QJsonObject{{"deleteAll", true}};
    // The last field is text that the error reply must contain, so that the sender can tell which
    // member was refused.
    const struct {
        const char* name;
        QJsonObject body;
        const char* member;
    } cases[] = {
        // An empty or misspelt record must not pass as a successful push of nothing.
        {"empty push", QJsonObject{}, "at least one of dictionary"},
        {"misspelt top-level member", misspeltDictionary, "dictionry"},
        {"unknown dictionary member", deleteAll, "deleteAll"},
        {"unknown word member", wordWithColour, "colour"},
        {"unknown mode member", withMode("shortcut", "Ctrl+M"), "shortcut"},
        {"unknown preference member",
         QJsonObject{{"preferences", QJsonArray{QJsonObject{{"key", "speechLanguage"}, {"value", "\"ja\""},
                                                            {"scope", "all"},
                                                            {"updatedAt", "2026-03-01T10:00:00.000Z"}}}}},
         "scope"},
        {"fractional sort order", withMode("sortOrder", 1.5), "sortOrder"},
        {"missing isEnabled", withMode("isEnabled", QJsonValue::Undefined), "isEnabled"},
        {"client id not a UUID", withMode("clientId", "mode-1"), "clientId"},
        {"time without milliseconds", withMode("updatedAt", "2026-03-01T10:00:03Z"), "updatedAt"},
        {"category left out", wordWithoutCategory, "category"},
        {"preferences not a list", QJsonObject{{"preferences", "speechLanguage"}}, "preferences"},
    };
    for (const auto& c : cases) {
        const auto res = push(account.access, c.body);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << c.name;
        EXPECT_NE(res->body.find(c.member), std::string::npos) << c.name << ": " << res->body;
    }
    // The cases share one account, and several of them, such as the fractional sort order, carry
    // valid words next to the bad mode. An empty dictionary therefore shows that the good parts
    // were not stored before the fault was found.
    EXPECT_TRUE(pull(account.access)["dictionary"].toArray().isEmpty()) << "nothing of a refused push is kept";

    const auto garbage = http().Get("/api/v1/sync/pull?since=yesterday", ServiceHarness::bearer(account.access));
    ASSERT_TRUE(garbage);
    EXPECT_EQ(garbage->status, 400);
}

TEST_F(DataEndpointsTest, UsageHistoryListsDaysBeforeTheCutOff) {
    const auto account = harness().createAccount("usage@murvo.test");
    // Fills in past days directly, since real dictations could only count for the current day.
    http().Post("/__control/usage",
                compact({{"email", "usage@murvo.test"},
                         {"days", QJsonArray{QJsonObject{{"day", "2026-02-27"}, {"characters", 100}, {"seconds", 12},
                                                         {"count", 2}},
                                             QJsonObject{{"day", "2026-02-28"}, {"characters", 50}, {"seconds", 4.5},
                                                         {"count", 1}},
                                             QJsonObject{{"day", "2026-03-01"}, {"characters", 7}, {"seconds", 1},
                                                         {"count", 1}}}}}),
                "application/json");
    // Midnight of 1 March in Taipei is still 28 February in UTC.
    const auto res = http().Get("/api/v1/usage/daily?before=2026-02-28T16:00:00Z&tz=Asia/Taipei",
                                ServiceHarness::bearer(account.access));
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const auto reply = jsonObject(res->body);
    EXPECT_EQ(checkRecord(reply, records::dailyUsageResponse()), QString());
    const auto days = reply["days"].toArray();
    // 16:00 UTC is 00:00 on 1 March at UTC+8. The days before that are 27 and 28 February, and the
    // third seeded day is left out.
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(days[0].toObject(), QJsonObject({{"day", "2026-02-27"}, {"characters", 100}, {"seconds", 12}, {"count", 2}}));
    EXPECT_EQ(days[1].toObject()["day"].toString(), "2026-02-28");

    // A dictation today counts today, so only a later cut-off lists it.
    const std::string form = multipartBody(
        kBoundary, {{"file", oggOpusTone(1.0), true}, {"language", "en"}, {"polish_language", "en"},
                    {"has_screen_context", "false"}, {"messages_full", R"([{"content":"x","role":"system"}])"}});
    ASSERT_EQ(http().Post("/api/v1/dictate", ServiceHarness::bearer(account.access), form, kFormType.c_str())->status,
              200);
    // Despite the name this is two days ahead, so today lies before the cut-off even if midnight
    // passes during the test. A UTC time in this format ends in Z, so there is no plus sign to be
    // encoded in the query.
    const auto tomorrow = QDateTime::currentDateTimeUtc().addDays(2).toString(Qt::ISODate).toStdString();
    const auto withToday =
        http().Get("/api/v1/usage/daily?before=" + tomorrow + "&tz=UTC", ServiceHarness::bearer(account.access));
    const auto all = jsonObject(withToday->body)["days"].toArray();
    // Three seeded days and today make four, with today last because the list runs in date order.
    ASSERT_EQ(all.size(), 4);
    // Today is taken in UTC to match the tz=UTC of the request; the local date could differ by
    // one.
    EXPECT_EQ(all[3].toObject()["day"].toString(), QDateTime::currentDateTimeUtc().date().toString(Qt::ISODate));
    // The tone lasts one second, and the usage counts the length of the audio, not the time spent
    // on the request.
    EXPECT_DOUBLE_EQ(all[3].toObject()["seconds"].toDouble(), 1.0);

    // In turn: no cut-off, no time zone, a cut-off that is not a time, and a zone that does not
    // exist.
    for (const char* query : {"?tz=UTC", "?before=2026-03-01T00:00:00Z", "?before=soon&tz=UTC",
                              "?before=2026-03-01T00:00:00Z&tz=Mars/Olympus"}) {
        const auto bad = http().Get(std::string("/api/v1/usage/daily") + query, ServiceHarness::bearer(account.access));
        ASSERT_TRUE(bad);
        EXPECT_EQ(bad->status, 400) << query;
    }
}

TEST_F(DataEndpointsTest, EventsAreAcceptedAndChecked) {
    const auto account = harness().createAccount("events@murvo.test");
    // eventType is required. metadata may be left out, but when present it must be an object;
    // inside it, numbers, booleans and lists are accepted.
    const struct {
        const char* body;
        int status;
    } cases[] = {
        {R"({"eventType":"dictation_timing","metadata":{"totalMs":812,"ok":true,"stages":["stt"]}})", 200},
        {R"({"eventType":"app_settings_snapshot"})", 200},
        {R"({"metadata":{}})", 400},
        {R"({"eventType":"x","metadata":[1]})", 400},
    };
    for (const auto& c : cases) {
        const auto res =
            http().Post("/api/v1/event", ServiceHarness::bearer(account.access), c.body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status) << c.body;
    }
    // The log is in order of arrival, so index 0 is the first case, the one with totalMs.
    const auto logged = harness().log("/api/v1/event")[0].toObject()["json"].toObject();
    EXPECT_EQ(logged["metadata"].toObject()["totalMs"].toInt(), 812);
}

TEST_F(DataEndpointsTest, SystemDictionaryHonoursEntityTags) {
    // No token is sent, so the list must be readable without an account.
    auto res = http().Get("/api/v1/system-dictionary");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    EXPECT_EQ(checkRecord(jsonObject(res->body), records::systemDictionary()), QString());
    const auto etag = res->get_header_value("ETag");
    ASSERT_FALSE(etag.empty());

    // Sending the current tag back means the client already has this list, so the answer is 304
    // with no body.
    auto unchanged = http().Get("/api/v1/system-dictionary", {{"If-None-Match", etag}});
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(unchanged->status, 304);
    EXPECT_TRUE(unchanged->body.empty());

    // The list must be served exactly as it was put, as the comparison of bodies below shows.
    // "version" stands before "groups" here; a QJsonObject sorts its keys, so parsing the list and
    // writing it out again that way would change the text.
    const std::string list = R"({"version":7,"groups":[{"category":"測試","words":["alpha","beta"]}]})";
    ASSERT_EQ(http().Put("/__control/system-dictionary", list, "application/json")->status, 200);
    // The old tag no longer matches the replaced list, so the full body is sent with a new tag,
    // and that new tag then earns a 304 of its own.
    res = http().Get("/api/v1/system-dictionary", {{"If-None-Match", etag}});
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, list);
    EXPECT_NE(res->get_header_value("ETag"), etag);
    unchanged = http().Get("/api/v1/system-dictionary", {{"If-None-Match", res->get_header_value("ETag")}});
    EXPECT_EQ(unchanged->status, 304);
}

}  // namespace
}  // namespace murvo::test
