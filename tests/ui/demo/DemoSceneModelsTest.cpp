// The feature scenes' state: the screen-context phases in virtual time, the dictionary's two
// states and the mode choice; seeds and reduced motion.
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeReduceMotionSetting.h"
#include "ui/demo/DemoSceneModels.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace murvo;
using namespace std::chrono_literals;
using Phase = ScreenContextSceneModel::Phase;

namespace {

// Runs three scene models without any QML, on a fake clock that the tests advance by hand. Each
// test attaches a model to the clock, an optional reduced-motion setting and a seed, then calls
// its actions and reads the resulting state back. The fixture's make() sets reduced motion before
// it attaches, so the model meets the final setting from the start. The fakes are declared before
// the scene, so the scene is destroyed first, while the clock it was attached to still exists.
struct ScreenContextSceneTest : ::testing::Test {
    void make(bool applied, bool reduce = false) {
        reduceMotion.set(reduce);
        scene.attach(clock, &reduceMotion, applied);
    }
    FakeClock clock;
    FakeReduceMotionSetting reduceMotion;
    ScreenContextSceneModel scene;
};

TEST_F(ScreenContextSceneTest, StartScansThenFindsAfterSixTenths) {
    make(false);
    EXPECT_EQ(scene.phase(), Phase::Off);
    EXPECT_TRUE(scene.actionEnabled());
    scene.start();
    EXPECT_EQ(scene.phase(), Phase::Scanning);
    EXPECT_FALSE(scene.actionEnabled());
    EXPECT_FALSE(scene.animateChange());
    scene.start();  // the disabled button does nothing
    clock.advance(599ms);
    EXPECT_EQ(scene.phase(), Phase::Scanning);
    // This millisecond completes the 600 ms wait, so the two checks around it pin the change to
    // Found from both sides.
    clock.advance(1ms);
    EXPECT_EQ(scene.phase(), Phase::Found);
    EXPECT_TRUE(scene.animateChange());
    EXPECT_EQ(scene.marks().size(), 2);
    EXPECT_TRUE(scene.outputText().contains(QStringLiteral("useAuthSession")));

    scene.replay();
    EXPECT_EQ(scene.phase(), Phase::Off);
    EXPECT_TRUE(scene.animateChange());
    EXPECT_TRUE(scene.outputText().contains(QStringLiteral("露瑪套件")));
    // Replay leaves no timer behind, so no later tick can move the scene out of Off.
    EXPECT_EQ(clock.activeTimerCount(), 0);
}

TEST_F(ScreenContextSceneTest, ReducedMotionGoesStraightToFoundWithoutAnimation) {
    make(false, true);
    // With motion reduced, Found is reached inside start() itself: the clock is not advanced here
    // and no timer is left running.
    scene.start();
    EXPECT_EQ(scene.phase(), Phase::Found);
    EXPECT_FALSE(scene.animateChange());
    EXPECT_EQ(clock.activeTimerCount(), 0);
    scene.replay();
    EXPECT_EQ(scene.phase(), Phase::Off);
    EXPECT_FALSE(scene.animateChange());
}

TEST_F(ScreenContextSceneTest, LeavingTheScreenDuringTheWaitChangesNothingAndComingBackStartsOver) {
    make(false);
    scene.start();
    clock.advance(400ms);
    scene.setOnScreen(false);
    clock.advance(2s);
    EXPECT_EQ(scene.phase(), Phase::Scanning);
    // The wait counts from zero again after the return. Had the 400 ms before leaving been kept,
    // the next 500 ms would make 900 ms and the scene would already be Found.
    scene.setOnScreen(true);
    clock.advance(500ms);
    EXPECT_EQ(scene.phase(), Phase::Scanning);
    clock.advance(100ms);
    EXPECT_EQ(scene.phase(), Phase::Found);
}

TEST_F(ScreenContextSceneTest, AppliedSeedOpensFoundAndLaterSeedsAreIgnored) {
    make(true);
    EXPECT_EQ(scene.phase(), Phase::Found);
    EXPECT_EQ(clock.activeTimerCount(), 0);
    // Replay first moves the scene to Off, so that a late seed, if it took effect, would be
    // visible as a return to Found.
    scene.replay();
    scene.setInitiallyApplied(true);  // a scene on screen keeps its own state
    EXPECT_EQ(scene.phase(), Phase::Off);
}

TEST(DictionarySceneTest, ApplyAndReplaySwapTheState) {
    FakeClock clock;
    DictionarySceneModel scene;
    // A null reduced-motion setting is a valid argument.
    scene.attach(clock, nullptr, false);
    QSignalSpy spy(&scene, &DictionarySceneModel::appliedChanged);
    EXPECT_EQ(scene.wordCount(), 2);
    EXPECT_EQ(scene.marks().first().toMap().value(QStringLiteral("wrong")).toBool(), true);
    // Each round flips the state, so three rounds must give exactly three signals on the spy.
    for (bool expected : {true, false, true}) {
        expected ? scene.apply() : scene.replay();
        EXPECT_EQ(scene.applied(), expected);
        EXPECT_EQ(scene.wordCount(), expected ? 3 : 2);
        // The fixed words are the same two in both states; the third word in the count is the one
        // that apply() adds.
        EXPECT_EQ(scene.fixedWords(), (QStringList{QStringLiteral("Murvo Voice"), QStringLiteral("Supabase")}));
    }
    EXPECT_EQ(spy.count(), 3);
    const QVariantMap mark = scene.marks().first().toMap();
    EXPECT_EQ(mark.value(QStringLiteral("phrase")).toString(), QStringLiteral("LumaKit"));
    EXPECT_EQ(mark.value(QStringLiteral("tag")).toString(), QStringLiteral("字典"));

    DictionarySceneModel applied;
    applied.attach(clock, nullptr, true);
    EXPECT_TRUE(applied.applied());
    EXPECT_EQ(applied.wordCount(), 3);
}

TEST(ModeSceneTest, ChoicesLeaveExactlyOneCardHighlighted) {
    FakeClock clock;
    ModeSceneModel scene;
    scene.attach(clock, nullptr, false);
    EXPECT_FALSE(scene.hasChoice());
    // With no choice made, the cards all keep full opacity; dimming to 0.5 starts with the first
    // choice.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(scene.cardOpacity(i), 1.0);
        EXPECT_FALSE(scene.isSelected(i));
    }
    QSignalSpy spy(&scene, &ModeSceneModel::selectedChanged);
    // The repeated 0 is what separates picks from changes: five picks, but only none→1, 1→0, 0→2
    // and 2→1 signal.
    for (int pick : {1, 0, 0, 2, 1}) {
        scene.choose(pick);
        int highlighted = 0;
        for (int i = 0; i < 3; ++i) {
            highlighted += scene.isSelected(i) ? 1 : 0;
            EXPECT_EQ(scene.cardOpacity(i), i == pick ? 1.0 : 0.5);
        }
        EXPECT_EQ(highlighted, 1);
    }
    EXPECT_EQ(spy.count(), 4);  // choosing the chosen tab changes nothing
    // Indices outside 0 to 2 are ignored, so the last valid pick, 1, stays selected.
    scene.choose(3);
    scene.choose(-1);
    EXPECT_EQ(scene.selected(), 1);
}

TEST(ModeSceneTest, AppliedSeedOpensOnTheBulletListAndReducedMotionStillsTheRing) {
    FakeClock clock;
    FakeReduceMotionSetting reduce(true);
    ModeSceneModel scene;
    scene.attach(clock, &reduce, true);
    // The applied seed selects the third card, index 2, whose output is the three-line list read
    // below.
    EXPECT_EQ(scene.selected(), 2);
    EXPECT_FALSE(scene.ringPulses());
    const QString bullets = scene.mode(2).value(QStringLiteral("output")).toString();
    const QStringList lines = bullets.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3);
    for (const QString& line : lines) EXPECT_TRUE(line.startsWith(QStringLiteral("• "))) << line.toStdString();
    EXPECT_TRUE(scene.mode(1).value(QStringLiteral("tagLine")).toString().startsWith(QChar(0xFF0E)));
    // An index with no mode gives an empty map, so callers can look up keys in it without a range
    // check.
    EXPECT_TRUE(scene.mode(5).isEmpty());
}

}  // namespace
