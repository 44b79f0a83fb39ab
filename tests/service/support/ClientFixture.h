#pragma once

#include "RecordingServer.h"
#include "ServiceHarness.h"
#include "TestSupport.h"

#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/MemorySecretStore.h"
#include "service/HttpSession.h"
#include "service/KeychainManager.h"
#include "service/MurvoAPIClient.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <optional>
#include <string>

namespace murvo::test {

// A client wired to the stand-in service (one per test suite, started afresh per suite and
// reset per test), an in-memory keychain holding a real access token of the service, and a
// fake token renewal that answers what the test scripts (by default a second real token) and
// records how it was asked.
class ClientFixture : public ::testing::Test {
protected:
    struct RecoveryCall {
        std::optional<QString> refused;
        QString path;
    };

    static void SetUpTestSuite() {
        harness_ = new ServiceHarness();
        token1_ = QString::fromStdString(harness_->createAccount("first@example.com", "First").access);
        token2_ = QString::fromStdString(harness_->createAccount("second@example.com", "Second").access);
    }
    static void TearDownTestSuite() {
        delete harness_;
        harness_ = nullptr;
    }

    ClientFixture()
        : defaults(folder.path("defaults.json")),
          store(std::make_shared<MemorySecretStore>()),
          keychain(store, defaults, QStringLiteral("ai.murvo.app")),
          token1(token1_),
          token2(token2_),
          recoveryOutcome(TokenRefreshOutcome::refreshed(Secret(token2_))) {
        harness().reset();
        setToken(token1);
        client = std::make_unique<MurvoAPIClient>(MurvoAPIClient::Dependencies{
            &session, &keychain, &clock, [this] { return baseUrl(); }, [] { return QStringLiteral("U05BUFNIT1Q="); },
            [] { return QStringLiteral("Test Microphone"); },
            [this](std::optional<Secret> refused, QString path) -> QCoro::Task<TokenRefreshOutcome> {
                recoveries.push_back({refused ? std::optional(refused->reveal()) : std::nullopt, path});
                co_return recoveryOutcome;
            }});
    }

public:
    static ServiceHarness& harness() { return *harness_; }
    static QUrl baseUrl() { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(harness().port())); }

    // Queues replies for the next requests to `path`, as the control API takes them.
    static void script(const std::string& path, const QJsonArray& replies) { harness().script(path, replies); }
    // The log entries of the requests to `path` (all when empty), oldest first.
    static QJsonArray sent(const std::string& path = {}) { return harness().log(path); }
    static QJsonObject sentAt(const std::string& path, int index) { return sent(path).at(index).toObject(); }
    // A request header as the service received it; none when it did not arrive.
    static std::optional<QString> header(const QJsonObject& entry, const QString& name) {
        const QJsonObject headers = entry.value(QStringLiteral("headers")).toObject();
        const QString key = name.toLower();
        if (!headers.contains(key)) return std::nullopt;
        return headers.value(key).toString();
    }
    static QString bearer(const QString& token) { return QStringLiteral("Bearer ") + token; }

protected:
    void setToken(const QString& token) {
        store->put(SecretStore::Place::current, QStringLiteral("ai.murvo.keychain"), QStringLiteral("jwt-token"), token.toUtf8());
        keychain.forgetReads();
    }
    void removeToken() {
        store->remove(SecretStore::Place::current, QStringLiteral("ai.murvo.keychain"), QStringLiteral("jwt-token"));
        keychain.forgetReads();
    }

    TempFolder folder;
    UserDefaults defaults;
    std::shared_ptr<MemorySecretStore> store;
    KeychainManager keychain;
    HttpSession session;
    FakeClock clock;
    const QString token1;
    const QString token2;
    std::unique_ptr<MurvoAPIClient> client;
    std::vector<RecoveryCall> recoveries;
    TokenRefreshOutcome recoveryOutcome;

private:
    static inline ServiceHarness* harness_ = nullptr;
    static inline QString token1_;
    static inline QString token2_;
};

// A scripted reply of the control API.
inline QJsonObject replyOf(int status, const QString& body, const QString& contentType = QStringLiteral("application/json")) {
    return QJsonObject{{QStringLiteral("status"), status}, {QStringLiteral("body"), body},
                       {QStringLiteral("contentType"), contentType}};
}

}  // namespace murvo::test
