/*
 * Works on plain strings and keeps no state between calls, so equal input gives equal output and
 * the functions can be called in any order.
 */
#include "StandInSpeech.h"

#include <QJsonObject>

namespace murvo::StandInSpeech {

QString transcript(const AudioProbe& audio) {
    return QStringLiteral("stand-in transcript  %1 seconds of audio received, no speech recogniser runs here")
        .arg(audio.durationSeconds, 0, 'f', 2);
}

QString tidy(const QString& text) {
    QString out;
    out.reserve(text.size() + 1);
    bool pendingSpace = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            // A space is only noted here and written in front of the next non-closing character,
            // which is what drops leading and trailing space: " hi  , you " becomes "Hi, you.".
            pendingSpace = !out.isEmpty();
            continue;
        }
        const bool closing = QStringLiteral(",.;:!?，。；：！？、)]}").contains(c);
        if (pendingSpace && !closing) out += QLatin1Char(' ');
        pendingSpace = false;
        out += c;
    }
    if (out.isEmpty()) return out;
    if (out[0].isLower()) out[0] = out[0].toUpper();
    const QChar last = out.back();
    if (!QStringLiteral(".!?。！？…").contains(last)) {
        // Looks at the last UTF-16 unit alone, so mixed text that ends in a Latin letter gets the
        // plain full stop.
        const bool cjk = last.unicode() >= 0x2E80;
        out += cjk ? QStringLiteral("。") : QStringLiteral(".");
    }
    return out;
}

QString textToPolish(const QJsonArray& messages) {
    QString content;
    for (const auto& m : messages) {
        const auto o = m.toObject();
        if (o.value(QStringLiteral("role")).toString() == QLatin1String("user")) {
            content = o.value(QStringLiteral("content")).toString();
        }
    }
    const QString open = QStringLiteral("<transcript>");
    const QString close = QStringLiteral("</transcript>");
    // Takes the first opening and the last closing tag; if either is missing, the whole content is
    // returned.
    const auto start = content.indexOf(open);
    const auto end = content.lastIndexOf(close);
    if (start >= 0 && end > start) return content.mid(start + open.size(), end - start - open.size());
    return content;
}

}  // namespace murvo::StandInSpeech
