// The target application on the test desktop: a real Qt text field in another program, started
// with accessibility on. Its window and identifier are found, its selection and caret are read
// through AT-SPI, dictated text is pasted into it through the clipboard (the user's clipboard
// coming back once the field has read the text), and Return and Ctrl+Return reach it.
#include "input/ActiveApp.h"
#include "input/ClipboardInserter.h"
#include "input/FocusProbe.h"
#include "input/FocusedWindowTracker.h"
#include "input/PasteLanding.h"
#include "platform/SerialExecutor.h"

#include "KeyFieldProgram.h"
#include "TestSupport.h"

#include <QClipboard>
#include <QCoro/QCoroFuture>
#include <QGuiApplication>
#include <QProcess>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// Runs work on the accessibility executor and hands back its result, so a test can ask in one
// expression. The wait goes through spinUntil and is limited to ten seconds.
template <typename F>
auto onAccessibilityThread(F work) {
    auto future = desktopAccessibility().executor().run(std::move(work));
    test::spinUntil([&] { return future.isFinished(); }, 10s);
    return future.result();
}

class TargetAppX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip here leaves tap null and the test body does not run, but TearDown still does;
        // hence its null check.
        if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs the test desktop (scripts/with-test-desktop)";
        ASSERT_TRUE(field.start()) << "the text-field program did not start";
        const QString id = QString::number(field.windowId);
        // Activation goes through the window manager, while windowfocus sets the X input focus
        // itself. With --sync each call waits for its effect, so keys posted later go to this
        // field.
        QProcess::execute(QStringLiteral("xdotool"), {"windowactivate", "--sync", id});
        QProcess::execute(QStringLiteral("xdotool"), {"windowfocus", "--sync", id});
        tap = createDesktopKeyboardTap();
        // Passes each key on, so the tap changes nothing of what the field receives. The insertion
        // tests hand this same tap to ClipboardInserter.
        ASSERT_TRUE(tap->start([](const KeyEvent&) { return KeyVerdict::pass; }));
        // The field registers with the accessibility service shortly after it shows.
        ASSERT_TRUE(test::spinUntil(
            [&] {
                // Copied to a local, so the work on the other thread does not touch the fixture.
                const std::int32_t pid = field.pid;
                return onAccessibilityThread([pid] { return desktopAccessibility().focusedElement(pid).has_value(); });
            },
            10s))
            << "the field never showed up on the accessibility bus";
    }

    void TearDown() override {
        if (tap) tap->stop();
    }

    test::TextFieldProgram field;
    std::unique_ptr<KeyboardTap> tap;
};

TEST_F(TargetAppX11Test, ActiveApplicationAndWindowAreFound) {
    const AppLookup lookup = AppLookup::desktop();
    // The active application may be known a little after the window is activated, so it is awaited
    // before the values are compared.
    ASSERT_TRUE(test::spinUntil([&] { return currentActiveApp(lookup).has_value(); }, 5s));
    const auto app = currentActiveApp(lookup);
    ASSERT_TRUE(app);
    EXPECT_EQ(app->bundleID, "murvo_keyfield");
    EXPECT_EQ(app->pid, field.pid);
    EXPECT_FALSE(app->isTerminal);
    // The lookup the other way round: from the identifier back to the same process.
    EXPECT_EQ(ActiveApp::pidForBundleID(lookup, "murvo_keyfield"), field.pid);
    const auto window = ActiveApp::frontWindowInfo(lookup, field.pid);
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowID, field.windowId);
    // KeyFieldMain opens its window 400 wide.
    EXPECT_GE(window->bounds.width(), 400);
    EXPECT_EQ(ActiveApp::frontmostWindowFrame(lookup), window->bounds);

    // Its picture, for window text recognition.
    const auto picture = desktopWindowSystem().captureWindow(field.windowId);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, window->bounds.width());
    EXPECT_EQ(picture->height, window->bounds.height());
    // Four bytes a pixel with no padding between rows: a 400 by 80 window gives 128000 bytes.
    EXPECT_EQ(picture->pixels.size(), qsizetype(picture->width) * picture->height * 4);
}

TEST_F(TargetAppX11Test, SelectionAndCaretAreReadThroughAccessibility) {
    ASSERT_TRUE(field.command("set Hello 世界 again"));
    // "Hello " is six characters, so start 6 and length 2 cover 世界. Offsets count characters, not
    // UTF-8 bytes.
    ASSERT_TRUE(field.command("select 6 2"));
    const std::int32_t pid = field.pid;
    Accessibility& ax = desktopAccessibility();
    const auto selection = onAccessibilityThread([&ax, pid] { return FocusProbe::selection(ax, pid); });
    EXPECT_EQ(selection, FocusProbe::Selection::ofText("世界"));

    const auto snapshot = onAccessibilityThread([&ax, pid] { return FocusProbe::capture(ax, pid, true); });
    // Both are optional, and the element is dereferenced below, so the test stops here if either
    // is absent.
    ASSERT_TRUE(snapshot.element && snapshot.window);
    EXPECT_TRUE(FocusProbe::isTextRole(snapshot.elementRole)) << snapshot.elementRole.value_or("none").toStdString();
    EXPECT_FALSE(snapshot.webArea);
    const auto element = *snapshot.element;
    // The caret sits at the end of the selection: 6 + 2 = 8. Counted in UTF-8 bytes it would be
    // 12.
    EXPECT_EQ(onAccessibilityThread([&ax, element] { return ax.caretOffset(element); }), 8);
    EXPECT_EQ(onAccessibilityThread([&ax, pid] { return FocusProbe::focusedValue(ax, pid).second; }),
              QString("Hello 世界 again"));
    // A later snapshot names the same element.
    EXPECT_EQ(onAccessibilityThread([&ax, pid] { return ax.focusedElement(pid); }), element);

    // A selection of length zero is just a caret, and is reported as none rather than as an empty
    // text.
    ASSERT_TRUE(field.command("select 0 0"));
    EXPECT_EQ(onAccessibilityThread([&ax, pid] { return FocusProbe::selection(ax, pid); }),
              FocusProbe::Selection::none());
}

