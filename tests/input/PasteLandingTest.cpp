// The paste landing verdict, the sampling after a paste, and the Return pressed after an
// insertion (focus comparison, landing wait, outcome lines).
#include "input/PasteLanding.h"
#include "input/SubmitRequest.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeClock.h"

#include "TargetTestSupport.h"

#include <gtest/gtest.h>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// The one process id behind the fake focus, the submit target and the default front app. A test
// that wants an app switch has to use a different number, as 7 does further down.
constexpr std::int32_t kPid = 42;
using Values = std::vector<std::optional<QString>>;

// The tail is counted after whitespace is dropped. "Hello there, how are you today?" becomes
// "Hellothere,howareyoutoday?", whose last twelve characters are "areyoutoday?". A text with fewer
// than twelve is kept whole, and one of whitespace alone gives an empty tail.
TEST(PasteLandingTest, TailIsTheLastTwelveCharactersWithoutWhitespace) {
    EXPECT_EQ(textTail("Hello there, how are you today?"), "areyoutoday?");
    EXPECT_EQ(textTail(" short  text "), "shorttext");
    EXPECT_EQ(textTail("今天 天氣很好，我們去公園散步吧"), "氣很好，我們去公園散步吧");
    EXPECT_EQ(textTail(" \n\t"), "");
    // A flag or an accented letter is one character, never split.
    const QString flags = QString::fromUtf8("🇹🇼🇹🇼🇹🇼🇹🇼🇹🇼🇹🇼🇹🇼🇹🇼🇹🇼🇹🇼🇹🇼🇹🇼🇹🇼");
    // Each flag is two code points and four UTF-16 units, so mid(4) drops exactly one of the
    // thirteen flags and leaves twelve. Counting QChars or code points would keep fewer flags than
    // that.
    EXPECT_EQ(textTail(flags), flags.mid(4));
    // U+3000 (ideographic space) and U+00A0 (no-break space) count as whitespace too, not just the
    // ASCII kinds.
    EXPECT_EQ(removingWhitespace(QString::fromUtf8("a\u3000b\u00a0c\nd")), "abcd");
}

TEST(PasteLandingTest, VerdictTable) {
    // Its tail is "portbyFriday". A value ending in "by Fri" lacks it, while "xx report by
    // Friday" and "xreportbyFriday" both contain it once whitespace is gone.
    const QString text = "Please send the report by Friday";
    struct Case {
        Values values;
        // What the field held before the paste, or nothing when unknown. With the tail already
        // there once, a sample showing it once is no proof; it has to show it twice.
        std::optional<QString> before;
        PasteLanding expected;
    } cases[] = {
        {{}, {}, PasteLanding::unreadable},
        {{std::nullopt, std::nullopt}, {}, PasteLanding::unreadable},
        {{QString("Please send the report by Fri")}, {}, PasteLanding::notLanded},
        {{std::nullopt, QString("xx report by   Friday")}, {}, PasteLanding::landed},
        // Order does not matter.
        {{QString("report by Friday"), QString("")}, {}, PasteLanding::landed},
        // Readable once, unreadable later: the readable value decides.
        {{QString("nothing"), std::nullopt}, {}, PasteLanding::notLanded},
        // The field held the same words before the paste: that is not the paste.
        {{QString("the report by Friday")}, QString("the report by Friday"), PasteLanding::notLanded},
        {{QString("the report by Friday the report by Friday")}, QString("the report by Friday"),
         PasteLanding::landed},
        {{QString("xreportbyFriday")}, QString(""), PasteLanding::landed},
    };
    // Counts rows from 0, so a failure message names the row of the table that broke.
    int i = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(pasteLandingVerdict(c.values, text, c.before), c.expected) << "case " << i;
        ++i;
    }
    // A text of whitespace never lands, whatever the field shows.
    EXPECT_EQ(pasteLandingVerdict({QString("  ")}, "  \n"), PasteLanding::notLanded);
    // Even for a text without a tail, a field that was never readable is reported as unreadable,
    // not as a failed landing.
    EXPECT_EQ(pasteLandingVerdict({std::nullopt}, "  \n"), PasteLanding::unreadable);
    EXPECT_EQ(pasteLandingName(PasteLanding::notLanded), "not-landed");
}

