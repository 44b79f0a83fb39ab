// What the kit's QML reads from C++: texts in the interface language that follow the speech
// language at once, and the appearance switch.
#include "data/SettingsKeys.h"
#include "data/UiLocalization.h"
#include "pipeline/SpeechLanguage.h"
#include "ui/kit/KitUi.h"

#include "TestSupport.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

struct KitUiTest : ::testing::Test {
    test::TempFolder folder;
    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
    UiLocalization localization{defaults, QStringLiteral(":/i18n"), interfaceLocaleForSpeechLanguage};
    KitUi ui{defaults, [this] { return localization.bundle(); }};
};

TEST_F(KitUiTest, TextsFollowTheSpeechLanguageWithoutARestart) {
    QSignalSpy revisions(&ui, &KitUi::revisionChanged);
    // Unset: the Traditional Chinese source texts.
    EXPECT_EQ(ui.text(QStringLiteral("設定…")), QStringLiteral("設定…"));

    defaults.setValue(QLatin1String(keys::speechLanguage), QStringLiteral("en-US"));
    EXPECT_EQ(revisions.count(), 1);
    EXPECT_EQ(ui.text(QStringLiteral("設定…")), QStringLiteral("Settings…"));
    // The argument lands where the translation puts it.
    EXPECT_EQ(ui.textWith(QStringLiteral("過去一年共 %1 字"), QStringLiteral("12")), QStringLiteral("12 characters in the past year"));
    // A text no table has shows as itself.
    EXPECT_EQ(ui.text(QStringLiteral("沒有這段文字")), QStringLiteral("沒有這段文字"));

    defaults.setValue(QLatin1String(keys::speechLanguage), QStringLiteral("zh-TW"));
    EXPECT_EQ(ui.text(QStringLiteral("設定…")), QStringLiteral("設定…"));

    // Other settings leave the texts' bindings alone.
    defaults.setValue(QStringLiteral("appearanceMode"), QStringLiteral("dark"));
    EXPECT_EQ(revisions.count(), 2);
}

TEST_F(KitUiTest, TextWithArgumentKeepsTheArgumentInPlace) {
    EXPECT_EQ(ui.textWith(QStringLiteral("過去一年共 %1 字"), QStringLiteral("1,234")), QStringLiteral("過去一年共 1,234 字"));
}

TEST_F(KitUiTest, AppearanceSwitchChangesColoursOnce) {
    QSignalSpy changes(&ui, &KitUi::darkChanged);
    EXPECT_EQ(ui.primary(), QColor(Qt::black));
    ui.setDark(true);
    ui.setDark(true);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(ui.primary(), QColor(Qt::white));
    EXPECT_EQ(ui.pageBackground(), QColor(28, 28, 30));
    EXPECT_EQ(ui.cardSurface(true).value(QStringLiteral("shadowRadius")).toDouble(), 5);
    EXPECT_EQ(ui.groupedRowRadii(QStringLiteral("first")).value(QStringLiteral("bottom")).toDouble(), 0);
}

}  // namespace
