// The account page's texts and its one button, over a stand-in account.
#include "ui/main/AccountViewModel.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

struct AccountViewModelTest : ::testing::Test {
    AccountViewModel::Account account;
    int signIns = 0;
    int signOuts = 0;
    AccountViewModel model{{[this] { return account; },
                            [this] {
                                ++signIns;
                            },
                            [this] {
                                ++signOuts;
                                // The account manager clears itself before it returns.
                                account = {};
                            },
                            [] { return LocalizationBundle(); }}};
};

TEST_F(AccountViewModelTest, TextsForEachAccountState) {
    struct Case {
        const char* what;
        AccountViewModel::Account account;
        QString name, status, button;
    };
    const QString fallback = QStringLiteral("Murvo 用戶");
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
        account = c.account;
        EXPECT_EQ(model.signedIn(), c.account.isAuthenticated);
        EXPECT_EQ(model.displayName(), c.name);
        EXPECT_EQ(model.statusLine(), c.status);
        EXPECT_EQ(model.buttonTitle(), c.button);
    }
    EXPECT_FALSE(model.subtitle().isEmpty());
}

TEST_F(AccountViewModelTest, ButtonActsOnTheStateAtTheClick) {
    account = {true, QStringLiteral("Anna"), std::nullopt, std::nullopt};
    // Sign out, then a quick second click sees the signed-out account and signs in.
    model.activate();
    model.activate();
    EXPECT_EQ(signOuts, 1);
    EXPECT_EQ(signIns, 1);
    // Two clicks while signed out: two sign-ins.
    model.activate();
    EXPECT_EQ(signIns, 2);
}

}  // namespace
