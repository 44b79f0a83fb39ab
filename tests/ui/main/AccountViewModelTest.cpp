// The account page's texts and its one button, over a stand-in account.
#include "ui/main/AccountViewModel.h"

#include "TestSupport.h"
#include "data/UiLocalization.h"
#include "platform/UserDefaults.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

// The model holds no copy made by the test: it asks for the account through a callback, so a test
// changes `account` and reads the model's texts straight away. The other callbacks only count,
// except sign-out, which also clears the account.
struct AccountViewModelTest : ::testing::Test {
    AccountViewModel::Account account;
    int signIns = 0;
    int signOuts = 0;
    // The callbacks go by position: account, sign in, sign out, texts, discard, stay. The default
    // bundle gives the source texts, which is why the expected strings are Chinese.
    AccountViewModel model{{[this] { return account; },
                            [this] {
                                ++signIns;
                            },
                            [this] {
                                ++signOuts;
                                // The account manager clears itself before it returns.
                                account = {};
                            },
                            [] { return LocalizationBundle(); },
                            [this] { ++discards; },
                            [this] { ++stays; }}};
    // These two are declared after the model and so become 0 only once it is built. The callbacks
    // that count here must not run during its construction.
    int discards = 0;
    int stays = 0;
};

// Each row sets an account and names the texts that must follow from it.
TEST_F(AccountViewModelTest, TextsForEachAccountState) {
    struct Case {
        const char* what;
        AccountViewModel::Account account;
        QString name, status, button;
    };
    const QString fallback = QStringLiteral("Murvo 用戶");
    // A missing and an empty value differ for the e-mail but not for the name. No e-mail gives the
    // signed-in text, while an empty one gives an empty status line. A missing or empty name gives
    // the fallback, but a name of two blanks is kept as it is.
    const Case cases[] = {
        {"signed out", {}, fallback, QStringLiteral("尚未登入"), QStringLiteral("登入")},
        {"signed in, full profile", {true, QStringLiteral("Anna"), QStringLiteral("anna@example.com"), std::nullopt},
         QStringLiteral("Anna"), QStringLiteral("anna@example.com"), QStringLiteral("登出")},
        {"no e-mail", {true, QStringLiteral("Anna"), std::nullopt, std::nullopt}, QStringLiteral("Anna"),
         QStringLiteral("已登入"), QStringLiteral("登出")},
        {"empty e-mail", {true, QStringLiteral("Anna"), QString(), std::nullopt}, QStringLiteral("Anna"), QString(),
         QStringLiteral("登出")},
        {"empty name", {true, QString(), QStringLiteral("a@b.c"), std::nullopt}, fallback, QStringLiteral("a@b.c"),
         QStringLiteral("登出")},
        {"blank name", {true, QStringLiteral("  "), QStringLiteral("a@b.c"), std::nullopt}, QStringLiteral("  "),
         QStringLiteral("a@b.c"), QStringLiteral("登出")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No change notice is needed, because the getters are called directly and nothing here is
        // bound to them.
        account = c.account;
        EXPECT_EQ(model.signedIn(), c.account.isAuthenticated);
        EXPECT_EQ(model.displayName(), c.name);
        EXPECT_EQ(model.statusLine(), c.status);
        EXPECT_EQ(model.buttonTitle(), c.button);
    }
    EXPECT_FALSE(model.subtitle().isEmpty());
}

// The choice between signing in and out is made at each call from the account as it is then, not
// from the title last shown.
TEST_F(AccountViewModelTest, ButtonActsOnTheStateAtTheClick) {
    account = {true, QStringLiteral("Anna"), std::nullopt, std::nullopt};
    // Sign out, then a quick second click sees the signed-out account and signs in.
    model.activate();
    // The first call cleared the account, so this one finds it signed out and signs in.
    model.activate();
    EXPECT_EQ(signOuts, 1);
    EXPECT_EQ(signIns, 1);
    // Two clicks while signed out: two sign-ins.
    model.activate();
    // The sign-in callback leaves the account signed out, so the third call signs in again: 1 + 1
    // = 2.
    EXPECT_EQ(signIns, 2);
}

// Two states follow one another: a sign-out still running, then one that stopped with unsent
// changes. The button does nothing in either, and the two answers count only in the second.
TEST_F(AccountViewModelTest, AWaitingSignOutIgnoresTheButtonAndAnswersOnlyAnOpenQuestion) {
    // The last two values are the running sign-out and the number of unsent changes.
    account = {true, QStringLiteral("Anna"), std::nullopt, std::nullopt, true, 0};
    EXPECT_TRUE(model.signingOut());
    EXPECT_EQ(model.buttonTitle(), QStringLiteral("正在登出…"));
    EXPECT_FALSE(model.asksToDiscard());
    EXPECT_TRUE(model.discardQuestion().isEmpty());
    model.activate();
    model.discardAndSignOut();
    model.staySignedIn();
    // The counters only go up, so a sum of 0 shows that none of the four callbacks ran.
    EXPECT_EQ(signOuts + signIns + discards + stays, 0);

    // No longer running, with 2 changes unsent: this is what opens the question.
    account = {true, QStringLiteral("Anna"), std::nullopt, std::nullopt, false, 2};
    EXPECT_TRUE(model.asksToDiscard());
    EXPECT_EQ(model.discardQuestion(), QStringLiteral("仍要登出並捨棄 2 項未傳送的變更？"));
    EXPECT_FALSE(model.discardDetail().isEmpty());
    EXPECT_EQ(model.stayButtonTitle(), QStringLiteral("保持登入"));
    model.activate();
    EXPECT_EQ(signOuts, 0);
    // The callbacks for the answers leave the account alone, so the question is still open for the
    // second answer.
    model.staySignedIn();
    model.discardAndSignOut();
    EXPECT_EQ(stays, 1);
    EXPECT_EQ(discards, 1);

    // In the interface language: every table has the question and its answers.
    test::TempFolder folder;
    // The folder is declared before the defaults and so outlives them.
    UserDefaults defaults(folder.path(QStringLiteral("defaults.json")));
    UiLocalization localization(defaults, QStringLiteral(":/i18n"));
    for (const char* locale : {"en", "ja", "ko", "zh-Hans"}) {
        const LocalizationBundle bundle = localization.bundleForLocale(QString::fromLatin1(locale));
        // Without a table the bundle would hold the source texts, and the comparisons below would
        // set them against themselves.
        ASSERT_FALSE(bundle.isSourceTexts()) << locale;
        // Shares the fixture's account, so both models are always in the same state and differ
        // only in language. Only its texts are read, so the actions are left empty.
        AccountViewModel translated{{[this] { return account; }, {}, {}, [bundle] { return bundle; }}};
        for (const QString& text : {translated.discardQuestion(), translated.discardDetail(), translated.discardButtonTitle(),
                                    translated.stayButtonTitle()}) {
            // Each translated text is held against all four source texts, so a source text that
            // turns up under another key is noticed too.
            EXPECT_NE(text, model.discardQuestion()) << locale;
            EXPECT_NE(text, model.discardDetail()) << locale;
            EXPECT_NE(text, model.discardButtonTitle()) << locale;
            EXPECT_NE(text, model.stayButtonTitle()) << locale;
        }
        // The number must survive translation, so each table's question needs its placeholder.
        EXPECT_TRUE(translated.discardQuestion().contains(QLatin1Char('2'))) << locale;
        // Switches both models to the progress title for one comparison, then back, so that the
        // next language starts from the open question again.
        account.signingOut = true;
        EXPECT_NE(translated.buttonTitle(), model.buttonTitle()) << locale;
        account.signingOut = false;
    }
    LocalizationBundle english = localization.bundleForLocale(QStringLiteral("en"));
    AccountViewModel inEnglish{{[this] { return account; }, {}, {}, [english] { return english; }}};
    // One language is checked word for word, with the count filled in.
    EXPECT_EQ(inEnglish.discardQuestion(), QStringLiteral("Sign out anyway and discard 2 unsent changes?"));
}

}  // namespace
