/*
 * Checks how the probe picks the application that receives dictated text, the route a paste takes,
 * and what it reads of focus and selection. A fake window list and a fake accessibility tree stand
 * in for the desktop; tests change them in place and ask the same probe again, so its answers must
 * follow their current state. The editor is in front at the start, and this program's window 1
 * counts as a target only for a probe given a predicate that accepts it.
 */
#include "app/DesktopTargetProbe.h"

#include "input/DesktopEntryIndex.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeWindowSystem.h"

#include "TestSupport.h"

#include <QWindow>

#include <gtest/gtest.h>

namespace murvo {
namespace {

constexpr std::int32_t ownPid = 100;
constexpr std::int32_t editorPid = 200;

class DesktopTargetProbeTest : public ::testing::Test {
protected:
    // The starting desktop: window 2 of the editor is active, and its focus sits in a text area
    // whose parent is the window node "w".
    DesktopTargetProbeTest() {
        windows.windows = {
            DesktopWindow{1, ownPid, "murvo", "murvo", {}, {}, "Murvo Voice", QRect(0, 700, 400, 100)},
            DesktopWindow{2, editorPid, "gedit", "Gedit", "org.gnome.TextEditor", {}, "notes", QRect(0, 0, 800, 600)},
        };
        windows.active = 2;
        ax.add("w", {QString::fromLatin1(axroles::window), {}});
        ax.add("field", {QString::fromLatin1(axroles::textArea), "w"});
        ax.setFocus(editorPid, "w", "field");
    }

    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    FakeWindowSystem windows;
    DesktopEntryIndex entries;
    FakeAccessibility ax;
    // Declared last because members are built in declaration order and the probe needs the ones
    // above. It is built before the constructor body fills the fakes, which works because the
    // windows and nodes are looked up when a question is asked.
    DesktopTargetProbe probe{AppLookup{windows, entries, ownPid}, ax, nullptr, defaults};
};

TEST_F(DesktopTargetProbeTest, APanelOfThisProgramInFrontIsNeverTheTargetButIsTheFrontmost) {
    ASSERT_EQ(probe.frontmostApplication().has_value(), true);
    EXPECT_EQ(probe.frontmostApplication()->processId, editorPid);

    // Window 1 now belongs to ownPid, so the two questions part: the frontmost application is this
    // program, while the target remains the editor behind it.
    windows.active = 1;
    EXPECT_EQ(probe.frontmostApplication()->processId, ownPid);
    const auto target = probe.currentActiveApp();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->bundleID, "org.gnome.TextEditor");
    EXPECT_EQ(target->processId, editorPid);
    EXPECT_EQ(target->browserURL, std::nullopt);
    EXPECT_EQ(probe.ownProcessId(), ownPid);
}

TEST_F(DesktopTargetProbeTest, ThisProgramsOwnTypingWindowInFrontIsTheTarget) {
    // The user's cursor is in the program's own window (say, the dictionary's search field):
    // the dictation goes there, with the plain paste, not to the editor behind it.
    DesktopTargetProbe own{AppLookup{windows, entries, ownPid}, ax, nullptr, defaults,
                           [](std::uint64_t id) { return id == 1; }};
    // The predicate given to this probe accepts window 1, so unlike the fixture's probe it must
    // not fall through to the editor.
    windows.active = 1;
    const auto target = own.currentActiveApp();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->bundleID, "murvo");
    EXPECT_EQ(target->processId, ownPid);
    // For another application's window this class would select the primaryShiftInsert route, as
    // the xterm case further down shows.
    windows.windows[0].wmClass = QStringLiteral("XTerm");  // whatever it says, no terminal paste
    const PasteTarget paste = own.pasteTarget();
    // Zero means no particular window is named, even though window 1 is known to be active.
    EXPECT_EQ(paste.window, 0u);
    EXPECT_EQ(paste.route, PasteRoute::controlV);
    // Another app in front is the target as before.
    windows.active = 2;
    EXPECT_EQ(own.currentActiveApp()->processId, editorPid);
    EXPECT_EQ(own.pasteTarget().window, 2u);
}

