/*
 * Runs the transports set up by installServiceTransports against a local service harness. The
 * tests place data on the harness through its /__control paths, let the dictionary manager or the
 * usage backfill fetch it, then read the harness's request log to check status codes, headers and
 * query. The first fixture serves the dictionary's conditional GET with its cache file and the
 * plain GET; the second adds a model container, so an import can be followed from the service's
 * reply to the stored daily rows. UsageBackfill keeps its default fetch in static state, which the
 * fixture therefore clears when a test ends.
 */
#include "support/ClientFixture.h"

#include "data/DailyUsageSummary.h"
#include "data/FetchDescriptor.h"
#include "data/ModelContainer.h"
#include "data/ModelContext.h"
#include "data/SettingsKeys.h"
#include "service/ServiceTransports.h"

#include <QFile>

#include <tuple>

namespace murvo::test {
namespace {

class ServiceTransportsTest : public ClientFixture {
protected:
    // The default fetch outlives a single test, so it is emptied here; otherwise the next test
    // could call a fetch that was installed with this test's session and client.
    ~ServiceTransportsTest() override { UsageBackfill::setDefaultFetch({}); }

    // ASSERT_TRUE needs a function that returns void. A failure leaves this helper and marks the
    // test as failed, but the calling test runs on.
    static void putDictionary(const QJsonObject& dictionary) {
        const auto res = harness().http().Put("/__control/system-dictionary", compact(dictionary), "application/json");
        ASSERT_TRUE(res && res->status == 200);
    }
    static QJsonObject dictionary(int version, const QStringList& words) {
        return QJsonObject{{"version", version},
                           {"groups", QJsonArray{QJsonObject{{"category", "Tech"}, {"words", QJsonArray::fromStringList(words)}}}}};
    }
};

TEST_F(ServiceTransportsTest, SystemDictionaryGoesPlainAndConditional) {
    putDictionary(dictionary(3, {"Murvo", "Qt"}));
    const QString cache = folder.path("system-dictionary.json");
    RemoteDictionaryManager manager(cache);
    installServiceTransports(manager, baseUrl(), session, *client);

    await(manager.fetchSystemDictionary());
    ASSERT_TRUE(manager.cachedGroups());
    EXPECT_EQ(*manager.cachedGroups(), (std::vector<RemoteDictionaryGroup>{{"Tech", {"Murvo", "Qt"}}}));
    ASSERT_TRUE(manager.lastETag());
    // The fetch may finish before the file is on disk, so the test waits for it to appear.
    ASSERT_TRUE(spinUntil([&] { return QFile::exists(cache); }));

    await(manager.fetchSystemDictionary());  // unchanged: 304, the list stays
    EXPECT_EQ(*manager.cachedGroups(), (std::vector<RemoteDictionaryGroup>{{"Tech", {"Murvo", "Qt"}}}));

    // New content has to give a new ETag: the value held from the first fetch no longer matches,
    // and the third request gets a 200 with three words instead of a 304.
    putDictionary(dictionary(4, {"Murvo", "Qt", "QCoro"}));
    await(manager.fetchSystemDictionary());
    EXPECT_EQ(*manager.cachedGroups(), (std::vector<RemoteDictionaryGroup>{{"Tech", {"Murvo", "Qt", "QCoro"}}}));

    const QJsonArray log = sent("/api/v1/system-dictionary");
    ASSERT_EQ(log.size(), 3);
    EXPECT_EQ(log[0].toObject().value(QStringLiteral("status")).toInt(), 200);
    EXPECT_FALSE(header(log[0].toObject(), QStringLiteral("If-None-Match")));
    EXPECT_EQ(log[1].toObject().value(QStringLiteral("status")).toInt(), 304);
    EXPECT_EQ(log[1].toObject().value(QStringLiteral("replyHeaders")).toObject().value(QStringLiteral("etag")),
              log[0].toObject().value(QStringLiteral("replyHeaders")).toObject().value(QStringLiteral("etag")));
    // The manager must send the ETag back exactly as it came, quotes included, since a changed
    // value would not match and each fetch would load the full list again.
    EXPECT_EQ(header(log[1].toObject(), QStringLiteral("If-None-Match")),
              log[0].toObject().value(QStringLiteral("replyHeaders")).toObject().value(QStringLiteral("etag")).toString());
    EXPECT_EQ(log[2].toObject().value(QStringLiteral("status")).toInt(), 200);
    // The client's token and device headers stay off this request.
    for (const QJsonValue& entry : log) {
        // The log holds header names in lower case, which is why the comparisons use lower-case
        // text.
        for (const QString& name : entry.toObject().value(QStringLiteral("headers")).toObject().keys()) {
            EXPECT_FALSE(name == QLatin1String("authorization") || name.startsWith(QLatin1String("x-"))) << name.toStdString();
        }
    }

    // The cache holds the last list, for the next start.
    RemoteDictionaryManager restarted(cache);
    EXPECT_EQ(*restarted.cachedGroups(), (std::vector<RemoteDictionaryGroup>{{"Tech", {"Murvo", "Qt", "QCoro"}}}));
}

// The port has no listener, so the connection fails before there is any HTTP status. Such a
// failure arrives as a result without a reply and with a message, not as an exception out of
// await.
TEST_F(ServiceTransportsTest, PlainGetReportsTransportFailures) {
    HttpGetRequest request;
    request.url = QUrl(QStringLiteral("http://127.0.0.1:%1/api/v1/system-dictionary").arg(unusedLoopbackPort()));
    const HttpGetResult result = await(plainHttpGet(session)(request));
    EXPECT_FALSE(result.reply);
    EXPECT_EQ(result.error, QStringLiteral("Could not connect to the server."));
}

// Adds a store whose clock is set to 10:00 on 15 March 2026 in Taipei, so that "today" and the
// days before it are known to the tests.
class UsageBackfillServiceTest : public ServiceTransportsTest {
protected:
    void SetUp() override {
        auto opened = ModelContainer::open(folder.path(QStringLiteral("murvo.store")), storeClock);
        ASSERT_TRUE(opened) << opened.error().message.toStdString();
        container = std::move(*opened);
        installServiceTransports(dictionaryManager, baseUrl(), session, *client);
    }
    // Reads the stored rows of one user as plain tuples, ordered by day, so that a whole list can
    // be compared at once. The day is converted to the fixture's zone before its date is taken:
    // 2026-03-09T16:00:00Z reads as 2026-03-10 in Taipei, but would read as the 9th in UTC. A
    // failed fetch gives an empty list.
    std::vector<std::tuple<QString, qint64, double, qint64>> summaries(const QString& email) {
        FetchDescriptor<DailyUsageSummary> d;
        d.predicate = DailyUsageSummary::userEmailPredicate(email);
        d.sortBy = {{DailyUsageSummary::Key::day}};
        std::vector<std::tuple<QString, qint64, double, qint64>> rows;
        for (const auto& s : container->mainContext().fetch(d).valueOr({})) {
            rows.emplace_back(s->day().toTimeZone(zone).date().toString(Qt::ISODate), s->characterCount(), s->durationSeconds(),
                              s->recordCount());
        }
        return rows;
    }

