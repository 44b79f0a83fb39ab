// Tokens, profile, sign-in pages and the refusals every authenticated endpoint shares.
#include "support/ServiceTestBase.h"

#include <QUrl>
#include <QUrlQuery>

namespace murvo::test {
namespace {

// Adds two request helpers to the shared service fixture. The tests talk to the service over HTTP
// as a client would, and use the harness to create accounts, change settings and read the log.
class AccountEndpointsTest : public ServiceTest {
protected:
    // Asks the profile endpoint, so a token counts as good only if the service accepts it in a
    // real request. With no reply at all it returns -1, which equals no HTTP status, so the
    // caller's comparison fails instead of reading a null result.
    int meStatus(const std::string& token) {
        const auto res = http().Get("/api/v1/me", ServiceHarness::bearer(token));
        return res ? res->status : -1;
    }
    httplib::Result postJson(const std::string& path, const std::string& body, const httplib::Headers& headers = {}) {
        return http().Post(path, headers, body, "application/json");
    }
};

// A null `type` means a POST without a body, and `body` is then not sent. The pointers refer to
// string literals, so they outlive the list.
struct Endpoint {
    const char* method;
    const char* path;
    std::string body;
    const char* type;
};

// Both tests that walk this list expect 200 for a good token, so a new entry needs a request the
// service accepts as it stands, with the smallest body that is valid.
const std::vector<Endpoint>& authenticatedEndpoints() {
    static const std::vector<Endpoint> list{
        {"POST", "/api/v1/dictate", "", nullptr},
        {"POST", "/api/v1/transcribe", "", nullptr},
        {"POST", "/api/v1/polish", R"({"messages":[{"role":"user","content":"x"}]})", "application/json"},
        {"GET", "/api/v1/usage/daily?before=2026-01-01T00:00:00Z&tz=UTC", "", nullptr},
        {"POST", "/api/v1/event", R"({"eventType":"dictation_timing"})", "application/json"},
        {"POST", "/api/v1/sync/push", R"({"preferences":[]})", "application/json"},
        {"GET", "/api/v1/sync/pull", "", nullptr},
        {"GET", "/api/v1/me", "", nullptr},
    };
    return list;
}

// Any method other than GET is sent as a POST. GET ignores `body` and `type`, so its parameters
// belong in the path.
httplib::Result send(httplib::Client& client, const Endpoint& e, const httplib::Headers& headers) {
    if (std::string(e.method) == "GET") return client.Get(e.path, headers);
    if (!e.type) return client.Post(e.path, headers);
    return client.Post(e.path, headers, e.body, e.type);
}

TEST_F(AccountEndpointsTest, EveryAuthenticatedEndpointRefusesBadTokens) {
    // Three accounts, so that expiring one token and revoking another leave the good one working
    // throughout.
    const auto good = harness().createAccount("refusals@murvo.test");
    const auto expired = harness().createAccount("expired@murvo.test");
    const auto revoked = harness().createAccount("revoked@murvo.test");
    http().Post("/__control/tokens/expire", compact({{"token", QString::fromStdString(expired.access)}}),
                "application/json");
    http().Post("/__control/tokens/revoke", compact({{"token", QString::fromStdString(revoked.access)}}),
                "application/json");
    // Each row spoils one thing. The "Basic" row carries a valid access token, so only the scheme
    // can be the cause of its refusal, and the last row uses the good account's own refresh token.
    const struct {
        const char* name;
        httplib::Headers headers;
    } refusals[] = {
        {"no header", {}},
        {"not bearer", {{"Authorization", "Basic " + good.access}}},
        {"unknown token", ServiceHarness::bearer("mat_0000")},
        {"expired token", ServiceHarness::bearer(expired.access)},
        {"revoked token", ServiceHarness::bearer(revoked.access)},
        {"refresh token used as access", ServiceHarness::bearer(good.refresh)},
    };
    for (const auto& e : authenticatedEndpoints()) {
        // The good token goes first: once this exact request has given 200, a 401 below comes from
        // the credentials and not from the path or body.
        const auto ok = send(http(), e, ServiceHarness::bearer(good.access));
        ASSERT_TRUE(ok) << e.path;
        EXPECT_EQ(ok->status, 200) << e.path << ": " << ok->body;
        for (const auto& r : refusals) {
            const auto res = send(http(), e, r.headers);
            ASSERT_TRUE(res) << e.path;
            EXPECT_EQ(res->status, 401) << e.path << " with " << r.name;
        }
    }
}

TEST_F(AccountEndpointsTest, RequestsThatComeTooOftenGet429) {
    const auto busy = harness().createAccount("busy@murvo.test");
    const auto calm = harness().createAccount("calm@murvo.test");
    harness().configure(QJsonObject{{"rateLimit", QJsonObject{{"requests", 2}, {"windowSeconds", 600}}}});
    for (const auto& e : authenticatedEndpoints()) {
        if (std::string(e.path) == "/api/v1/me") continue;  // the profile carries no device headers
        // `busy` has spent its two requests by the end of each round, and a window of 600 seconds
        // is still open when the next endpoint's turn comes. The limit is therefore set again
        // before each one, and the two 200s below rely on that.
        harness().configure(QJsonObject{{"rateLimit", QJsonObject{{"requests", 2}, {"windowSeconds", 600}}}});
        for (int i = 0; i < 2; ++i) {
            const auto res = send(http(), e, ServiceHarness::bearer(busy.access));
            ASSERT_TRUE(res);
            EXPECT_EQ(res->status, 200) << e.path;
        }
        // The third request inside the window, one more than the limit of 2.
        const auto limited = send(http(), e, ServiceHarness::bearer(busy.access));
        ASSERT_TRUE(limited);
        EXPECT_EQ(limited->status, 429) << e.path;
        // Compares the whole object, so an extra field in the refusal fails as well.
        EXPECT_EQ(jsonObject(limited->body), QJsonObject({{"error", "rate_limited"}})) << e.path;
        // Sent while `busy` is still over its limit. `calm` makes one request a round and stays
        // under its own.
        const auto other = send(http(), e, ServiceHarness::bearer(calm.access));
        ASSERT_TRUE(other);
        EXPECT_EQ(other->status, 200) << e.path << ": the limit is per token";
    }
}

TEST_F(AccountEndpointsTest, ProfileCarriesTheAccountAndTheMinimumVersion) {
    const auto account = harness().createAccount("profile@murvo.test", "Profile Person");
    auto res = http().Get("/api/v1/me", ServiceHarness::bearer(account.access));
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200);
    auto profile = jsonObject(res->body);
    EXPECT_EQ(profile["email"].toString(), "profile@murvo.test");
    EXPECT_EQ(profile["name"].toString(), "Profile Person");
    // The field is left out altogether while no minimum is set, rather than sent empty.
    EXPECT_FALSE(profile.contains("minimumAppVersion"));

