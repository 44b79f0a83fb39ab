/*
 * Checks that a post reaches observers of its name alone, at once when both share a thread and
 * through the main thread's event loop when it comes from another. The log test streams the same
 * two kinds of value with private logging off and then on, and compares the four captured lines in
 * order.
 */
#include "platform/Log.h"
#include "platform/NotificationCenter.h"

#include "TestSupport.h"

#include <QThread>

#include <gtest/gtest.h>

using namespace murvo;

TEST(NotificationCenterTest, ObserversGetOnlyTheirNameUntilTheirContextEnds) {
    NotificationCenter center;
    auto context = std::make_unique<QObject>();
    std::vector<Notification> seen;
    center.observe(notifications::sidebarSwitchTab, context.get(), [&](const Notification& n) { seen.push_back(n); });

    // Posted first under a name without an observer: if names were ignored, two notifications
    // would be seen, not one.
    center.post(notifications::dictationRecordSaved);
    center.post(notifications::sidebarSwitchTab, QStringLiteral("settings"), {{"source", "menu"}});
    ASSERT_EQ(seen.size(), 1u);  // delivered at once on the posting thread
    EXPECT_EQ(seen[0].name, "sidebarSwitchTab");
    EXPECT_EQ(seen[0].object.toString(), "settings");
    EXPECT_EQ(seen[0].userInfo.value("source").toString(), "menu");

    // Destroying the context is what ends the observation, so the next post leaves the count at 1.
    context.reset();
    center.post(notifications::sidebarSwitchTab);
    EXPECT_EQ(seen.size(), 1u);
}

TEST(NotificationCenterTest, APostFromAnotherThreadReachesAMainThreadObserverOnTheMainThread) {
    NotificationCenter center;
    QObject context;
    QThread* deliveredOn = nullptr;
    center.observe(notifications::audioDevicesDidChange, &context, [&](const Notification&) {
        deliveredOn = QThread::currentThread();
    });
    std::unique_ptr<QThread> poster(QThread::create([&] { center.post(notifications::audioDevicesDidChange); }));
    poster->start();
    // Waiting blocks this thread without turning its event loop, so delivery needs the spin below.
    // It also ends the thread before its QThread is destroyed.
    poster->wait();
    EXPECT_TRUE(test::spinUntil([&] { return deliveredOn != nullptr; }));
    EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
}

TEST(LogTest, PrivateValuesAndSecretsStayOutOfTheLog) {
    LogCapture log;
    const auto& category = logCategory("AuthManager");
    EXPECT_EQ(&category, &logCategory("AuthManager"));  // one category per name
    EXPECT_STREQ(category.categoryName(), "AuthManager");

    setPrivateLoggingEnabled(false);
    qCInfo(category) << "Signed in as" << redacted(QStringLiteral("someone@example.com"));
    qCInfo(category) << "token" << Secret(QStringLiteral("tok-123"));
    // Private logging shows private values, never secrets.
    setPrivateLoggingEnabled(true);
    qCInfo(category) << "Signed in as" << redacted(QStringLiteral("someone@example.com"));
    qCInfo(category) << "token" << Secret(QStringLiteral("tok-456"));
    // The switch outlives this test, so it is turned off again.
    setPrivateLoggingEnabled(false);

    const auto lines = log.lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].category, "AuthManager");
    EXPECT_EQ(lines[0].type, QtInfoMsg);
    EXPECT_EQ(lines[0].message, "Signed in as <private>");
    EXPECT_EQ(lines[1].message, "token <redacted>");
    // QDebug puts quotes around a streamed QString; the placeholders carry none.
    EXPECT_EQ(lines[2].message, "Signed in as \"someone@example.com\"");
    EXPECT_EQ(lines[3].message, "token <redacted>");
    EXPECT_FALSE(log.contains("tok-"));
}
