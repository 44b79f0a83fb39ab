/*
 * Turns a text and its marks into styled runs, and the runs into rich text. marksFromVariant reads
 * the marks QML passes, build splits the text at each marked phrase, and html writes one piece of
 * markup per styled run. Marks apply in order, each searching the string as the earlier ones left
 * it, badge texts included.
 */
#include "ui/demo/FeatureMarkedText.h"

#include "ui/demo/OnboardingPalette.h"

#include <QColor>
#include <QVariantMap>

namespace murvo {

std::vector<FeatureMarkedText::Run> FeatureMarkedText::build(const QString& text, const std::vector<FeatureMark>& marks) {
    std::vector<Run> runs;
    // Empty text starts with no runs, so no phrase can be found and the result stays empty.
    if (!text.isEmpty()) runs.push_back({Kind::Plain, text});
    for (const FeatureMark& mark : marks) {
        if (mark.phrase.isEmpty()) continue;
        // First occurrence in the whole current string; it must lie in one plain run to be marked.
        const QString whole = plain(runs);
        const qsizetype at = whole.indexOf(mark.phrase);
        if (at < 0) continue;
        // Start of run i within the whole string. It matches the search position because plain
        // joins the same run texts, badges included.
        qsizetype offset = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            const qsizetype length = runs[i].text.size();
            if (at >= offset && at < offset + length) {
                // A phrase whose first occurrence is already styled or crosses a run border is
                // dropped; later occurrences are not tried.
                if (runs[i].kind != Kind::Plain || at + mark.phrase.size() > offset + length) break;
                const QString before = runs[i].text.left(at - offset);
                const QString after = runs[i].text.mid(at - offset + mark.phrase.size());
                std::vector<Run> replacement;
                if (!before.isEmpty()) replacement.push_back({Kind::Plain, before});
                replacement.push_back({mark.wrong ? Kind::Wrong : Kind::Fixed, mark.phrase});
                // A fixed phrase is followed by its tag; a wrong one gets none. Marking "cd" in
                // "ab cd" as fixed with tag "T" gives Plain "ab ", Fixed "cd", Badge " T ".
                if (!mark.wrong) replacement.push_back({Kind::Badge, QLatin1Char(' ') + mark.tag + QLatin1Char(' ')});
                if (!after.isEmpty()) replacement.push_back({Kind::Plain, after});
                runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
                runs.insert(runs.begin() + static_cast<std::ptrdiff_t>(i), replacement.begin(), replacement.end());
                // One mark styles one place. Stopping here also matters because the insertion has
                // changed the run indices and offset was not advanced.
                break;
            }
            offset += length;
        }
    }
    return runs;
}

QString FeatureMarkedText::plain(const std::vector<Run>& runs) {
    QString whole;
    for (const Run& run : runs) whole += run.text;
    return whole;
}

QString FeatureMarkedText::html(const std::vector<Run>& runs, bool dark, double size) {
    const QString green = OnboardingPalette::color(OnboardingPalette::Name::Green, dark).name();
    const QString greenWash = OnboardingPalette::color(OnboardingPalette::Name::GreenWash, dark).name();
    const QString badgeInk = (dark ? QColor::fromRgbF(0.11f, 0.11f, 0.11f) : QColor(247, 247, 248)).name();
    const QString red = (dark ? QColor(255, 145, 145) : QColor(180, 35, 24)).name();
    QString out;
    for (const Run& run : runs) {
        QString text = run.text.toHtmlEscaped();
        // Must follow the escaping, which would otherwise turn the tag itself into visible text.
        text.replace(QLatin1Char('\n'), QStringLiteral("<br/>"));
        switch (run.kind) {
        case Kind::Plain: out += text; break;
        case Kind::Fixed:
            out += QStringLiteral("<span style=\"color:%1; background-color:%2; font-weight:600; font-size:%3px\">%4</span>")
                       .arg(green, greenWash, QString::number(size), text);
            break;
        case Kind::Badge:
            out += QStringLiteral("<span style=\"color:%1; background-color:%2; font-weight:700; font-size:9.5px\">%3</span>")
                       .arg(badgeInk, green, text.replace(QLatin1Char(' '), QStringLiteral("&nbsp;")));
            break;
        case Kind::Wrong:
            out += QStringLiteral(
                       "<span style=\"color:%1; text-decoration:underline; text-underline-style:dashed\">%2</span>")
                       .arg(red, text);
            break;
        }
    }
    return out;
}

std::vector<FeatureMark> FeatureMarkedText::marksFromVariant(const QVariantList& list) {
    std::vector<FeatureMark> marks;
    for (const QVariant& v : list) {
        const QVariantMap m = v.toMap();
        // Missing keys read as an empty string or false, so an entry without a phrase becomes a
        // mark that build skips.
        marks.push_back({m.value(QStringLiteral("phrase")).toString(), m.value(QStringLiteral("wrong")).toBool(),
                         m.value(QStringLiteral("tag")).toString()});
    }
    return marks;
}

}  // namespace murvo
