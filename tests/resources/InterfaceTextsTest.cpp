// Every interface text the sources hold is in every translation table, so no interface
// language shows a text of another.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <set>

#include <gtest/gtest.h>

namespace {

// Set at compile time. The tests read sources and tables from this folder while they run, so it
// must still be there then.
const QString kRoot = QStringLiteral(MURVO_SOURCE_DIR);

// For adjacent literals joined into one text, `where` is the line on which the first piece starts.
struct Literal {
    QString text;
    QString where;  // file:line
};

QString unescape(const QString& raw) {
    QString out;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] != QLatin1Char('\\') || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        const QChar next = raw[++i];
        if (next == QLatin1Char('n')) out += QLatin1Char('\n');
        else if (next == QLatin1Char('t')) out += QLatin1Char('\t');
        else out += next;
    }
    return out;
}

// The string literals of a C++ or QML file, outside comments. Adjacent C++ literals ("a" "b")
// are one text, as the compiler joins them.
std::vector<Literal> literalsOf(const QString& path, const QString& relative) {
    // One pass over the characters, skipping comments and collecting what stands between quotes.
    // The open check is an EXPECT because an ASSERT can't return from a function with a result; an
    // unreadable file gives a failure and an empty list.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString source = QString::fromUtf8(file.readAll());
    const QStringView s(source);
    std::vector<Literal> found;
    int line = 1;
    // True while the next double-quoted literal would continue the last one. White space, line
    // breaks and comments leave it set; any other character outside a literal clears it, so "a",
    // "b" stays two texts.
    bool joinNext = false;
    // No step in the loop head: each branch moves i forward itself, by the length of what it has
    // read.
    for (qsizetype i = 0; i < s.size();) {
        const QChar c = s[i];
        if (c == QLatin1Char('\n')) {
            ++line;
            ++i;
            continue;
        }
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (s.mid(i, 2) == u"//") {
            // Stops on the line break, not after it, so the branch above counts the line.
            const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
            i = end < 0 ? s.size() : end;
            continue;
        }
        if (s.mid(i, 2) == u"/*") {
            const qsizetype end = s.indexOf(u"*/", i + 2);
            // The comment is skipped in one jump, so its line breaks are counted here to keep
            // later line numbers right. An unclosed comment runs to the end of the file.
            line += s.mid(i, end < 0 ? s.size() - i : end - i).count(QLatin1Char('\n'));
            i = end < 0 ? s.size() : end + 2;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // The scan below steps over a backslash and the character after it together, so \"
            // doesn't end the literal. It also stops at a line break, which keeps a stray quote
            // from swallowing the rest of the file.
            qsizetype j = i + 1;
            while (j < s.size() && s[j] != c && s[j] != QLatin1Char('\n')) j += s[j] == QLatin1Char('\\') && j + 1 < s.size() ? 2 : 1;
            const QString raw = s.mid(i + 1, std::min(j, s.size()) - i - 1).toString();
            const QString text = unescape(raw);
            if (joinNext && c == QLatin1Char('"') && !found.empty()) found.back().text += text;
            else found.push_back({text, relative + QLatin1Char(':') + QString::number(line)});
            // QML has no joining of adjacent strings, and C++ joins only double-quoted ones. QML
            // strings may also use single quotes, which is why both kinds are collected.
            joinNext = c == QLatin1Char('"') && !path.endsWith(QLatin1String(".qml"));
            i = j + 1;
            continue;
        }
        joinNext = false;
        ++i;
    }
    return found;
}

// A text with a Han character in it.
bool isInterfaceCandidate(const QString& text) {
    // The range is tested on single UTF-16 units. Kana, Hangul and full-width punctuation lie
    // outside it, as do the rarer Han characters stored as surrogate pairs, so a text made only of
    // those is no candidate.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x3400 && c.unicode() <= 0x9fff; });
}

// Literals with Chinese in them that are not interface texts, and why.
struct Exemption {
    const char* file;        // relative to the source root
    const char* pattern;     // a literal matching it (whole) is exempt; empty: the whole file
    const char* reason;
};
// A pattern must match the whole literal: "月|日|：" exempts a literal that is just 月, but not one
// that has 月 inside a longer text. ".{24,}" exempts presets' literals of 24 characters or more, so
// shorter ones, such as a name, still need a translation.
const Exemption kExemptions[] = {
    {"src/pipeline/PolishPrompts.cpp", "", "instructions to the language model"},
    {"src/pipeline/OutputValidator.cpp", "", "phrases the model's answer is checked for"},
    {"src/data/SystemDictionary.cpp", "", "vocabulary handed to recognition"},
    {"src/pipeline/SpeechLanguage.cpp", "", "each language named in its own language"},
    {"src/data/ModePreset.cpp", ".{24,}", "a preset's instructions to the language model"},
    {"src/ui/main/ActivityGridModel.cpp", "月|日|：", "a date and its count, written per locale"},
    {"src/ui/main/HomePageModel.cpp", "yyyy年M月d日", "date format of the Chinese and Japanese locales"},
    {"src/ui/pages/HistoryListModel.cpp", "%1月%2日", "date format of the Chinese and Japanese locales"},
    {"src/ui/demo/DemoScript.cpp", "禾", "a demonstration avatar's initial"},
};

