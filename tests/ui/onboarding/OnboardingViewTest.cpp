// The onboarding pages offscreen, as the program composes them: every step loads on the stage
// kit with its demonstration, and the header's and steps' buttons drive the host.
#include "KitScene.h"
#include "OnboardingFixture.h"
#include "data/SettingsKeys.h"
#include "input/HotkeyRecorderViewModel.h"
#include "input/SystemHotkeys.h"
#include "platform/KeyCodes.h"
#include "platform/SystemShortcutProbe.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeReduceMotionSetting.h"
#include "ui/demo/DemoUi.h"
#include "ui/kit/SignInStatusModel.h"
#include "ui/onboarding/HotkeyStepModel.h"
#include "ui/onboarding/OnboardingRecordingManager.h"
#include "ui/onboarding/OnboardingViewModel.h"

#include <QQmlContext>

#include <gtest/gtest.h>

#include <string_view>

using namespace murvo;
using namespace murvo::test;
using S = OnboardingStep;

namespace {

// No system shortcut is taken.
class NoShortcutsTaken final : public SystemShortcutProbe {
public:
    // The keys asked about are ignored, so what the recorder accepts in these tests does not
    // depend on the shortcuts of the desktop that runs them.
    std::vector<ShortcutKey> takenShortcuts(const std::vector<ShortcutKey>&) override { return {}; }
};

// The scene goes before the fixture's clock, which the stage clocks run on.
struct OnboardingViewTest : ::testing::Test, OnboardingFixture, KitScene {
    // The body runs once the bases and the members declared below are constructed, so the
    // addresses handed over point at live objects. Passing the fixture's clock is what lets
    // clock.advance() move the demonstrations.
    OnboardingViewTest() { DemoUi::install(engine, clock, &reduceMotion, &pasteboard); }

    // Starts from the fixture's services and replaces one factory, so the hotkey step gets a real
    // recorder view model instead of whatever the fixture supplies.
    OnboardingServices programServices() {
        OnboardingServices s = services();
        // The step's recorder is the settings page's, on the test's defaults and clock.
        s.makeHotkeyRecorder = [this](QObject* owner) {
            HotkeyRecorderViewModel::Dependencies deps;
            // Written with its base class to pick the fixture's store. show() gives the same store
            // to the recording manager, and the walk through every step reads the completion flag
            // from it.
            deps.defaults = &(this->OnboardingFixture::defaults);
            deps.center = &center;
            deps.systemHotkeys = &systemHotkeys;
            deps.clock = &clock;
            // With a null monitor and no held modifiers, nothing from the real keyboard takes
            // part; a test feeds keys through handleKeyEvent() itself.
            deps.monitor = [] { return nullptr; };
            deps.heldModifiers = [] { return ModifierFlags(); };
            return new HotkeyRecorderViewModel(deps, owner);
        };
        return s;
    }

