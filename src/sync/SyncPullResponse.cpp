/*
 * Turns the JSON of the two sync replies into plain structs and throws at the first member that
 * does not fit. Each decode() wraps the root object in a Members reader that knows its own path.
 * For a list, that reader makes a nested reader per element and hands it to a function such as
 * readMode(), so the path grows with the nesting. The reply is built in a local value and returned
 * at the end, so a caller gets a whole reply or an exception, not a part of one.
 */
#include "sync/SyncPullResponse.h"

#include "service/ServiceReplies.h"

#include <QJsonArray>

#include <cmath>

namespace murvo {

namespace {

// Reads one object's members; a failure names the record and the member.
class Members {
public:
    Members(const QJsonObject& object, QString where) : object_(object), where_(std::move(where)) {}

    // The path makes the message point at one value: a bad sort order in the third mode reads
    // "SyncPullResponse.modes[2].sortOrder is missing or not an integer". Since this never
    // returns, the readers can use the value right after their check.
    [[noreturn]] void fail(const QString& member, const char* problem) const {
        throw DecodingError(QStringLiteral("%1.%2 %3").arg(where_, member, QLatin1String(problem)));
    }

    QString text(const QString& name) const {
        const QJsonValue value = object_.value(name);
        if (!value.isString()) fail(name, "is missing or not a string");
        return value.toString();
    }
    std::optional<QString> optionalText(const QString& name) const {
        const QJsonValue value = object_.value(name);
        if (value.isUndefined() || value.isNull()) return std::nullopt;
        if (!value.isString()) fail(name, "is not a string");
        return value.toString();
    }
    bool boolean(const QString& name) const {
        const QJsonValue value = object_.value(name);
        if (!value.isBool()) fail(name, "is missing or not a boolean");
        return value.toBool();
    }
    qint64 integer(const QString& name) const {
        const QJsonValue value = object_.value(name);
        const double number = value.toDouble();
        // Whole numbers only, within what a 64-bit integer holds.
        if (!value.isDouble() || std::floor(number) != number || std::fabs(number) >= 9.2233720368547758e18) {
            fail(name, "is missing or not an integer");
        }
        // Read from the JSON value and not from `number`: a double is exact only up to 2^53, so a
        // larger integer could lose its last digits.
        return value.toInteger();
    }
    // Each element of a required list, as an object.
    template <typename Read>
    auto list(const QString& name, Read read) const {
        const QJsonValue value = object_.value(name);
        if (!value.isArray()) fail(name, "is missing or not an array");
        const QJsonArray array = value.toArray();
        // The element type follows from what `read` returns, so named functions and lambdas both
        // fit.
        std::vector<decltype(read(std::declval<Members>()))> out;
        out.reserve(static_cast<size_t>(array.size()));
        for (qsizetype i = 0; i < array.size(); ++i) {
            const QString element = QStringLiteral("%1[%2]").arg(name).arg(i);
            if (!array.at(i).isObject()) fail(element, "is not an object");
            out.push_back(read(Members(array.at(i).toObject(), where_ + QLatin1Char('.') + element)));
        }
        return out;
    }

private:
    QJsonObject object_;
    QString where_;
};

// The values are matched to the struct by position, so their order must follow its declaration.
// Swapping two texts would still compile.
SyncDictionaryWordPull readWord(const Members& m) {
    return {m.text(QStringLiteral("word")), m.optionalText(QStringLiteral("category")),
            m.boolean(QStringLiteral("isDeleted")), m.text(QStringLiteral("updatedAt")),
            m.optionalText(QStringLiteral("createdAt"))};
}

SyncDictionaryCategoryPull readCategory(const Members& m) {
    return {m.text(QStringLiteral("name")), m.optionalText(QStringLiteral("originalName")), m.text(QStringLiteral("icon")),
            m.boolean(QStringLiteral("isDeleted")), m.text(QStringLiteral("updatedAt"))};
}

SyncModePull readMode(const Members& m) {
    SyncModePull mode;
    mode.clientId = m.text(QStringLiteral("clientId"));
    mode.name = m.text(QStringLiteral("name"));
    mode.customInstructions = m.text(QStringLiteral("customInstructions"));
    mode.languageCode = m.optionalText(QStringLiteral("languageCode"));
    // The push writes "no language of its own" as an empty code, so empty text and null must both
    // end up as no value here.
    if (mode.languageCode && mode.languageCode->isEmpty()) mode.languageCode.reset();  // follows the global language
    mode.outputLanguage = m.optionalText(QStringLiteral("outputLanguage"));
    mode.isDefault = m.boolean(QStringLiteral("isDefault"));
    mode.isEnabled = m.boolean(QStringLiteral("isEnabled"));
    mode.sortOrder = m.integer(QStringLiteral("sortOrder"));
    mode.iconName = m.optionalText(QStringLiteral("iconName"));
    // Both binding lists are required: a mode without bindings has to carry []. One binding
    // without its bundleId fails the whole reply, not just that mode.
    mode.appBindings = m.list(QStringLiteral("appBindings"), [](const Members& b) {
        return SyncAppBindingPull{b.text(QStringLiteral("bundleId")), b.text(QStringLiteral("displayName"))};
    });
    mode.urlBindings = m.list(QStringLiteral("urlBindings"),
                              [](const Members& b) { return SyncUrlBindingPull{b.text(QStringLiteral("pattern"))}; });
    mode.isDeleted = m.boolean(QStringLiteral("isDeleted"));
    mode.updatedAt = m.text(QStringLiteral("updatedAt"));
    return mode;
}

SyncPreferencePull readPreference(const Members& m) {
    return {m.text(QStringLiteral("key")), m.text(QStringLiteral("value")), m.text(QStringLiteral("updatedAt"))};
}

}  // namespace

SyncPushResponse SyncPushResponse::decode(const QJsonObject& json) {
    const Members m(json, QStringLiteral("SyncPushResponse"));
    return {m.boolean(QStringLiteral("ok")), m.text(QStringLiteral("serverTime"))};
}

// All four lists must be present even when nothing changed, if only as [].
SyncPullResponse SyncPullResponse::decode(const QJsonObject& json) {
    const Members m(json, QStringLiteral("SyncPullResponse"));
    SyncPullResponse reply;
    reply.dictionary = m.list(QStringLiteral("dictionary"), readWord);
    reply.dictionaryCategories = m.list(QStringLiteral("dictionaryCategories"), readCategory);
    reply.modes = m.list(QStringLiteral("modes"), readMode);
    reply.preferences = m.list(QStringLiteral("preferences"), readPreference);
    reply.serverTime = m.text(QStringLiteral("serverTime"));
    return reply;
}

}  // namespace murvo
