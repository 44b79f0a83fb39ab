// The sidebar's selection, its page switches by notification, and the header's pills.
#include "platform/NotificationCenter.h"
#include "ui/main/SidebarViewModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

// The model is given the center at construction, so the center has to be declared first. Its
// header data is a version and, here, no badge.
struct SidebarViewModelTest : ::testing::Test {
    NotificationCenter center;
    SidebarViewModel model{{QStringLiteral("1.2.3"), std::nullopt}, center};
};

TEST_F(SidebarViewModelTest, StartsHomeAndListsEveryPageInOrder) {
    EXPECT_EQ(model.selected(), SidebarTab::home);
    const QVariantList tabs = model.tabs();
    // Guards the index 3 used below, which is the fourth page, "modes".
    ASSERT_EQ(tabs.size(), 6);
    QStringList ids;
    for (const QVariant& tab : tabs) ids << tab.toMap().value(QStringLiteral("id")).toString();
    EXPECT_EQ(ids, (QStringList{"home", "history", "dictionary", "modes", "account", "settings"}));
    EXPECT_EQ(tabs[3].toMap().value(QStringLiteral("title")).toString(), QStringLiteral("模式"));
    EXPECT_EQ(tabs[3].toMap().value(QStringLiteral("icon")).toString(), QStringLiteral("rectangle.stack"));
}

TEST_F(SidebarViewModelTest, OnlyATabValueSwitchesThePage) {
    QSignalSpy spy(&model, &SidebarViewModel::selectedTabChanged);
    const QString name = QString::fromLatin1(notifications::sidebarSwitchTab);

    struct Row { const char* what; QVariant object; };
    // The values are chosen so that a loose conversion would show: "account" is a valid page id
    // and 4 is the zero-based position of that page. Only a variant that holds a SidebarTab itself
    // may switch.
    const Row ignored[] = {
        {"raw text", QStringLiteral("account")},
        {"no object", QVariant()},
        {"a number", QVariant(4)},
    };
    for (const Row& row : ignored) {
        SCOPED_TRACE(row.what);
        center.post(name, row.object);
        // Checked straight after the post without running events, as the model handles the
        // notification inside the call.
        EXPECT_EQ(model.selected(), SidebarTab::home);
    }
    // Read once after the loop, so it covers all three ignored posts.
    EXPECT_EQ(spy.count(), 0);

    center.post(name, QVariant::fromValue(SidebarTab::account));
    EXPECT_EQ(model.selected(), SidebarTab::account);
    EXPECT_EQ(model.selectedTabRaw(), QStringLiteral("account"));
    EXPECT_EQ(spy.count(), 1);
    // The same page again is no change.
    center.post(name, QVariant::fromValue(SidebarTab::account));
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(SidebarViewModelTest, ButtonsSelectByIdAndUnknownIdsChangeNothing) {
    // Moves away from the start page first. An unknown id that fell back to home would otherwise
    // go unnoticed.
    model.selectRaw(QStringLiteral("settings"));
    EXPECT_EQ(model.selected(), SidebarTab::settings);
    for (const char* raw : {"Home", "", "mode"}) {
        model.selectRaw(QString::fromLatin1(raw));
        EXPECT_EQ(model.selected(), SidebarTab::settings) << raw;
    }
}

// The "v" is added whenever a version is present, even an empty one: "1.2.3" gives "v1.2.3", an
// empty string gives "v", and a missing version gives no text at all. A missing badge gives an
// empty name.
TEST(SidebarHeaderPillsTest, VersionAndBadgeFollowTheBuild) {
    struct Row { std::optional<QString> version; std::optional<SidebarBadge> badge; const char* versionText; const char* badgeName; };
    const Row rows[] = {
        {QStringLiteral("1.2.3"), std::nullopt, "v1.2.3", ""},
        {std::nullopt, SidebarBadge::beta, "", "beta"},
        {QStringLiteral(""), SidebarBadge::dev, "v", "dev"},
    };
    NotificationCenter center;
    for (const Row& row : rows) {
        // A new model for each row, since the version and badge are passed in at construction.
        SidebarViewModel model({row.version, row.badge}, center);
        EXPECT_EQ(model.versionText(), QLatin1String(row.versionText));
        EXPECT_EQ(model.badgeName(), QLatin1String(row.badgeName));
    }
    // The label shown to the user is upper case, unlike the lower-case name that badgeName()
    // returns for the same badge.
    EXPECT_EQ(SidebarViewModel::badgeText(SidebarBadge::beta), QStringLiteral("BETA"));
    EXPECT_EQ(SidebarViewModel::badgeText(SidebarBadge::dev), QStringLiteral("DEV"));
}

}  // namespace
