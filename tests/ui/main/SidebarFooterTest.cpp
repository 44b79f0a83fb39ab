// The sidebar footer's QML: the two looks, the profile lines and the popover's rows.
#include "KitScene.h"
#include "platform/NotificationCenter.h"
#include "ui/main/SidebarFooterModel.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;

namespace {

// Loads the footer's QML over a real SidebarFooterModel and checks what a user sees and can press.
// A test changes the account variable, calls notifyChanged() and drains events before it looks at
// the items. Signing out clears the account and notifies at once, which brings the sign-in button
// back. One test emits the buttons' signals directly, the other goes through key presses and
// focus.
struct SidebarFooterTest : ::testing::Test, KitScene {
    // The property must exist before load(), since onLoaded reads footerModel; the model member is
    // already built when this body runs.
    SidebarFooterTest() { engine.rootContext()->setContextProperty(QStringLiteral("footerModel"), &model); }

    SidebarFooterModel::Account account;
    int signIns = 0;
    NotificationCenter center;
    SidebarFooterModel model{{[this] { return account; }, [this] { ++signIns; },
                              [this] {
                                  account = {};
                                  model.notifyChanged();
                              },
                              [] { return LocalizationBundle(); }, &center}};
};

TEST_F(SidebarFooterTest, SignInButtonThenProfileWithPopover) {
    ASSERT_TRUE(load(QStringLiteral(R"(
        Loader { y: 400; width: 220; height: 80; source: "qrc:/Murvo/Main/qml/SidebarFooter.qml"
                 onLoaded: { item.width = width; item.model = footerModel } })")));
    ASSERT_TRUE(spinUntil([this] { return item("signInButton") != nullptr; }));
    EXPECT_TRUE(item("signInButton")->isVisible());
    EXPECT_FALSE(item("profileButton")->isVisible());
    EXPECT_EQ(item("signInLabel")->property("text").toString(), QStringLiteral("登入 / 註冊"));
    // Emits the signal directly, so neither pointer position nor focus plays a part.
    QMetaObject::invokeMethod(item("signInButton"), "clicked");
    EXPECT_EQ(signIns, 1);

    const QString longMail = QStringLiteral("someone.with.a.really.long.address@a-very-long-company-domain.example.com");
    // With no name the line shows the generic word, while the avatar takes its letter from the
    // e-mail: "someone..." gives S.
    account = {true, std::nullopt, longMail, std::nullopt};
    model.notifyChanged();
    drainEvents();
    EXPECT_FALSE(item("signInButton")->isVisible());
    ASSERT_TRUE(item("profileButton")->isVisible());
    EXPECT_EQ(item("profileName")->property("text").toString(), QStringLiteral("用戶"));
    EXPECT_EQ(itemIn(item("profileAvatar"), "avatarInitial")->property("text").toString(), QStringLiteral("S"));
    QQuickItem* email = item("profileEmail");
    EXPECT_TRUE(email->isVisible());
    EXPECT_EQ(email->property("lineCount").toInt(), 1);
    // A short address would fill one line too; truncated shows that this one really was cut.
    EXPECT_TRUE(email->property("truncated").toBool());

    QMetaObject::invokeMethod(item("profileButton"), "clicked");
    // The row may not exist until the popover opens, so null is tested before visibility.
    ASSERT_TRUE(spinUntil([this] { return item("signOutRow") != nullptr && item("signOutRow")->isVisible(); }));
    EXPECT_EQ(itemIn(item("accountSettingsRow"), "rowTitle")->property("text").toString(), QStringLiteral("帳戶設定"));
    // In the popover the long address wraps instead of being cut.
    EXPECT_GT(item("popoverEmail")->property("lineCount").toInt(), 1);
    screenshot(QStringLiteral("sidebar-footer-popover"));

    // A second click closes it.
    QMetaObject::invokeMethod(item("profileButton"), "clicked");
    // Closing may destroy the row or just hide it, and either counts as closed.
    EXPECT_TRUE(spinUntil([this] { return !item("signOutRow") || !item("signOutRow")->isVisible(); }));

    QMetaObject::invokeMethod(item("profileButton"), "clicked");
    ASSERT_TRUE(spinUntil([this] { return item("signOutRow") != nullptr && item("signOutRow")->isVisible(); }));
    QMetaObject::invokeMethod(item("signOutRow"), "clicked");
    // The model has to be closed as soon as the signal returns; the items are read only after the
    // events are drained.
    EXPECT_FALSE(model.popoverOpen());
    drainEvents();
    EXPECT_TRUE(item("signInButton")->isVisible());
}

// From the keyboard: Space on the sign-in button signs in; on the profile button it opens the
// popover, where Tab reaches the rows and Return picks one.
TEST_F(SidebarFooterTest, ButtonsAndPopoverRowsFromTheKeyboard) {
    ASSERT_TRUE(load(QStringLiteral(R"(
        Loader { y: 400; width: 220; height: 80; source: "qrc:/Murvo/Main/qml/SidebarFooter.qml"
                 onLoaded: { item.width = width; item.model = footerModel } })")));
    ASSERT_TRUE(spinUntil([this] { return item("signInButton") != nullptr; }));
    QTest::keyClick(&window, Qt::Key_Tab);
    // Space reaches only the focused item, so the test stops here if Tab went elsewhere.
    ASSERT_TRUE(item("signInButton")->hasActiveFocus());
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_EQ(signIns, 1);

    account = {true, std::nullopt, QStringLiteral("someone@example.com"), std::nullopt};
    model.notifyChanged();
    drainEvents();
    // The sign-in button is hidden by now, so the next Tab has to land on the profile button.
    QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(item("profileButton")->hasActiveFocus());
    QTest::keyClick(&window, Qt::Key_Space);
    ASSERT_TRUE(spinUntil([this] { return item("signOutRow") != nullptr && item("signOutRow")->isVisible(); }));
    QQuickItem* signOut = item("signOutRow");
    // Tabs at most six times, so other stops on the way do not matter and an unreachable row fails
    // the ASSERT instead of looping forever.
    for (int i = 0; i < 6 && !signOut->hasActiveFocus(); ++i) QTest::keyClick(&window, Qt::Key_Tab);
    ASSERT_TRUE(signOut->hasActiveFocus()) << "Tab reaches the popover's rows";
    // Return goes to the focused row and must act as a click does: the popover closes, the account
    // is cleared and the sign-in button returns.
    QTest::keyClick(&window, Qt::Key_Return);
    drainEvents();
    EXPECT_FALSE(model.popoverOpen());
    EXPECT_TRUE(item("signInButton")->isVisible());
}

}  // namespace