TEST_F(TargetAppX11Test, PasteLandsAndTheUsersClipboardComesBackOnceRead) {
    ASSERT_TRUE(field.command("set before: "));
    // The field program becomes the clipboard's owner, so the user's copy belongs to another
    // process, as it would in real use.
    ASSERT_TRUE(field.command("copy the user's own copy"));
    QClipboard* clipboard = QGuiApplication::clipboard();
    // The copy has to be visible in this process before the insertion starts, or there would be no
    // user's text to bring back.
    ASSERT_TRUE(test::spinUntil([&] { return clipboard->text() == "the user's own copy"; }, 5s));

    ClipboardInserter inserter(desktopPasteboard(), *tap);
    // Far off: only the field's read can bring the user's copy back in time.
    inserter.restoreDeadline = 60s;
    const QString dictated = QStringLiteral("明天下午三點開會 see you there");
    // Kept from before the paste, for the landing check at the end to compare with.
    const std::optional<QString> before = field.text;
    bool inserted = false;
    // The flag is set after the awaited insertion, so the wait below ends when the insertion has
    // run through. The job object stays in scope meanwhile.
    auto job = Job<void>::start([&](CancellationToken) -> QCoro::Task<void> {
        co_await inserter.insertViaClipboard(dictated);
        inserted = true;
    });
    ASSERT_TRUE(test::spinUntil([&] { return inserted; }, 5s));
    const MonoTime pastedAt = defaultClock().monotonicNow();

    // The paste is handled in another process, so a finished insertion does not mean that the text
    // has arrived yet.
    ASSERT_TRUE(test::spinUntil([&] { return field.text.endsWith(dictated); }, 5s)) << field.text.toStdString();
    // The whole text is compared: the old text is kept, and the dictated text came in exactly
    // once.
    EXPECT_EQ(field.text, "before: " + dictated);
    // An empty pending() means that nothing is left to restore. Five seconds is well short of the
    // 60 second deadline, so it was not the deadline that brought the copy back.
    ASSERT_TRUE(test::spinUntil([&] { return !inserter.pending().has_value(); }, 5s)) << "never restored";
    EXPECT_EQ(clipboard->text(), "the user's own copy");

    // The landing check reads the same through AT-SPI; a text that was there before does not count.
    PasteLandingCheck check;
    bool checked = false;
    auto landing = Job<void>::start([&](CancellationToken) -> QCoro::Task<void> {
        check = co_await checkPasteLanding(desktopAccessibility(), defaultClock(), field.pid, dictated, pastedAt, before);
        checked = true;
    });
    ASSERT_TRUE(test::spinUntil([&] { return checked; }, 5s));
    EXPECT_EQ(check.result, PasteLanding::landed);
}

TEST_F(TargetAppX11Test, ReturnAndCtrlReturnReachTheField) {
    ClipboardInserter inserter(desktopPasteboard(), *tap);
    // Plain Return first, then with the command flag, which arrives as Ctrl+Return on this
    // desktop. The flags are new in each round, so a result of the first cannot pass for the
    // second.
    for (bool command : {false, true}) {
        bool posted = false, finished = false;
        auto job = Job<void>::start([&](CancellationToken) -> QCoro::Task<void> {
            posted = co_await inserter.postReturnKey(command);
            finished = true;
        });
        ASSERT_TRUE(test::spinUntil([&] { return finished; }, 5s));
        EXPECT_TRUE(posted);
    }
    ASSERT_TRUE(test::spinUntil([&] { return field.combos.size() >= 2; }, 5s)) << field.combos.join(',').toStdString();
    // The field program leaves modifier keys out of its reports, so pressing Ctrl adds no entry of
    // its own and two presses give exactly two combos.
    EXPECT_EQ(field.combos, (QStringList{"Return", "Ctrl+Return"}));
}

}  // namespace

namespace {

TEST_F(TargetAppX11Test, TrackerFollowsTheActiveWindow) {
    FocusedWindowTracker tracker(desktopWindowSystem());
    int calls = 0;
    tracker.onFocusChange = [&] { ++calls; };
    // Set up before the second program starts, so its activation cannot slip by unseen.
    QSignalSpy activations(&desktopWindowSystem(), &WindowSystem::activeWindowChanged);
    tracker.start();

    // The same program in a second process. Both windows share the identifier, so the pid tells
    // them apart below.
    test::TextFieldProgram second;
    ASSERT_TRUE(second.start());
    QProcess::execute(QStringLiteral("xdotool"), {"windowactivate", "--sync", QString::number(second.windowId)});
    ASSERT_TRUE(test::spinUntil([&] { return activations.count() > 0; }, 5s)) << "no activation seen";
    EXPECT_GT(calls, 0);
    ASSERT_TRUE(test::spinUntil([&] { return currentActiveApp(AppLookup::desktop())->pid == second.pid; }, 5s));

    tracker.stop();
    // The count is taken after stop(), and then the first window is activated again: a focus
    // change that a running tracker would report.
    const int after = calls;
    QProcess::execute(QStringLiteral("xdotool"), {"windowactivate", "--sync", QString::number(field.windowId)});
    // The condition is never true, so this waits the full 600 ms and gives a late callback time to
    // show itself.
    test::spinUntil([] { return false; }, 600ms);
    EXPECT_EQ(calls, after);
}

}  // namespace
