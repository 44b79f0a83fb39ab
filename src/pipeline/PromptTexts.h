#pragma once

#include "pipeline/PolishMessage.h"

#include <QHash>
#include <QList>
#include <QString>

namespace murvo {

// The four language families of the prompt texts, chosen by a code's language part.
enum class LanguageFamily { zh, ja, ko, other };

// One worked example: a transcript turn and the answer expected for it.
struct PolishExample {
    QString user;
    QString assistant;

    friend bool operator==(const PolishExample&, const PolishExample&) = default;
};

// The prompt texts embedded in the program (resources under :/pipeline/prompts), read once
// on first use and never changed. The texts go to the model byte for byte, so they live as
// files rather than as source literals.
class PromptTexts {
public:
    static const PromptTexts& shared();

    // A short text of a family, by key ("system.header", "ack.rules", ...). Texts of the other
    // family that name the output language hold the placeholder "{N}".
    const QString& text(LanguageFamily family, const QString& key) const;

    // A rules text by variant: "zh-TW", "zh-HK", "zh-CN", "en", "en-GB", "ja", "ko".
    const QString& rules(const QString& variant) const;

    // The vocabulary replacement guidelines of a family.
    const QString& guidelines(LanguageFamily family) const;

    // Examples by key: a family ("zh", "ja", "ko", "other") or a translation pair of
    // language parts ("zh>en"). Empty for an unknown key.
    const QList<PolishExample>& examples(const QString& key) const;

    // Ready list-format turns and format-reminder turns (user, assistant, user, assistant),
    // in Simplified or Traditional Chinese.
    const PolishMessages& listFormat(bool simplified) const;
    const PolishMessages& formatReminder(bool simplified) const;

    static QString familyKey(LanguageFamily family);

private:
    PromptTexts();

    QHash<QString, QString> texts_;  // "family/key"
    QHash<QString, QString> files_;  // path below prompts/, without ".txt"
    QHash<QString, QList<PolishExample>> examples_;
    PolishMessages listFormat_[2];
    PolishMessages formatReminder_[2];
};

}  // namespace murvo
