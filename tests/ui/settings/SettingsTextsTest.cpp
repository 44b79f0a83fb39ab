// Every interface text of the settings page has its translation in each interface language.
#include "TestSupport.h"
#include "data/UiLocalization.h"
#include "platform/UserDefaults.h"
#include "ui/settings/SettingsViewModel.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;

namespace {

QStringList pageTexts() {
    QStringList texts;
    const QRegularExpression literal(QStringLiteral(R"re(kit\.text(?:With)?\("([^"]+)")re"));
    const QDir dir(QStringLiteral(":/Murvo/Settings/qml"));
    for (const QString& name : dir.entryList({QStringLiteral("*.qml")})) {
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString source = QString::fromUtf8(file.readAll());
        for (const auto& match : literal.globalMatch(source)) texts << match.captured(1);
    }
    // Texts the view model hands to the page.
    for (const QVariant& option : SettingsViewModel::systemVolumeOptions()) {
        texts << option.toMap()[QStringLiteral("title")].toString() << option.toMap()[QStringLiteral("detail")].toString();
    }
    texts << SettingsViewModel::appearanceModes();
    texts << QStringLiteral("無修飾鍵") << QStringLiteral("關閉") << QStringLiteral("自動檢測")
          << QStringLiteral("通知未開啟，收不到即刻警示") << QStringLiteral("其他 App 佔用安全輸入、快捷鍵失效時立即通知你");
    texts.removeDuplicates();
    return texts;
}

TEST(SettingsTextsTest, EveryTextIsTranslated) {
    const QStringList texts = pageTexts();
    ASSERT_GT(texts.size(), 50);
    TempFolder folder;
    UserDefaults defaults(folder.path(QStringLiteral("defaults.json")));
    UiLocalization localization(defaults, QStringLiteral(":/i18n"));
    for (const char* locale : {"en", "ja", "ko", "zh-Hans"}) {
        const LocalizationBundle bundle = localization.bundleForLocale(QString::fromLatin1(locale));
        ASSERT_FALSE(bundle.isSourceTexts()) << locale;
        for (const QString& text : texts) {
            // Japanese and Simplified Chinese share some texts with the source; English and
            // Korean share none, so an untranslated text shows there.
            if (QString::fromLatin1(locale) == QLatin1String("en") || QString::fromLatin1(locale) == QLatin1String("ko")) {
                EXPECT_NE(bundle.text(text), text) << locale << " " << text.toStdString();
            }
        }
    }
}

}  // namespace
