/*
 * Merges pushed JSON records into four tables keyed by account and record, and answers pulls with
 * the rows that changed since a given stamp. Each row carries two times: updated_at decides
 * whether a pushed record beats the stored one, while changed holds the server stamp that pulls
 * filter on. Deletions stay as flagged rows so that a pull can report them. Both public calls hold
 * the mutex while they use the database and nextStamp(), which keeps stamps and rows in the same
 * order. Times are compared as text throughout, which works because stored stamps share one
 * fixed-width UTC form.
 */
#include "SyncStore.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace murvo {

namespace {

// Record times must have exactly three decimals, because they are compared as strings with stored
// ones; a shorter form would sort wrongly against them.
const QRegularExpression& stampPattern() {
    static const QRegularExpression re(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$)"));
    return re;
}

// Looser than stampPattern(): a since value may leave out the milliseconds, and pull() then adds
// them before it compares.
const QRegularExpression& sincePattern() {
    static const QRegularExpression re(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d{3})?Z$)"));
    return re;
}

// Gives the 24-character form that stampPattern() accepts, so 1 ms after the epoch becomes
// "1970-01-01T00:00:00.001Z".
std::string stampOf(std::int64_t ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
}

// Strict readers: each names the member it rejects.
class Reader {
public:
    explicit Reader(QString where) : where_(std::move(where)) {}

    // Throws, so a reader never returns a half-checked value. During a push the exception also
    // leaves the open transaction uncommitted, so one bad member undoes the whole push.
    [[noreturn]] void fail(const QString& member, const char* what) const {
        throw SyncInputError((where_ + "." + member + " " + what).toStdString());
    }

    static QJsonValue member(const QJsonObject& o, const QString& name) { return o.value(name); }

    // An absent member reads as an undefined value, which is not a string, so it is rejected in
    // the same way as a wrong type.
    std::string text(const QJsonObject& o, const QString& name) const {
        const auto v = o.value(name);
        if (!v.isString()) fail(name, "must be a string");
        return v.toString().toStdString();
    }
    std::string nonEmptyText(const QJsonObject& o, const QString& name) const {
        auto s = text(o, name);
        if (s.empty()) fail(name, "must not be empty");
        return s;
    }
    // Absent and null are kept apart on purpose: null means that there is no value and is bound as
    // SQL NULL, while a missing member is an error.
    SqlValue textOrNull(const QJsonObject& o, const QString& name) const {
        if (!o.contains(name)) fail(name, "is missing (null is written for no value)");
        const auto v = o.value(name);
        if (v.isNull()) return std::monostate{};
        if (!v.isString()) fail(name, "must be a string or null");
        return v.toString().toStdString();
    }
    std::string stamp(const QJsonObject& o, const QString& name) const {
        const auto s = text(o, name);
        if (!stampPattern().match(QString::fromStdString(s)).hasMatch()) {
            fail(name, "must be an ISO 8601 UTC time with milliseconds");
        }
        return s;
    }
    bool boolean(const QJsonObject& o, const QString& name) const {
        const auto v = o.value(name);
        if (!v.isBool()) fail(name, "must be a boolean");
        return v.toBool();
    }
    std::int64_t integer(const QJsonObject& o, const QString& name) const {
        const auto v = o.value(name);
        const double d = v.toDouble();
        if (!v.isDouble() || std::floor(d) != d || std::fabs(d) > 9.0e15) fail(name, "must be an integer");
        return static_cast<std::int64_t>(d);
    }
    QJsonArray array(const QJsonObject& o, const QString& name) const {
        const auto v = o.value(name);
        if (!v.isArray()) fail(name, "must be an array");
        return v.toArray();
    }
    QJsonObject object(const QJsonObject& o, const QString& name) const {
        const auto v = o.value(name);
        if (!v.isObject()) fail(name, "must be an object");
        return v.toObject();
    }
    // Every member of `o` is one of `names`: a misspelt member is an error, never ignored.
    void onlyMembers(const QJsonObject& o, std::initializer_list<const char*> names) const {
        for (auto it = o.begin(); it != o.end(); ++it) {
            const bool known = std::any_of(names.begin(), names.end(), [&](const char* n) { return it.key() == QLatin1String(n); });
            if (!known) fail(it.key(), "is not a member of this record");
        }
    }
    // Makes a reader for one array element, so that errors carry the full path: from
    // "push.dictionary", element 2 of "upsert" reports a bad word as
    // "push.dictionary.upsert[2].word must be a string".
    Reader element(const QString& name, qsizetype i) const {
        return Reader(where_ + "." + name + "[" + QString::number(i) + "]");
    }
    // Called on the reader of the enclosing object, before element(), so that an entry of the
    // wrong type is reported by its index.
    QJsonObject elementObject(const QJsonArray& a, const QString& name, qsizetype i) const {
        if (!a.at(i).isObject()) fail(name + "[" + QString::number(i) + "]", "must be an object");
        return a.at(i).toObject();
    }
    std::vector<std::string> texts(const QJsonObject& o, const QString& name) const {
        std::vector<std::string> out;
        const auto a = array(o, name);
        for (qsizetype i = 0; i < a.size(); ++i) {
            if (!a.at(i).isString()) fail(name + "[" + QString::number(i) + "]", "must be a string");
            out.push_back(a.at(i).toString().toStdString());
        }
        return out;
    }

private:
    // Dotted path of the object being read, put in front of each error message.
    QString where_;
};

