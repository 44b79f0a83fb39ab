// The desktop's reduce-motion setting through the user's real settings store (dconf on the
// test desktop's session bus), changed from outside the way a settings panel changes it.
#include "platform/ReduceMotionSetting.h"

#include "TestSupport.h"

#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;

namespace {

bool gsettings(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("gsettings"), arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

TEST(DesktopReduceMotionX11Test, FollowsTheDesktopsAnimationsSwitch) {
    const QStringList key{QStringLiteral("org.gnome.desktop.interface"), QStringLiteral("enable-animations")};
    ASSERT_TRUE(gsettings(QStringList{QStringLiteral("reset")} + key));
    auto setting = createDesktopReduceMotionSetting();
    QSignalSpy changes(setting.get(), &ReduceMotionSetting::changed);
    EXPECT_FALSE(setting->reduceMotion());

    ASSERT_TRUE(gsettings(QStringList{QStringLiteral("set")} + key + QStringList{QStringLiteral("false")}));
    EXPECT_TRUE(spinUntil([&] { return setting->reduceMotion(); }, 5s));
    ASSERT_TRUE(gsettings(QStringList{QStringLiteral("reset")} + key));
    EXPECT_TRUE(spinUntil([&] { return !setting->reduceMotion(); }, 5s));
    EXPECT_EQ(changes.count(), 2);
}

}  // namespace