// A fake desktop of one window with one focused text field, on a clock that moves only under the
// test's control. Tests script what the field shows over time and then measure how long the code
// under test waited.
class LandingFixture : public ::testing::Test {
protected:
    void SetUp() override {
        FakeAccessibility::Node window;
        window.role = axroles::window;
        ax.add("win", window);
        FakeAccessibility::Node field;
        field.role = axroles::textField;
        field.parent = "win";
        ax.add("field", field);
        ax.setFocus(kPid, "win", "field");
    }

    // The field shows `text` from `after` past the paste on; before that, `initial`.
    void showAfter(Duration after, const QString& initial, const QString& text) {
        // Fixed when showAfter is called: moving pastedAt afterwards does not shift the moment the
        // text appears.
        const MonoTime at = pastedAt + after;
        ax.update("field", [this, at, initial, text](FakeAccessibility::Node& n) {
            // Evaluated at every read, so the value switches by itself as the fake clock passes
            // `at`. It captures the fixture and must not outlive it.
            n.valueScript = [this, at, initial, text](int) -> std::optional<QString> {
                return clock.monotonicNow() >= at ? text : initial;
            };
        });
    }
    void unreadable() {
        // Replaces any script set earlier. Each read then yields no value, which is different from
        // an empty field.
        ax.update("field", [](FakeAccessibility::Node& n) { n.valueScript = [](int) { return std::nullopt; }; });
    }

    // Measured from the current pastedAt, so a test that checks a second paste has to move
    // pastedAt first.
    Duration sinceePaste() const { return clock.monotonicNow() - pastedAt; }

    FakeClock clock;
    FakeAccessibility ax;
    // Initialised from clock, which therefore has to stay declared above it.
    MonoTime pastedAt = clock.monotonicNow();
};

using LandingCheckTest = LandingFixture;

TEST_F(LandingCheckTest, SamplesUntilTheTextShows) {
    // The field is readable from the start but shows only the draft, so the first samples must not
    // end the check. With samples at most 30 ms apart, text appearing at 200 ms is found by 230
    // ms, inside the 240 ms bound.
    showAfter(200ms, "draft: ", "draft: meet at noon tomorrow");
    auto check = test::runOnFakeTime(clock, ax.executor(),
                                     checkPasteLanding(ax, clock, kPid, "meet at noon tomorrow", pastedAt));
    EXPECT_EQ(check.result, PasteLanding::landed);
    EXPECT_GE(sinceePaste(), 200ms);
    EXPECT_LT(sinceePaste(), 240ms);  // polled at most 30 ms apart
}

TEST_F(LandingCheckTest, GivesUpAtTheCaps) {
    // The text comes 200 ms after the 500 ms cap for a readable field, so the check has to end
    // without it, exactly at the cap.
    showAfter(700ms, "old", "old meet at noon tomorrow");
    auto check = test::runOnFakeTime(clock, ax.executor(),
                                     checkPasteLanding(ax, clock, kPid, "meet at noon tomorrow", pastedAt));
    EXPECT_EQ(check.result, PasteLanding::notLanded);
    EXPECT_EQ(sinceePaste(), 500ms);

    unreadable();
    // The clock already stands 500 ms past the first paste. Without a new start, the shorter 150
    // ms cap for unreadable fields would be over before the first sample.
    pastedAt = clock.monotonicNow();
    check = test::runOnFakeTime(clock, ax.executor(), checkPasteLanding(ax, clock, kPid, "anything", pastedAt));
    EXPECT_EQ(check.result, PasteLanding::unreadable);
    EXPECT_EQ(sinceePaste(), 150ms);

    // Started after the cap has passed: still one sample.
    showAfter(0ms, "", "anything");
    pastedAt = clock.monotonicNow();
    // Beyond both caps. The text is already showing, so the single sample is enough for a landed
    // verdict.
    clock.advance(900ms);
    check = test::runOnFakeTime(clock, ax.executor(), checkPasteLanding(ax, clock, kPid, "anything", pastedAt));
    EXPECT_EQ(check.samples.size(), 1u);
    EXPECT_EQ(check.result, PasteLanding::landed);
}

