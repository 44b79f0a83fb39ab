/*
 * Checks a JSON object against a table of its members and reports the first mismatch as a path
 * with a reason. The small builders make table rows, a row for an object or a list can hold a
 * further table, and checkRecord() follows these by calling itself. The functions in records each
 * hold one reply's table, built at the first call and shared by reference afterwards. Members a
 * table does not name are never looked at, so a reply may carry more.
 */
#include "StrictRecords.h"

#include <QJsonArray>

#include <cmath>

namespace murvo::test {

namespace {

bool matches(const QJsonValue& v, JsonKind kind) {
    switch (kind) {
    case JsonKind::string: return v.isString();
    case JsonKind::boolean: return v.isBool();
    // JSON has one number type, so an integer is a number without a fraction: 3 and 3.0 pass, 3.5
    // does not.
    case JsonKind::integer: return v.isDouble() && std::floor(v.toDouble()) == v.toDouble();
    case JsonKind::number: return v.isDouble();
    case JsonKind::object: return v.isObject();
    case JsonKind::array: return v.isArray();
    }
    return false;
}

FieldSpec req(const char* name, JsonKind kind) { return {QLatin1String(name), kind, true, nullptr}; }
FieldSpec opt(const char* name, JsonKind kind) { return {QLatin1String(name), kind, false, nullptr}; }
FieldSpec nested(const char* name, bool required, RecordSpec spec) {
    return {QLatin1String(name), JsonKind::object, required, std::make_shared<RecordSpec>(std::move(spec))};
}
// The list itself is required, yet it may be empty.
FieldSpec listOf(const char* name, RecordSpec spec) {
    return {QLatin1String(name), JsonKind::array, true, std::make_shared<RecordSpec>(std::move(spec))};
}
FieldSpec listOfKind(const char* name, JsonKind element) {
    // With no record set, checkRecord() compares each element with elementKind instead.
    FieldSpec f{QLatin1String(name), JsonKind::array, true, nullptr};
    f.elementKind = element;
    return f;
}

}  // namespace

// The path in where grows with each level. For a dictate reply that is correct except that its
// serverTiming lacks sttMs, the call for $ descends with $.serverTiming, and the inner call
// returns "$.serverTiming.sttMs is missing", which is passed up unchanged.
QString checkRecord(const QJsonObject& object, const RecordSpec& spec, const QString& where) {
    for (const auto& field : spec) {
        const QString at = where + "." + field.name;
        const auto v = object.value(field.name);
        // Absent and null count the same: a problem for a required member, fine for an optional
        // one, whose type is then not checked.
        if (v.isUndefined() || v.isNull()) {
            if (field.required) return at + " is missing";
            continue;
        }
        if (!matches(v, field.kind)) return at + " has the wrong type";
        if (field.kind == JsonKind::object && field.record) {
            if (auto problem = checkRecord(v.toObject(), *field.record, at); !problem.isEmpty()) return problem;
        }
        if (field.kind == JsonKind::array) {
            const auto array = v.toArray();
            // An empty list passes. Elements have no optional form, so a null element fails even
            // though a null member may pass.
            for (qsizetype i = 0; i < array.size(); ++i) {
                const QString item = at + "[" + QString::number(i) + "]";
                if (field.record) {
                    if (!array.at(i).isObject()) return item + " is not an object";
                    // The index goes into the path, so a problem in the third day reads as
                    // $.days[2].count.
                    if (auto problem = checkRecord(array.at(i).toObject(), *field.record, item); !problem.isEmpty()) {
                        return problem;
                    }
                } else if (!matches(array.at(i), field.elementKind)) {
                    return item + " has the wrong type";
                }
            }
        }
    }
    return {};
}

namespace records {

const RecordSpec& transcribeResponse() {
    static const RecordSpec spec{req("text", JsonKind::string), req("likelyNoSpeech", JsonKind::boolean),
                                 opt("provider", JsonKind::string), opt("model", JsonKind::string)};
    return spec;
}

const RecordSpec& polishResponse() {
    static const RecordSpec spec{req("text", JsonKind::string), opt("provider", JsonKind::string),
                                 opt("model", JsonKind::string)};
    return spec;
}

const RecordSpec& dailyUsageResponse() {
    // seconds may have a fraction, while characters and count may not.
    static const RecordSpec spec{listOf("days", {req("day", JsonKind::string), req("characters", JsonKind::integer),
                                                 req("seconds", JsonKind::number), req("count", JsonKind::integer)})};
    return spec;
}

const RecordSpec& dictateResponse() {
    // stt and polish share this table, and all its members are optional, so an empty object passes
    // for either.
    static const RecordSpec model{opt("provider", JsonKind::string), opt("model", JsonKind::string),
                                  opt("latencyMs", JsonKind::integer)};
    static const RecordSpec spec{
        req("outcome", JsonKind::string),
        opt("reason", JsonKind::string),
        req("transcript", JsonKind::string),
        req("likelyNoSpeech", JsonKind::boolean),
        opt("text", JsonKind::string),
        nested("stt", false, model),
        nested("polish", false, model),
        nested("serverTiming", false,
               {req("authMs", JsonKind::integer), req("sttMs", JsonKind::integer), req("polishMs", JsonKind::integer),
                req("totalMs", JsonKind::integer), opt("bodyMs", JsonKind::integer)}),
        opt("messagesHash", JsonKind::string),
        opt("rewrite", JsonKind::string),
        opt("avgLogprob", JsonKind::number),
    };
    return spec;
}

const RecordSpec& syncPushResponse() {
    static const RecordSpec spec{req("ok", JsonKind::boolean), req("serverTime", JsonKind::string)};
    return spec;
}

const RecordSpec& syncPullResponse() {
    // All four lists must be there even when they have nothing to carry; an empty list passes, a
    // missing or null one does not.
    static const RecordSpec spec{
        listOf("dictionary", {req("word", JsonKind::string), opt("category", JsonKind::string),
                              req("isDeleted", JsonKind::boolean), req("updatedAt", JsonKind::string),
                              opt("createdAt", JsonKind::string)}),
        listOf("dictionaryCategories", {req("name", JsonKind::string), opt("originalName", JsonKind::string),
                                        req("icon", JsonKind::string), req("isDeleted", JsonKind::boolean),
                                        req("updatedAt", JsonKind::string)}),
        listOf("modes", {req("clientId", JsonKind::string), req("name", JsonKind::string),
                         req("customInstructions", JsonKind::string), opt("languageCode", JsonKind::string),
                         opt("outputLanguage", JsonKind::string), req("isDefault", JsonKind::boolean),
                         req("isEnabled", JsonKind::boolean), req("sortOrder", JsonKind::integer),
                         opt("iconName", JsonKind::string),
                         listOf("appBindings", {req("bundleId", JsonKind::string), req("displayName", JsonKind::string)}),
                         listOf("urlBindings", {req("pattern", JsonKind::string)}),
                         req("isDeleted", JsonKind::boolean), req("updatedAt", JsonKind::string)}),
        listOf("preferences", {req("key", JsonKind::string), req("value", JsonKind::string),
                               req("updatedAt", JsonKind::string)}),
        req("serverTime", JsonKind::string),
    };
    return spec;
}

const RecordSpec& systemDictionary() {
    // words holds plain strings, so a wrong entry is named like $.groups[0].words[1].
    static const RecordSpec spec{req("version", JsonKind::integer),
                                 listOf("groups", {req("category", JsonKind::string),
                                                   listOfKind("words", JsonKind::string)})};
    return spec;
}

const RecordSpec& tokenReply() {
    // access_expires_at may have a fraction, so it is checked as a number and not as an integer.
    static const RecordSpec spec{req("access_token", JsonKind::string), req("refresh_token", JsonKind::string),
                                 req("access_expires_at", JsonKind::number)};
    return spec;
}

}  // namespace records

}  // namespace murvo::test
