#pragma once

#include "Sqlite.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace murvo {

struct ServiceAccount {
    std::string email;
    std::string name;
    std::string image;
};

struct IssuedTokens {
    std::string access;
    std::string refresh;
    double accessExpiresAt = 0;  // seconds since 1970, UTC
};

struct UsageDay {
    std::string day;  // yyyy-MM-dd in the asked time zone
    std::int64_t characters = 0;
    double seconds = 0;
    std::int64_t count = 0;
};

// Accounts, their tokens, browser sign-in sessions and usage totals, in one SQLite file.
// Tokens are random and kept only as SHA-256 digests, so the file never holds a usable secret.
// Thread-safe: every call takes the store's lock.
class AccountStore {
public:
    enum class AccessCheck { valid, unknown, expired, revoked };
    struct AccessResult {
        AccessCheck check = AccessCheck::unknown;
        std::string email;
    };

    AccountStore(const std::string& path, std::int64_t accessLifetimeSeconds);

    void setAccessLifetime(std::int64_t seconds);
    std::int64_t accessLifetime() const;

    // Creates the account when it is missing; a non-empty name or image replaces the stored one.
    ServiceAccount ensureAccount(const std::string& email, const std::string& name = {},
                                 const std::string& image = {});
    std::optional<ServiceAccount> account(const std::string& email);

    IssuedTokens issueTokens(const std::string& email);
    AccessResult checkAccess(const std::string& accessToken);
    // Trades a live refresh token for a new pair; the old refresh token is spent.
    std::optional<IssuedTokens> refresh(const std::string& refreshToken);
    // Trades a known, unrevoked access token (expired or not) for a new pair; the old one is spent.
    std::optional<IssuedTokens> exchange(const std::string& accessToken);
    // Test controls: answer false when the token is unknown.
    bool revoke(const std::string& token);
    bool expire(const std::string& token);

    std::string openWebSession(const std::string& email);
    std::optional<std::string> webSessionEmail(const std::string& sessionId);
    void closeWebSession(const std::string& sessionId);

    void addUsage(const std::string& email, std::int64_t atMs, std::int64_t characters, double seconds);
    void addUsageDay(const std::string& email, const UsageDay& day);
    // Days strictly before the day of `before` in `zone`, oldest first.
    std::vector<UsageDay> usageBefore(const std::string& email, const QDateTime& before, const QTimeZone& zone);

    static std::string newToken(const char* prefix);
    static std::string digest(const std::string& token);

private:
    std::string storeToken(const char* kind, const std::string& email, double expiresAt, const char* prefix);
    IssuedTokens issueLocked(const std::string& email);

    mutable std::mutex mutex_;
    Sqlite db_;
    std::int64_t accessLifetime_;
};

}  // namespace murvo
