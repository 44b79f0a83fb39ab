/*
 * Asks AccessibilityInsertProbe about a small fake element tree: a window holding a web area that
 * holds a focused text field, all under process 501. One test takes a focus snapshot and puts
 * further questions to the element it returned, also after that element is gone. The other reads
 * the field's text and checks whether a text has landed in it.
 */
#include "pipeline/AccessibilityInsertProbe.h"

#include "TestSupport.h"

#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeClock.h"

#include <gtest/gtest.h>

namespace murvo::test {
namespace {

class AccessibilityInsertProbeTest : public ::testing::Test {
protected:
    // The web area is the field's parent, so a search upwards from the field finds it. Process 501
    // is the only one given a focus.
    AccessibilityInsertProbeTest() {
        ax.add(QStringLiteral("win"), {.role = QStringLiteral("AXWindow")});
        ax.add(QStringLiteral("page"), {.role = QStringLiteral("AXWebArea"), .parent = QStringLiteral("win")});
        ax.add(QStringLiteral("field"), {.role = QStringLiteral("AXTextField"), .parent = QStringLiteral("page"),
                                         .value = QStringLiteral("Dear team, hello")});
        ax.setFocus(501, QStringLiteral("win"), QStringLiteral("field"));
    }

    FakeAccessibility ax;
    FakeClock clock;
    AccessibilityInsertProbe probe{ax, clock};
};

TEST_F(AccessibilityInsertProbeTest, ElementsOfASnapshotCanBeAskedAgain) {
    const FocusSnapshot snapshot = await(probe.captureInsertFocus(501));
    ASSERT_TRUE(snapshot.element && snapshot.window);
    EXPECT_EQ(snapshot.elementRole, QStringLiteral("AXTextField"));
    EXPECT_FALSE(snapshot.webArea);  // not read at the paste
    EXPECT_EQ(await(probe.elementRole(*snapshot.element)), QStringLiteral("AXTextField"));

    const auto area = await(probe.findWebArea(*snapshot.element));
    ASSERT_TRUE(area);
    EXPECT_EQ(await(probe.elementRole(*area)), QStringLiteral("AXWebArea"));
    // The same element read twice is the same reference.
    EXPECT_EQ(await(probe.captureInsertFocus(501)).element, snapshot.element);

    // A field that was re-created no longer answers.
    ax.update(QStringLiteral("field"), [](FakeAccessibility::Node& node) { node.alive = false; });
    // The old reference can still be asked about; it yields no role instead of an error.
    EXPECT_EQ(await(probe.elementRole(*snapshot.element)), std::nullopt);
}

TEST_F(AccessibilityInsertProbeTest, FieldTextAndLanding) {
    EXPECT_EQ(await(probe.focusedValue(501)), QStringLiteral("Dear team, hello"));
    // Process 999 has no focused element, so there is no value.
    EXPECT_EQ(await(probe.focusedValue(999)), std::nullopt);
    // The field already ends in "hello", and no earlier text is given that could rule it out as
    // old, so it counts as landed.
    EXPECT_EQ(await(probe.checkLanding(501, QStringLiteral("hello"), clock.monotonicNow(), std::nullopt, {})),
              PasteLanding::landed);
}

}  // namespace
}  // namespace murvo::test