TEST_F(LandingCheckTest, TextAlreadyInTheFieldDoesNotCount) {
    // The second copy appears only at 1 s, after the cap. Until then the field shows what it held
    // before the paste, which the last argument makes known to the check.
    showAfter(1s, "see you soon", "see you soon see you soon");
    auto check = test::runOnFakeTime(
        clock, ax.executor(), checkPasteLanding(ax, clock, kPid, "see you soon", pastedAt, QString("see you soon")));
    EXPECT_EQ(check.result, PasteLanding::notLanded);
}

TEST(SubmitComparisonTest, LevelsInOrder) {
    const AXRef w1("a", "w1"), w2("a", "w2"), e1("a", "e1"), e2("a", "e2"), p1("a", "p1"), p2("a", "p2");
    // The last argument matters on the current side: false means the anchor's element no longer
    // exists, and only then do window and document decide in its place.
    auto id = [](std::optional<QString> app, std::optional<AXRef> w, std::optional<AXRef> e, std::optional<AXRef> p,
                 std::optional<QString> url, bool alive = true) {
        return SubmitIdentity{app, w, e, p, url, alive};
    };
    const QString app = "firefox";
    const QString u1 = "https://a.example/x", u2 = "https://a.example/y";
    struct Case {
        std::optional<SubmitIdentity> anchor;
        SubmitIdentity current;
        // The level that settled the comparison, and whether it changed: true for changed, false
        // for the same, nothing when one side is unknown. An address change wins over an equal
        // element, and an equal element wins over a different window.
        SubmitComparison expected;
    } cases[] = {
        {std::nullopt, id(app, w1, e1, p1, u1), {"app", std::nullopt}},
        {id(std::nullopt, w1, e1, p1, u1), id(app, w1, e1, p1, u1), {"app", std::nullopt}},
        {id(app, w1, e1, p1, u1), id("chat", w1, e1, p1, u1), {"app", true}},
        {id(app, w1, e1, p1, u1), id(app, w1, e1, p1, u2), {"url", true}},
        {id(app, w1, e1, p1, u1), id(app, w2, e1, p1, u1), {"element", false}},
        {id(app, w1, e1, p1, u1), id(app, w1, e2, p1, u1, true), {"element", true}},
        // A re-rendered field: the anchor is gone, the same window, page and address.
        {id(app, w1, e1, p1, u1), id(app, w1, e2, p1, u1, false), {"document", false}},
        {id(app, w1, e1, p1, u1), id(app, w2, e2, p1, u1, false), {"window", true}},
        {id(app, w1, e1, p1, u1), id(app, w1, e2, p2, u1, false), {"document", true}},
        {id(app, w1, e1, std::nullopt, u1), id(app, w1, e2, p1, u1, false), {"document", std::nullopt}},
        {id(app, std::nullopt, e1, p1, u1), id(app, w1, e2, p1, u1, false), {"element", std::nullopt}},
        {id(app, w1, e1, p1, std::nullopt), id(app, w1, e2, p1, std::nullopt, false), {"url", std::nullopt}},
    };
    int i = 0;
    for (const Case& c : cases) {
        EXPECT_EQ(compareSubmitIdentities(c.anchor, c.current), c.expected) << "case " << i;
        ++i;
    }
}

TEST(SubmitComparisonTest, HandOffPageAsksForCtrlReturn) {
    EXPECT_TRUE(wantsCommandReturn(true, std::nullopt, std::nullopt));
    EXPECT_TRUE(wantsCommandReturn(false, QString("https://handoff.murvo.ai/s/1"), std::nullopt));
    // A readable address decides alone, so the matching title is ignored here. The title counts
    // only when the address is no URL, as in the next line.
    EXPECT_FALSE(wantsCommandReturn(false, QString("https://example.com/"), QString("Quillet — Hand it off")));
    EXPECT_TRUE(wantsCommandReturn(false, QString("not a url"), QString("Quillet — Hand it off - Browser")));
    EXPECT_FALSE(wantsCommandReturn(false, std::nullopt, QString("Inbox")));
}

class AutoSubmitTest : public LandingFixture {
protected:
    // The front app is read through the fixture at call time, so a test can change frontPid after
    // this. Key presses are recorded by name instead of being sent.
    AutoSubmitEnvironment env() {
        return AutoSubmitEnvironment{
            ax, clock, [this] { return std::optional<std::int32_t>(frontPid); },
            [this](bool command) -> QCoro::Task<bool> {
                presses.push_back(command ? "⌘Return" : "Return");
                co_return true;
            }};
    }

