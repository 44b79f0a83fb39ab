// Focus snapshots, selections and the verdict that compares two snapshots, over a fake
// accessibility tree.
#include "input/FocusProbe.h"
#include "input/FocusVerdict.h"
#include "platform/fake/FakeAccessibility.h"

#include <gtest/gtest.h>

using namespace murvo;

namespace {

constexpr std::int32_t kPid = 42;

// Role and ids are read as Latin-1, so ids here stay plain ASCII. A node made without a parent is
// where a tree begins: win in the fixture, page in the depth test.
FakeAccessibility::Node node(const char* role, const char* parent = "") {
    FakeAccessibility::Node n;
    n.role = QString::fromLatin1(role);
    n.parent = QString::fromLatin1(parent);
    return n;
}

// The first rule that applies decides. A missing app on either side gives unknown, and two
// different apps give differentApp even though window and element match. Next, two known elements
// settle it. If either is missing, two known windows do, as where w1 against w2 gives
// differentWindow because the start has no element. With no comparable pair left, only the app is
// known to be the same. Each row differs from its neighbours in what is missing, so swapping two
// rules shows up as a wrong verdict.
TEST(FocusVerdictTest, RulesAreTakenInOrder) {
    const AXRef w1("a", "w1"), w2("a", "w2"), e1("a", "e1"), e2("a", "e2");
    const std::optional<QString> app = QStringLiteral("org.example.Editor");
    const std::optional<QString> other = QStringLiteral("org.example.Chat");
    const std::optional<QString> none;
    struct Case {
        std::optional<QString> startApp;
        std::optional<AXRef> startWindow, startElement;
        std::optional<QString> currentApp;
        std::optional<AXRef> currentWindow, currentElement;
        FocusVerdict expected;
    } cases[] = {
        {none, w1, e1, app, w1, e1, FocusVerdict::unknown},
        {app, w1, e1, none, w1, e1, FocusVerdict::unknown},
        {app, w1, e1, other, w1, e1, FocusVerdict::differentApp},
        {app, w1, e1, app, w2, e1, FocusVerdict::sameElement},  // the element decides before the window
        {app, w1, e1, app, w1, e2, FocusVerdict::differentElement},
        {app, w1, e1, app, w1, std::nullopt, FocusVerdict::sameWindow},
        {app, w1, std::nullopt, app, w2, e1, FocusVerdict::differentWindow},
        {app, std::nullopt, e1, app, w1, std::nullopt, FocusVerdict::sameAppOnly},
        {app, std::nullopt, std::nullopt, app, std::nullopt, std::nullopt, FocusVerdict::sameAppOnly},
    };
    // Names the failing row in the message, counting from 0.
    int i = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(computeFocusVerdict(c.startApp, c.startWindow, c.startElement, c.currentApp, c.currentWindow,
                                      c.currentElement),
                  c.expected)
            << "case " << i;
        ++i;
    }
}

// The loop relies on the enumerators running from 0 without gaps and on unknown being the last. A
// verdict added after unknown would not be visited. The lookup by name is exact: a capital first
// letter is enough to get nothing back.
TEST(FocusVerdictTest, NamesRoundTripAndUnknownNamesGiveNothing) {
    for (int i = 0; i <= static_cast<int>(FocusVerdict::unknown); ++i) {
        const auto verdict = static_cast<FocusVerdict>(i);
        EXPECT_EQ(focusVerdictFromName(focusVerdictName(verdict)), verdict);
    }
    EXPECT_EQ(focusVerdictName(FocusVerdict::sameDocument), "sameDocument");
    EXPECT_FALSE(focusVerdictFromName("SameElement").has_value());
}

// Two references are equal when both strings match, whatever handle each carries: h1 and h2 are
// separate objects, yet the references compare equal. The other way round, sharing h1 does not
// make /x under :1.5 and under :1.6 the same element.
TEST(FocusVerdictTest, ElementsCompareByIdentityNotHandle) {
    auto h1 = std::make_shared<int>(1), h2 = std::make_shared<int>(2);
    EXPECT_EQ(AXRef(":1.5", "/org/a11y/atspi/accessible/7", h1), AXRef(":1.5", "/org/a11y/atspi/accessible/7", h2));
    EXPECT_FALSE(AXRef(":1.5", "/x", h1) == AXRef(":1.6", "/x", h1));
}

class FocusProbeTest : public ::testing::Test {
protected:
    // Field and button are siblings in one form, so both have the same web area above them. Where
    // a test gets a web area for one and not for the other, only the role can be the cause.
    void SetUp() override {
        ax.add("win", node(axroles::window));
        ax.add("page", node(axroles::webArea, "win"));
        ax.add("form", node("atspi:form", "page"));
        ax.add("field", node(axroles::textField, "form"));
        ax.add("button", node("atspi:push button", "form"));
        ax.setFocus(kPid, "win", "field");
    }

    // Changes the selected text alone; the focus stays where the test put it, so a test may call
    // this before or after moving the focus.
    void select(const QString& text) {
        ax.update("field", [&](FakeAccessibility::Node& n) { n.selectedText = text; });
    }

    FakeAccessibility ax;
};