// Brings an identifier to one spelling, upper case with hyphens, because it is part of the primary
// key: the same UUID sent in lower case must reach the same row.
std::string canonicalMode(const Reader& r, const QJsonObject& o, const QString& name) {
    const auto text = QString::fromStdString(r.text(o, name));
    const QUuid id = QUuid::fromString(text);
    // QUuid also parses the form with braces, which has 38 characters; the length test leaves only
    // the 36-character form. isNull() catches text that did not parse, and the nil UUID too.
    if (text.size() != 36 || id.isNull()) r.fail(name, "must be a hyphenated UUID");
    return id.toString(QUuid::WithoutBraces).toUpper().toStdString();
}

// Writes an explicit JSON null for a missing value, so the member is present in the reply either
// way.
QJsonValue jsonOrNull(const std::optional<std::string>& s) {
    return s ? QJsonValue(QString::fromStdString(*s)) : QJsonValue(QJsonValue::Null);
}

}  // namespace

SyncStore::SyncStore(const std::string& path) : db_(path) {
    // The version is set after the script has run. If set-up stops between the two, the next start
    // runs the script again, which IF NOT EXISTS makes harmless. The primary keys matter beyond
    // lookups: the ON CONFLICT clauses in push() name these same columns and fail without them.
    if (db_.userVersion() < 1) {
        db_.execScript(R"sql(
            CREATE TABLE IF NOT EXISTS words (
                email TEXT NOT NULL, word TEXT NOT NULL, category TEXT, updated_at TEXT NOT NULL,
                created_at TEXT NOT NULL, is_deleted INTEGER NOT NULL, changed TEXT NOT NULL,
                PRIMARY KEY (email, word));
            CREATE TABLE IF NOT EXISTS categories (
                email TEXT NOT NULL, name TEXT NOT NULL, original_name TEXT, icon TEXT NOT NULL,
                updated_at TEXT NOT NULL, is_deleted INTEGER NOT NULL, changed TEXT NOT NULL,
                PRIMARY KEY (email, name));
            CREATE TABLE IF NOT EXISTS modes (
                email TEXT NOT NULL, client_id TEXT NOT NULL, record TEXT NOT NULL, updated_at TEXT NOT NULL,
                is_deleted INTEGER NOT NULL, changed TEXT NOT NULL, PRIMARY KEY (email, client_id));
            CREATE TABLE IF NOT EXISTS preferences (
                email TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, updated_at TEXT NOT NULL,
                changed TEXT NOT NULL, PRIMARY KEY (email, key));
        )sql");
        db_.setUserVersion(1);
    }
    // Picks up the largest stamp stored in any of the tables, so that stamps made after a restart
    // still sort above every stored change. max() over empty tables yields one row holding NULL,
    // hence the null test; lastStamp_ then stays empty.
    auto q = db_.prepare(
        "SELECT max(m) FROM (SELECT max(changed) AS m FROM words UNION ALL SELECT max(changed) FROM categories "
        "UNION ALL SELECT max(changed) FROM modes UNION ALL SELECT max(changed) FROM preferences)");
    if (q.step() && !q.isNull(0)) lastStamp_ = q.text(0);
}