    // Takes effect on the running service: the same token sees the new field in its next request.
    harness().configure(QJsonObject{{"minimumAppVersion", "2.5.0"}});
    res = http().Get("/api/v1/me", ServiceHarness::bearer(account.access));
    ASSERT_TRUE(res);
    EXPECT_EQ(jsonObject(res->body)["minimumAppVersion"].toString(), "2.5.0");
}

TEST_F(AccountEndpointsTest, RefreshRotatesThePairAndSpendsTheOldRefreshToken) {
    const auto account = harness().createAccount("refresh@murvo.test");
    // Kept for the second attempt below, which must send exactly the same refresh token.
    const auto body = compact({{"refresh_token", QString::fromStdString(account.refresh)}});
    const auto res = postJson("/api/v1/auth/refresh", body);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const auto tokens = jsonObject(res->body);
    EXPECT_EQ(checkRecord(tokens, records::tokenReply()), QString());
    const auto access = tokens["access_token"].toString().toStdString();
    // Both tokens must be new. If the refresh token came back unchanged, the client would be
    // holding one that is already spent.
    EXPECT_NE(access, account.access);
    EXPECT_NE(tokens["refresh_token"].toString().toStdString(), account.refresh);
    // The expiry is a time in seconds since 1970, not a number of seconds from now.
    EXPECT_GT(tokens["access_expires_at"].toDouble(), QDateTime::currentSecsSinceEpoch());
    EXPECT_EQ(meStatus(access), 200);

    const auto again = postJson("/api/v1/auth/refresh", body);
    ASSERT_TRUE(again);
    // A well-formed request with a spent token is a 401 with a `code`. The malformed bodies below
    // get 400, so a client can tell a lost sign-in from a bad request.
    EXPECT_EQ(again->status, 401);
    EXPECT_TRUE(jsonObject(again->body)["code"].isString());

    // In turn: the field is missing, the body isn't JSON, the token is empty, the token is a
    // number.
    for (const char* bad : {"{}", "not json", R"({"refresh_token":""})", R"({"refresh_token":7})"}) {
        const auto r = postJson("/api/v1/auth/refresh", bad);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400) << bad;
    }
}