    QString submit(const QString& text, bool command = false) {
        ActiveApp target{"org.example.Chat", "Chat", kPid, false, PasteRoute::controlV, std::nullopt};
        auto anchor = SubmitRequest::makeAnchor(ax, target);
        // Waits for the anchor before beforeInsert runs; otherwise the anchor could pick up the
        // moved focus and the change would go unnoticed. The job is passed as a parameter, not
        // captured, so that it lives in the coroutine's own frame.
        test::runOnFakeTime(clock, ax.executor(), [](Job<std::optional<SubmitIdentity>> a) -> QCoro::Task<bool> {
            co_await a;
            co_return true;
        }(anchor));
        if (beforeInsert) beforeInsert();
        return test::runOnFakeTime(clock, ax.executor(),
                                   performAutoSubmit(env(), text, target, command, anchor, pastedAt));
    }

    std::int32_t frontPid = kPid;
    std::vector<QString> presses;
    // Runs between taking the anchor and the submit, standing in for what the user does meanwhile.
    // It stays set for later submit calls until a test clears it.
    std::function<void()> beforeInsert;
};

TEST_F(AutoSubmitTest, LandedTextInTheSameFieldSendsOneReturn) {
    showAfter(0ms, "", "hello world, see you");
    EXPECT_EQ(submit("hello world, see you"), "sent: value landed | match element | key Return");
    EXPECT_EQ(presses, (std::vector<QString>{"Return"}));
}

TEST_F(AutoSubmitTest, UnreadableFieldWaitsAFifthOfASecondAtMost) {
    unreadable();
    // A field that cannot be read does not block the Return: after 150 ms it is sent on the focus
    // match alone. A readable field without the text blocks it, as the next test shows.
    EXPECT_EQ(submit("hello", true), "sent: value unreadable, waited 0.15s | match element | key ⌘Return");
    EXPECT_EQ(sinceePaste(), 150ms);
    EXPECT_EQ(presses, (std::vector<QString>{"⌘Return"}));
}

TEST_F(AutoSubmitTest, ReadableFieldWithoutTheTextGetsNoReturn) {
    // Appears 100 ms after the 500 ms cap. The outcome line still names the key that would have
    // been pressed, so presses has to be checked separately.
    showAfter(600ms, "", "late text");
    EXPECT_EQ(submit("late text"), "skipped: not seen by 0.5s cap | match element | key Return");
    EXPECT_EQ(sinceePaste(), 500ms);
    EXPECT_TRUE(presses.empty());
}

TEST_F(AutoSubmitTest, FocusMovesAndAppSwitchesPressNothing) {
    FakeAccessibility::Node other;
    other.role = axroles::textField;
    // In the same window as the first field, which still exists, so the element alone tells the
    // two apart.
    other.parent = "win";
    ax.add("other", other);
    beforeInsert = [this] { ax.setFocus(kPid, "win", "other"); };
    EXPECT_EQ(submit("text"), "skipped: focus changed since Enter (element)");

    // The focus is gone entirely: nothing can be compared.
    beforeInsert = [this] { ax.setFocus(kPid, std::nullopt, std::nullopt); };
    // The previous submit left the focus on "other"; the anchor has to start from a known field
    // again.
    ax.setFocus(kPid, "win", "field");
    EXPECT_EQ(submit("text"), "skipped: identity unknown (element)");

    // Without this the hook would clear the focus once more and hide the app switch. Focus and
    // text now both match, so only the front process, 7 against 42, can stop the Return.
    beforeInsert = {};
    ax.setFocus(kPid, "win", "field");
    showAfter(0ms, "", "text");
    frontPid = 7;
    EXPECT_EQ(submit("text"), "skipped: app switched or cancelled");
    EXPECT_TRUE(presses.empty());

    // Without a target the outcome is settled whatever the rest holds; the anchor passed here is
    // empty.
    EXPECT_EQ(test::runOnFakeTime(clock, ax.executor(),
                                  performAutoSubmit(env(), "text", std::nullopt, false, {}, pastedAt)),
              "skipped: no target app");
}

}  // namespace
