/*
 * Loads the prompt texts from the embedded Qt resources into hash tables and hands out references
 * into them. The private constructor does all the reading, once, when shared() is first called;
 * the accessors only look keys up. Files ending in .txt are keyed by their path, while texts.json
 * supplies the short texts, the examples and the ready turns. The .txt files have to be loaded
 * before the format reminders, because each reminder takes one of its turns from them. A short
 * text, rules text or guideline that is not found ends the process through qFatal, whereas an
 * unknown example key gives an empty list.
 */
#include "pipeline/PromptTexts.h"

#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace murvo {

namespace {

const QString kRoot = QStringLiteral(":/pipeline/prompts/");

// A missing or damaged prompt resource is a build fault: no conversation can be built
// without it, so stop at once instead of sending the model half a prompt.
QByteArray readResource(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) qFatal("Prompt resource missing: %s", qPrintable(path));
    return file.readAll();
}

QString requireString(const QJsonValue& value, const char* what) {
    if (!value.isString()) qFatal("Prompt resource damaged: %s", what);
    return value.toString();
}

// The role comes from the position alone: even indexes become user turns and odd ones assistant
// turns, so the array has to begin with a user turn. An empty array gives an empty conversation,
// and an element that is not a string ends the process.
PolishMessages alternatingTurns(const QJsonArray& turns) {
    PolishMessages messages;
    for (qsizetype i = 0; i < turns.size(); ++i) {
        const QString content = requireString(turns.at(i), "turn");
        messages.append(i % 2 == 0 ? PolishMessage::user(content) : PolishMessage::assistant(content));
    }
    return messages;
}

}  // namespace

// The function-local static is built on the first call, and C++ makes that first construction
// thread-safe. Nothing changes the tables afterwards, so the references handed out stay valid as
// long as the instance does.
const PromptTexts& PromptTexts::shared() {
    static const PromptTexts instance;
    return instance;
}

QString PromptTexts::familyKey(LanguageFamily family) {
    switch (family) {
    case LanguageFamily::zh: return QStringLiteral("zh");
    case LanguageFamily::ja: return QStringLiteral("ja");
    case LanguageFamily::ko: return QStringLiteral("ko");
    case LanguageFamily::other: return QStringLiteral("other");
    }
    // Reached only by a value outside the four enumerators, since the switch returns for each of
    // those.
    return QStringLiteral("other");
}

PromptTexts::PromptTexts() {
    QDirIterator it(kRoot, {QStringLiteral("*.txt")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Turns ":/pipeline/prompts/rules/ja.txt" into the key "rules/ja": kRoot ends in a slash,
        // so none is left in front, and the name filter guarantees the four characters ".txt" that
        // chop removes.
        QString name = path.mid(kRoot.size());
        name.chop(4);
        files_.insert(name, QString::fromUtf8(readResource(path)));
    }

    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(readResource(kRoot + QStringLiteral("texts.json")), &error);
    if (document.isNull()) qFatal("Prompt resource damaged: %s", qPrintable(error.errorString()));
    const QJsonObject root = document.object();

    // A missing member yields an empty object here, so an absent short text is noticed only when
    // text() looks for it.
    const QJsonObject texts = root.value(QStringLiteral("texts")).toObject();
    for (auto family = texts.begin(); family != texts.end(); ++family) {
        const QJsonObject entries = family.value().toObject();
        for (auto entry = entries.begin(); entry != entries.end(); ++entry)
            texts_.insert(family.key() + QLatin1Char('/') + entry.key(), requireString(entry.value(), "text"));
    }

    const QJsonObject examples = root.value(QStringLiteral("examples")).toObject();
    for (auto set = examples.begin(); set != examples.end(); ++set) {
        QList<PolishExample> list;
        for (const QJsonValue pair : set.value().toArray()) {
            const QJsonArray turns = pair.toArray();
            // An index past the end of a QJsonArray gives an undefined value, so a pair with fewer
            // than two strings ends the process; elements after the second are ignored.
            list.append({requireString(turns.at(0), "example"), requireString(turns.at(1), "example")});
        }
        examples_.insert(set.key(), list);
    }

    const QJsonObject listFormat = root.value(QStringLiteral("listFormat")).toObject();
    const QJsonObject reminder = root.value(QStringLiteral("formatReminder")).toObject();
    // Index 0 holds the Traditional texts and index 1 the Simplified ones; listFormat() and
    // formatReminder() pick their element by the same rule.
    for (int simplified = 0; simplified < 2; ++simplified) {
        const QString set = simplified ? QStringLiteral("zh-Hans") : QStringLiteral("zh-Hant");
        listFormat_[simplified] = alternatingTurns(listFormat.value(set).toArray());
        // The reminder's third turn is a long text kept in its own file.
        const QJsonArray turns = reminder.value(set).toArray();
        // The file text goes in at index 2, between the second and third JSON turns, so
        // alternatingTurns makes it a user turn and the last JSON turn the assistant's answer.
        QJsonArray all{turns.at(0), turns.at(1), files_.value(QStringLiteral("format-reminder/") + set), turns.at(2)};
        formatReminder_[simplified] = alternatingTurns(all);
    }
}

const QString& PromptTexts::text(LanguageFamily family, const QString& key) const {
    const auto it = texts_.constFind(familyKey(family) + QLatin1Char('/') + key);
    if (it == texts_.constEnd()) qFatal("Prompt text missing: %s", qPrintable(key));
    return *it;
}

const QString& PromptTexts::rules(const QString& variant) const {
    const auto it = files_.constFind(QStringLiteral("rules/") + variant);
    if (it == files_.constEnd()) qFatal("Rules text missing: %s", qPrintable(variant));
    return *it;
}

const QString& PromptTexts::guidelines(LanguageFamily family) const {
    const auto it = files_.constFind(QStringLiteral("guidelines/") + familyKey(family));
    if (it == files_.constEnd()) qFatal("Guideline text missing");
    return *it;
}

const QList<PolishExample>& PromptTexts::examples(const QString& key) const {
    // The shared empty list gives an unknown key something that lives long enough to be returned
    // by reference.
    static const QList<PolishExample> none;
    const auto it = examples_.constFind(key);
    return it == examples_.constEnd() ? none : *it;
}

const PolishMessages& PromptTexts::listFormat(bool simplified) const {
    return listFormat_[simplified ? 1 : 0];
}

const PolishMessages& PromptTexts::formatReminder(bool simplified) const {
    return formatReminder_[simplified ? 1 : 0];
}

}  // namespace murvo