TEST_F(DesktopTargetProbeTest, OnlyShownNormalAndDialogWindowsTakeTyping) {
    QWindow normal;
    QWindow dialog;
    dialog.setFlags(Qt::Dialog);
    QWindow panel;  // the floating capsule's kind
    panel.setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    QWindow hidden;
    // The panel is shown too, so its refusal below comes from its flags and not from being hidden.
    for (QWindow* window : {&normal, &dialog, &panel}) window->show();
    EXPECT_TRUE(DesktopTargetProbe::isOwnTypingWindow(normal.winId()));
    EXPECT_TRUE(DesktopTargetProbe::isOwnTypingWindow(dialog.winId()));
    EXPECT_FALSE(DesktopTargetProbe::isOwnTypingWindow(panel.winId()));
    // Asking for winId() creates the native window without showing it, so a real id is refused
    // here; the next one belongs to none of these windows.
    EXPECT_FALSE(DesktopTargetProbe::isOwnTypingWindow(hidden.winId()));
    EXPECT_FALSE(DesktopTargetProbe::isOwnTypingWindow(0xdead));
}

// A paste goes to the front application's window; terminals paste with Ctrl+Shift+V.
TEST_F(DesktopTargetProbeTest, PasteTargetNamesTheWindowAndWhetherItIsATerminal) {
    PasteTarget target = probe.pasteTarget();
    EXPECT_EQ(target.window, 2u);
    EXPECT_EQ(target.route, PasteRoute::controlV);

    windows.windows.push_back(
        DesktopWindow{3, 300, "xfce4-terminal", "Xfce4-terminal", {}, {}, "Terminal", QRect(0, 0, 800, 600)});
    windows.active = 3;
    target = probe.pasteTarget();
    EXPECT_EQ(target.window, 3u);
    EXPECT_EQ(target.route, PasteRoute::controlShiftV);
    // xterm pastes PRIMARY with Shift+Insert.
    windows.windows.push_back(DesktopWindow{4, 400, "xterm", "XTerm", {}, {}, "sh", QRect(0, 0, 800, 600)});
    windows.active = 4;
    target = probe.pasteTarget();
    EXPECT_EQ(target.route, PasteRoute::primaryShiftInsert);

    // This program's own window in front: the paste goes to the application behind it, whose
    // window is not known from the active window.
    windows.active = 1;
    // Naming window 1 here would send the paste to the panel instead of the editor.
    target = probe.pasteTarget();
    EXPECT_EQ(target.window, 0u);
}

TEST_F(DesktopTargetProbeTest, FocusIsReportedByElementIdentity) {
    const FocusSnapshot focus = test::await(probe.captureFocus(editorPid, false));
    EXPECT_EQ(focus.window, DesktopTargetProbe::accessibleRef(ax.ref("w")));
    EXPECT_EQ(focus.element, DesktopTargetProbe::accessibleRef(ax.ref("field")));
    EXPECT_EQ(focus.elementRole, QString::fromLatin1(axroles::textArea));
    // Without this, a reference that came out the same for each node would pass the comparisons
    // above.
    EXPECT_NE(*focus.window, *focus.element);
    EXPECT_TRUE(focus.element->isValid());

    // An application without focus gives an empty snapshot.
    EXPECT_EQ(test::await(probe.captureFocus(999, true)), FocusSnapshot{});
}

TEST_F(DesktopTargetProbeTest, SelectionsReadAsNoneTextOrTooLong) {
    const QString longText(1001, QLatin1Char('x'));
    // Blank text counts as no selection, but spaces around real text are kept: the third case must
    // come back untrimmed. The last carries its length, 1001, instead of the text.
    const std::vector<std::pair<std::optional<QString>, TargetSelection>> cases{
        {std::nullopt, TargetSelection::none()},
        {QStringLiteral("   "), TargetSelection::none()},
        {QStringLiteral(" 選取的字 "), TargetSelection::ofText(QStringLiteral(" 選取的字 "))},
        {longText, TargetSelection::tooLong(1001)},
    };
    for (const auto& [selected, expected] : cases) {
        ax.update("field", [&](FakeAccessibility::Node& node) { node.selectedText = selected; });
        EXPECT_EQ(test::await(probe.readSelection(editorPid)), expected) << expected.describe().toStdString();
    }
}

}  // namespace
}  // namespace murvo
