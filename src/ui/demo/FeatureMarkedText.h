#pragma once

#include <QString>
#include <QVariantList>

#include <vector>

namespace murvo {

// A phrase of a written sentence that a feature got right (with a small badge naming the
// source) or that was mis-heard.
struct FeatureMark {
    QString phrase;
    bool wrong = false;
    QString tag;  // for a fixed phrase

    static FeatureMark fixed(QString phrase, QString tag) { return {std::move(phrase), false, std::move(tag)}; }
    static FeatureMark mistake(QString phrase) { return {std::move(phrase), true, {}}; }
};

// The written sentence split into runs: plain text, fixed phrases, their badges and wrong
// phrases. Each mark takes the first occurrence of its phrase in the text as changed by the
// marks before it (badges included); a phrase that does not occur is skipped, as is one that
// only occurs inside an earlier marked run.
class FeatureMarkedText {
public:
    enum class Kind { Plain, Fixed, Badge, Wrong };
    struct Run {
        Kind kind = Kind::Plain;
        QString text;
        friend bool operator==(const Run&, const Run&) = default;
    };

    static std::vector<Run> build(const QString& text, const std::vector<FeatureMark>& marks);
    // The whole text with the badges, as the runs show it.
    static QString plain(const std::vector<Run>& runs);
    // Rich text for a QML Text item: fixed phrases green on green wash, badges (" tag ") on
    // green, wrong phrases red with a dashed underline; plain text takes the item's own look.
    static QString html(const std::vector<Run>& runs, bool dark, double size);

    // From QML: [{phrase, wrong, tag}].
    static std::vector<FeatureMark> marksFromVariant(const QVariantList& list);
};

}  // namespace murvo
