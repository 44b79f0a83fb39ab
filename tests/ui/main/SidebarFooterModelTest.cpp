// The sidebar footer's decisions: the names it shows, the popover's toggling and its rows.
#include "platform/NotificationCenter.h"
#include "ui/main/SidebarFooterModel.h"
#include "ui/main/SidebarTab.h"

#include <gtest/gtest.h>

using namespace murvo;

namespace {

using Account = SidebarFooterModel::Account;

// Tests the footer's decisions on the model alone, with plain variables behind its callbacks. The
// model reads account through a callback, so a test changes the variable and calls notifyChanged()
// where the model has to react. The constructor's observer notes each tab switch and whether the
// popover was open at that moment. The fixture's sign-out finishes at once, while one test builds
// a second model whose sign-out stays pending.
struct SidebarFooterModelTest : ::testing::Test {
    SidebarFooterModelTest() {
        center.observe(QString::fromLatin1(notifications::sidebarSwitchTab), &center, [this](const Notification& note) {
            switches << note.object;
            popoverOpenAtSwitch = model.popoverOpen();
        });
    }

    Account account;
    int signIns = 0;
    int signOuts = 0;
    // Starts as true, so a check for false passes only if the callback ran and found the popover
    // closed.
    bool popoverOpenAtSignOut = true;
    bool popoverOpenAtSwitch = true;
    QVariantList switches;
    NotificationCenter center;
    SidebarFooterModel model{{[this] { return account; }, [this] { ++signIns; },
                              [this] {
                                  ++signOuts;
                                  // Read before the account is cleared, because the
                                  // notifyChanged() below closes the popover too and would hide a
                                  // wrong order.
                                  popoverOpenAtSignOut = model.popoverOpen();
                                  account = {};
                                  model.notifyChanged();
                              },
                              [] { return LocalizationBundle(); }, &center}};
};

TEST_F(SidebarFooterModelTest, NamesFallBackDifferentlyForTheLineAndTheInitial) {
    struct Row {
        const char* what;
        std::optional<QString> name, email;
        QString displayName, nameLine;
    };
    const QString user = QStringLiteral("用戶");
    // Without a name, displayName falls back to the e-mail and then to the generic word, while
    // nameLine goes straight to the generic word. An empty name counts as a name, so both come
    // back empty even with an e-mail.
    const Row rows[] = {
        {"neither", std::nullopt, std::nullopt, user, user},
        {"e-mail only", std::nullopt, QStringLiteral("zoe@example.com"), QStringLiteral("zoe@example.com"), user},
        {"both", QStringLiteral("amy"), QStringLiteral("a@example.com"), QStringLiteral("amy"), QStringLiteral("amy")},
        {"empty name", QStringLiteral(""), QStringLiteral("a@example.com"), QStringLiteral(""), QStringLiteral("")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        account = {true, row.name, row.email, std::nullopt};
        EXPECT_EQ(model.displayName(), row.displayName);
        EXPECT_EQ(model.nameLine(), row.nameLine);
        EXPECT_EQ(model.hasEmail(), row.email.has_value());
    }
}

TEST_F(SidebarFooterModelTest, PopoverTogglesAndItsRowsCloseItFirst) {
    account = {true, QStringLiteral("amy"), std::nullopt, std::nullopt};
    model.notifyChanged();
    model.togglePopover();
    EXPECT_TRUE(model.popoverOpen());
    model.togglePopover();
    EXPECT_FALSE(model.popoverOpen());

    model.togglePopover();
    // The popover closes before the switch is posted, so whoever handles the switch already finds
    // it closed.
    model.openAccountSettings();
    ASSERT_EQ(switches.size(), 1);
    EXPECT_EQ(switches[0].value<SidebarTab>(), SidebarTab::account);
    EXPECT_FALSE(popoverOpenAtSwitch);

    model.togglePopover();
    model.signOut();
    EXPECT_EQ(signOuts, 1);
    EXPECT_FALSE(popoverOpenAtSignOut);
    EXPECT_FALSE(model.signedIn());

    // Taken before signIn() adds its own switch, so the count shows what sign-out did: still only
    // the one from openAccountSettings().
    const qsizetype switchesBefore = switches.size();
    model.signIn();
    EXPECT_EQ(signIns, 1);
    EXPECT_EQ(switchesBefore, 1);  // a sign-out done at once stays where it is
    // Its progress shows on the account page.
    ASSERT_EQ(switches.size(), switchesBefore + 1);
    EXPECT_EQ(switches.last().value<SidebarTab>(), SidebarTab::account);
}

TEST_F(SidebarFooterModelTest, ASignOutThatWaitsBringsTheAccountPageWhereItsProgressAndQuestionShow) {
    int waitingSignOuts = 0;
    SidebarFooterModel waiting{{[this] { return account; }, {},
                                [&] {
                                    ++waitingSignOuts;
                                    // The account is still signed in when this returns, now with
                                    // signingOut set. In that state signOut() brings up the
                                    // account page, which it does not do after the fixture's
                                    // callback has cleared the account.
                                    account.signingOut = true;  // the push of unsent edits runs
                                },
                                [] { return LocalizationBundle(); }, &center}};
    account = {true, QStringLiteral("amy"), std::nullopt, std::nullopt};
    waiting.togglePopover();
    waiting.signOut();
    EXPECT_EQ(waitingSignOuts, 1);
    EXPECT_FALSE(waiting.popoverOpen());
    ASSERT_EQ(switches.size(), 1);
    EXPECT_EQ(switches[0].value<SidebarTab>(), SidebarTab::account);
}

TEST_F(SidebarFooterModelTest, APopoverLeftOpenDoesNotSurviveASignInChange) {
    account = {true, QStringLiteral("amy"), std::nullopt, std::nullopt};
    // The model has to learn of the sign-in first, so that the next call is a change from signed
    // in to signed out.
    model.notifyChanged();
    model.togglePopover();
    account = {};
    model.notifyChanged();
    EXPECT_FALSE(model.popoverOpen());
    // A profile change while signed in keeps it as it is.
    account = {true, QStringLiteral("amy"), std::nullopt, std::nullopt};
    model.notifyChanged();
    model.togglePopover();
    account.userName = QStringLiteral("Amy B");
    model.notifyChanged();
    EXPECT_TRUE(model.popoverOpen());
}

}  // namespace
