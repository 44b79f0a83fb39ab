// The desktop's shortcut probe under the test desktop: a key another client has grabbed is
// reported as taken.
#include "input/SystemHotkeys.h"

#include "platform/NotificationCenter.h"
#include "platform/linux/X11KeyTable.h"

#include "TestSupport.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace murvo;

namespace {

// Reads the taken keys three times: before the grab, while the helper process holds Alt+F9, and
// after it lets go. Each read is awaited through the growing load count, so an answer is never
// taken from the previous read.
TEST(SystemHotkeysX11, AKeyGrabbedByAnotherProgramIsTaken) {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs the test desktop (scripts/with-test-desktop)";
    const KeyCode f9 = keyCode(101);
    const ModifierFlags option = modifiers::option;
    const auto x11 = toX11KeyCode(f9);
    ASSERT_TRUE(x11);

    NotificationCenter center;
    SystemHotkeys hotkeys(createDesktopSystemShortcutProbe(), center);
    int loads = 0;
    center.observe(QString::fromLatin1(notifications::systemHotkeysDidLoad), &center, [&](const Notification&) { ++loads; });
    hotkeys.prefetch();
    ASSERT_TRUE(test::spinUntil([&] { return loads == 1; }, std::chrono::seconds(20)));
    // If something else held the key already, the later "taken" result would prove nothing.
    ASSERT_FALSE(hotkeys.contains(f9, option)) << "the test desktop already holds Alt+F9";

    QProcess grabber;
    grabber.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    grabber.start(QStringLiteral(MURVO_KEYGRAB),
                  {QString::number(static_cast<unsigned>(*x11)),
                   QString::number(static_cast<unsigned>(toX11ModifierState(option)))});
    // The helper prints its line after XSync, so by then the X server has handled the grab request
    // and the next read can see it.
    ASSERT_TRUE(test::spinUntil([&] { return grabber.canReadLine(); }, std::chrono::seconds(10)));
    EXPECT_EQ(grabber.readLine().trimmed(), "grabbed");

    hotkeys.prefetch();
    ASSERT_TRUE(test::spinUntil([&] { return loads == 2; }, std::chrono::seconds(20)));
    EXPECT_TRUE(hotkeys.contains(f9, option));
    // The helper grabs F9 with the Alt state, so F9 without modifiers stays free.
    EXPECT_FALSE(hotkeys.contains(f9, {}));
    const auto conflict = systemConflict({f9, option, {}}, hotkeys);
    ASSERT_TRUE(conflict);
    EXPECT_FALSE(conflict->isMediaKey);

    // End of input ends the helper's read loop and it closes its display, which releases the grab.
    // Waiting for its exit puts the release before the third read.
    grabber.closeWriteChannel();
    grabber.waitForFinished(5000);
    // Once released, the key is free again: the probe's own grabs were let go too.
    hotkeys.prefetch();
    ASSERT_TRUE(test::spinUntil([&] { return loads == 3; }, std::chrono::seconds(20)));
    EXPECT_FALSE(hotkeys.contains(f9, option));
}

}  // namespace