TEST_F(AccountEndpointsTest, ExchangeTradesAKnownAccessTokenOnceEvenWhenExpired) {
    const auto account = harness().createAccount("exchange@murvo.test");
    http().Post("/__control/tokens/expire", compact({{"token", QString::fromStdString(account.access)}}),
                "application/json");
    // Makes sure the expiry took hold first; otherwise the exchange would only show that a live
    // token can be traded.
    ASSERT_EQ(meStatus(account.access), 401);
    // The access token travels in the Authorization header and the request has no body, unlike a
    // refresh, which sends its token as JSON.
    const auto res = http().Post("/api/v1/auth/exchange", ServiceHarness::bearer(account.access));
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 200) << res->body;
    const auto tokens = jsonObject(res->body);
    EXPECT_EQ(checkRecord(tokens, records::tokenReply()), QString());
    EXPECT_EQ(meStatus(tokens["access_token"].toString().toStdString()), 200);

    // No token, an unknown one, and the one just traded. The last was accepted a moment ago, so
    // its refusal shows that a token can be exchanged only once.
    for (const httplib::Headers& headers :
         {httplib::Headers{}, ServiceHarness::bearer("mat_unknown"), ServiceHarness::bearer(account.access)}) {
        const auto refused = http().Post("/api/v1/auth/exchange", headers);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 401);
        EXPECT_TRUE(jsonObject(refused->body)["code"].isString());
    }
}

// The query items of a callback URL, percent-decoded, after checking its scheme, host and path.
class CallbackQuery {
public:
    // Splits at & and = before decoding, so an encoded separator stays inside its value:
    // state=s%20tate%261 becomes "s tate&1" and not two items. A plus sign is kept as it is, so
    // spaces must arrive as %20. The checks are EXPECTs because an ASSERT can't be used in a
    // constructor.
    explicit CallbackQuery(const std::string& location) {
        const QUrl url(QString::fromStdString(location));
        EXPECT_EQ(url.scheme(), "murvo");
        EXPECT_EQ(url.host(), "auth");
        EXPECT_EQ(url.path(), "/callback");
        const auto query = QByteArray::fromStdString(location.substr(location.find('?') + 1));
        for (const auto& item : query.split('&')) {
            const auto eq = item.indexOf('=');
            items_.emplace_back(QString::fromUtf8(QByteArray::fromPercentEncoding(item.left(eq))),
                                QString::fromUtf8(QByteArray::fromPercentEncoding(item.mid(eq + 1))));
        }
    }
    // Takes the same arguments as QUrlQuery's method, but ignores the second: the values were
    // decoded in the constructor. The first item of that name wins, and a missing one gives a null
    // string.
    QString queryItemValue(const QString& name, QUrl::ComponentFormattingOptions = QUrl::FullyDecoded) const {
        for (const auto& [k, v] : items_) {
            if (k == name) return v;
        }
        return {};
    }

private:
    std::vector<std::pair<QString, QString>> items_;
};

