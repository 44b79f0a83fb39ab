#include "platform/PermissionProbe.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

#include <gtest/gtest.h>

namespace murvo {
namespace {

void setAccessibilityBus(bool enabled) {
    QDBusMessage call = QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus",
                                                       "org.freedesktop.DBus.Properties", "Set");
    call << QString("org.a11y.Status") << QString("IsEnabled") << QVariant::fromValue(QDBusVariant(enabled));
    QDBusConnection::sessionBus().call(call);
}

// The test desktop: Xvfb with XInput 2.2 and XTest, the accessibility bus switched on, no
// sound server.
TEST(PermissionProbeX11Test, ReadsTheTestDesktop) {
    const auto probe = makeSystemPermissionProbe();
    EXPECT_TRUE(probe->isX11Session());
    EXPECT_TRUE(probe->hasXInputExtensions());
    EXPECT_TRUE(probe->isAccessibilityBusEnabled());

    setAccessibilityBus(false);
    EXPECT_FALSE(probe->isAccessibilityBusEnabled());
    EXPECT_TRUE(probe->enableAccessibilityBus());
    EXPECT_TRUE(probe->isAccessibilityBusEnabled());
}

// The display's answers are read once they are yes: a probe that has seen the display does not
// connect again (here, to a display that is not there). A no is asked again, and one probe's
// answers are its own.
TEST(PermissionProbeX11Test, TheDisplaysYesIsReadOnce) {
    const QByteArray display = qgetenv("DISPLAY");
    const auto seen = makeSystemPermissionProbe();
    ASSERT_TRUE(seen->isX11Session());
    ASSERT_TRUE(seen->hasXInputExtensions());

    qputenv("DISPLAY", ":4095");
    EXPECT_TRUE(seen->isX11Session());
    EXPECT_TRUE(seen->hasXInputExtensions());
    const auto fresh = makeSystemPermissionProbe();
    EXPECT_FALSE(fresh->isX11Session());
    EXPECT_FALSE(fresh->hasXInputExtensions());

    qputenv("DISPLAY", display);
    EXPECT_TRUE(fresh->isX11Session());
    EXPECT_TRUE(fresh->hasXInputExtensions());
}

TEST(PermissionProbeX11Test, NoSoundServerMeansNoMicrophone) {
    qputenv("PULSE_SERVER", "unix:/nonexistent/murvo-test-pulse");
    const auto probe = makeSystemPermissionProbe();
    EXPECT_FALSE(probe->hasUsableMicrophone());
    qunsetenv("PULSE_SERVER");
}

}  // namespace
}  // namespace murvo
