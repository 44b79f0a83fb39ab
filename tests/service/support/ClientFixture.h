#pragma once

#include "RecordingServer.h"
#include "TestSupport.h"

#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/MemorySecretStore.h"
#include "service/HttpSession.h"
#include "service/KeychainManager.h"
#include "service/MurvoAPIClient.h"

#include <gtest/gtest.h>

#include <memory>

namespace murvo::test {

// A client wired to a recording server, an in-memory keychain holding a token, and a fake
// token renewal that answers what the test scripts and records how it was asked.
class ClientFixture : public ::testing::Test {
protected:
    struct RecoveryCall {
        std::optional<QString> refused;
        QString path;
    };

    ClientFixture()
        : defaults(folder.path("defaults.json")),
          store(std::make_shared<MemorySecretStore>()),
          keychain(store, defaults, QStringLiteral("ai.murvo.app")) {
        setToken("token-1");
        client = std::make_unique<MurvoAPIClient>(MurvoAPIClient::Dependencies{
            &session, &keychain, &clock, [this] { return server.baseUrl(); }, [] { return QStringLiteral("U05BUFNIT1Q="); },
            [] { return QStringLiteral("Test Microphone"); },
            [this](std::optional<Secret> refused, QString path) -> QCoro::Task<TokenRefreshOutcome> {
                recoveries.push_back({refused ? std::optional(refused->reveal()) : std::nullopt, path});
                co_return recoveryOutcome;
            }});
    }

    void setToken(const QString& token) {
        store->put(SecretStore::Place::current, QStringLiteral("ai.murvo.keychain"), QStringLiteral("jwt-token"), token.toUtf8());
    }
    void removeToken() { store->remove(SecretStore::Place::current, QStringLiteral("ai.murvo.keychain"), QStringLiteral("jwt-token")); }

    TempFolder folder;
    UserDefaults defaults;
    std::shared_ptr<MemorySecretStore> store;
    KeychainManager keychain;
    RecordingServer server;
    HttpSession session;
    FakeClock clock;
    std::unique_ptr<MurvoAPIClient> client;
    std::vector<RecoveryCall> recoveries;
    TokenRefreshOutcome recoveryOutcome = TokenRefreshOutcome::refreshed(Secret(QStringLiteral("token-2")));
};

}  // namespace murvo::test
