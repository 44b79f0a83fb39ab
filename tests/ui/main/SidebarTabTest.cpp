// The page identifiers and the build badge: raw values, titles, symbols, parsing, hashing.
#include "ui/main/SidebarTab.h"

#include <QSet>
#include <QVariant>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

// Each row is compared with the entry at the same index of allSidebarTabs, so moving a page there
// fails the test even if its texts stay right.
TEST(SidebarTabTest, PagesInButtonOrderWithTheirTitlesAndSymbols) {
    struct Row { SidebarTab tab; const char* raw; QString title; const char* icon; };
    const Row rows[] = {
        {SidebarTab::home, "home", QStringLiteral("首頁"), "house"},
        {SidebarTab::history, "history", QStringLiteral("歷史紀錄"), "clock"},
        {SidebarTab::dictionary, "dictionary", QStringLiteral("字典"), "book"},
        {SidebarTab::modes, "modes", QStringLiteral("模式"), "rectangle.stack"},
        {SidebarTab::account, "account", QStringLiteral("帳戶"), "person.circle"},
        {SidebarTab::settings, "settings", QStringLiteral("設定"), "gearshape"},
    };
    // Stops on a mismatch, because the loop uses one index for both arrays.
    ASSERT_EQ(allSidebarTabs.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].raw);
        EXPECT_EQ(allSidebarTabs[i], rows[i].tab);
        EXPECT_EQ(rawValue(rows[i].tab), QLatin1String(rows[i].raw));
        EXPECT_EQ(title(rows[i].tab), rows[i].title);
        EXPECT_EQ(icon(rows[i].tab), QLatin1String(rows[i].icon));
        // Together with the rawValue check this makes the two functions inverses: "modes" parses
        // to the tab that gives "modes" back.
        EXPECT_EQ(sidebarTabFromRaw(QLatin1String(rows[i].raw)), rows[i].tab);
        // Hashes exactly like its raw text.
        EXPECT_EQ(qHash(rows[i].tab, 7), qHash(QString::fromLatin1(rows[i].raw), 7));
        // Travels in a notification's object and comes back the same.
        EXPECT_EQ(QVariant::fromValue(rows[i].tab).value<SidebarTab>(), rows[i].tab);
    }
    // A set drops duplicates, so six entries prove that the six tabs are all different under
    // equality and hashing.
    QSet<SidebarTab> set(allSidebarTabs.begin(), allSidebarTabs.end());
    EXPECT_EQ(set.size(), 6);
}

// Each text is close to a valid one: "mode" lacks the last letter of "modes", others differ in
// case or by a space, and the last is a page's title instead of its identifier. Parsing neither
// trims nor folds case.
TEST(SidebarTabTest, OnlyExactRawValuesParse) {
    for (const char* raw : {"mode", "Home", "", " home", "home ", "SETTINGS", "首頁"}) {
        SCOPED_TRACE(raw);
        // One of the texts is not ASCII, so it has to be decoded as UTF-8 to arrive as the real
        // title.
        EXPECT_EQ(sidebarTabFromRaw(QString::fromUtf8(raw)), std::nullopt);
    }
}

// The whole identifier has to match, case included. The rows rule out a prefix match, since
// "ai.murvo.app.beta2" begins with the beta identifier and still gets no badge.
TEST(SidebarTabTest, OnlyTheBetaIdentifierGetsABadge) {
    struct Row { const char* identifier; std::optional<SidebarBadge> badge; };
    const Row rows[] = {
        {"ai.murvo.app.beta", SidebarBadge::beta},
        {"ai.murvo.app.beta2", std::nullopt},
        {"ai.murvo.app.beta.extra", std::nullopt},
        {"AI.MURVO.APP.BETA", std::nullopt},
        {"ai.murvo.app", std::nullopt},
        {"", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.identifier);
        EXPECT_EQ(sidebarBadgeFor(QString::fromLatin1(row.identifier)), row.badge);
    }
    // The regular build carries no badge, and no build is ever marked dev.
    EXPECT_NE(currentSidebarBadge(), SidebarBadge::dev);
}

}  // namespace