    QTimeZone zone{"Asia/Taipei"};
    // Declared before the container that is opened with it, because members are destroyed in
    // reverse order and the clock has to go last.
    FakeClock storeClock{QDateTime(QDate(2026, 3, 15), QTime(10, 0), QTimeZone("Asia/Taipei"))};
    std::unique_ptr<ModelContainer> container;
    NotificationCenter center;
    // Has no cache path. These tests do not fetch a dictionary; the manager is here because
    // installServiceTransports takes one.
    RemoteDictionaryManager dictionaryManager{std::nullopt};
};

TEST_F(UsageBackfillServiceTest, ImportsTheServiceDaysBeforeToday) {
    const QString email = QStringLiteral("first@example.com");
    harness().http().Post("/__control/usage",
                          compact(QJsonObject{{"email", email},
                                              {"days", QJsonArray{QJsonObject{{"day", "2026-03-10"}, {"characters", 40}, {"seconds", 12.5}, {"count", 3}},
                                                                  QJsonObject{{"day", "2026-03-14"}, {"characters", 7}, {"seconds", 2}, {"count", 1}},
                                                                  QJsonObject{{"day", "2026-03-15"}, {"characters", 9}, {"seconds", 1}, {"count", 1}}}}}),
                          "application/json");
    await(UsageBackfill::runIfNeeded(*container, email, defaults, {}, zone, center));

    // The entry for 15 March is missing on purpose: that is today by the store's clock, and its
    // numbers could still grow.
    EXPECT_EQ(summaries(email), (std::vector<std::tuple<QString, qint64, double, qint64>>{{"2026-03-10", 40, 12.5, 3},
                                                                                            {"2026-03-14", 7, 2.0, 1}}));
    EXPECT_TRUE(defaults.boolValue(usageBackfillDoneKey(email)));
    const QJsonObject request = sentAt("/api/v1/usage/daily", 0);
    // The limit is the start of today in the user's zone, sent as UTC: midnight of 15 March at
    // UTC+8 is 16:00 on 14 March.
    EXPECT_EQ(request.value(QStringLiteral("query")).toObject(),
              (QJsonObject{{"before", "2026-03-14T16:00:00Z"}, {"tz", "Asia/Taipei"}}));
    EXPECT_EQ(header(request, QStringLiteral("Authorization")), bearer(token1));
}

TEST_F(UsageBackfillServiceTest, AFailedRequestImportsNothing) {
    const QString email = QStringLiteral("first@example.com");
    // The order matters: a removed token is not put back, so the pass that needs a request to
    // reach the service goes first.
    for (bool signedOut : {false, true}) {
        SCOPED_TRACE(signedOut ? "no token" : "server error");
        if (signedOut) {
            removeToken();
        } else {
            script("/api/v1/usage/daily", {replyOf(500, "database down", "text/plain")});
        }
        await(UsageBackfill::runIfNeeded(*container, email, defaults, {}, zone, center));
        EXPECT_TRUE(summaries(email).empty());
        // The done mark has to stay unset after a failure, or a later run would take the import as
        // finished.
        EXPECT_FALSE(defaults.hasStoredValue(usageBackfillDoneKey(email)));
    }
    EXPECT_EQ(sent("/api/v1/usage/daily").size(), 1);  // no token: nothing sent
}

}  // namespace
}  // namespace murvo::test