bool exempt(const QString& relative, const QString& text) {
    // Compiled once, in the order of kExemptions, because the loop below uses one index for both.
    // The dot matches line breaks too, so ".{24,}" also covers a text of several lines.
    static const std::vector<QRegularExpression> patterns = [] {
        std::vector<QRegularExpression> compiled;
        for (const Exemption& e : kExemptions)
            compiled.emplace_back(QStringLiteral("^(?:%1)$").arg(QString::fromUtf8(e.pattern)),
                                  QRegularExpression::DotMatchesEverythingOption);
        return compiled;
    }();
    for (std::size_t i = 0; i < std::size(kExemptions); ++i) {
        const Exemption& e = kExemptions[i];
        if (relative != QLatin1String(e.file)) continue;
        // An empty pattern exempts the file before its expression is looked at. A row that doesn't
        // match lets the loop go on to a later row for the same file.
        if (!*e.pattern || patterns[i].match(text).hasMatch()) return true;
    }
    return false;
}

// A text used in several places appears once for each, so callers that report per text must drop
// the repeats.
std::vector<Literal> interfaceTexts() {
    std::vector<Literal> texts;
    QDirIterator it(kRoot + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h"), QStringLiteral("*.qml")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(kRoot).relativeFilePath(path);
        for (Literal& literal : literalsOf(path, relative)) {
            if (isInterfaceCandidate(literal.text) && !exempt(relative, literal.text)) texts.push_back(std::move(literal));
        }
    }
    return texts;
}

// source → translation of one .ts table (unfinished or empty translations left out).
std::map<QString, QString> table(const QString& path) {
    // Keyed by the source text alone, without its context: if two contexts hold the same source,
    // the later finished translation replaces the earlier one.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    std::map<QString, QString> entries;
    // Kept between elements: a message's source comes before its translation, which is stored
    // under it.
    QString source;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("source")) source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            const bool unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            // Reads plain text only. A child element, as in a plural message, raises a reader
            // error, which ends the loop and fails the check below.
            const QString translation = xml.readElementText();
            if (!unfinished && !translation.isEmpty()) entries[source] = translation;
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return entries;
}

QStringList tablePaths() {
    const QDir dir(kRoot + QStringLiteral("/src/resources/translations"));
    QStringList paths;
    for (const QString& name : dir.entryList({QStringLiteral("murvo_*.ts")})) paths << dir.filePath(name);
    return paths;
}

TEST(InterfaceTextsTest, EveryTextTheSourcesShowIsInEveryTable) {
    const std::vector<Literal> texts = interfaceTexts();
    // Guards against an empty pass: if the scan found few or no texts, the loops below would have
    // nothing to fail on.
    ASSERT_GT(texts.size(), 300u);
    const QStringList paths = tablePaths();
    // Must be changed when a language is added or removed, so that a table the name filter misses
    // is noticed.
    ASSERT_EQ(paths.size(), 4);
    for (const QString& path : paths) {
        const auto entries = table(path);
        std::set<QString> reported;
        for (const Literal& literal : texts) {
            // A text enters `reported` only if the table lacks it, so each missing text gives one
            // failure per table, naming the first place it was found.
            if (entries.count(literal.text) || !reported.insert(literal.text).second) continue;
            ADD_FAILURE() << QFileInfo(path).fileName().toStdString() << " lacks \"" << literal.text.toStdString() << "\" ("
                          << literal.where.toStdString() << ")";
        }
    }
}

// Tables in languages written without Han characters carry no Han text; a copied source
// text would show Chinese in that interface.
TEST(InterfaceTextsTest, EnglishAndKoreanTablesTranslateEveryText) {
    for (const QString& path : tablePaths()) {
        if (!path.endsWith(QLatin1String("_en.ts")) && !path.endsWith(QLatin1String("_ko.ts"))) continue;
        for (const auto& [source, translation] : table(path)) {
            // The Han range serves here as a test of the translation, so one left partly
            // untranslated fails too.
            EXPECT_FALSE(isInterfaceCandidate(translation))
                << QFileInfo(path).fileName().toStdString() << ": \"" << source.toStdString() << "\" → \""
                << translation.toStdString() << "\"";
        }
    }
}

// Keys are named as this desktop names them (Ctrl, Alt, Super, Shift): no interface text and no
// translation shows another desktop's key glyphs.
TEST(InterfaceTextsTest, NoTextShowsAnotherDesktopsKeyGlyphs) {
    const QRegularExpression glyphs(QStringLiteral("[⌘⌥⌃]"));
    // The sources are read through interfaceTexts, so this looks at literals with a Han character
    // that are not exempt. The tables are checked on their translations alone.
    for (const Literal& literal : interfaceTexts())
        EXPECT_FALSE(literal.text.contains(glyphs)) << literal.where.toStdString() << ": " << literal.text.toStdString();
    for (const QString& path : tablePaths())
        for (const auto& [source, translation] : table(path))
            EXPECT_FALSE(translation.contains(glyphs))
                << QFileInfo(path).fileName().toStdString() << ": \"" << translation.toStdString() << "\"";
}

// The exemptions still name literals the sources hold; a stale one would hide a new text.
TEST(InterfaceTextsTest, EveryExemptionStillMatchesASourceLiteral) {
    for (const Exemption& e : kExemptions) {
        const QString path = kRoot + QLatin1Char('/') + QLatin1String(e.file);
        // Stops at the first missing file, since there would be no literals to look through.
        ASSERT_TRUE(QFile::exists(path)) << e.file;
        bool matched = false;
        // A whole-file exemption also needs at least one literal with Han characters left in its
        // file. The kExemptions rows each name a different file; with two rows for one file,
        // exempt() would let a match of either satisfy both.
        for (const Literal& literal : literalsOf(path, QLatin1String(e.file)))
            matched = matched || (isInterfaceCandidate(literal.text) && exempt(QLatin1String(e.file), literal.text));
        EXPECT_TRUE(matched) << e.file << " " << e.pattern << " (" << e.reason << ")";
    }
}

}  // namespace
