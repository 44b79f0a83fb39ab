/*
 * Judges whether the focus at the paste is still where the dictation began. The flow carries the
 * target application and a job that yields the starting snapshot; resolveInsertTarget weighs these
 * against the application in front and the probe's view of the current focus, then returns a
 * FocusVerdict and logs it. A missing start snapshot or another application in front settles the
 * matter without a new snapshot. Elements, web pages and windows are compared only within the same
 * application.
 */
#include "pipeline/InsertTarget.h"

#include "DictationRig.h"

#include "platform/Log.h"

#include <gtest/gtest.h>

namespace murvo::test {
namespace {

// A focus that is no text field. The cases vary its window, since with such an element the verdict
// comes down to whether the window is the same.
FocusSnapshot button(const QString& window) {
    FocusSnapshot s;
    s.window = AccessibleRef{window};
    s.element = AccessibleRef{QStringLiteral("button")};
    s.elementRole = QStringLiteral("AXButton");
    return s;
}

// One situation at the paste. What alive holds separates a focus that moved from a field rebuilt
// under a new reference: with "field" at the start and "field2" now, a "field" that still answers
// means differentElement, while one that is gone leaves the page or the window to decide.
struct VerdictCase {
    const char* name;
    std::optional<QString> startApp;               // the flow's target
    std::optional<FocusSnapshot> start;            // none: the flow has no start snapshot
    std::optional<QString> frontApp;               // the application in front after the paste
    FocusSnapshot current;
    std::map<QString, QString> alive;              // start elements that still answer
    std::map<QString, QString> webAreas;
    FocusVerdict expected;
    bool captures;                                 // a snapshot is taken at the paste
};

TEST(InsertTargetTest, VerdictOfTheFocusAtThePaste) {
    const QString app = QStringLiteral("org.example.editor");
    const QString other = QStringLiteral("org.example.chat");
    const QString field = QStringLiteral("field");
    const QString page = QStringLiteral("page");
    // For a start field that no longer answers, the same web page gives sameDocument, but the same
    // native window gives just sameAppOnly, because nothing there ties the new field to the old
    // one.
    const VerdictCase cases[] = {
        {"no start snapshot, no start app", std::nullopt, std::nullopt, app, {}, {}, {}, FocusVerdict::unknown, false},
        {"no start snapshot, other app", app, std::nullopt, other, {}, {}, {}, FocusVerdict::differentApp, false},
        {"no start snapshot, same app", app, std::nullopt, app, {}, {}, {}, FocusVerdict::sameAppOnly, false},
        {"same field", app, textField(field), app, textField(field), {{field, "AXTextField"}}, {}, FocusVerdict::sameElement, true},
        {"other field, start still answers", app, textField(field), app, textField("field2"), {{field, "AXTextField"}}, {},
         FocusVerdict::differentElement, true},
        {"re-rendered web field, same page", app, textField(field, "w1", page), app, textField("field2"), {},
         {{"field2", page}}, FocusVerdict::sameDocument, true},
        {"re-rendered web field, other page", app, textField(field, "w1", page), app, textField("field2"), {},
         {{"field2", "page2"}}, FocusVerdict::differentElement, true},
        {"re-rendered native field, same window", app, textField(field), app, textField("field2"), {}, {},
         FocusVerdict::sameAppOnly, true},
        {"re-rendered native field, other window", app, textField(field), app, textField("field2", "w2"), {}, {},
         FocusVerdict::differentWindow, true},
        {"focus on a button, same window", app, textField(field), app, button("w1"), {}, {}, FocusVerdict::sameWindow, true},
        {"focus on a button, other window", app, textField(field), app, button("w2"), {}, {}, FocusVerdict::differentWindow, true},
        {"other application in front", app, textField(field), other, textField(field), {}, {}, FocusVerdict::differentApp, false},
    };
    FakeClock clock;
    for (const auto& c : cases) {
        // A new probe for each case, so the list of captures starts empty and shows what this case
        // alone asked for.
        FakeInsertProbe probe;
        probe.current = c.current;
        probe.liveRoles = c.alive;
        probe.webAreas = c.webAreas;
        InsertTarget target(probe, clock);

        auto flow = std::make_shared<DictationFlow>(1);
        // The number here is 501 and that of the application in front is 502, even where the two
        // are meant to be the same, so the match has to rest on the identifier.
        if (c.startApp) flow->activeApp = TargetApp{*c.startApp, QStringLiteral("Editor"), 501, std::nullopt};
        if (c.start) {
            const FocusSnapshot start = *c.start;
            // The captured snapshot lives in the lambda object, not in the coroutine's frame, so
            // the lambda has to outlast the task.
            flow->startFocusTask = Job<FocusSnapshot>::start([start](CancellationToken) -> QCoro::Task<FocusSnapshot> { co_return start; });
        }
        const auto front = c.frontApp ? std::optional(FrontApplication{502, *c.frontApp}) : std::nullopt;
        LogCapture log;
        EXPECT_EQ(await(target.resolveInsertTarget(flow, front)), c.expected) << c.name;
        EXPECT_EQ(!probe.captures.empty(), c.captures) << c.name;
        EXPECT_TRUE(log.contains(QStringLiteral("Insert target: ") + focusVerdictName(c.expected))) << c.name;
    }
}

// The focus went from a text field to a button. Comparing the elements alone gives
// differentElement, but the verdict returned is sameWindow, and the log has to show both.
TEST(InsertTargetTest, LogNamesTheUnfilteredVerdictWhenItDiffers) {
    FakeClock clock;
    FakeInsertProbe probe;
    probe.current = button("w1");
    InsertTarget target(probe, clock);
    auto flow = std::make_shared<DictationFlow>(1);
    flow->activeApp = TargetApp{QStringLiteral("org.example.editor"), QStringLiteral("Editor"), 501, std::nullopt};
    flow->startFocusTask = Job<FocusSnapshot>::start(
        [](CancellationToken) -> QCoro::Task<FocusSnapshot> { co_return textField(QStringLiteral("field")); });
    LogCapture log;
    EXPECT_EQ(await(target.resolveInsertTarget(flow, FrontApplication{501, QStringLiteral("org.example.editor")})),
              FocusVerdict::sameWindow);
    EXPECT_TRUE(log.contains(QStringLiteral("Insert target: sameWindow (legacy differentElement)")));
    // startValid and webArea keep their places in the line, with a dash, when there is no value to
    // report.
    EXPECT_TRUE(log.contains(QStringLiteral("role AXTextField → AXButton | window same | startValid - | webArea -")));
}

}  // namespace
}  // namespace murvo::test
