#pragma once

#include <QList>
#include <QMap>
#include <QString>

namespace murvo {

// One turn of a language-model conversation: a role ("system", "user" or "assistant") and
// its text. The service client sends it as the object {"role": ..., "content": ...}.
struct PolishMessage {
    QString role;
    QString content;

    static PolishMessage system(QString content) { return {QStringLiteral("system"), std::move(content)}; }
    static PolishMessage user(QString content) { return {QStringLiteral("user"), std::move(content)}; }
    static PolishMessage assistant(QString content) { return {QStringLiteral("assistant"), std::move(content)}; }

    // The two-entry map the request body is written from.
    QMap<QString, QString> toMap() const {
        return {{QStringLiteral("role"), role}, {QStringLiteral("content"), content}};
    }

    friend bool operator==(const PolishMessage&, const PolishMessage&) = default;
};

using PolishMessages = QList<PolishMessage>;

}  // namespace murvo
