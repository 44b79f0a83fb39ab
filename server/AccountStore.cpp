/*
 * Persists accounts, access, refresh and web tokens, and usage figures in SQLite, with one mutex
 * around each use of the database. A token leaves the store in plain form once, when it is made;
 * later calls hash what the caller presents and look for that digest, mostly together with the
 * expected kind. Trading a token revokes the old row and inserts a new pair in one transaction.
 * Usage comes from two tables, raw events and ready-made day totals, which are merged only when
 * read.
 */
#include "AccountStore.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <array>
#include <map>

namespace murvo {

namespace {

// 30 days, 2,592,000 seconds. Each refresh issues a new refresh token with the full span, so a
// client that keeps refreshing stays signed in.
constexpr std::int64_t kRefreshLifetime = 60LL * 60 * 24 * 30;
constexpr std::int64_t kWebSessionLifetime = 60LL * 60 * 24;

// Wall-clock seconds since 1970 with a millisecond fraction, the unit of expires_at. Expiry
// therefore follows changes to the system clock.
double nowSeconds() { return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }

}  // namespace

AccountStore::AccountStore(const std::string& path, std::int64_t accessLifetimeSeconds)
    : db_(path), accessLifetime_(accessLifetimeSeconds) {
    // The tables are created before the version is raised, and IF NOT EXISTS lets the script run
    // again if the process stopped between the two steps.
    if (db_.userVersion() < 1) {
        db_.execScript(R"sql(
            CREATE TABLE IF NOT EXISTS accounts (
                email TEXT PRIMARY KEY, name TEXT NOT NULL, image TEXT NOT NULL);
            CREATE TABLE IF NOT EXISTS tokens (
                digest TEXT PRIMARY KEY, kind TEXT NOT NULL, email TEXT NOT NULL,
                expires_at REAL NOT NULL, revoked INTEGER NOT NULL DEFAULT 0);
            CREATE TABLE IF NOT EXISTS usage_events (
                email TEXT NOT NULL, at_ms INTEGER NOT NULL, characters INTEGER NOT NULL, seconds REAL NOT NULL);
            CREATE TABLE IF NOT EXISTS usage_days (
                email TEXT NOT NULL, day TEXT NOT NULL, characters INTEGER NOT NULL, seconds REAL NOT NULL,
                count INTEGER NOT NULL);
        )sql");
        db_.setUserVersion(1);
    }
}

// Affects only tokens issued afterwards, because each stored row already carries its absolute
// expiry time.
void AccountStore::setAccessLifetime(std::int64_t seconds) {
    std::lock_guard lock(mutex_);
    accessLifetime_ = seconds;
}

std::int64_t AccountStore::accessLifetime() const {
    std::lock_guard lock(mutex_);
    return accessLifetime_;
}

// Eight 32-bit words from the system's secure generator give 256 random bits, written as 64 hex
// digits after the prefix.
std::string AccountStore::newToken(const char* prefix) {
    std::array<quint32, 8> words{};
    QRandomGenerator::system()->fillRange(words.data(), words.size());
    const QByteArray raw(reinterpret_cast<const char*>(words.data()), sizeof(words));
    return std::string(prefix) + raw.toHex().toStdString();
}

// The hash has no salt, so the same token always gives the same digest and can be found by its
// primary key. The prefix is hashed too.
std::string AccountStore::digest(const std::string& token) {
    return QCryptographicHash::hash(QByteArray::fromStdString(token), QCryptographicHash::Sha256).toHex().toStdString();
}

ServiceAccount AccountStore::ensureAccount(const std::string& email, const std::string& name,
                                           const std::string& image) {
    std::lock_guard lock(mutex_);
    // Inserts empty strings to satisfy NOT NULL, and leaves an existing row alone. The two updates
    // then write only non-empty values, so a call with just an email never wipes a stored name or
    // image.
    db_.run("INSERT OR IGNORE INTO accounts(email, name, image) VALUES(?, ?, ?)", {email, std::string(), std::string()});
    if (!name.empty()) db_.run("UPDATE accounts SET name = ? WHERE email = ?", {name, email});
    if (!image.empty()) db_.run("UPDATE accounts SET image = ? WHERE email = ?", {image, email});
    auto q = db_.prepare("SELECT name, image FROM accounts WHERE email = ?");
    q.bind(1, email);
    ServiceAccount account{email, {}, {}};
    if (q.step()) {
        account.name = q.text(0);
        account.image = q.text(1);
    }
    return account;
}

std::optional<ServiceAccount> AccountStore::account(const std::string& email) {
    std::lock_guard lock(mutex_);
    auto q = db_.prepare("SELECT name, image FROM accounts WHERE email = ?");
    q.bind(1, email);
    if (!q.step()) return std::nullopt;
    return ServiceAccount{email, q.text(0), q.text(1)};
}

// The caller must already hold mutex_. The returned string is the only plain copy, since the row
// receives just the digest.
std::string AccountStore::storeToken(const char* kind, const std::string& email, double expiresAt,
                                     const char* prefix) {
    const std::string token = newToken(prefix);
    db_.run("INSERT INTO tokens(digest, kind, email, expires_at) VALUES(?, ?, ?, ?)",
            {digest(token), std::string(kind), email, expiresAt});
    return token;
}

// Takes no lock itself: std::mutex is not recursive, and refresh and exchange call this while
// holding it.
IssuedTokens AccountStore::issueLocked(const std::string& email) {
    IssuedTokens tokens;
    // One reading of the clock serves both expiries. At 1000.7 with a lifetime of 3600, the access
    // token expires at 4600.0, while the refresh expiry keeps its fraction.
    const double now = nowSeconds();
    // Whole seconds, so the expiry the client stores (truncated) is the one we enforce.
    tokens.accessExpiresAt = static_cast<double>(static_cast<std::int64_t>(now) + accessLifetime_);
    tokens.access = storeToken("access", email, tokens.accessExpiresAt, "mat_");
    tokens.refresh = storeToken("refresh", email, now + kRefreshLifetime, "mrt_");
    return tokens;
}

IssuedTokens AccountStore::issueTokens(const std::string& email) {
    std::lock_guard lock(mutex_);
    return issueLocked(email);
}

// Revocation is tested before expiry, so a token that is both is reported as revoked. The email is
// filled in for every result except unknown.
AccountStore::AccessResult AccountStore::checkAccess(const std::string& accessToken) {
    std::lock_guard lock(mutex_);
    auto q = db_.prepare("SELECT email, expires_at, revoked FROM tokens WHERE digest = ? AND kind = 'access'");
    q.bind(1, digest(accessToken));
    if (!q.step()) return {AccessCheck::unknown, {}};
    if (q.integer(2) != 0) return {AccessCheck::revoked, q.text(0)};
    // The expiry instant itself already counts as expired, which matches the strict expires_at > ?
    // in the other queries.
    if (q.real(1) <= nowSeconds()) return {AccessCheck::expired, q.text(0)};
    return {AccessCheck::valid, q.text(0)};
}

std::optional<IssuedTokens> AccountStore::refresh(const std::string& refreshToken) {
    std::lock_guard lock(mutex_);
    // Spending the old token and storing the new pair belong together: if only the first took
    // effect, the client would be left with no usable refresh token. The lock also makes a second
    // call with the same token wait, then find revoked = 1 and get nullopt.
    SqliteTransaction tx(db_);
    auto q = db_.prepare(
        "SELECT email FROM tokens WHERE digest = ? AND kind = 'refresh' AND revoked = 0 AND expires_at > ?");
    q.bind(1, digest(refreshToken)).bind(2, nowSeconds());
    if (!q.step()) return std::nullopt;
    const std::string email = q.text(0);
    db_.run("UPDATE tokens SET revoked = 1 WHERE digest = ?", {digest(refreshToken)});
    auto tokens = issueLocked(email);
    tx.commit();
    return tokens;
}

std::optional<IssuedTokens> AccountStore::exchange(const std::string& accessToken) {
    std::lock_guard lock(mutex_);
    SqliteTransaction tx(db_);
    // Matching the kind keeps refresh and web tokens from being traded here, although all kinds
    // share one table.
    auto q = db_.prepare("SELECT email FROM tokens WHERE digest = ? AND kind = 'access' AND revoked = 0");
    q.bind(1, digest(accessToken));
    if (!q.step()) return std::nullopt;
    const std::string email = q.text(0);
    // A traded token is spent, so a copy of it cannot be traded again for a fresh session.
    db_.run("UPDATE tokens SET revoked = 1 WHERE digest = ?", {digest(accessToken)});
    auto tokens = issueLocked(email);
    tx.commit();
    return tokens;
}

bool AccountStore::revoke(const std::string& token) {
    std::lock_guard lock(mutex_);
    db_.run("UPDATE tokens SET revoked = 1 WHERE digest = ?", {digest(token)});
    // changes() reports the rows touched by the latest write on this connection, so it must
    // directly follow the update under the same lock. A token that was already revoked still
    // matches its row and answers true.
    auto q = db_.prepare("SELECT changes()");
    return q.step() && q.integer(0) > 0;
}

bool AccountStore::expire(const std::string& token) {
    std::lock_guard lock(mutex_);
    // One second in the past makes every expiry test fail at once. The revoked flag is left as it
    // was.
    db_.run("UPDATE tokens SET expires_at = ? WHERE digest = ?", {nowSeconds() - 1, digest(token)});
    auto q = db_.prepare("SELECT changes()");
    return q.step() && q.integer(0) > 0;
}

std::string AccountStore::openWebSession(const std::string& email) {
    std::lock_guard lock(mutex_);
    return storeToken("web", email, nowSeconds() + kWebSessionLifetime, "mws_");
}

// Looking a session up does not extend it, so it ends 24 hours after openWebSession however often
// it is used.
std::optional<std::string> AccountStore::webSessionEmail(const std::string& sessionId) {
    std::lock_guard lock(mutex_);
    auto q = db_.prepare(
        "SELECT email FROM tokens WHERE digest = ? AND kind = 'web' AND revoked = 0 AND expires_at > ?");
    q.bind(1, digest(sessionId)).bind(2, nowSeconds());
    if (!q.step()) return std::nullopt;
    return q.text(0);
}

void AccountStore::closeWebSession(const std::string& sessionId) {
    std::lock_guard lock(mutex_);
    // The kind condition means an access or refresh token passed here is left untouched. An
    // unknown id changes nothing and is not reported.
    db_.run("UPDATE tokens SET revoked = 1 WHERE digest = ? AND kind = 'web'", {digest(sessionId)});
}

void AccountStore::addUsage(const std::string& email, std::int64_t atMs, std::int64_t characters, double seconds) {
    std::lock_guard lock(mutex_);
    // Stores the instant rather than a day, so usageBefore can assign the event to a day in
    // whichever zone is asked for.
    db_.run("INSERT INTO usage_events(email, at_ms, characters, seconds) VALUES(?, ?, ?, ?)",
            {email, atMs, characters, seconds});
}

// The day text is stored as given and is not shifted to another zone later. Several rows for one
// day are allowed and add up when read.
void AccountStore::addUsageDay(const std::string& email, const UsageDay& day) {
    std::lock_guard lock(mutex_);
    db_.run("INSERT INTO usage_days(email, day, characters, seconds, count) VALUES(?, ?, ?, ?, ?)",
            {email, day.day, day.characters, day.seconds, day.count});
}

std::vector<UsageDay> AccountStore::usageBefore(const std::string& email, const QDateTime& before,
                                                const QTimeZone& zone) {
    std::lock_guard lock(mutex_);
    // The cutoff is a local date. For 2026-01-02 17:00 UTC in a zone at UTC+8 it is 2026-01-03, so
    // 2026-01-02 is still included in the result.
    const std::string cutoff = before.toTimeZone(zone).date().toString(Qt::ISODate).toStdString();
    // Keyed by ISO date text, whose alphabetical order is also date order. This gives the
    // oldest-first result and lets the cutoff be a plain string comparison.
    std::map<std::string, UsageDay> days;
    auto events = db_.prepare("SELECT at_ms, characters, seconds FROM usage_events WHERE email = ?");
    events.bind(1, email);
    while (events.step()) {
        const auto at = QDateTime::fromMSecsSinceEpoch(events.integer(0), zone);
        const std::string day = at.date().toString(Qt::ISODate).toStdString();
        // The first access to a day creates an entry with all totals at zero.
        auto& entry = days[day];
        entry.day = day;
        entry.characters += events.integer(1);
        entry.seconds += events.real(2);
        entry.count += 1;
    }
    auto seeded = db_.prepare("SELECT day, characters, seconds, count FROM usage_days WHERE email = ?");
    seeded.bind(1, email);
    while (seeded.step()) {
        // Falls into the same entry as events of that day, so the two sources are summed. The
        // count grows by the stored number here, not by one.
        auto& entry = days[seeded.text(0)];
        entry.day = seeded.text(0);
        entry.characters += seeded.integer(1);
        entry.seconds += seeded.real(2);
        entry.count += seeded.integer(3);
    }
    std::vector<UsageDay> result;
    for (auto& [day, entry] : days) {
        if (day < cutoff) result.push_back(entry);
    }
    return result;
}

}  // namespace murvo
