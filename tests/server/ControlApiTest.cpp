// Scripted replies and the request log, driven over the control API.
#include "support/ServiceTestBase.h"

#include <QJsonArray>

namespace murvo::test {
namespace {

// Queues scripted replies over the control route, sends ordinary requests, and checks both the
// replies and the request log. The fixture makes one account before each test, and me() sends that
// account's token. A scripted reply is used up by one matching request, and once the queue is
// empty the real route answers, so the order and number of requests in a test matter. Those
// requests also appear in the log, so an added call can shift the expected sizes and indexes.
class ControlApiTest : public ServiceTest {
protected:
    // The base set-up runs first, before harness() is asked for the account.
    void SetUp() override {
        ServiceTest::SetUp();
        account_ = harness().createAccount("control@murvo.test");
    }
    httplib::Result me() { return http().Get("/api/v1/me", ServiceHarness::bearer(account_.access)); }

    ServiceHarness::Account account_;
};

TEST_F(ControlApiTest, ScriptedRepliesAreServedInOrderThenTheRealOne) {
    // This path has no leading slash, unlike the later scripts, and must still match GET
    // /api/v1/me.
    harness().script("api/v1/me", QJsonArray{QJsonObject{{"status", 401}, {"json", QJsonObject{{"code", "expired"}}}},
                                             QJsonObject{{"status", 500}, {"body", "database on fire"}},
                                             QJsonObject{{"status", 429}, {"json", QJsonObject{{"error", "rate_limited"}}}}});
    const struct {
        int status;
        std::string body;
    } expected[] = {{401, R"({"code":"expired"})"}, {500, "database on fire"}, {429, R"({"error":"rate_limited"})"}};
    for (const auto& e : expected) {
        const auto res = me();
        // A Result is true once a response has arrived, whatever its status, so the scripted 500
        // passes here and is judged by the next line.
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, e.status);
        EXPECT_EQ(res->body, e.body);
    }
    const auto real = me();
    ASSERT_TRUE(real);
    EXPECT_EQ(real->status, 200);
    EXPECT_EQ(jsonObject(real->body)["email"].toString(), "control@murvo.test");

    const auto log = harness().log("/api/v1/me");
    // Three scripted replies and one real one make four entries: index 0 is the 401 and index 3
    // the real reply.
    ASSERT_EQ(log.size(), 4);
    EXPECT_TRUE(log[0].toObject()["scripted"].toBool());
    EXPECT_EQ(log[0].toObject()["status"].toInt(), 401);
    EXPECT_FALSE(log[3].toObject()["scripted"].toBool());
}

TEST_F(ControlApiTest, ScriptsCanSendMalformedAndNonTextBodies) {
    // The replies cover JSON cut off in the middle, a body of raw bytes, and a JSON body with an
    // added header.
    harness().script("/api/v1/polish",
                     QJsonArray{QJsonObject{{"status", 200}, {"body", "{\"text\": "}, {"contentType", "application/json"}},
                                QJsonObject{{"status", 500}, {"bodyBase64", "/w=="}},
                                QJsonObject{{"status", 200}, {"json", QJsonObject{{"text", ""}}},
                                            {"headers", QJsonObject{{"X-Scripted", "yes"}}}}},
                     "POST");
    const auto send = [&] {
        return http().Post("/api/v1/polish", ServiceHarness::bearer(account_.access),
                           R"({"messages":[{"role":"user","content":"x"}]})", "application/json");
    };
    auto res = send();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, "{\"text\": ");
    EXPECT_EQ(res->get_header_value("Content-Type"), "application/json");
    res = send();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 500);
    // The byte 0xFF is not valid UTF-8, so a JSON string could not carry it; that is why the
    // script gives this body in base64.
    EXPECT_EQ(res->body, std::string("\xff"));
    res = send();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->body, R"({"text":""})");
    EXPECT_EQ(res->get_header_value("X-Scripted"), "yes");
}

TEST_F(ControlApiTest, ScriptsMatchTheirMethodAndAnyPath) {
    harness().script("/api/v1/me", QJsonArray{QJsonObject{{"status", 503}}}, "POST");
    ASSERT_TRUE(me());
    // This is a second GET, and neither of the two may use up the queued 503.
    EXPECT_EQ(me()->status, 200) << "a GET does not take a POST's reply";

    // With no real route at this path, the one scripted reply gives 200 and the next request falls
    // through to 404. Both are logged.
    harness().script("/api/v1/not-yet-built", QJsonArray{QJsonObject{{"status", 200}, {"json", QJsonObject{{"ok", true}}}}});
    auto res = http().Get("/api/v1/not-yet-built");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    res = http().Get("/api/v1/not-yet-built");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 404);
    EXPECT_EQ(harness().log("/api/v1/not-yet-built").size(), 2);
}