TEST_F(FocusProbeTest, CaptureFindsTheWebAreaOnlyForTextRolesAndWhenAsked) {
    auto result = FocusProbe::capture(ax, kPid, true);
    EXPECT_EQ(result.window, ax.ref("win"));
    EXPECT_EQ(result.element, ax.ref("field"));
    EXPECT_EQ(result.elementRole, QString(axroles::textField));
    EXPECT_EQ(result.webArea, ax.ref("page"));

    // Same focus as above, so the flag alone keeps the web area out.
    EXPECT_FALSE(FocusProbe::capture(ax, kPid, false).webArea.has_value());

    ax.setFocus(kPid, "win", "button");
    result = FocusProbe::capture(ax, kPid, true);
    EXPECT_EQ(result.element, ax.ref("button"));
    EXPECT_FALSE(result.webArea.has_value());

    // An application the service does not know: every field empty.
    result = FocusProbe::capture(ax, 7, true);
    // One check covers all four fields: any that holds a value makes the expression true.
    EXPECT_FALSE(result.window || result.element || result.elementRole || result.webArea);
}

// The limit counts elements visited, with the starting field and the web area itself included.
TEST_F(FocusProbeTest, WebAreaWalkStopsAfterFortyElements) {
    // A chain: the field at the bottom, 38 or 39 levels of groups, then the web area.
    for (int levels : {38, 39}) {
        FakeAccessibility deep;
        deep.add("page", node(axroles::webArea));
        QString parent = "page";
        // Built from the page downwards, each group becoming the parent of the next. With 38
        // levels the groups are g0 to g37 and the field hangs below g37.
        for (int i = 0; i < levels; ++i) {
            const QString id = QString("g%1").arg(i);
            deep.add(id, node("atspi:panel", parent.toLatin1().constData()));
            parent = id;
        }
        deep.add("field", node(axroles::textArea, parent.toLatin1().constData()));
        const auto found = FocusProbe::findWebArea(deep, deep.ref("field"));
        // The field plus 38 groups plus the page is 40 elements: found; one more level is not.
        EXPECT_EQ(found.has_value(), levels == 38) << levels << " levels";
    }
}

// The limit of 1000 is inclusive; beyond it the result carries the length and no text. The emoji
// row holds 1000 scalars in 2000 UTF-16 units, so counting with QString::size() would wrongly
// report it as too long. White space alone counts as no selection, but around real text it is
// kept, not trimmed.
TEST_F(FocusProbeTest, SelectionCases) {
    struct Case {
        QString selected;
        FocusProbe::Selection expected;
    } cases[] = {
        {QString(1000, QChar('a')), FocusProbe::Selection::ofText(QString(1000, QChar('a')))},
        {QString(1001, QChar('a')), FocusProbe::Selection::ofTooLong(1001)},
        // Scalars, not UTF-16 units: 1000 characters outside the basic plane still fit.
        {QString::fromUcs4(std::u32string(1000, U'\U0001F600').c_str(), 1000),
         FocusProbe::Selection::ofText(QString::fromUcs4(std::u32string(1000, U'\U0001F600').c_str(), 1000))},
        {"  \n\t ", FocusProbe::Selection::none()},
        {"", FocusProbe::Selection::none()},
        {"  兩個字 ", FocusProbe::Selection::ofText("  兩個字 ")},
    };
    for (const Case& c : cases) {
        select(c.selected);
        // The message shows at most 20 units of the selection, or the long rows would fill the
        // output.
        EXPECT_EQ(FocusProbe::selection(ax, kPid), c.expected) << c.selected.left(20).toStdString();
    }
}

// Both halves set a selected text first, so the empty result comes from the role in one and from
// the dead element in the other, not from a lack of text.
TEST_F(FocusProbeTest, SelectionNeedsATextRoleAndAReadableElement) {
    ax.update("button", [](FakeAccessibility::Node& n) { n.selectedText = "Send"; });
    ax.setFocus(kPid, "win", "button");
    EXPECT_EQ(FocusProbe::selection(ax, kPid), FocusProbe::Selection::none());

    ax.setFocus(kPid, "win", "field");
    select("word");
    ax.update("field", [](FakeAccessibility::Node& n) { n.alive = false; });
    EXPECT_EQ(FocusProbe::selection(ax, kPid), FocusProbe::Selection::none());
}

// Element and value are reported separately: a focused button still gives its element with no
// value, and both are empty only when nothing has the focus.
TEST_F(FocusProbeTest, FocusedValueGivesTheElementEvenWithoutText) {
    ax.update("field", [](FakeAccessibility::Node& n) { n.value = "hello"; });
    auto [element, value] = FocusProbe::focusedValue(ax, kPid);
    EXPECT_EQ(element, ax.ref("field"));
    EXPECT_EQ(value, QString("hello"));

    ax.setFocus(kPid, "win", "button");  // no text interface
    // Structured bindings are ordinary lvalues here, so std::tie can assign the new pair to the
    // names declared above.
    std::tie(element, value) = FocusProbe::focusedValue(ax, kPid);
    EXPECT_EQ(element, ax.ref("button"));
    EXPECT_FALSE(value.has_value());

    ax.setFocus(kPid, "win", std::nullopt);
    std::tie(element, value) = FocusProbe::focusedValue(ax, kPid);
    EXPECT_FALSE(element || value);
}

}  // namespace