CallbackQuery callbackQuery(const std::string& location) { return CallbackQuery(location); }

TEST_F(AccountEndpointsTest, SignInFormLeadsToTheCallbackWithTokensAndState) {
    // The state decodes to "s tate&1", with a space and an ampersand chosen to show whether each
    // step encodes it again correctly. In the form it has to appear as an HTML attribute, with the
    // ampersand written as &amp;.
    auto page = http().Get("/login/app?refresh=1&state=s%20tate%261");
    ASSERT_TRUE(page);
    ASSERT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("<form method=\"post\" action=\"/login/app\">"), std::string::npos);
    EXPECT_NE(page->body.find("value=\"s tate&amp;1\""), std::string::npos);
    // In the browser's language: Chinese where it comes first, else English.
    const std::pair<const char*, const char*> languages[] = {
        {"zh-TW,zh;q=0.9,en;q=0.8", "<h1>登入 Murvo</h1>"},
        {"en-US,en;q=0.9,zh-TW;q=0.8", "<h1>Sign in to Murvo</h1>"},
        {"", "<h1>Sign in to Murvo</h1>"},
    };
    for (const auto& [accepted, heading] : languages) {
        httplib::Headers headers;
        // The empty row sends no Accept-Language header at all, instead of one with an empty
        // value.
        if (*accepted) headers.emplace("Accept-Language", accepted);
        const auto localized = http().Get("/login/app?refresh=1&state=x", headers);
        ASSERT_TRUE(localized);
        EXPECT_NE(localized->body.find(heading), std::string::npos) << accepted;
    }

    const auto res = http().Post("/login/app", "email=sign%2Bin%40murvo.test&name=Sign+In&state=s+tate%261",
                                 "application/x-www-form-urlencoded");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 302);
    // The client library decodes Location; the log has it as it went out.
    const auto location = harness().log("/login/app").last().toObject()["replyHeaders"].toObject()["location"];
    const auto query = callbackQuery(location.toString().toStdString());
    const auto token = query.queryItemValue("token", QUrl::FullyDecoded).toStdString();
    EXPECT_EQ(query.queryItemValue("email", QUrl::FullyDecoded), "sign+in@murvo.test");
    EXPECT_FALSE(query.queryItemValue("refresh").isEmpty());
    bool numeric = false;
    // toLongLong gives 0 and clears `numeric` for text that isn't a number, so the two checks
    // together tell an expired time from a malformed one.
    EXPECT_GT(query.queryItemValue("access_expires_at").toLongLong(&numeric), QDateTime::currentSecsSinceEpoch());
    EXPECT_TRUE(numeric);
    EXPECT_EQ(query.queryItemValue("state", QUrl::FullyDecoded), "s tate&1");

    // The callback's tokens are put to use: the access token opens the profile with the name and
    // address typed in the form, and the refresh token below buys a new pair.
    const auto me = http().Get("/api/v1/me", ServiceHarness::bearer(token));
    ASSERT_TRUE(me);
    EXPECT_EQ(jsonObject(me->body)["email"].toString(), "sign+in@murvo.test");
    EXPECT_EQ(jsonObject(me->body)["name"].toString(), "Sign In");
    const auto refresh = compact({{"refresh_token", query.queryItemValue("refresh", QUrl::FullyDecoded)}});
    const auto renewed = postJson("/api/v1/auth/refresh", refresh);
    ASSERT_TRUE(renewed);
    EXPECT_EQ(renewed->status, 200);
}