TEST_F(ControlApiTest, DelayedRepliesOutlastAShortClientTimeout) {
    harness().script("/api/v1/me", QJsonArray{QJsonObject{{"delayMs", 1500}}});
    httplib::Client impatient("127.0.0.1", harness().port());
    // The arguments are seconds and microseconds, so the client gives up after 0.2 s, well before
    // the 1.5 s delay ends.
    impatient.set_read_timeout(0, 200000);
    const auto late = impatient.Get("/api/v1/me", ServiceHarness::bearer(account_.access));
    EXPECT_FALSE(late) << "the reply was held back";
    // A delay without a status still ends in the real reply.
    harness().script("/api/v1/me", QJsonArray{QJsonObject{{"delayMs", 50}}});
    const auto res = me();
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
}

TEST_F(ControlApiTest, BadScriptsAreRefused) {
    // The bodies fail for one reason each: no path, an empty reply list, a status below 100, and a
    // negative delay.
    for (const char* body : {R"({"replies":[{"status":500}]})", R"({"path":"/x","replies":[]})",
                             R"({"path":"/x","replies":[{"status":99}]})",
                             R"({"path":"/x","replies":[{"delayMs":-5}]})"}) {
        const auto res = http().Post("/__control/script", body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << body;
    }
}

TEST_F(ControlApiTest, LogRecordsRequestsAndFiltersThem) {
    http().Post("/api/v1/event", ServiceHarness::bearer(account_.access), R"({"eventType":"a"})", "application/json");
    const auto first = harness().log();
    // A size of 1 also shows that the account made in SetUp leaves no entry here.
    ASSERT_EQ(first.size(), 1);
    const auto entry = first[0].toObject();
    EXPECT_EQ(entry["method"].toString(), "POST");
    EXPECT_EQ(entry["path"].toString(), "/api/v1/event");
    EXPECT_EQ(entry["headers"].toObject()["content-type"].toString(), "application/json");
    // The client never sent this header, so the log must not show it as one.
    EXPECT_FALSE(entry["headers"].toObject().contains("remote_addr"));
    EXPECT_EQ(entry["body"].toString(), R"({"eventType":"a"})");
    EXPECT_EQ(entry["json"].toObject()["eventType"].toString(), "a");
    // The seven are the six names in the loop below and X-App-Settings.
    EXPECT_EQ(entry["missingCommonHeaders"].toArray().size(), 7) << "only Authorization was sent";

    httplib::Headers common = ServiceHarness::bearer(account_.access);
    for (const char* name : {"X-App-Version", "X-OS-Version", "X-Device-Model", "X-Arch", "X-Chip-Brand", "X-Mic-Name"}) {
        common.emplace(name, "x");
    }
    common.emplace("X-App-Settings", "{}");
    http().Post("/api/v1/event", common, R"({"eventType":"b"})", "application/json");
    EXPECT_TRUE(harness().log().last().toObject()["missingCommonHeaders"].toArray().isEmpty());
    http().Delete("/__control/log");
    http().Post("/api/v1/event", ServiceHarness::bearer(account_.access), R"({"eventType":"a"})", "application/json");
    const auto entryAfterClear = harness().log()[0].toObject();
    // Numbers keep rising when the log is cleared, so a reader can go on using the last one it saw
    // as its "after" value.
    ASSERT_GT(entryAfterClear["seq"].toInt(), entry["seq"].toInt()) << "numbers are never reused";

    me();
    http().Get("/api/v1/sync/pull?since=2026-01-01T00:00:00.000Z", ServiceHarness::bearer(account_.access));
    const auto after = http().Get("/__control/log?after=" + std::to_string(entryAfterClear["seq"].toInt()));
    const auto later = jsonObject(after->body)["entries"].toArray();
    // "after" leaves out the entry with that number, so only the me() call and the pull remain.
    ASSERT_EQ(later.size(), 2);
    EXPECT_EQ(later[1].toObject()["query"].toObject()["since"].toString(), "2026-01-01T00:00:00.000Z");
    // Three entries have been logged since the clearing, and the path filter picks one.
    EXPECT_EQ(harness().log("/api/v1/me").size(), 1);
    http().Delete("/__control/log");
    EXPECT_TRUE(harness().log().isEmpty());
}

}  // namespace
}  // namespace murvo::test
