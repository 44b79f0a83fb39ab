// The desktop notifier against a stand-in notification service on the test session bus.
#include "platform/DesktopNotifier.h"

#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusVirtualObject>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

// Answers Notify like a notification daemon: a fresh id, or the one it replaces.
class NotificationService : public QDBusVirtualObject {
public:
    // Keeps the arguments at positions 1, 3, 4 and 6 of a Notify call, the ones the tests compare.
    struct Call {
        uint replaces;
        QString summary;
        QString body;
        QVariantMap hints;
    };
    std::vector<Call> calls;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        // Returning false leaves the message unhandled, and Qt then answers the caller with an
        // error. The same goes for a Notify call without exactly eight arguments.
        if (message.member() != QLatin1String("Notify")) return false;
        const QList<QVariant> args = message.arguments();
        if (args.size() != 8) return false;
        const uint replaces = args[1].toUInt();
        // The hints arrive as a still packed D-Bus map, so they need qdbus_cast and not a plain
        // variant conversion.
        calls.push_back({replaces, args[3].toString(), args[4].toString(),
                         qdbus_cast<QVariantMap>(args[6])});
        // A replaces value of 0 asks for a new notice. The call is already stored at this point,
        // so the first new id is 40 + 1 = 41. The value stays a uint because the reply's D-Bus
        // type follows from it.
        connection.send(message.createReply(QVariant::fromValue(replaces ? replaces : 40 + uint(calls.size()))));
        return true;
    }
};

// The stand-in service on the session bus for the length of one test.
class DesktopNotifierX11 : public ::testing::Test {
protected:
    void SetUp() override {
        if (!bus.isConnected()) GTEST_SKIP() << "needs the test session bus (scripts/with-test-desktop)";
        if (!bus.registerService(QStringLiteral("org.freedesktop.Notifications"))) {
            GTEST_SKIP() << "another notification service runs on this bus";
        }
        // Set as soon as the name is held, before the object is registered, so TearDown gives the
        // name back even if the next line fails. TearDown also runs after a skip, when there is
        // nothing to give back.
        registered = true;
        ASSERT_TRUE(bus.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &service));
    }
    void TearDown() override {
        if (!registered) return;
        // sessionBus() is one connection shared by the whole process, so the name and the path
        // would carry over into the next test if they were kept.
        bus.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
        bus.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    }

    QDBusConnection bus = QDBusConnection::sessionBus();
    NotificationService service;
    bool registered = false;
};

TEST_F(DesktopNotifierX11, PostsThroughTheNotificationServiceAndReplacesBySameIdentifier) {

    auto notifier = createDesktopNotifier();
    notifier->post({QStringLiteral("secure-input-blocked"), QStringLiteral("Title"), QStringLiteral("Body"), true});
    ASSERT_TRUE(test::spinUntil([&] { return service.calls.size() == 1; }));
    // Let the reply with the notice's id come back before the next post.
    test::spinUntil([] { return false; }, std::chrono::milliseconds(200));
    notifier->post({QStringLiteral("secure-input-blocked"), QStringLiteral("Title"), QStringLiteral("Longer"), true});
    // A different identifier starts with a replaces value of 0, although another notice is already
    // up. Its last field is false, which is expected to leave out the sound-name hint.
    notifier->post({QStringLiteral("other"), QStringLiteral("T"), QStringLiteral("B"), false});
    ASSERT_TRUE(test::spinUntil([&] { return service.calls.size() == 3; }));

    EXPECT_EQ(service.calls[0].summary, "Title");
    EXPECT_EQ(service.calls[0].body, "Body");
    EXPECT_EQ(service.calls[0].replaces, 0u);
    EXPECT_TRUE(service.calls[0].hints.contains("sound-name"));
    EXPECT_EQ(service.calls[1].replaces, 41u) << "the same identifier replaces the notice on screen";
    EXPECT_EQ(service.calls[2].replaces, 0u);
    EXPECT_FALSE(service.calls[2].hints.contains("sound-name"));
}

TEST_F(DesktopNotifierX11, ClickOnANoticeReportsItsIdentifier) {

    auto notifier = createDesktopNotifier();
    QStringList clicked;
    notifier->setClickHandler([&](const QString& identifier) { clicked << identifier; });
    notifier->post({QStringLiteral("update-ready"), QStringLiteral("T"), QStringLiteral("B"), true});
    ASSERT_TRUE(test::spinUntil([&] { return service.calls.size() == 1; }));
    // The predicate is never true, so this just turns the event loop for 200 ms. The reply
    // carrying id 41 has to arrive in that time, or the signals below could not be matched to the
    // posted notice.
    test::spinUntil([] { return false; }, std::chrono::milliseconds(200));

    const auto invoke = [&](uint id, const QString& key) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/Notifications"),
                                                         QStringLiteral("org.freedesktop.Notifications"),
                                                         QStringLiteral("ActionInvoked"));
        // ActionInvoked carries an unsigned id and a text key; the C++ types streamed here decide
        // the signal's D-Bus signature.
        signal << id << key;
        bus.send(signal);
    };
    invoke(99, QStringLiteral("default"));  // not ours
    invoke(41, QStringLiteral("other"));    // not a click on the notice
    invoke(41, QStringLiteral("default"));
    ASSERT_TRUE(test::spinUntil([&] { return !clicked.isEmpty(); }));
    // Leaves time for a wrong extra report to arrive, so the comparison shows that exactly one of
    // the three signals counted.
    test::spinUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(clicked, QStringList{QStringLiteral("update-ready")});
}

}  // namespace