    // Builds a model at the given step and loads the view on it. It may be called again in one
    // test: the new model is built before the assignment destroys the old one. A failed ASSERT
    // here leaves only show(), not the calling test.
    void show(S step) {
        OnboardingRecordingManager::Ports ports;
        ports.isMicrophoneGranted = [] { return true; };
        // A practice that is heard, transcribed and polished.
        ports.stopCapture = [] { return std::optional<AudioRecorder::CapturedAudio>(AudioRecorder::CapturedAudio{}); };
        // The coroutine lambdas capture nothing, so a task cannot outlive something it refers to.
        // They also await nothing, so each finishes as soon as it is run and the practice needs no
        // network.
        ports.encode = [](AudioRecorder::CapturedAudio) -> QCoro::Task<AudioEncodeOutcome> {
            co_return AudioEncodeOutcome::success({QByteArray("ogg"), QByteArray("ogg"), std::nullopt});
        };
        ports.transcribe = [](QByteArray, QString, std::optional<QString>, QStringList) -> QCoro::Task<TranscriptionResult> {
            co_return TranscriptionResult{QStringLiteral("make a portfolio page")};
        };
        ports.polish = [](PolishRequest) -> QCoro::Task<PolishOutput> {
            co_return PolishOutput{QStringLiteral("Make a portfolio home page with Next.js.")};
        };
        auto* manager = new OnboardingRecordingManager(ports, OnboardingFixture::defaults, clock);
        // The callback counts how often the model reports the end of the onboarding; a test reads
        // the count from completions.
        model = std::make_unique<OnboardingViewModel>(programServices(), step, manager, [this] { ++completions; },
                                                      QStringLiteral("BETA"));
        // Set before load(), because the onLoaded handler in the QML below looks the model up
        // under this name.
        engine.rootContext()->setContextProperty(QStringLiteral("onboardingModel"), model.get());
        ASSERT_TRUE(load(QStringLiteral(R"(
            Item { width: 880; height: 640
                   Loader { anchors.fill: parent; source: "qrc:/Murvo/Onboarding/qml/OnboardingView.qml"
                            onLoaded: item.model = onboardingModel } })")));
        // The page arrives through a loader of its own, so the view being loaded is not enough;
        // waiting here gives inStep() a page to search.
        ASSERT_TRUE(spinUntil([this] { return stepPage() != nullptr; }));
    }
    // Looked up afresh on each call, because a change of step changes the loader's item. Null when
    // there is no loader or it holds nothing yet.
    QQuickItem* stepPage() const {
        QQuickItem* loader = item("stepLoader");
        return loader ? qvariant_cast<QQuickItem*>(loader->property("item")) : nullptr;
    }
    // Searches the current page only, so a pointer kept from before a change of step must not be
    // used after it; ask again instead.
    QQuickItem* inStep(const char* name) const { return itemIn(stepPage(), name); }
    // Screenshots wait for the step's entrance to end, on the stage time too.
    void settledScreenshot(const QString& name) {
        // The fade is waited for in real time, while the demonstrations need the test's clock
        // moved by hand, hence the two waits. The result is not checked: after two seconds the
        // picture is taken whatever the opacity.
        spinUntil([this] { return item("stepLoader")->opacity() >= 1.0; }, std::chrono::seconds(2));
        clock.advance(std::chrono::seconds(2));
        drainEvents();
        screenshot(name);
    }
    // The step is drawn by the stage kit: its layout, header, card and panel, and nothing left of
    // the step's own copies.
    void expectStageKit(const char* step) {
        // Adds the step's name to the failures below, which would otherwise look alike for all the
        // steps that call this.
        SCOPED_TRACE(step);
        for (const char* part : {"stageLayout", "stageHeader", "actionCardHighlight", "stagePanel"})
            EXPECT_NE(inStep(part), nullptr) << part;
        for (const char* copy : {"stageEyebrow", "stageTitle"}) EXPECT_EQ(inStep(copy), nullptr) << copy;
        // The header and panel are compared with an opacity of exactly 1, so their entrance must
        // be over; it only proceeds when this clock is advanced.
        clock.advance(std::chrono::seconds(2));
        drainEvents();
        EXPECT_EQ(inStep("headerTitle")->opacity(), 1);
        EXPECT_EQ(inStep("stagePanel")->opacity(), 1);
    }
    // The demonstration in a step's loader came up.
    void expectLoaded(const char* loader) {
        QQuickItem* found = inStep(loader);
        ASSERT_TRUE(found) << loader;
        // A loader that fails reports Loader.Error, which is 3, so a broken demonstration uses up
        // the wait and is reported here under the loader's name.
        EXPECT_TRUE(spinUntil([&] { return found->property("status").toInt() == 1; /* Loader.Ready */ })) << loader;
    }
    // Raises the button's signal by name instead of sending a mouse event, so position,
    // overlapping items and the enabled state play no part. A null button fails the test, but the
    // ASSERT returns from click() only and the caller goes on.
    static void click(QQuickItem* button) {
        ASSERT_TRUE(button);
        QMetaObject::invokeMethod(button, "clicked");
        drainEvents();
    }
    // A missing item gives an empty string, as does one without a text property, so a comparison
    // with the expected wording also fails when the item is not there.
    QString textOf(QQuickItem* parent, const char* name) const {
        QQuickItem* found = itemIn(parent, name);
        return found ? found->property("text").toString() : QString();
    }
    // Counts the header's progress marks whose place property equals the given word. On the
    // sign-in step "passed" gives 1, for the welcome step left behind.
    int marksOf(const char* place) const {
        int count = 0;
        for (QQuickItem* mark : itemsIn(item("header"), "progressMark"))
            if (mark->property("place").toString() == QLatin1String(place)) ++count;
        return count;
    }

    FakeReduceMotionSetting reduceMotion;
    FakePasteboard pasteboard;
    // The center comes from the fixture, a base class, and therefore exists before this member is
    // built with it.
    SystemHotkeys systemHotkeys{std::make_unique<NoShortcutsTaken>(), center};
    // Declared after systemHotkeys and so destroyed before it, while the hotkeys that the step's
    // recorder points to still exist.
    std::unique_ptr<OnboardingViewModel> model;
    int completions = 0;
};

// No browser took the sign-in page: the step says so and shows the address with its copy button;
// a keyring that kept nothing is told on the signed-in card.
TEST_F(OnboardingViewTest, SignInStepShowsTheAddressWhereNoBrowserOpened) {
    using Status = SignInStatusModel;
    // The model reads this variable by reference each time it asks, so a test changes the status
    // by assigning here and then calling notifyChanged(). The assignment alone signals nothing.
    Status::State state;
    FakePasteboard board;
    Status::Services statusServices;
    statusServices.state = [&] { return state; };
    statusServices.pasteboard = &board;
    statusServices.bundle = [] { return LocalizationBundle(); };
    Status status(statusServices);
    account.status = &status;
    account.authenticated = false;
    show(S::login);
    ASSERT_TRUE(spinUntil([this] { return inStep("googleButton") != nullptr; }));
    // With the default state there is nothing to report, so the status item exists on the page but
    // is hidden.
    EXPECT_FALSE(inStep("signInStatus")->isVisible());
    click(inStep("googleButton"));
    const QString address = QStringLiteral("http://127.0.0.1:8765/login/app?refresh=1&state=0123456789abcdef0123456789abcdef");
    // The fields are the stage, the address to show and the state of the keyring.
    state = {Status::Stage::browserUnavailable, address, Status::Keyring::fine};
    status.notifyChanged();
    drainEvents();
    EXPECT_TRUE(inStep("signInStatus")->isVisible());
    EXPECT_EQ(textOf(inStep("signInStatus"), "signInStatusText"), QStringLiteral("無法開啟瀏覽器。請複製下方網址，在瀏覽器開啟並完成登入。"));
    EXPECT_EQ(textOf(inStep("signInStatus"), "signInAddress"), address);
    click(itemIn(inStep("signInStatus"), "copyAddressButton"));
    // The address lands on the local board given to the status model, not on the fixture's
    // pasteboard that the demonstrations use.
    EXPECT_EQ(board.targetReads(), address.toUtf8());
    settledScreenshot(QStringLiteral("onboarding-login-no-browser"));

    // Sign-in is over, so the stage is idle and the address empty; the locked keyring alone must
    // bring up the notice.
    state = {Status::Stage::idle, QString(), Status::Keyring::locked};
    account.email = QStringLiteral("ada@example.com");
    account.authenticated = true;
    status.notifyChanged();
    // Emitted by hand because the account's fields were assigned directly, which tells no one.
    emit account.isAuthenticatedChanged();
    drainEvents();
    // The page and the notice are each tested for null first, since the page may be changing while
    // this is polled.
    ASSERT_TRUE(spinUntil([this] { return stepPage() && inStep("signedInKeyringNotice") && inStep("signedInKeyringNotice")->isVisible(); }));
    EXPECT_TRUE(textOf(inStep("signedInKeyringNotice"), "keyringNoticeText").contains(QStringLiteral("金鑰圈已鎖定")));
    // The status model is a local that dies with this function, before the fixture and its view
    // model, so the account must let go of it.
    account.status = nullptr;
}

TEST_F(OnboardingViewTest, ButtonsWalkThroughEveryStep) {
    // Signed out, so the sign-in step follows the welcome step. With accessibility already
    // trusted, the hotkey step at the end opens at its second part, the wait for a key press.
    account.authenticated = false;
    accessibilityTrusted = true;
    show(S::welcome);
    EXPECT_EQ(textOf(item("header"), "stepTitle"), QStringLiteral("選擇工具"));
    // The first step offers neither back nor skip. Both buttons stay in the scene at opacity 0, so
    // the lookup finds them and only the opacity tells.
    EXPECT_EQ(item("backButton")->opacity(), 0);
    EXPECT_EQ(item("skipButton")->opacity(), 0);
    EXPECT_EQ(itemsIn(stepPage(), "toolRow").size(), 4);
    EXPECT_EQ(textOf(inStep("continueButton"), "buttonTitle"), QStringLiteral("用 Claude 開始"));
    expectStageKit("welcome");
    expectLoaded("stageDemonstration");
    // Index 3 is the last of the four rows, the one for a tool not named. Claude is chosen
    // beforehand, as the button's title showed, so a change of title proves that the choice
    // arrived.
    QMetaObject::invokeMethod(itemsIn(stepPage(), "toolRow").at(3), "clicked");
    drainEvents();
    EXPECT_EQ(model->tool(), OnboardingTool::other);
    EXPECT_EQ(textOf(inStep("continueButton"), "buttonTitle"), QStringLiteral("用 你的工具 開始"));
    settledScreenshot(QStringLiteral("onboarding-welcome"));

    click(inStep("continueButton"));
    ASSERT_EQ(model->currentStep(), S::login);
    // The step changes at once but its page loads later, so the wait is for an item that belongs
    // to the new page. The same pattern follows after each change of step below.
    ASSERT_TRUE(spinUntil([this] { return inStep("googleButton") != nullptr; }));
    EXPECT_TRUE(inStep("signInCard")->isVisible());
    expectStageKit("login");
    expectLoaded("stageDemonstration");
    EXPECT_EQ(marksOf("passed"), 1);
    // Signing in is requested once and the page stays, with the button now offering to open the
    // sign-in again.
    click(inStep("googleButton"));
    EXPECT_EQ(account.signIns.size(), 1u);
    EXPECT_EQ(textOf(inStep("googleButton"), "buttonTitle"), QStringLiteral("重新開啟登入"));
    settledScreenshot(QStringLiteral("onboarding-login"));

    // Set before the account signals, so that whoever reacts to the signal finds the address
    // already there.
    account.email = QStringLiteral("ada@example.com");
    account.setAuthenticated(true);  // the host moves on by itself
    ASSERT_EQ(model->currentStep(), S::practice);
    ASSERT_TRUE(spinUntil([this] { return inStep("practiceButton") != nullptr; }));
    EXPECT_EQ(item("skipButton")->opacity(), 1);
    EXPECT_EQ(textOf(inStep("practiceButton"), "buttonTitle"), QStringLiteral("開始錄音"));
    expectStageKit("practice");
    // The chosen tool's window: its title bar and greeting, and its own placeholder.
    ASSERT_TRUE(inStep("practiceWindow"));
    EXPECT_FALSE(inStep("practiceComposer"));
    // Joins the text of all the visible items below the window, so the checks need not know which
    // item holds which words. Items without a text property add empty strings, which only puts
    // more separators in a row.
    const QString windowTexts = [&] {
        QStringList texts;
        // A std::function, because the lambda has to call itself by name for the children. Hidden
        // items add no text; isVisible() takes hidden parents into account, so nothing under them
        // is added either.
        std::function<void(QQuickItem*)> collect = [&](QQuickItem* i) {
            if (i->isVisible()) texts << i->property("text").toString();
            for (QQuickItem* child : i->childItems()) collect(child);
        };
        collect(inStep("practiceWindow"));
        return texts.join(QLatin1Char('|'));
    }();
    EXPECT_TRUE(windowTexts.contains(QStringLiteral("今天想做什麼？"))) << windowTexts.toStdString();
    EXPECT_TRUE(windowTexts.contains(QStringLiteral("你說的需求，會出現在這裡。"))) << windowTexts.toStdString();
    // This wording must be absent: the tool chosen on the welcome step has a greeting of its own.
    EXPECT_FALSE(windowTexts.contains(QStringLiteral("有什麼想改的？"))) << windowTexts.toStdString();
    click(inStep("practiceButton"));
    ASSERT_TRUE(spinUntil([this] { return model->practiceManager()->state() == OnboardingRecordingManager::State::recording; }));
    // The slot can exist before its item is loaded, so both are waited for; the screenshot would
    // otherwise lack the capsule.
    ASSERT_TRUE(spinUntil([this] {
        QQuickItem* slot = inStep("capsuleSlot");
        return slot && slot->property("item").value<QQuickItem*>() != nullptr;
    }));
    EXPECT_EQ(textOf(inStep("practiceButton"), "buttonTitle"), QStringLiteral("結束錄音"));
    settledScreenshot(QStringLiteral("onboarding-practice"));

    // Pressed while the recording still runs: skipping must move on without the recording being
    // ended first.
    click(item("skipButton"));
    ASSERT_EQ(model->currentStep(), S::personalize);
    ASSERT_TRUE(spinUntil([this] { return inStep("featureTab") != nullptr; }));
    EXPECT_EQ(itemsIn(stepPage(), "featureTab").size(), 3);
    EXPECT_EQ(textOf(stepPage(), "featureHint"), QStringLiteral("完成後，到側欄「字典」加入第一個詞。"));
    expectStageKit("personalize");
    expectLoaded("featureDemoLoader");
    // The third tab, at index 2, is the one whose content has the screen context button.
    QMetaObject::invokeMethod(itemsIn(stepPage(), "featureTab").at(2), "clicked");
    drainEvents();
    EXPECT_TRUE(inStep("screenContextButton")->isVisible());
    settledScreenshot(QStringLiteral("onboarding-personalize"));

    // One step back and forward again, to show that the practice page can be entered a second time
    // after it was left in the middle of a recording.
    click(item("backButton"));
    ASSERT_EQ(model->currentStep(), S::practice);
    ASSERT_TRUE(spinUntil([this] { return inStep("practiceButton") != nullptr; }));
    click(item("skipButton"));
    ASSERT_TRUE(spinUntil([this] { return inStep("featureTab") != nullptr; }));
    click(inStep("continueButton"));
    ASSERT_EQ(model->currentStep(), S::hotkey);
    ASSERT_TRUE(spinUntil([this] { return inStep("recorderRow") != nullptr; }));
    EXPECT_EQ(textOf(stepPage(), "headerEyebrow"), QStringLiteral("測試快捷鍵・2／2"));
    expectStageKit("hotkey");
    expectLoaded("hotkeyDemoLoader");
    EXPECT_TRUE(inStep("waitingRow")->isVisible());
    ASSERT_TRUE(hotkeyHandler);
    // Calling the handler the fixture holds plays a press of the hotkey. The page must then
    // replace its waiting row with the detected one and make the continue button the primary one.
    hotkeyHandler();
    drainEvents();
    EXPECT_TRUE(inStep("detectedRow")->isVisible());
    EXPECT_TRUE(inStep("continueButton")->property("primary").toBool());
    settledScreenshot(QStringLiteral("onboarding-hotkey"));

    click(inStep("continueButton"));
    // The last continue button must report the end exactly once and also store it, since the
    // callback alone leaves no trace in the defaults.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(OnboardingFixture::defaults.boolValue(QString::fromLatin1(keys::onboardingCompleted)));
}

// In every interface language the features' promises (one line) and explanations (three lines)
// fit their places on the personalisation step without being cut.
TEST_F(OnboardingViewTest, PersonalizeTextsFitInEveryInterfaceLanguage) {
    account.authenticated = true;
    account.email = QStringLiteral("ada@example.com");
    accessibilityTrusted = true;
    // "source" has to come first: it is the language in force before useInterfaceLanguage() is
    // called, and nothing in the loop switches back to it.
    for (const char* locale : {"source", "en", "ja", "ko", "zh-Hans"}) {
        SCOPED_TRACE(locale);
        if (std::string_view(locale) != "source") useInterfaceLanguage(locale);
        // A new model and view for each language, so no text made under the previous language is
        // measured.
        show(S::personalize);
        ASSERT_TRUE(spinUntil([this] { return inStep("featureTab") != nullptr; }));
        const auto tabs = itemsIn(stepPage(), "featureTab");
        ASSERT_EQ(tabs.size(), 3);
        for (QQuickItem* tab : tabs) {
            QMetaObject::invokeMethod(tab, "clicked");
            // Two seconds of stage time pass after each click, so the texts are measured once the
            // change of tab has settled.
            clock.advance(std::chrono::seconds(2));
            drainEvents();
            // Five languages, three tabs and three texts make 45 checks. The texts are looked up
            // again for each tab.
            for (const char* name : {"featureSubtitle", "featureExplanation", "featureHint"}) {
                QQuickItem* text = inStep(name);
                ASSERT_TRUE(text) << name;
                // Qt sets truncated on a Text that was elided or ran past its maximum number of
                // lines, so the check needs no sizes and holds if the layout changes.
                EXPECT_FALSE(text->property("truncated").toBool())
                    << name << ": " << text->property("text").toString().toStdString();
            }
        }
    }
}

// The practice window keeps the capsule's room while idle, shows the live capsule while
// recording and the demonstrations' capsule in its finished look with the result at the end.
TEST_F(OnboardingViewTest, PracticeEndsWithTheFinishedCapsuleInTheToolsWindow) {
    account.authenticated = true;
    account.email = QStringLiteral("ada@example.com");
    accessibilityTrusted = true;
    show(S::practice);
    ASSERT_TRUE(spinUntil([this] { return inStep("practiceButton") != nullptr; }));
    ASSERT_TRUE(spinUntil([this] { return inStep("capsuleRoom") != nullptr; }));
    // Measured while idle and compared at the end of the test, to show that the field grew at its
    // top edge only.
    const double fieldBottom = rectOf(inStep("composerField")).bottom();
    click(inStep("practiceButton"));
    ASSERT_TRUE(spinUntil([this] { return inStep("capsuleSlot") != nullptr; }));
    EXPECT_EQ(inStep("finishedCapsule"), nullptr);
    // The second click ends the recording. The ports from show() then supply the capture, the
    // encoding, the transcription and the polished text, which takes the manager to completed.
    click(inStep("practiceButton"));
    ASSERT_TRUE(spinUntil([this] { return model->practiceManager()->state() == OnboardingRecordingManager::State::completed; }));
    ASSERT_TRUE(spinUntil([this] { return inStep("finishedCapsule") != nullptr; }));
    QQuickItem* capsule = inStep("finishedCapsule");
    // The live capsule and the finished one exclude each other: before the second click the
    // finished one was missing, and now the slot is.
    EXPECT_EQ(inStep("capsuleSlot"), nullptr);
    EXPECT_TRUE(capsule->isVisible());
    EXPECT_TRUE(spinUntil([&] { return capsule->opacity() == 1; }));
    // The finished look is told by opacity: the check is fully shown and the sound bars are fully
    // hidden, though both items exist.
    EXPECT_EQ(itemIn(capsule, "capsuleCheck")->opacity(), 1);
    EXPECT_EQ(itemIn(capsule, "capsuleBars")->opacity(), 0);
    EXPECT_FALSE(textOf(capsule, "capsuleLabel").isEmpty());
    EXPECT_TRUE(inStep("continueButton")->isVisible());
    // The capsule lies inside the window, above the field with the result; the field grew upwards
    // for the result and kept its place at the bottom.
    const QRectF window = rectOf(inStep("practiceWindow"));
    EXPECT_TRUE(window.contains(rectOf(capsule)));
    // The y axis points down, so a capsule above the field has its bottom edge at or before the
    // field's top edge.
    EXPECT_LE(rectOf(capsule).bottom(), rectOf(inStep("composerField")).top());
    // One pixel of tolerance allows for rounding in the layout.
    EXPECT_NEAR(rectOf(inStep("composerField")).bottom(), fieldBottom, 1);
    settledScreenshot(QStringLiteral("onboarding-practice-finished"));
}

TEST_F(OnboardingViewTest, HotkeyStepWithoutAccessibilityOffersTheSettings) {
    // accessibilityTrusted is left as the fixture has it, so the step opens at its first part, the
    // permission, and keeps the continue button hidden.
    account.authenticated = true;
    show(S::hotkey);
    EXPECT_EQ(textOf(stepPage(), "headerEyebrow"), QStringLiteral("測試快捷鍵・1／2"));
    EXPECT_TRUE(inStep("permissionButton")->isVisible());
    EXPECT_FALSE(inStep("continueButton")->isVisible());
    click(inStep("permissionButton"));
    EXPECT_EQ(accessibilityPrompts, 1);
    // The demonstration must load without the permission too.
    expectLoaded("hotkeyDemoLoader");
    settledScreenshot(QStringLiteral("onboarding-hotkey-permission"));
}

// The hotkey step records with the settings page's recorder view, which says why a key is refused;
// the demonstration's capsule runs on the stage clock.
TEST_F(OnboardingViewTest, HotkeyStepRecorderSaysWhyALetterAloneIsRefused) {
    account.authenticated = true;
    accessibilityTrusted = true;
    show(S::hotkey);
    QQuickItem* recorderView = inStep("recorderRow");
    ASSERT_TRUE(recorderView);
    EXPECT_NE(itemIn(recorderView, "recorderKeys"), nullptr);
    // The step model exposes its recorder as a plain QObject property. The cast gives the test the
    // same object the view shows, made by the factory in programServices().
    auto* recorder = qobject_cast<HotkeyRecorderViewModel*>(model->stepModel()->property("recorder").value<QObject*>());
    ASSERT_TRUE(recorder);
    recorder->toggleRecording();
    drainEvents();
    EXPECT_EQ(model->stepModel()->property("phase").toString(), QStringLiteral("recordingShortcut"));
    const KeyCode letterA = keycodes::a;
    // The empty modifiers make this a press of A alone, followed by its release.
    recorder->handleKeyEvent(letterA, {}, KeyEventType::keyDown);
    recorder->handleKeyEvent(letterA, {}, KeyEventType::keyUp);
    clock.advance(std::chrono::seconds(1));
    drainEvents();
    // Only visible notes count, as the view may hold hidden ones; exactly one reason must show.
    QStringList notes;
    for (QQuickItem* note : itemsIn(recorderView, "recorderNote"))
        if (note->isVisible()) notes << note->property("text").toString();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0], QStringLiteral("「A」會讓這組按鍵在所有 App 都打不出字，請搭配 Ctrl、Alt 或 Super。F1〜F20 可以單按。"));
    settledScreenshot(QStringLiteral("onboarding-hotkey-refused"));

    // The demonstration follows the stage clock.
    QQuickItem* demo = qvariant_cast<QQuickItem*>(inStep("hotkeyDemoLoader")->property("item"));
    ASSERT_TRUE(demo);
    const double before = demo->property("t").toDouble();
    clock.advance(std::chrono::milliseconds(700));
    drainEvents();
    // Only a change is asked for, not its size or direction.
    EXPECT_NE(demo->property("t").toDouble(), before);
}

}  // namespace
