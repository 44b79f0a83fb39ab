/*
 * Turns the push records into the JSON body and tells whether a request has anything to say.
 * SyncPushRequest::toJson() calls its sections, and these write their lists through records(),
 * which calls toJson() on each entry. An absent list leaves its key out and an empty one is
 * written as [], but isEmpty() counts both as nothing.
 */
#include "sync/SyncPushRequest.h"

#include <QJsonArray>

namespace murvo {

namespace {

// Keeps the key in the object with an explicit null. Empty text is a value and stays "".
QJsonValue textOrNull(const std::optional<QString>& text) {
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

// Works for any type with a const toJson(). The order of the list is kept.
template <typename Record>
QJsonArray records(const std::vector<Record>& list) {
    QJsonArray array;
    for (const auto& record : list) array.append(record.toJson());
    return array;
}

QJsonArray texts(const std::vector<QString>& list) {
    QJsonArray array;
    for (const auto& text : list) array.append(text);
    return array;
}

// The presence test must come first, because an absent list cannot be dereferenced.
template <typename List>
bool absentOrEmpty(const std::optional<List>& list) {
    return !list || list->empty();
}

}  // namespace

QJsonObject SyncDictionaryWordPush::toJson() const {
    return {{QStringLiteral("word"), word}, {QStringLiteral("category"), textOrNull(category)},
            {QStringLiteral("updatedAt"), updatedAt}};
}

QJsonObject SyncDictionaryCategoryPush::toJson() const {
    return {{QStringLiteral("name"), name},
            {QStringLiteral("originalName"), textOrNull(originalName)},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("updatedAt"), updatedAt}};
}

QJsonObject SyncDictionaryPush::toJson() const {
    QJsonObject object;
    if (upsert) object.insert(QStringLiteral("upsert"), records(*upsert));
    // The member cannot carry its wire name, as `delete` is a C++ keyword. With only this list set
    // to one word "foo", the section is {"delete":["foo"]}.
    if (deleted) object.insert(QStringLiteral("delete"), texts(*deleted));
    if (categories) object.insert(QStringLiteral("categories"), records(*categories));
    if (deleteCategories) object.insert(QStringLiteral("deleteCategories"), texts(*deleteCategories));
    return object;
}

QJsonObject SyncAppBindingPush::toJson() const {
    return {{QStringLiteral("bundleId"), bundleId}, {QStringLiteral("displayName"), displayName}};
}

QJsonObject SyncUrlBindingPush::toJson() const { return {{QStringLiteral("pattern"), pattern}}; }

// Everything but outputLanguage is written each time: an empty languageCode goes as "" and a mode
// without bindings sends two empty arrays. The pull likewise refuses a mode that lacks either
// array.
QJsonObject SyncModePush::toJson() const {
    QJsonObject object{{QStringLiteral("clientId"), clientId},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("customInstructions"), customInstructions},
                       {QStringLiteral("languageCode"), languageCode},
                       {QStringLiteral("isDefault"), isDefault},
                       {QStringLiteral("isEnabled"), isEnabled},
                       {QStringLiteral("sortOrder"), sortOrder},
                       {QStringLiteral("iconName"), iconName},
                       {QStringLiteral("appBindings"), records(appBindings)},
                       {QStringLiteral("urlBindings"), records(urlBindings)},
                       {QStringLiteral("updatedAt"), updatedAt}};
    if (outputLanguage) object.insert(QStringLiteral("outputLanguage"), *outputLanguage);
    return object;
}

QJsonObject SyncModesPush::toJson() const {
    QJsonObject object;
    if (upsert) object.insert(QStringLiteral("upsert"), records(*upsert));
    if (deleted) object.insert(QStringLiteral("delete"), texts(*deleted));
    return object;
}

// `value` is already JSON text and goes in as a string, so it is encoded twice: the text "en" with
// its quotes appears in the body as "\"en\"".
QJsonObject SyncPreferencePush::toJson() const {
    return {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}, {QStringLiteral("updatedAt"), updatedAt}};
}

// A section that is present but holds no lists is still written, as {}. isEmpty() is the way to
// tell such a body from one with content.
QJsonObject SyncPushRequest::toJson() const {
    QJsonObject object;
    if (dictionary) object.insert(QStringLiteral("dictionary"), dictionary->toJson());
    if (modes) object.insert(QStringLiteral("modes"), modes->toJson());
    if (preferences) object.insert(QStringLiteral("preferences"), records(*preferences));
    return object;
}

// A dictionary section whose four lists are all absent or empty counts as none, while one word in
// any of them makes the request worth sending. A list added to a section must be tested here too,
// or a push carrying only that list would count as empty.
bool SyncPushRequest::isEmpty() const {
    const bool noDictionary = !dictionary || (absentOrEmpty(dictionary->upsert) && absentOrEmpty(dictionary->deleted) &&
                                              absentOrEmpty(dictionary->categories) &&
                                              absentOrEmpty(dictionary->deleteCategories));
    const bool noModes = !modes || (absentOrEmpty(modes->upsert) && absentOrEmpty(modes->deleted));
    return noDictionary && noModes && absentOrEmpty(preferences);
}

}  // namespace murvo
