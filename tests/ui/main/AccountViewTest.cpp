// The account page's QML over its view model: the signed-out and signed-in looks, and a long
// e-mail that stays on one line beside the button.
#include "KitScene.h"
#include "ui/main/AccountViewModel.h"

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;

namespace {

struct AccountViewTest : ::testing::Test, KitScene {
    AccountViewTest() { engine.rootContext()->setContextProperty(QStringLiteral("accountModel"), &model); }
    QString text(const char* name) { return item(name)->property("text").toString(); }

    AccountViewModel::Account account;
    int signIns = 0;
    int discards = 0;
    int stays = 0;
    AccountViewModel model{{[this] { return account; }, [this] { ++signIns; }, [] {}, [] { return LocalizationBundle(); },
                            [this] { ++discards; }, [this] { ++stays; }}};
};

TEST_F(AccountViewTest, SignedOutThenSignedIn) {
    ASSERT_TRUE(load(QStringLiteral(R"(
        Loader { width: 900; height: 600; source: "qrc:/Murvo/Main/qml/AccountView.qml"
                 onLoaded: item.account = accountModel })")));
    ASSERT_TRUE(spinUntil([this] { return item("accountName") != nullptr; }));
    EXPECT_EQ(text("pageTitle"), QStringLiteral("帳戶"));
    EXPECT_EQ(text("accountName"), QStringLiteral("Murvo 用戶"));
    EXPECT_EQ(text("accountStatus"), QStringLiteral("尚未登入"));
    EXPECT_EQ(text("accountButton"), QStringLiteral("登入"));
    EXPECT_TRUE(item("accountIcon")->isVisible());
    EXPECT_FALSE(item("accountAvatar")->isVisible());
    QMetaObject::invokeMethod(item("accountButton"), "clicked");
    EXPECT_EQ(signIns, 1);
    screenshot(QStringLiteral("account-signed-out"));

    const QString longMail = QStringLiteral("a.very.long.address.that.goes.on.and.on.and.on.and.on@some-long-company-name.example.com");
    account = {true, std::nullopt, longMail, std::nullopt};
    model.notifyChanged();
    drainEvents();
    EXPECT_EQ(text("accountButton"), QStringLiteral("登出"));
    EXPECT_TRUE(item("accountAvatar")->isVisible());
    EXPECT_FALSE(item("accountIcon")->isVisible());
    EXPECT_EQ(itemIn(item("accountAvatar"), "avatarInitial")->property("text").toString(), QStringLiteral("M"));
    auto* status = item("accountStatus");
    EXPECT_EQ(status->property("lineCount").toInt(), 1);
    // The button keeps the row's trailing edge, at least 12 from the texts.
    const QRectF button = rectOf(item("accountButton"));
    const QRectF row = rectOf(item("accountRow"));
    EXPECT_NEAR(button.right(), row.right() - 20, 0.5);
    EXPECT_GE(button.left() - rectOf(status).right(), 12 - 0.5);
    screenshot(QStringLiteral("account-signed-in"));
}

TEST_F(AccountViewTest, ASignOutThatWaitsShowsItsProgressThenAsksBeforeDiscarding) {
    ASSERT_TRUE(load(QStringLiteral(R"(
        Loader { width: 900; height: 600; source: "qrc:/Murvo/Main/qml/AccountView.qml"
                 onLoaded: item.account = accountModel })")));
    ASSERT_TRUE(spinUntil([this] { return item("accountName") != nullptr; }));
    account = {true, QStringLiteral("Anna"), QStringLiteral("anna@example.com"), std::nullopt, true, 0};
    model.notifyChanged();
    drainEvents();
    EXPECT_EQ(text("accountButton"), QStringLiteral("正在登出…"));
    EXPECT_FALSE(item("accountButton")->isEnabled());
    EXPECT_TRUE(item("signOutBusy")->isVisible());
    EXPECT_FALSE(item("discardQuestion")->isVisible());

    account = {true, QStringLiteral("Anna"), QStringLiteral("anna@example.com"), std::nullopt, false, 4};
    model.notifyChanged();
    drainEvents();
    EXPECT_FALSE(item("signOutBusy")->isVisible());
    EXPECT_FALSE(item("accountButton")->isEnabled());
    ASSERT_TRUE(item("discardQuestion")->isVisible());
    EXPECT_EQ(text("discardQuestionText"), QStringLiteral("仍要登出並捨棄 4 項未傳送的變更？"));
    // Keeping the data is the default answer: it has the keyboard and the highlight.
    EXPECT_TRUE(item("stayButton")->property("focus").toBool());
    EXPECT_TRUE(item("stayButton")->property("highlighted").toBool());
    EXPECT_FALSE(item("discardButton")->property("highlighted").toBool());
    EXPECT_EQ(text("stayButton"), QStringLiteral("保持登入"));
    screenshot(QStringLiteral("account-sign-out-question"));
    QMetaObject::invokeMethod(item("stayButton"), "clicked");
    EXPECT_EQ(stays, 1);
    EXPECT_EQ(discards, 0);
    QMetaObject::invokeMethod(item("discardButton"), "clicked");
    EXPECT_EQ(discards, 1);
}

}  // namespace
