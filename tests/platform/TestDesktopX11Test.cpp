// Checks of the test desktop itself, so a broken harness shows as one clear failure.
#include "TestSupport.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusReply>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

// Runs xprop on the root window and keeps what follows the last '#', so output ending in "window
// id # 0x1400007" gives "0x1400007". The result is empty when xprop does not finish within 5
// seconds or prints no '#', so a caller that polls just sees a mismatch.
QString activeWindowId() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_ACTIVE_WINDOW")});
    if (!xprop.waitForFinished(5000)) return {};
    const QString out = QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    const int hash = out.lastIndexOf(QLatin1Char('#'));
    return hash < 0 ? QString() : out.mid(hash + 1).trimmed();
}

}  // namespace

TEST(TestDesktopX11Test, AWindowAppearsAndGetsFocusUnderTheWindowManager) {
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    QLineEdit field;
    field.setWindowTitle(QStringLiteral("測試視窗"));
    field.resize(320, 40);
    field.show();
    // xprop prints ids as unpadded lower-case hex, and arg() with width 0 and base 16 gives the
    // same form, so the two strings can be compared directly.
    const QString expected = QStringLiteral("0x%1").arg(field.winId(), 0, 16);
    EXPECT_TRUE(murvo::test::spinUntil([&] { return activeWindowId() == expected; }))
        << "active window " << activeWindowId().toStdString() << ", ours " << expected.toStdString();
    // The root property is the window manager's view. Qt learns of activation and keyboard focus
    // through its own events, so that is waited for separately.
    EXPECT_TRUE(murvo::test::spinUntil([&] { return field.hasFocus() && field.isActiveWindow(); }));
}

TEST(TestDesktopX11Test, TheAccessibilityBusIsEnabled) {
    auto bus = QDBusConnection::sessionBus();
    ASSERT_TRUE(bus.isConnected());
    QDBusInterface a11y(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                        QStringLiteral("org.a11y.Bus"), bus);
    QDBusReply<QString> address = a11y.call(QStringLiteral("GetAddress"));
    ASSERT_TRUE(address.isValid()) << address.error().message().toStdString();
    EXPECT_FALSE(address.value().isEmpty());

    QDBusInterface properties(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                              QStringLiteral("org.freedesktop.DBus.Properties"), bus);
    // IsEnabled belongs to org.a11y.Status, a second interface on the same object, so it is read
    // through the standard Properties interface.
    QDBusReply<QVariant> enabled =
        properties.call(QStringLiteral("Get"), QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"));
    ASSERT_TRUE(enabled.isValid()) << enabled.error().message().toStdString();
    EXPECT_TRUE(enabled.value().toBool());
}
