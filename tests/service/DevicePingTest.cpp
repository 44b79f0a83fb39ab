/*
 * Checks when a usage ping goes out by counting the requests an in-process server has recorded.
 * Time for the ping comes from a fake clock that the tests move by hand, while the HTTP exchange
 * runs in real time, so a count is read after a short real wait. The settings sit in a temporary
 * folder made anew for every fixture test, so no identifier or switch carries over. The last test
 * needs no server: it feeds fixed strings to the parsers, then looks at the running machine's own
 * values.
 */
#include "support/RecordingServer.h"
#include "TestSupport.h"

#include "data/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "service/DeviceFacts.h"
#include "service/DevicePing.h"
#include "service/HttpSession.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace murvo::test {
namespace {

using namespace std::chrono_literals;

class DevicePingTest : public ::testing::Test {
protected:
    DevicePingTest() : defaults(folder.path("d.json")) {}

    std::unique_ptr<DevicePing> makePing(QUrl base) {
        return std::make_unique<DevicePing>(clock, defaults, session, [base] { return base; });
    }
    // The condition is never true, so this spins for the full 150 ms. A test that expects no
    // further ping has no event to wait for; an unchanged count means none arrived in that time.
    size_t pingsAfterSettling() {
        spinUntil([] { return false; }, 150ms);
        return server.requestsTo("/api/v1/ping").size();
    }

    // Must stay above defaults: members are built in order and the constructor takes the settings
    // path from this folder. Destruction runs in reverse, so the settings go before their folder.
    TempFolder folder;
    UserDefaults defaults;
    RecordingServer server;
    HttpSession session;
    FakeClock clock;
};

TEST_F(DevicePingTest, PingsAtStartThenOncePerDay) {
    LogCapture capture;
    auto ping = makePing(server.baseUrl());
    ping->start();
    // A second start must not send a second ping; the count of 1 after 23 hours would show it.
    ping->start();
    ASSERT_TRUE(spinUntil([&] { return server.requests().size() == 1; }));

    const RecordedRequest sent = server.requests()[0];
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.header("Content-Type"), "application/json");
    EXPECT_FALSE(sent.header("Authorization"));
    EXPECT_FALSE(sent.header("X-App-Settings"));
    const QString id = defaults.stringValue(keys::deviceId);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")).match(id).hasMatch()) << id.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(sent.body)).object(),
              (QJsonObject{{"product", "voice"}, {"device", id}, {"version", DevicePing::appVersion()}}));
    // The server records the request before the client has its reply, so the log line needs its
    // own wait.
    ASSERT_TRUE(spinUntil([&] { return capture.contains(QStringLiteral("ping status=200"), QStringLiteral("DevicePing")); }));

    clock.advance(23h);
    EXPECT_EQ(pingsAfterSettling(), 1u);
    // 23 h + 1 h is exactly one day, and that already counts as due.
    clock.advance(1h);
    EXPECT_EQ(pingsAfterSettling(), 2u);
    // The same installation identifier every time.
    EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(server.requests()[1].body)).object().value("device").toString(), id);
}

TEST_F(DevicePingTest, SwitchedOffSendsNothingAndMakesNoIdentifier) {
    defaults.setValue(keys::usagePingEnabled, false);
    auto ping = makePing(server.baseUrl());
    ping->start();
    clock.advance(2h);
    EXPECT_EQ(pingsAfterSettling(), 0u);
    EXPECT_FALSE(defaults.hasStoredValue(keys::deviceId));

    // No new start() is needed: the running ping picks up the switch within the next hour of fake
    // time.
    defaults.setValue(keys::usagePingEnabled, true);
    clock.advance(1h);
    EXPECT_EQ(pingsAfterSettling(), 1u);
}

TEST_F(DevicePingTest, FailedPingIsLoggedAndCountsAsSent) {
    LogCapture capture;
    auto ping = makePing(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(unusedLoopbackPort())));
    ping->start();
    ASSERT_TRUE(spinUntil([&] { return capture.contains(QStringLiteral("ping failed: Could not connect to the server.")); }));
    const auto firstAttempt = ping->lastPingAt();
    ASSERT_TRUE(firstAttempt.has_value());
    clock.advance(1h);
    spinUntil([] { return false; }, 150ms);
    EXPECT_EQ(ping->lastPingAt(), firstAttempt);  // no retry before a day has passed
    int failures = 0;
    for (const auto& line : capture.lines()) failures += line.message.startsWith(QLatin1String("ping failed")) ? 1 : 0;
    EXPECT_EQ(failures, 1);
}

TEST(DeviceFactsTest, MachineFacts) {
    EXPECT_EQ(DeviceFacts::threePartVersion(QStringLiteral("12")), QStringLiteral("12.0.0"));
    EXPECT_EQ(DeviceFacts::threePartVersion(QStringLiteral("12.8")), QStringLiteral("12.8.0"));
    EXPECT_EQ(DeviceFacts::threePartVersion(QStringLiteral("6.1.0-28-amd64")), QStringLiteral("6.1.0"));
    // Text without a leading number gives all zeros instead of an empty string.
    EXPECT_EQ(DeviceFacts::threePartVersion(QStringLiteral("trixie/sid")), QStringLiteral("0.0.0"));
    EXPECT_EQ(DeviceFacts::cpuBrandFromCpuinfo("processor\t: 0\nvendor_id\t: X\nmodel name\t: Some CPU @ 2.00GHz\n"),
              QStringLiteral("Some CPU @ 2.00GHz"));

    // This machine's own facts: present and well formed.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(DeviceFacts::osVersion()).hasMatch());
    EXPECT_FALSE(DeviceFacts::machineModel().isEmpty());
    EXPECT_FALSE(DeviceFacts::chipBrand().isEmpty());
    EXPECT_NE(DeviceFacts::chipBrand(), QStringLiteral("unknown"));
    EXPECT_GT(DeviceFacts::memoryGB(), 0);
    EXPECT_EQ(DeviceFacts::arch(), QStringLiteral("x86_64"));
}

}  // namespace
}  // namespace murvo::test
