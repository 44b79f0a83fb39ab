// The demonstrations' QML offscreen: each loads, its tree at a few points of its timeline, and
// screenshots in the build folder.
#include "DemoScene.h"

#include <QTest>

#include <functional>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;

namespace {

// Loads the demonstrations' QML offscreen and checks it through object names, properties and
// screenshots. A test loads a scene, changes it by writing properties, pressing controls or
// advancing the fake clock, then drains events before it reads the tree, since the text, colours
// and visibility it looks at follow from those changes. Transitions that run in real time are
// waited for with spinUntil, while the story clock and the scan move on the fake clock. Reduced
// motion is switched on before loading in the tests that need it. FeatureHostTest adds the loading
// and clicking shared by the three feature scenes.
struct DemoViewTest : DemoScene {
    // A missing item is recorded as a failure and gives an invalid QVariant, so the test carries
    // on and text() returns an empty string instead of dereferencing null.
    QVariant prop(const char* name, const char* property) const {
        QQuickItem* found = item(name);
        EXPECT_TRUE(found) << name;
        return found ? found->property(property) : QVariant();
    }
    QString text(const char* name) const { return prop(name, "text").toString(); }
    // A missing item counts as not shown, without a failure. isVisible() already takes hidden
    // parents into account, but opacity() is the item's own value, so a parent faded to zero does
    // not make its children count as hidden here.
    bool shown(const char* name) const {
        QQuickItem* found = item(name);
        return found && found->isVisible() && found->opacity() > 0;
    }
    void setRoot(const char* property, const QVariant& value) {
        root->setProperty(property, value);
        drainEvents();
    }
};

TEST_F(DemoViewTest, BackdropFollowsTheAppearance) {
    ASSERT_TRUE(loadDemo(QStringLiteral(R"(
        Loader { width: 200; height: 100; source: "qrc:/Murvo/Demo/qml/OnboardingBackdrop.qml" })")));
    // The Loader's item is looked up only once it exists, so the colour reads below have something
    // to read.
    ASSERT_TRUE(spinUntil([this] { return item("onboardingBackdrop") != nullptr; }));
    EXPECT_EQ(prop("onboardingBackdrop", "color").value<QColor>(), QColor(247, 247, 248));
    ui.setDark(true);
    drainEvents();
    // The same item is read again after the switch: the colour has to change in place, without
    // reloading the scene.
    EXPECT_EQ(prop("onboardingBackdrop", "color").value<QColor>(), QColor::fromRgbF(0.11f, 0.11f, 0.11f));
}

TEST_F(DemoViewTest, PromptDemonstrationPlaysTheChosenToolsScriptOnItsOwnClock) {
    ASSERT_TRUE(loadDemo(QStringLiteral(R"(
        PromptDemonstration { width: 348; height: 416; scriptName: "portfolioPrompt"; tool: "cursor" })")));
    EXPECT_EQ(text("demoWindowTitle"), QStringLiteral("Cursor"));
    // Its clock runs on the fake time: the story moves on from its first frame.
    const double start = prop("promptDemoWindow", "t").toDouble();
    clock.advance(2s);
    drainEvents();
    // Only the direction is checked, not a frame time, so the test does not depend on how the
    // clock divides its 2 s into frames.
    EXPECT_GT(prop("promptDemoWindow", "t").toDouble(), start);
    // Changing the tool on a running demonstration must swap the script, which shows as a new
    // window title.
    setRoot("tool", QStringLiteral("codex"));
    EXPECT_EQ(text("demoWindowTitle"), QStringLiteral("Codex"));
}

TEST_F(DemoViewTest, ScriptedWindowPlaysTheStory) {
    ASSERT_TRUE(loadDemo(QStringLiteral(R"(
        OnboardingDemoWindow { width: 424; height: 360; x: 20; y: 20; script: DemoUi.script("teamChat", "claude") })")));
    EXPECT_EQ(text("demoWindowTitle"), QStringLiteral("# 產品週會"));
    EXPECT_EQ(KitScene::itemsIn(root, "demoMessage").size(), 2);

    struct Point {
        double t;
        bool card, placeholder, ring;
        QString field;
        const char* shot;
    };
    // Times are written as the 0.9 s lead-in plus an offset into the story. For example 0.9 + 3.2
    // = 4.1 s falls in the middle of typing, with 11 of the answer's 23 characters shown, while
    // 6.1 is the settled time and shows the full sentence.
    const Point points[] = {
        {0.5, false, true, false, QString(), "demo-window-start"},
        {0.9 + 1.2, true, true, false, QString(), "demo-window-listening"},
        {0.9 + 3.2, true, false, true, QStringLiteral("明天下午三點的會議改到"), "demo-window-typing"},
        {6.1, false, false, true, QStringLiteral("明天下午三點的會議改到四點，記得帶第三季報表。"), "demo-window-settled"},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.t);
        // The window has no clock of its own here: writing t places the story at that instant, so
        // the points could be visited in any order.
        setRoot("t", p.t);
        EXPECT_EQ(prop("transcriptCard", "opacity").toDouble() > 0, p.card);
        EXPECT_EQ(shown("composerPlaceholder"), p.placeholder);
        EXPECT_EQ(prop("composerRing", "opacity").toDouble() > 0, p.ring);
        // An empty field means that the composer text is not compared at this point, not that it
        // has to be empty; the placeholder column covers those points.
        if (!p.field.isEmpty()) {
            EXPECT_EQ(text("composerText"), p.field);
        }
        screenshot(QString::fromLatin1(p.shot));
    }
    // At 2.3 s into the story the raw words are being polished: the capsule says so and the
    // transcript is struck through.
    setRoot("t", 0.9 + 2.3);
    EXPECT_EQ(text("capsuleLabel"), QStringLiteral("潤飾中"));
    EXPECT_TRUE(prop("transcriptText", "font").value<QFont>().strikeOut());

    // The step leaving: the typed text fades and rises.
    setRoot("t", 6.1);
    setRoot("exit", 0.3);
    // An exit of 0.3 is 0.875 of the way out by DemoStory::exitProgress, which leaves an opacity
    // of 1 − 0.875 = 0.125.
    EXPECT_NEAR(prop("composerText", "opacity").toDouble(), 0.125, 1e-6);
}

TEST_F(DemoViewTest, LiveWindowShowsTheCallersTextWithoutTyping) {
    // Supplying liveCapsule puts the window in live use. At t = 3.5 the scripted story would have
    // its transcript card up, so the missing card and caret show that the script's playback is off
    // and only its title and placeholder are used.
    ASSERT_TRUE(loadDemo(QStringLiteral(R"(
        OnboardingDemoWindow { width: 424; height: 360; t: 3.5
            script: DemoUi.script("toolPrompt", "other")
            liveCapsule: Component { StageCapsule { t: 1 } } })")));
    EXPECT_EQ(text("demoWindowTitle"), QStringLiteral("你的工具"));
    EXPECT_FALSE(shown("caret"));
    EXPECT_FALSE(item("transcriptCard")->isVisible());
    EXPECT_TRUE(shown("composerPlaceholder"));
    EXPECT_EQ(text("composerPlaceholder"), QStringLiteral("你說的需求，會出現在這裡。"));
    // The text now comes from the caller and appears whole at once, with the ring at full
    // strength, whatever t says.
    setRoot("composerText", QStringLiteral("一段結果"));
    EXPECT_EQ(text("composerText"), QStringLiteral("一段結果"));
    EXPECT_EQ(prop("composerRing", "opacity").toDouble(), 1.0);
    // A scrollable result is shown by a different item, so the text has to be read under another
    // name.
    setRoot("scrollableResult", true);
    EXPECT_TRUE(shown("composerScroll"));
    EXPECT_EQ(text("composerScrollText"), QStringLiteral("一段結果"));
}

TEST_F(DemoViewTest, HotkeyDemonstrationByPhase) {
    ASSERT_TRUE(loadDemo(QStringLiteral(R"(
        Loader { width: 424; height: 468; x: 20; y: 20; source: "qrc:/Murvo/Demo/qml/HotkeyDemonstration.qml"
                 onLoaded: { item.shortcutName = "Right Ctrl"; item.tool = "cursor" } })")));
    ASSERT_TRUE(spinUntil([this] { return item("hotkeyDemonstration") != nullptr; }));
    QQuickItem* stage = item("hotkeyDemonstration");
    struct Case {
        const char* phase;
        QString key, hint;
        bool settings, capsule;
        double keyOpacity;
    };
    // The key is dimmed to 0.4 only while permission is missing. In recordingShortcut the key's
    // name gives way to a question mark, and the waiting hint is a single space, not an empty
    // string.
    const Case cases[] = {
        {"needsPermission", QStringLiteral("Right Ctrl"), QStringLiteral("開啟權限後，在這裡試按。"), true, false, 0.4},
        {"waiting", QStringLiteral("Right Ctrl"), QStringLiteral(" "), false, false, 1},
        {"detected", QStringLiteral("Right Ctrl"), QStringLiteral("已收到按鍵"), false, true, 1},
        {"recordingShortcut", QStringLiteral("？"), QStringLiteral("按下新的快捷鍵，這裡會跟著變。"), false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.phase);
        stage->setProperty("phase", QString::fromLatin1(c.phase));
        // The phase change animates for 0.16 s.
        spinUntil([&] { return std::abs(prop("hotkeyKey", "opacity").toDouble() - c.keyOpacity) < 1e-6; }, 2s);
        EXPECT_EQ(text("hotkeyKeyText"), c.key);
        EXPECT_EQ(text("hotkeyHint"), c.hint);
        EXPECT_NEAR(prop("hotkeyKey", "opacity").toDouble(), c.keyOpacity, 1e-6);
        // The waits discard their result: running out of the 2 s is not a failure in itself, and
        // the expectation that follows reports it.
        spinUntil([&] { return shown("accessibilitySettingsMock") == c.settings; }, 2s);
        EXPECT_EQ(shown("accessibilitySettingsMock"), c.settings);
        // The settings mock and the demonstration window take turns; exactly one of them is on
        // show in each phase.
        EXPECT_EQ(shown("demoWindow"), !c.settings);
        // The capsule is compared only in phases that show the window, so its false in the
        // needsPermission row is not checked.
        if (!c.settings) {
            EXPECT_EQ(shown("stageCapsule"), c.capsule);
        }
        // The button does not exist at all until there is a result text, so it is looked up as an
        // item instead of tested for visibility.
        EXPECT_FALSE(item("copyButton"));
        screenshot(QStringLiteral("hotkey-") + QString::fromLatin1(c.phase));
    }
    // The key arrived with a practice text: it shows with the copy button.
    stage->setProperty("phase", QStringLiteral("detected"));
    stage->setProperty("resultText", QStringLiteral("幫我做一個作品集首頁，使用 Next.js，風格簡潔。"));
    drainEvents();
    ASSERT_TRUE(item("copyButton"));
    EXPECT_EQ(text("composerText"), QStringLiteral("幫我做一個作品集首頁，使用 Next.js，風格簡潔。"));
    EXPECT_EQ(text("copyLabel"), QStringLiteral("複製"));
    // Calls copy() by name on the object held in the demonstration's stage property, without going
    // through the button. Pressing the button itself is covered by the keyboard and accessibility
    // test below.
    QMetaObject::invokeMethod(stage->property("stage").value<QObject*>(), "copy");
    drainEvents();
    EXPECT_EQ(text("copyLabel"), QStringLiteral("已複製"));
    // Reads the fake pasteboard as a pasting program would and decodes the bytes as UTF-8, so the
    // copy is checked by its content and not just by the changed label.
    EXPECT_EQ(QString::fromUtf8(pasteboard.targetReads()), QStringLiteral("幫我做一個作品集首頁，使用 Next.js，風格簡潔。"));
    screenshot(QStringLiteral("hotkey-detected-result"));
}

TEST_F(DemoViewTest, KeyCapGrowsWithALongShortcutName) {
    ASSERT_TRUE(loadDemo(QStringLiteral(R"(
        Loader { width: 424; height: 468; source: "qrc:/Murvo/Demo/qml/HotkeyDemonstration.qml" })")));
    ASSERT_TRUE(spinUntil([this] { return item("hotkeyDemonstration") != nullptr; }));
    QQuickItem* stage = item("hotkeyDemonstration");
    stage->setProperty("shortcutName", QStringLiteral("F"));
    drainEvents();
    // A short name does not shrink the key below its minimum width of 120.
    EXPECT_EQ(item("hotkeyKey")->width(), 120);
    stage->setProperty("shortcutName", QStringLiteral("Ctrl Alt Shift F12"));
    drainEvents();
    // A long name sets the width: the text's own width plus 56 of padding. A text 200 wide, for
    // instance, needs a key 256 wide. Half a pixel is allowed for rounding.
    EXPECT_NEAR(item("hotkeyKey")->width(), item("hotkeyKeyText")->implicitWidth() + 56, 0.5);
    EXPECT_GT(item("hotkeyKey")->width(), 120);
}

TEST_F(DemoViewTest, HotkeyDemonstrationUnderReducedMotionSwitchesAtOnce) {
    // Set before loading, so the demonstration is created with motion already reduced.
    reduceMotion.set(true);
    ASSERT_TRUE(loadDemo(QStringLiteral(R"(
        Loader { width: 424; height: 468; source: "qrc:/Murvo/Demo/qml/HotkeyDemonstration.qml" })")));
    ASSERT_TRUE(spinUntil([this] { return item("hotkeyDemonstration") != nullptr; }));
    item("hotkeyDemonstration")->setProperty("phase", QStringLiteral("waiting"));
    // Nothing is drained or waited for after the phase change. The new values must be in place
    // when setProperty returns, and an animation would still be under way here.
    EXPECT_EQ(prop("hotkeyKey", "opacity").toDouble(), 1.0);
    EXPECT_TRUE(shown("demoWindow"));
    EXPECT_FALSE(shown("accessibilitySettingsMock"));
}

// Loads one of the three features through the shared host and keeps a pointer to that host, which
// loadHost looks up afresh on every call.
struct FeatureHostTest : DemoViewTest {
    QQuickItem* host = nullptr;
    // Returns void because the ASSERT macros require it. A failed assertion leaves only this
    // helper and not the calling test.
    void loadHost(const char* feature, bool applied, const char* tool = "claude") {
        // setSource passes the values as initial properties, so they are set as the host is
        // created instead of arriving as later changes; a later seed would be ignored. The first
        // two placeholders sit inside quotes, while the third is filled with a bare true or false
        // so that QML reads it as a boolean.
        ASSERT_TRUE(loadDemo(QStringLiteral(R"(
            Item { width: 420; height: 460
                Loader { objectName: "hostLoader"; x: 20; y: 20
                         Component.onCompleted: setSource("qrc:/Murvo/Demo/qml/FeatureDemonstrationHost.qml",
                                                          { feature: "%1", tool: "%2", initiallyApplied: %3 }) } })")
                                 .arg(QLatin1String(feature), QLatin1String(tool), applied ? QStringLiteral("true") : QStringLiteral("false"))));
        ASSERT_TRUE(spinUntil([this] { return item("featureDemonstrationHost") != nullptr; }));
        host = item("featureDemonstrationHost");
        drainEvents();
    }
    // Takes two steps: the host's scene property is the visible item, and that item's own scene
    // property is the model behind it. It needs a loaded host.
    QObject* sceneModel() { return host->property("scene").value<QQuickItem*>()->property("scene").value<QObject*>(); }
    // Emits the control's clicked signal directly, so neither its position nor its enabled state
    // plays a part. The item has to exist.
    void click(const char* name) {
        QMetaObject::invokeMethod(item(name), "clicked");
        drainEvents();
    }
};

TEST_F(FeatureHostTest, EveryFeatureFillsTheSameColumn) {
    // Three features in two states give six loads, and the host must measure 376 by 420 in each,
    // so that switching feature or state does not move the layout around it.
    for (const char* feature : {"dictionary", "mode", "screenContext"}) {
        for (bool applied : {false, true}) {
            SCOPED_TRACE(std::string(feature) + (applied ? " applied" : ""));
            loadHost(feature, applied);
            EXPECT_EQ(host->width(), 376);
            EXPECT_EQ(host->height(), 420);
            EXPECT_NEAR(rectOf(item("featureDemoHeader")).top(), rectOf(host).top(), 0.5);
            // Applied opens each scene in its after state.
            if (std::string(feature) == "dictionary") {
                EXPECT_EQ(text("wordCount"), applied ? QStringLiteral("3 個詞") : QStringLiteral("2 個詞"));
                EXPECT_EQ(shown("addedRow"), applied);
            } else if (std::string(feature) == "mode") {
                // The ring invites a first choice, so it goes once the seed has made one. The seed
                // picks index 2, hence the badge on the third card and none on the first.
                EXPECT_EQ(shown("pulseRing"), !applied);
                const auto badges = KitScene::itemsIn(root, "destinationBadge");
                ASSERT_EQ(badges.size(), 3);
                EXPECT_EQ(badges[2]->isVisible(), applied);
                EXPECT_FALSE(badges[0]->isVisible());
            } else {
                // The corners mark a finished scan and the veil a screen not yet read; the seed
                // decides which of the two is seen.
                EXPECT_EQ(shown("miniScreenCorners"), applied);
                EXPECT_EQ(shown("miniScreenVeil"), !applied);
            }
            // Feature and state are both part of the name, so the six pictures do not overwrite
            // one another.
            screenshot(QStringLiteral("feature-%1%2").arg(QLatin1String(feature), applied ? QStringLiteral("-applied") : QString()));
        }
    }
}

TEST_F(FeatureHostTest, DarkAppearanceRepaintsInPlace) {
    loadHost("screenContext", true);
    // Taken before the switch, because the same box is repainted and its light colour could not be
    // read afterwards.
    const QColor lightSurface = prop("featureSaidOutputBox", "color").value<QColor>();
    ui.setDark(true);
    window.setColor(QColor::fromRgbF(0.11f, 0.11f, 0.11f));
    drainEvents();
    EXPECT_EQ(lightSurface, QColor(255, 255, 255));
    EXPECT_EQ(prop("featureSaidOutputBox", "color").value<QColor>(), QColor(37, 37, 38));
    // The mock editor stays dark in both appearances.
    EXPECT_EQ(prop("miniScreen", "color").value<QColor>(), QColor::fromRgbF(0.11f, 0.12f, 0.14f));
    screenshot(QStringLiteral("feature-screenContext-dark"));
}

TEST_F(FeatureHostTest, DictionaryAppliesAndReplays) {
    loadHost("dictionary", false);
    EXPECT_EQ(text("featureTitle"), QStringLiteral("字典"));
    EXPECT_EQ(text("wordCount"), QStringLiteral("2 個詞"));
    EXPECT_TRUE(shown("suggestionRow"));
    // Either the dashed underline or the misheard word is enough here, as the text is rich text
    // and this check is not about its exact markup.
    EXPECT_TRUE(text("outputText").contains(QStringLiteral("text-underline-style:dashed")) ||
                text("outputText").contains(QStringLiteral("露瑪套件")));
    EXPECT_EQ(text("buttonTitle"), QStringLiteral("把 LumaKit 加入字典"));
    click("sceneButton");
    EXPECT_EQ(text("wordCount"), QStringLiteral("3 個詞"));
    EXPECT_TRUE(text("outputText").contains(QStringLiteral("LumaKit")));
    EXPECT_TRUE(text("outputText").contains(QStringLiteral("字典")));
    EXPECT_EQ(text("buttonTitle"), QStringLiteral("重看示例"));
    // The count above says three words, but only the two fixed ones are dictionaryWord items; the
    // added word has a row of its own, addedRow.
    EXPECT_EQ(KitScene::itemsIn(root, "dictionaryWord").size(), 2);
    // The suggestion fades out in real time, so the screenshot waits up to 2 s for it to be gone.
    spinUntil([this] { return !shown("suggestionRow"); }, 2s);
    screenshot(QStringLiteral("feature-dictionary-after-apply"));
    // The same button now replays, which takes the count from 3 back to 2.
    click("sceneButton");
    EXPECT_EQ(text("wordCount"), QStringLiteral("2 個詞"));
}

TEST_F(FeatureHostTest, ModeSceneNamesTheUsersTool) {
    loadHost("mode", false, "cursor");
    EXPECT_TRUE(shown("pulseRing"));
    EXPECT_FALSE(shown("destinationBadge"));
    for (QQuickItem* body : KitScene::itemsIn(root, "modeBody"))
        EXPECT_TRUE(body->property("text").toString().startsWith(QStringLiteral("點上方的")));
    // The choice is made on the model by method name, so choose has to stay callable through Qt's
    // meta-object system with an int argument. The tab itself is pressed in the keyboard and
    // accessibility test.
    QMetaObject::invokeMethod(sceneModel(), "choose", Q_ARG(int, 1));
    drainEvents();
    EXPECT_FALSE(shown("pulseRing"));
    EXPECT_EQ(text("destinationText"), QStringLiteral("送到 Cursor 的是這段"));
    const auto bodies = KitScene::itemsIn(root, "modeBody");
    ASSERT_EQ(bodies.size(), 3);
    // The third card keeps its bullet text although the second was chosen: a choice fills in every
    // body, not just the chosen one.
    EXPECT_TRUE(bodies[2]->property("text").toString().startsWith(QStringLiteral("• ")));
    screenshot(QStringLiteral("feature-mode-chosen"));

    // The tool "other" has no product name, so the same sentence is built with a general phrase
    // for the user's tool.
    loadHost("mode", false, "other");
    QMetaObject::invokeMethod(sceneModel(), "choose", Q_ARG(int, 0));
    drainEvents();
    EXPECT_EQ(text("destinationText"), QStringLiteral("送到 你的工具 的是這段"));
}

// The demonstrations' own controls answer the keyboard and the accessibility bus as they answer
// a click: a mode tab, the scene's button, a tool choice and the practice result's copy button.
TEST_F(FeatureHostTest, DemonstrationControlsAnswerTheKeyboardAndTheAccessibilityBus) {
    // Each way of pressing is a function applied to four kinds of control, twelve combinations in
    // all. A fresh scene is loaded for each one, so a state reached by an earlier press cannot
    // pass for the result of the next.
    const struct {
        const char* name;
        std::function<void(QQuickItem*)> press;
    } ways[] = {
        {"accessibility press", [](QQuickItem* control) { EXPECT_TRUE(KitScene::pressAccessibly(control)); }},
        {"Space", [this](QQuickItem* control) {
             // Key events sent to the window go to the item with active focus, so the control must
             // take focus before the key is sent.
             control->forceActiveFocus();
             QTest::keyClick(&window, Qt::Key_Space);
         }},
        {"Return", [this](QQuickItem* control) {
             control->forceActiveFocus();
             QTest::keyClick(&window, Qt::Key_Return);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        {
            SCOPED_TRACE("mode tab");
            loadHost("mode", false, "cursor");
            const auto tabs = KitScene::itemsIn(root, "modeTab");
            ASSERT_EQ(tabs.size(), 3);
            // Being operable by key is of little use if Tab cannot reach the control, so that is
            // checked on its own.
            EXPECT_TRUE(tabs[1]->activeFocusOnTab());
            way.press(tabs[1]);
            drainEvents();
            // The press is followed through three places: the model's selection, the tab's own
            // state and the sentence naming the destination.
            EXPECT_EQ(sceneModel()->property("selected").toInt(), 1);
            EXPECT_TRUE(tabs[1]->property("selected").toBool());
            EXPECT_EQ(text("destinationText"), QStringLiteral("送到 Cursor 的是這段"));
        }
        {
            SCOPED_TRACE("scene button");
            loadHost("dictionary", false);
            way.press(item("sceneButton"));
            drainEvents();
            EXPECT_EQ(text("wordCount"), QStringLiteral("3 個詞"));
        }
        {
            SCOPED_TRACE("tool choice");
            // The list reports a choice through its chosen signal, and the handler here writes the
            // index back. Pressing the third row must therefore move selectedIndex from 0 to 2 and
            // mark that row as selected.
            ASSERT_TRUE(loadDemo(QStringLiteral(R"(
                StageChoiceList { width: 292; choices: ["Claude", "Cursor", "Codex"]; selectedIndex: 0
                                  onChosen: (index) => selectedIndex = index })")));
            const auto rows = KitScene::itemsIn(root, "stageChoiceRow");
            ASSERT_EQ(rows.size(), 3);
            way.press(rows[2]);
            drainEvents();
            EXPECT_EQ(root->property("selectedIndex").toInt(), 2);
            EXPECT_TRUE(rows[2]->property("selected").toBool());
        }
        {
            SCOPED_TRACE("copy button");
            ASSERT_TRUE(loadDemo(QStringLiteral(R"(
                Loader { width: 424; height: 468; source: "qrc:/Murvo/Demo/qml/HotkeyDemonstration.qml"
                         onLoaded: { item.phase = "detected"; item.resultText = "一段練習的結果" } })")));
            // Both properties are set only in onLoaded, and the button appears once a result is
            // there, so the test waits for the button itself.
            ASSERT_TRUE(spinUntil([this] { return item("copyButton") != nullptr; }, 2s));
            way.press(item("copyButton"));
            drainEvents();
            EXPECT_EQ(text("copyLabel"), QStringLiteral("已複製"));
            EXPECT_EQ(QString::fromUtf8(pasteboard.targetReads()), QStringLiteral("一段練習的結果"));
        }
    }
}

TEST_F(FeatureHostTest, ScreenContextScansInVirtualTime) {
    loadHost("screenContext", false);
    EXPECT_TRUE(shown("miniScreenVeil"));
    EXPECT_TRUE(shown("statusOff"));
    EXPECT_EQ(text("buttonTitle"), QStringLiteral("開啟畫面輔助，再寫一次"));
    click("sceneButton");
    EXPECT_TRUE(shown("scanBand"));
    EXPECT_TRUE(shown("statusScanning"));
    // A disabled button keeps the user from starting a second scan while the first is running.
    EXPECT_FALSE(item("sceneButton")->property("isEnabled").toBool());
    screenshot(QStringLiteral("feature-screen-scanning"));
    // The whole scan time passes at once on the fake clock. The drain after it lets the QML take
    // up the Found state before it is read.
    clock.advance(600ms);
    drainEvents();
    EXPECT_TRUE(shown("miniScreenCorners"));
    EXPECT_EQ(KitScene::itemsIn(root, "foundChip").size(), 2);
    EXPECT_TRUE(text("outputText").contains(QStringLiteral("useAuthSession")));
    EXPECT_EQ(text("buttonTitle"), QStringLiteral("重看示例"));
    click("sceneButton");
    EXPECT_TRUE(shown("miniScreenVeil"));
}

TEST_F(FeatureHostTest, ScreenContextUnderReducedMotionNeverScans) {
    reduceMotion.set(true);
    loadHost("screenContext", false);
    click("sceneButton");
    // The band is absent as an item, not merely hidden, and the clock was never advanced: the
    // scene went from Off to Found within the click.
    EXPECT_FALSE(item("scanBand"));
    EXPECT_TRUE(shown("miniScreenCorners"));
}

TEST_F(FeatureHostTest, DictionaryUnderReducedMotionSwapsAtOnce) {
    reduceMotion.set(true);
    loadHost("dictionary", false);
    click("sceneButton");
    // No fade: the rows have swapped before any frame.
    EXPECT_FALSE(shown("suggestionRow"));
    // Unlike the test with motion on, nothing here waits for a fade, so the new row must already
    // be at full opacity.
    EXPECT_TRUE(shown("addedRow"));
    EXPECT_EQ(prop("addedRow", "opacity").toDouble(), 1.0);
}

TEST_F(FeatureHostTest, ALaterSeedDoesNotResetASceneOnScreen) {
    loadHost("dictionary", false);
    // The scene was created with false. Had the later seed reached it, the count would read three
    // words instead of two.
    host->setProperty("initiallyApplied", true);
    drainEvents();
    EXPECT_EQ(text("wordCount"), QStringLiteral("2 個詞"));
}

}  // namespace