TEST_F(AccountEndpointsTest, BrowserSessionSignsInSilentlyUntilCleared) {
    // An address in the query signs in at once, without the form, and the reply starts the browser
    // session the rest of the test uses.
    const auto first = http().Get("/login/app?refresh=1&email=web@murvo.test");
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 302);
    const auto setCookie = first->get_header_value("Set-Cookie");
    // Keeps only the name=value pair up to the first semicolon. The attributes after it are for
    // the browser and are not sent back.
    const auto cookie = setCookie.substr(0, setCookie.find(';'));
    ASSERT_EQ(cookie.rfind("murvo_web_session=", 0), 0u);

    // No address this time: the cookie alone says who is signing in, and the state of this request
    // comes back, not one from the first.
    const auto silent = http().Get("/login/app?refresh=1&state=again", {{"Cookie", cookie}});
    ASSERT_TRUE(silent);
    ASSERT_EQ(silent->status, 302);
    // The header can be read from the client here, because neither the address nor the state holds
    // a character that decoding would change or split.
    const auto query = callbackQuery(silent->get_header_value("Location"));
    EXPECT_EQ(query.queryItemValue("email", QUrl::FullyDecoded), "web@murvo.test");
    EXPECT_EQ(query.queryItemValue("state"), "again");

    // `next` is percent-encoded as a whole, so its own ? and = stay part of the value; it decodes
    // to /api/auth/app-signin?refresh=1.
    const auto cleared = http().Get("/api/auth/clear-session?next=%2Fapi%2Fauth%2Fapp-signin%3Frefresh%3D1",
                                    {{"Cookie", cookie}});
    ASSERT_TRUE(cleared);
    ASSERT_EQ(cleared->status, 302);
    EXPECT_EQ(cleared->get_header_value("Location"), "/api/auth/app-signin?refresh=1");
    // Max-Age=0 tells the browser to drop the cookie at once.
    EXPECT_NE(cleared->get_header_value("Set-Cookie").find("Max-Age=0"), std::string::npos);

    // The old session no longer signs in, even if the browser kept the cookie.
    const auto form = http().Get("/api/auth/app-signin?refresh=1", {{"Cookie", cookie}});
    ASSERT_TRUE(form);
    // 200 is the form being shown; a session still alive would have given a 302 to the callback.
    EXPECT_EQ(form->status, 200);

    // Decoded, the first is an address without a scheme and the second a full one, both on another
    // host. Neither is followed: the redirect goes to the sign-in page instead of `next`.
    for (const char* next : {"%2F%2Fother.example%2F", "https%3A%2F%2Fother.example%2F"}) {
        const auto res = http().Get(std::string("/api/auth/clear-session?next=") + next);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->get_header_value("Location"), "/login/app?refresh=1") << next;
    }
}

TEST_F(AccountEndpointsTest, AutomaticSignInSkipsTheForm) {
    // With this address set, a request with neither cookie nor address is signed in at once. The
    // scheme is the one CallbackQuery checks for.
    harness().configure(QJsonObject{{"autoSignInEmail", "auto@murvo.test"}, {"callbackScheme", "murvo"}});
    const auto res = http().Get("/login/app?refresh=1&state=xyz");
    ASSERT_TRUE(res);
    ASSERT_EQ(res->status, 302);
    const auto query = callbackQuery(res->get_header_value("Location"));
    EXPECT_EQ(query.queryItemValue("email", QUrl::FullyDecoded), "auto@murvo.test");
    EXPECT_EQ(query.queryItemValue("state"), "xyz");
}

TEST_F(AccountEndpointsTest, InstallPingNeedsNoTokenButAWellFormedBody) {
    // Sent without an Authorization header. The second body lacks the device and the version, and
    // is answered with 400 rather than 401.
    const auto ok = postJson("/api/v1/ping", R"({"product":"voice","device":"0f1e2d3c-aaaa-bbbb-cccc-000000000000","version":"1.0.0"})");
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->status, 200);
    const auto bad = postJson("/api/v1/ping", R"({"product":"voice"})");
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->status, 400);
}

}  // namespace
}  // namespace murvo::test
