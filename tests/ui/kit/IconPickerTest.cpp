// The category symbols and their outline names.
#include "ui/kit/IconPicker.h"
#include "ui/kit/SymbolImageProvider.h"

#include <QSet>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

// Checks the table of category symbols and the change from a filled symbol's name to its outline.
// The name logic is first tried with a made-up look-up function, which records what it is asked,
// and then with the real symbols, so that a missing drawing shows up as a failure.
TEST(IconPickerTest, TableHasFiftyNineDistinctSymbolsInTenRows) {
    const QStringList& names = IconPicker::symbols();
    EXPECT_EQ(names.size(), 59);
    // A set drops duplicates, so an equal size means that no symbol is listed twice.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), 59);
    EXPECT_EQ(names.front(), QStringLiteral("person.fill"));
    EXPECT_EQ(names.back(), QStringLiteral("key.fill"));
    // Both folders are offered.
    EXPECT_TRUE(names.contains(QStringLiteral("folder")));
    EXPECT_TRUE(names.contains(QStringLiteral("folder.fill")));
    // Division rounded up: 59 names fill 10 rows only with 6 columns, as (59 + 5) / 6 = 10.
    EXPECT_EQ((names.size() + IconPicker::columns - 1) / IconPicker::columns, 10);
}

TEST(IconPickerTest, OutlineNamesOnlyWhereTheOutlineExistsAndEachNameOnce) {
    const QSet<QString> drawable{QStringLiteral("star"), QStringLiteral("folder"), QStringLiteral("cpu")};
    QStringList asked;
    // The function holds references to both lists, so they are declared before outline and outlive
    // it.
    OutlineSymbolNames outline([&](const QString& name) {
        asked << name;
        return drawable.contains(name);
    });
    const std::pair<const char*, const char*> cases[] = {
        {"star.fill", "star"},         // outline exists
        {"cpu", "cpu"},                // no suffix: never looked up
        {"heart.fill", "heart.fill"},  // no outline: kept
        {".fill", ".fill"},            // the empty name is no symbol
        {"folder.fill", "folder"},
        {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(outline(QString::fromLatin1(in)), QString::fromLatin1(out)) << in;
    // Shows which names were looked up, in what order and without their suffix. "cpu" is missing
    // although it is drawable, because only a name ending in .fill is asked about; the bare
    // ".fill" is not asked about either.
    EXPECT_EQ(asked, (QStringList{"star", "heart", "folder"}));

    // Asked again: from the cache.
    const int before = outline.lookups();
    EXPECT_EQ(outline(QStringLiteral("star.fill")), QStringLiteral("star"));
    // A failed look-up is remembered as well, so heart is not asked about a second time.
    EXPECT_EQ(outline(QStringLiteral("heart.fill")), QStringLiteral("heart.fill"));
    EXPECT_EQ(outline.lookups(), before);
    EXPECT_EQ(asked.size(), 3);
}

TEST(IconPickerTest, EverySymbolCanBeDrawnAndFilledOnesHaveTheirOutline) {
    for (const QString& name : IconPicker::symbols()) {
        EXPECT_TRUE(SymbolImageProvider::hasSymbol(name)) << name.toStdString();
        if (name.endsWith(QLatin1String(".fill"))) {
            // A name without an outline comes back unchanged, so a different result means the
            // outline was found. Adding a filled symbol to the table therefore needs its outline
            // drawing too.
            EXPECT_NE(outlineSymbolName(name), name) << name.toStdString();
        }
    }
    EXPECT_EQ(outlineSymbolName(QStringLiteral("star.fill")), QStringLiteral("star"));
    EXPECT_EQ(outlineSymbolName(QStringLiteral("cpu")), QStringLiteral("cpu"));
    // Names that could reach outside the symbol folders are no symbols.
    EXPECT_FALSE(SymbolImageProvider::hasSymbol(QStringLiteral("../icons/star")));
    EXPECT_FALSE(SymbolImageProvider::hasSymbol(QString()));
}

}  // namespace
