// The account page's QML over its view model: the signed-out and signed-in looks, and a long
// e-mail that stays on one line beside the button.
#include "KitScene.h"
#include "platform/fake/FakePasteboard.h"
#include "ui/kit/SignInStatusModel.h"
#include "ui/main/AccountViewModel.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;

namespace {

// Joins the scene with a model whose callbacks only count. Unlike a real sign-out, the one here
// leaves `account` as it was, so a test moves the page to its next state itself: set `account`,
// call notifyChanged() on the model, then drain the events before reading items.
struct AccountViewTest : ::testing::Test, KitScene {
    // The name must be known to the engine before load(), because the snippets hand `accountModel`
    // to the page as soon as it has loaded.
    AccountViewTest() { engine.rootContext()->setContextProperty(QStringLiteral("accountModel"), &model); }
    // The item must exist, as the result of the lookup is used without a check.
    QString text(const char* name) { return item(name)->property("text").toString(); }

    AccountViewModel::Account account;
    int signIns = 0;
    int signOuts = 0;
    int discards = 0;
    int stays = 0;
    AccountViewModel model{{[this] { return account; }, [this] { ++signIns; }, [this] { ++signOuts; }, [] { return LocalizationBundle(); },
                            [this] { ++discards; }, [this] { ++stays; }}};
};

// One page goes through both looks, so this also checks that a change of account reaches items
// already made.
TEST_F(AccountViewTest, SignedOutThenSignedIn) {
    ASSERT_TRUE(load(QStringLiteral(R"(
        Loader { width: 900; height: 600; source: "qrc:/Murvo/Main/qml/AccountView.qml"
                 onLoaded: item.account = accountModel })")));
    // The page comes through a Loader, so its items are waited for rather than expected as soon as
    // load() returns.
    ASSERT_TRUE(spinUntil([this] { return item("accountName") != nullptr; }));
    EXPECT_EQ(text("pageTitle"), QStringLiteral("帳戶"));
    EXPECT_EQ(text("accountName"), QStringLiteral("Murvo 用戶"));
    EXPECT_EQ(text("accountStatus"), QStringLiteral("尚未登入"));
    EXPECT_EQ(text("accountButton"), QStringLiteral("登入"));
    EXPECT_TRUE(item("accountIcon")->isVisible());
    EXPECT_FALSE(item("accountAvatar")->isVisible());
    // Emits the button's signal directly, with no mouse event, so this checks what the page does
    // on a click and not how the click arrives.
    QMetaObject::invokeMethod(item("accountButton"), "clicked");
    EXPECT_EQ(signIns, 1);
    screenshot(QStringLiteral("account-signed-out"));

    const QString longMail = QStringLiteral("a.very.long.address.that.goes.on.and.on.and.on.and.on@some-long-company-name.example.com");
    // No name and a very long e-mail: the name falls back and the status line has to be cut to
    // fit.
    account = {true, std::nullopt, longMail, std::nullopt};
    // Setting `account` alone tells the QML nothing; its bindings read the model again after this.
    model.notifyChanged();
    drainEvents();
    EXPECT_EQ(text("accountButton"), QStringLiteral("登出"));
    EXPECT_TRUE(item("accountAvatar")->isVisible());
    EXPECT_FALSE(item("accountIcon")->isVisible());
    // The avatar takes its initial from the fallback name, "Murvo 用戶", hence "M".
    EXPECT_EQ(itemIn(item("accountAvatar"), "avatarInitial")->property("text").toString(), QStringLiteral("M"));
    auto* status = item("accountStatus");
    EXPECT_EQ(status->property("lineCount").toInt(), 1);
    // The button keeps the row's trailing edge, at least 12 from the texts.
    const QRectF button = rectOf(item("accountButton"));
    // Both rectangles are in the scene root's coordinates, so their edges can be compared although
    // the items have different parents.
    const QRectF row = rectOf(item("accountRow"));
    EXPECT_NEAR(button.right(), row.right() - 20, 0.5);
    // The half pixel allows for fractional positions in the layout.
    EXPECT_GE(button.left() - rectOf(status).right(), 12 - 0.5);
    screenshot(QStringLiteral("account-signed-in"));
}

// Follows one sign-out through its two waiting states, then gives both answers.
TEST_F(AccountViewTest, ASignOutThatWaitsShowsItsProgressThenAsksBeforeDiscarding) {
    ASSERT_TRUE(load(QStringLiteral(R"(
        Loader { width: 900; height: 600; source: "qrc:/Murvo/Main/qml/AccountView.qml"
                 onLoaded: item.account = accountModel })")));
    ASSERT_TRUE(spinUntil([this] { return item("accountName") != nullptr; }));
    // Still running with nothing counted yet: the progress shows and there is no question.
    account = {true, QStringLiteral("Anna"), QStringLiteral("anna@example.com"), std::nullopt, true, 0};
    model.notifyChanged();
    drainEvents();
    EXPECT_EQ(text("accountButton"), QStringLiteral("正在登出…"));
    EXPECT_FALSE(item("accountButton")->isEnabled());
    EXPECT_TRUE(item("signOutBusy")->isVisible());
    EXPECT_FALSE(item("discardQuestion")->isVisible());

    // The sign-out has stopped with 4 changes unsent, so the question takes the place of the
    // progress.
    account = {true, QStringLiteral("Anna"), QStringLiteral("anna@example.com"), std::nullopt, false, 4};
    model.notifyChanged();
    drainEvents();
    EXPECT_FALSE(item("signOutBusy")->isVisible());
    // The page's own button stays off while the question is open, leaving the two answers as the
    // only way on.
    EXPECT_FALSE(item("accountButton")->isEnabled());
    ASSERT_TRUE(item("discardQuestion")->isVisible());
    EXPECT_EQ(text("discardQuestionText"), QStringLiteral("仍要登出並捨棄 4 項未傳送的變更？"));
    // Keeping the data is the default answer: it has the keyboard and the highlight.
    EXPECT_TRUE(item("stayButton")->property("focus").toBool());
    EXPECT_TRUE(item("stayButton")->property("highlighted").toBool());
    EXPECT_FALSE(item("discardButton")->property("highlighted").toBool());
    EXPECT_EQ(text("stayButton"), QStringLiteral("保持登入"));
    screenshot(QStringLiteral("account-sign-out-question"));
    // The answer is only counted and the account keeps its 4 changes, so the discard button can be
    // tried next on the same question.
    QMetaObject::invokeMethod(item("stayButton"), "clicked");
    EXPECT_EQ(stays, 1);
    EXPECT_EQ(discards, 0);
    QMetaObject::invokeMethod(item("discardButton"), "clicked");
    EXPECT_EQ(discards, 1);
}

// A screen reader or the keyboard signs out as the mouse does (the page's button once ignored
// the accessibility bus's press action).
TEST_F(AccountViewTest, SignOutByTheAccessibilityBusAndTheKeyboard) {
    ASSERT_TRUE(load(QStringLiteral(R"(
        Loader { width: 900; height: 600; source: "qrc:/Murvo/Main/qml/AccountView.qml"
                 onLoaded: item.account = accountModel })")));
    ASSERT_TRUE(spinUntil([this] { return item("accountButton") != nullptr; }));
    account = {true, QStringLiteral("Anna"), QStringLiteral("anna@example.com"), std::nullopt};
    model.notifyChanged();
    drainEvents();
    ASSERT_EQ(text("accountButton"), QStringLiteral("登出"));
    // False would mean that the button offers no press action at all; the count below shows that
    // the action also reached the model.
    EXPECT_TRUE(pressAccessibly(item("accountButton")));
    EXPECT_EQ(signOuts, 1);
    // Each key must sign out once. With the press above that makes 1 + 2 = 3, as the account stays
    // signed in throughout.
    for (const auto key : {Qt::Key_Space, Qt::Key_Return}) {
        // Key events go to the window, which passes them to the item with active focus, so the
        // button has to hold it before each key.
        item("accountButton")->forceActiveFocus();
        QTest::keyClick(&window, key);
        drainEvents();
    }
    EXPECT_EQ(signOuts, 3);

    // Asked whether to discard unsent edits: Return on the focused answer keeps them, once.
    account.unsentAtSignOut = 2;
    model.notifyChanged();
    drainEvents();
    // The test does not set the focus here: the question must have taken it from the account
    // button by itself, or the Return below would go elsewhere.
    ASSERT_TRUE(item("stayButton")->hasActiveFocus());
    QTest::keyClick(&window, Qt::Key_Return);
    drainEvents();
    EXPECT_EQ(stays, 1);
    EXPECT_TRUE(pressAccessibly(item("discardButton")));
    EXPECT_EQ(discards, 1);
    // Still 3: neither the Return nor the discard answer set off another sign-out through the
    // account button.
    EXPECT_EQ(signOuts, 3);
}

// A sign-in the browser could not take: the page shows where it stands, the address to open
// by hand and a copy button; a keyring that kept nothing is said, with its retry.
TEST(AccountSignInStatusTest, AddressToCopyAndKeyringNotice) {
    // The scene is a local here, not a fixture, because this model also needs a sign-in status,
    // which the fixture's model does not have.
    KitScene scene;
    using Status = SignInStatusModel;
    Status::State state;
    FakePasteboard board;
    int reopens = 0, cancels = 0, retries = 0;
    Status::Services statusServices;
    // The callbacks hold the locals by reference, so changing `state` is enough for the next read
    // to see it.
    statusServices.state = [&] { return state; };
    statusServices.reopen = [&] { ++reopens; };
    statusServices.cancel = [&] { ++cancels; };
    statusServices.retrySave = [&] { ++retries; };
    statusServices.pasteboard = &board;
    statusServices.bundle = [] { return LocalizationBundle(); };
    auto* status = new Status(statusServices);
    AccountViewModel::Account account;
    // The two empty places are the discard and stay callbacks, which this test does not use; the
    // status model comes last.
    AccountViewModel::Services services{[&] { return account; }, [] {}, [] {}, [] { return LocalizationBundle(); }, {}, {}, status};
    AccountViewModel model(services);
    scene.engine.rootContext()->setContextProperty(QStringLiteral("accountModel"), &model);
    ASSERT_TRUE(scene.load(QStringLiteral(R"(
        Loader { width: 900; height: 600; source: "qrc:/Murvo/Main/qml/AccountView.qml"
                 onLoaded: item.account = accountModel })")));
    ASSERT_TRUE(spinUntil([&] { return scene.item("signInStatusRow") != nullptr; }));
    auto text = [&](const char* name) { return scene.item(name)->property("text").toString(); };
    // With a default state there is nothing to tell, so the row takes no part in the page.
    EXPECT_FALSE(scene.item("signInStatusRow")->isVisible());

    const QString address = QStringLiteral("http://127.0.0.1:8765/login/app?refresh=1&state=0123456789abcdef");
    // One stage of the sign-in, with the text it shows and whether the address is offered.
    struct Row {
        Status::Stage stage;
        const char* statusText;
        bool showsAddress;
    };
    const Row rows[] = {
        {Status::Stage::opening, "正在開啟瀏覽器…", false},
        {Status::Stage::waiting, "正在等待你在瀏覽器完成登入。瀏覽器沒有開啟的話，請複製下方網址，在瀏覽器開啟。", true},
        {Status::Stage::browserUnavailable, "無法開啟瀏覽器。請複製下方網址，在瀏覽器開啟並完成登入。", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.statusText);
        // The address is set for every stage, including the opening one that must not show it. So
        // the stage decides, not whether there is an address.
        state = {row.stage, address, Status::Keyring::fine};
        // The status model has a change notice of its own, apart from the account model's.
        status->notifyChanged();
        drainEvents();
        EXPECT_TRUE(scene.item("signInStatusRow")->isVisible());
        EXPECT_EQ(text("signInStatusText"), QString::fromUtf8(row.statusText));
        EXPECT_EQ(scene.item("signInAddress")->isVisible(), row.showsAddress);
        // A hidden address is also empty, not merely invisible.
        EXPECT_EQ(text("signInAddress"), row.showsAddress ? address : QString());
        EXPECT_FALSE(scene.item("keyringNotice")->isVisible());
    }
    // Taken after the last row, so the picture shows the stage where the browser is unavailable.
    scene.screenshot(QStringLiteral("account-sign-in-no-browser"));

    EXPECT_EQ(text("copyAddressButton"), QStringLiteral("複製網址"));
    QMetaObject::invokeMethod(scene.item("copyAddressButton"), "clicked");
    // The pasteboard must hold the whole address, query included, as UTF-8.
    EXPECT_EQ(board.targetReads(), address.toUtf8());
    drainEvents();
    // The button's own label confirms the copy.
    EXPECT_EQ(text("copyAddressButton"), QStringLiteral("已複製"));
    QMetaObject::invokeMethod(scene.item("reopenSignInButton"), "clicked");
    QMetaObject::invokeMethod(scene.item("cancelSignInButton"), "clicked");
    EXPECT_EQ(reopens, 1);
    EXPECT_EQ(cancels, 1);

    // Signed in, but the keyring kept nothing.
    state = {Status::Stage::idle, QString(), Status::Keyring::noService};
    account = {true, std::nullopt, QStringLiteral("a@b.c"), std::nullopt};
    // Both models changed, the account and the status, so both have to give notice before the page
    // is read.
    model.notifyChanged();
    status->notifyChanged();
    drainEvents();
    // The keyring notice does not depend on a sign-in in progress: the stage is idle and its text
    // is hidden, yet the notice shows.
    EXPECT_TRUE(scene.item("keyringNotice")->isVisible());
    EXPECT_FALSE(scene.item("signInStatusText")->isVisible());
    // Only two fragments are checked, the service that is absent and the consequence of signing in
    // again at the next start, so the rest of the wording can change.
    EXPECT_TRUE(text("keyringNoticeText").contains(QStringLiteral("Secret Service")));
    EXPECT_TRUE(text("keyringNoticeText").contains(QStringLiteral("下次啟動時需要重新登入")));
    QMetaObject::invokeMethod(scene.item("retryKeyringButton"), "clicked");
    EXPECT_EQ(retries, 1);
    scene.screenshot(QStringLiteral("account-keyring-notice"));
}

}  // namespace
