#pragma once

// The field program and the harness talk in lines: a text travels with its backslashes and line
// breaks escaped, so one text is always one line.

#include <QString>

namespace murvo::e2e {

inline QString escapedLine(QString text) {
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    return text;
}

inline QString unescapedLine(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\\') && i + 1 < text.size()) {
            ++i;
            out += text[i] == QLatin1Char('n') ? QChar(QLatin1Char('\n')) : text[i];
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace murvo::e2e