// Call with mutex_ held, since it reads and replaces lastStamp_. A stamp used by a push that is
// later rolled back is not reused, which only leaves a gap.
std::string SyncStore::nextStamp() {
    // Strictly increasing even within one millisecond or when the wall clock steps back.
    std::int64_t ms = QDateTime::currentMSecsSinceEpoch();
    std::string stamp = stampOf(ms);
    if (!lastStamp_.empty() && stamp <= lastStamp_) {
        // Moves one millisecond past the last stamp instead of using the clock: if the last one
        // ended in 10.123Z and the clock still says 10.123Z, the result ends in 10.124Z. Stamps
        // can therefore run ahead of the wall clock for a while.
        ms = QDateTime::fromString(QString::fromStdString(lastStamp_), Qt::ISODateWithMs).toMSecsSinceEpoch() + 1;
        stamp = stampOf(ms);
    }
    lastStamp_ = stamp;
    return stamp;
}

// Each section is optional, but whatever is present must be fully valid. Records are checked and
// written one by one, and the transaction makes the push all or nothing: an error in the last
// preference also undoes the words written before it.
QJsonObject SyncStore::push(const std::string& email, const QJsonObject& body) {
    const Reader top(QStringLiteral("push"));
    top.onlyMembers(body, {"dictionary", "modes", "preferences"});
    if (body.isEmpty()) throw SyncInputError("push must carry at least one of dictionary, modes, preferences");
    // The lock is declared before the transaction, so it is released after it: a rollback on an
    // exception finishes before another thread can use the connection.
    std::lock_guard lock(mutex_);
    SqliteTransaction tx(db_);
    // One stamp serves the whole push, so all rows it writes share the same changed value.
    const std::string stamp = nextStamp();

    // True when the account has no such row or the stored updated_at is not later than the pushed
    // one. Equal times count as newer, so sending the same record twice is accepted. With 10.500Z
    // stored, a push of 10.400Z is refused. Table and column names go into the SQL text, so pass
    // only literals for them; the key itself is bound.
    auto newer = [&](const char* table, const char* keyColumn, const std::string& key, const std::string& updatedAt) {
        auto q = db_.prepare(std::string("SELECT updated_at FROM ") + table + " WHERE email = ? AND " + keyColumn +
                             " = ?");
        q.bind(1, email).bind(2, key);
        return !q.step() || q.text(0) <= updatedAt;
    };

    if (body.contains(QStringLiteral("dictionary"))) {
        const auto dict = top.object(body, QStringLiteral("dictionary"));
        const Reader r(QStringLiteral("push.dictionary"));
        r.onlyMembers(dict, {"upsert", "delete", "categories", "deleteCategories"});
        // Upserts run before deletions, so a word that appears in both lists of one push ends up
        // deleted.
        if (dict.contains(QStringLiteral("upsert"))) {
            const auto list = r.array(dict, QStringLiteral("upsert"));
            for (qsizetype i = 0; i < list.size(); ++i) {
                const auto o = r.elementObject(list, QStringLiteral("upsert"), i);
                const auto e = r.element(QStringLiteral("upsert"), i);
                e.onlyMembers(o, {"word", "category", "updatedAt"});
                const auto word = e.nonEmptyText(o, QStringLiteral("word"));
                const auto category = e.textOrNull(o, QStringLiteral("category"));
                const auto updatedAt = e.stamp(o, QStringLiteral("updatedAt"));
                // An outdated record is skipped without an error and the reply still says ok. The
                // check comes after the readers, so a malformed record fails the push even if it
                // is outdated.
                if (!newer("words", "word", word, updatedAt)) continue;
                // created_at takes the server stamp on insert and is left out of the update part,
                // so a word keeps its first creation time when it is edited or brought back.
                // updated_at keeps the client's time.
                db_.run("INSERT INTO words(email, word, category, updated_at, created_at, is_deleted, changed) "
                        "VALUES(?1, ?2, ?3, ?4, ?5, 0, ?5) ON CONFLICT(email, word) DO UPDATE SET "
                        "category = ?3, updated_at = ?4, is_deleted = 0, changed = ?5",
                        {email, word, category, updatedAt, stamp});
            }
        }
        if (dict.contains(QStringLiteral("delete"))) {
            for (const auto& word : r.texts(dict, QStringLiteral("delete"))) {
                // A deletion comes without a time of its own, so the server stamp is used for
                // updated_at too and newer() is not asked. An upsert can bring the word back only
                // if its updatedAt is not earlier than that stamp. A word without a row changes
                // nothing.
                db_.run("UPDATE words SET is_deleted = 1, updated_at = ?1, changed = ?1 WHERE email = ?2 AND word = ?3",
                        {stamp, email, word});
            }
        }
        if (dict.contains(QStringLiteral("categories"))) {
            const auto list = r.array(dict, QStringLiteral("categories"));
            for (qsizetype i = 0; i < list.size(); ++i) {
                const auto o = r.elementObject(list, QStringLiteral("categories"), i);
                const auto e = r.element(QStringLiteral("categories"), i);
                e.onlyMembers(o, {"name", "originalName", "icon", "updatedAt"});
                const auto name = e.nonEmptyText(o, QStringLiteral("name"));
                const auto original = e.textOrNull(o, QStringLiteral("originalName"));
                const auto icon = e.text(o, QStringLiteral("icon"));
                const auto updatedAt = e.stamp(o, QStringLiteral("updatedAt"));
                // As with words, a later upsert clears the deletion mark of a category.
                if (!newer("categories", "name", name, updatedAt)) continue;
                db_.run("INSERT INTO categories(email, name, original_name, icon, updated_at, is_deleted, changed) "
                        "VALUES(?1, ?2, ?3, ?4, ?5, 0, ?6) ON CONFLICT(email, name) DO UPDATE SET "
                        "original_name = ?3, icon = ?4, updated_at = ?5, is_deleted = 0, changed = ?6",
                        {email, name, original, icon, updatedAt, stamp});
            }
        }
        if (dict.contains(QStringLiteral("deleteCategories"))) {
            for (const auto& name : r.texts(dict, QStringLiteral("deleteCategories"))) {
                // A name the service has not seen yet keeps its deletion too (a built-in category
                // deleted before the first push), so that other installations hide it.
                db_.run("INSERT INTO categories(email, name, original_name, icon, updated_at, is_deleted, changed) "
                        "VALUES(?2, ?3, NULL, '', ?1, 1, ?1) ON CONFLICT(email, name) DO UPDATE SET "
                        "is_deleted = 1, updated_at = ?1, changed = ?1",
                        {stamp, email, name});
            }
        }
    }

    if (body.contains(QStringLiteral("modes"))) {
        const auto modes = top.object(body, QStringLiteral("modes"));
        const Reader r(QStringLiteral("push.modes"));
        r.onlyMembers(modes, {"upsert", "delete"});
        if (modes.contains(QStringLiteral("upsert"))) {
            const auto list = r.array(modes, QStringLiteral("upsert"));
            for (qsizetype i = 0; i < list.size(); ++i) {
                const auto o = r.elementObject(list, QStringLiteral("upsert"), i);
                const auto e = r.element(QStringLiteral("upsert"), i);
                e.onlyMembers(o, {"clientId", "name", "customInstructions", "languageCode", "outputLanguage", "isDefault",
                                  "isEnabled", "sortOrder", "iconName", "appBindings", "urlBindings", "updatedAt"});
                // The stored record is built anew from checked members instead of copying the
                // input, so the JSON in the table holds the canonical clientId and values of known
                // types. updatedAt stays out of it because it has a column of its own.
                QJsonObject record;
                const auto id = canonicalMode(e, o, QStringLiteral("clientId"));
                record[QStringLiteral("clientId")] = QString::fromStdString(id);
                for (const char* name : {"name", "customInstructions", "languageCode", "iconName"}) {
                    record[QLatin1String(name)] = QString::fromStdString(e.text(o, QLatin1String(name)));
                }
                // Absent and null mean the same here, and both leave the member out of the stored
                // record.
                if (o.contains(QStringLiteral("outputLanguage")) && !o.value(QStringLiteral("outputLanguage")).isNull()) {
                    record[QStringLiteral("outputLanguage")] =
                        QString::fromStdString(e.text(o, QStringLiteral("outputLanguage")));
                }
                record[QStringLiteral("isDefault")] = e.boolean(o, QStringLiteral("isDefault"));
                record[QStringLiteral("isEnabled")] = e.boolean(o, QStringLiteral("isEnabled"));
                // The cast picks the qint64 constructor of QJsonValue; where std::int64_t is long,
                // the call would otherwise be ambiguous.
                record[QStringLiteral("sortOrder")] = static_cast<qint64>(e.integer(o, QStringLiteral("sortOrder")));
                QJsonArray apps;
                const auto appList = e.array(o, QStringLiteral("appBindings"));
                for (qsizetype j = 0; j < appList.size(); ++j) {
                    const auto b = e.elementObject(appList, QStringLiteral("appBindings"), j);
                    const auto be = e.element(QStringLiteral("appBindings"), j);
                    be.onlyMembers(b, {"bundleId", "displayName"});
                    apps.append(QJsonObject{
                        {QStringLiteral("bundleId"), QString::fromStdString(be.text(b, QStringLiteral("bundleId")))},
                        {QStringLiteral("displayName"),
                         QString::fromStdString(be.text(b, QStringLiteral("displayName")))}});
                }
                QJsonArray urls;
                const auto urlList = e.array(o, QStringLiteral("urlBindings"));
                for (qsizetype j = 0; j < urlList.size(); ++j) {
                    const auto b = e.elementObject(urlList, QStringLiteral("urlBindings"), j);
                    const auto be = e.element(QStringLiteral("urlBindings"), j);
                    be.onlyMembers(b, {"pattern"});
                    urls.append(QJsonObject{
                        {QStringLiteral("pattern"), QString::fromStdString(be.text(b, QStringLiteral("pattern")))}});
                }
                record[QStringLiteral("appBindings")] = apps;
                record[QStringLiteral("urlBindings")] = urls;
                const auto updatedAt = e.stamp(o, QStringLiteral("updatedAt"));
                // Refuses outdated edits only. An edit dated after the deletion passes this test,
                // which is why the deletion mark is looked up separately below.
                if (!newer("modes", "client_id", id, updatedAt)) continue;
                // A mode is known by its identifier alone and is never made again once deleted:
                // an edit that a device made to its copy before it heard of the deletion must
                // not bring it back.
                {
                    // With a deletion stamped 10:00:05 and an edit dated 10:00:09, this lookup
                    // drops the edit, whereas a word in the same position would come back. The
                    // inner block ends the SELECT before the row is written.
                    auto q = db_.prepare("SELECT is_deleted FROM modes WHERE email = ? AND client_id = ?");
                    q.bind(1, email).bind(2, id);
                    if (q.step() && q.integer(0) != 0) continue;
                }
                const std::string json = QJsonDocument(record).toJson(QJsonDocument::Compact).toStdString();
                // A row that already exists is live at this point, so the update part never
                // revives a deleted mode.
                db_.run("INSERT INTO modes(email, client_id, record, updated_at, is_deleted, changed) "
                        "VALUES(?1, ?2, ?3, ?4, 0, ?5) ON CONFLICT(email, client_id) DO UPDATE SET "
                        "record = ?3, updated_at = ?4, is_deleted = 0, changed = ?5",
                        {email, id, json, updatedAt, stamp});
            }
        }
        if (modes.contains(QStringLiteral("delete"))) {
            const auto ids = r.texts(modes, QStringLiteral("delete"));
            for (size_t i = 0; i < ids.size(); ++i) {
                // Wraps the bare string in an object so that canonicalMode() can check and
                // normalise it like a clientId. Without that step, a lower-case identifier would
                // not match the upper-case one in the table. A bad entry is reported as
                // "push.modes.delete[0].id must be a hyphenated UUID".
                const QJsonObject holder{{QStringLiteral("id"), QString::fromStdString(ids[i])}};
                const auto id =
                    canonicalMode(r.element(QStringLiteral("delete"), static_cast<qsizetype>(i)), holder,
                                  QStringLiteral("id"));
                db_.run("UPDATE modes SET is_deleted = 1, updated_at = ?1, changed = ?1 WHERE email = ?2 AND "
                        "client_id = ?3",
                        {stamp, email, id});
            }
        }
    }

    // Preferences are a plain array with no delete list, so a key can be overwritten but not
    // removed by a push.
    if (body.contains(QStringLiteral("preferences"))) {
        const auto list = top.array(body, QStringLiteral("preferences"));
        for (qsizetype i = 0; i < list.size(); ++i) {
            const auto o = top.elementObject(list, QStringLiteral("preferences"), i);
            const auto e = top.element(QStringLiteral("preferences"), i);
            e.onlyMembers(o, {"key", "value", "updatedAt"});
            const auto key = e.nonEmptyText(o, QStringLiteral("key"));
            const auto value = e.text(o, QStringLiteral("value"));
            const auto updatedAt = e.stamp(o, QStringLiteral("updatedAt"));
            if (!newer("preferences", "key", key, updatedAt)) continue;
            db_.run("INSERT INTO preferences(email, key, value, updated_at, changed) VALUES(?1, ?2, ?3, ?4, ?5) "
                    "ON CONFLICT(email, key) DO UPDATE SET value = ?3, updated_at = ?4, changed = ?5",
                    {email, key, value, updatedAt, stamp});
        }
    }

    // Commit comes before the reply is built, so ok is only answered for stored changes.
    // serverTime equals the changed value of the rows just written, and pull() compares with a
    // strict "greater than", so a pull from that time does not return them.
    tx.commit();
    return QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("serverTime"), QString::fromStdString(stamp)}};
}

// Reads all four tables under one lock, so no push can fall between the queries and the reply
// shows one consistent state. The form of since is checked first, before any waiting for the lock.
QJsonObject SyncStore::pull(const std::string& email, const std::optional<std::string>& since) {
    if (since && !sincePattern().match(QString::fromStdString(*since)).hasMatch()) {
        throw SyncInputError("since must be a server time handed out by this service");
    }
    std::lock_guard lock(mutex_);
    // Without since the lower bound is an empty string, which sorts below every stamp, so all rows
    // of the account are returned, deleted ones included.
    std::string after = since.value_or(std::string());
    // A time without milliseconds has 20 characters. Compared as it stands, "10.250Z" sorts below
    // "10Z" because '.' comes before 'Z', and a change made within that second would be missed;
    // "10.000Z" puts it on the right side.
    if (after.size() == 20) after = after.substr(0, 19) + ".000Z";  // same form as the stored stamps

    QJsonArray words;
    {
        // Rows come oldest change first; those written by one push share a stamp, so their order
        // among themselves is not fixed. Deleted words are not filtered out, since isDeleted is
        // how a client learns of the removal.
        auto q = db_.prepare(
            "SELECT word, category, is_deleted, updated_at, created_at FROM words WHERE email = ? AND changed > ? "
            "ORDER BY changed");
        q.bind(1, email).bind(2, after);
        while (q.step()) {
            QJsonObject o{{QStringLiteral("word"), QString::fromStdString(q.text(0))},
                          {QStringLiteral("isDeleted"), q.integer(2) != 0},
                          {QStringLiteral("updatedAt"), QString::fromStdString(q.text(3))},
                          {QStringLiteral("createdAt"), QString::fromStdString(q.text(4))}};
            o[QStringLiteral("category")] = jsonOrNull(q.optionalText(1));
            words.append(o);
        }
    }
    QJsonArray categories;
    {
        auto q = db_.prepare(
            "SELECT name, original_name, icon, is_deleted, updated_at FROM categories WHERE email = ? AND changed > ? "
            "ORDER BY changed");
        q.bind(1, email).bind(2, after);
        while (q.step()) {
            QJsonObject o{{QStringLiteral("name"), QString::fromStdString(q.text(0))},
                          {QStringLiteral("icon"), QString::fromStdString(q.text(2))},
                          {QStringLiteral("isDeleted"), q.integer(3) != 0},
                          {QStringLiteral("updatedAt"), QString::fromStdString(q.text(4))}};
            o[QStringLiteral("originalName")] = jsonOrNull(q.optionalText(1));
            categories.append(o);
        }
    }
    QJsonArray modes;
    {
        auto q = db_.prepare(
            "SELECT record, is_deleted, updated_at FROM modes WHERE email = ? AND changed > ? ORDER BY changed");
        q.bind(1, email).bind(2, after);
        while (q.step()) {
            // The stored JSON lacks the deletion mark and the time, so both are added from their
            // columns. A deleted mode still carries its last full record.
            auto o = QJsonDocument::fromJson(QByteArray::fromStdString(q.text(0))).object();
            o[QStringLiteral("isDeleted")] = q.integer(1) != 0;
            o[QStringLiteral("updatedAt")] = QString::fromStdString(q.text(2));
            modes.append(o);
        }
    }
    QJsonArray preferences;
    {
        auto q = db_.prepare(
            "SELECT key, value, updated_at FROM preferences WHERE email = ? AND changed > ? ORDER BY changed");
        q.bind(1, email).bind(2, after);
        while (q.step()) {
            preferences.append(QJsonObject{{QStringLiteral("key"), QString::fromStdString(q.text(0))},
                                           {QStringLiteral("value"), QString::fromStdString(q.text(1))},
                                           {QStringLiteral("updatedAt"), QString::fromStdString(q.text(2))}});
        }
    }
    // Handed out under the lock: any later change gets a larger stamp, so the next pull sees it.
    const std::string serverTime = nextStamp();
    // The layout differs from that of a push: categories stand beside the dictionary as
    // "dictionaryCategories" instead of inside it, and deletions are marked on the records instead
    // of being listed apart.
    return QJsonObject{{QStringLiteral("dictionary"), words},
                       {QStringLiteral("dictionaryCategories"), categories},
                       {QStringLiteral("modes"), modes},
                       {QStringLiteral("preferences"), preferences},
                       {QStringLiteral("serverTime"), QString::fromStdString(serverTime)}};
}

}  // namespace murvo
