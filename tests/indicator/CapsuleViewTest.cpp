// The capsule's QML, loaded offscreen and driven through the real panel: for each state the
// expected pieces show with the expected texts; a picture of each goes to the build folder.
#include "QuickCapsule.h"
#include "indicator/SecureInputAlertPanel.h"
#include "indicator/SecureInputBannerModel.h"
#include "platform/fake/FakeReduceMotionSetting.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTest>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;
using namespace std::chrono_literals;
using Kind = SecureInputCulpritKind;

namespace {

// Drives the real panel and reads back the QML items by object name. QuickCapsule supplies the
// panel, its windows and a test clock. Two kinds of time are in play: steps the panel schedules
// come when a test advances the clock, while QML animations run in real time and are waited for
// with spinUntil. Tests therefore set the state, advance the clock where a step is due, spin until
// the animation lands, and then compare. The banner tests further down use a fixture of their own,
// with a separate engine and no panel.
class CapsuleViewTest : public ::testing::Test, public QuickCapsule {
protected:
    // A missing item gives a marker with its name, such as "<missing modeName>", so the comparison
    // fails and tells which item was absent instead of crashing on null.
    QString text(const char* name) {
        QQuickItem* i = item(name);
        return i ? i->property("text").toString() : QStringLiteral("<missing %1>").arg(QLatin1String(name));
    }
    // The secure-input alert over the same windows, screens and clock as the capsule.
    SecureInputAlertPanel::Services alertServices() {
        // The services hold pointers into the fixture, so an alert built from them must go before
        // the fixture does. The tests keep it as a local for that reason.
        SecureInputAlertPanel::Services s;
        s.clock = &clock;
        s.screens = &screens;
        s.makeWindow = windows.alertFactory();
        return s;
    }
    // A missing item gives an empty string, which fails against the non-empty texts expected here
    // but does not name the item.
    QString tooltip(const char* name) {
        QQuickItem* i = item(name);
        return i ? i->property("tooltip").toString() : QString();
    }
    // The item's name on the accessibility bus, and its press action run as a screen reader
    // does: the floating windows never take the keyboard focus, so this is the way without the
    // mouse. False when the item offers no press action.
    static QString accessibleName(QQuickItem* item) {
        QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        // Without an interface the name is empty, so a comparison with a real name fails rather
        // than crashing.
        return face ? face->text(QAccessible::Name) : QString();
    }
    static bool pressAccessibly(QQuickItem* item) {
        QAccessibleInterface* face = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
        QAccessibleActionInterface* actions = face ? face->actionInterface() : nullptr;
        // The action is looked for first, so that false means "not offered". True says only that
        // the action was run; callers check its effect themselves.
        if (!actions || !actions->actionNames().contains(QAccessibleActionInterface::pressAction())) return false;
        actions->doAction(QAccessibleActionInterface::pressAction());
        drainEvents();
        return true;
    }
};

TEST_F(CapsuleViewTest, Recording) {
    // The job count and the rewrite flag go in before the capsule shows, so showRecording and the
    // update after it must leave both standing.
    panel->viewModel().setBackgroundJobCount(2);
    panel->viewModel().setIsRewriteTarget(true);
    panel->showRecording();
    panel->update(RecordingState::recording(), QStringLiteral("寫作"));
    // The bars are still folded right after showRecording. This step on the test clock opens them,
    // and the wait below covers the real-time growth to the full width of 67.
    clock.advance(40ms);
    ASSERT_TRUE(spinUntil([&] { return item("waveView")->width() >= 67; }, 3s));

    EXPECT_TRUE(shows(item("levelRow")));
    EXPECT_TRUE(shows(item("waveView")));
    EXPECT_FALSE(shows(item("processingText")));
    EXPECT_TRUE(shows(item("micLabel")));
    // Searched from the label itself, so a "labelText" belonging to some other item cannot answer
    // for it.
    EXPECT_EQ(item("micLabel")->findChild<QQuickItem*>("labelText")->property("text").toString(), "USB 麥克風");
    EXPECT_TRUE(shows(item("rewriteLabel")));
    EXPECT_TRUE(shows(item("modeLabel")));
    EXPECT_EQ(text("modeName"), "寫作");
    EXPECT_TRUE(shows(item("jobDot")));
    EXPECT_EQ(tooltip("cancelButton"), "取消");
    EXPECT_EQ(tooltip("confirmButton"), "完成並插入");
    // The microphone label above the rewrite label above the mode label above the capsule.
    EXPECT_LT(item("micLabel")->y(), item("rewriteLabel")->y());
    // y counts downwards and is relative to the parent, so these comparisons mean something only
    // while the four items share one parent.
    EXPECT_LT(item("rewriteLabel")->y(), item("modeLabel")->y());
    EXPECT_LT(item("modeLabel")->y(), item("levelRow")->y());
    // The window fits its content: 16 of margin around the capsule stack.
    EXPECT_EQ(window().frame().height(), qCeil(item("recordingIndicatorView")->implicitHeight() + 32));
    screenshot(quick(), "capsule-recording");

    // The buttons call whatever the view model holds.
    int cancels = 0;
    // Set while the capsule is already showing: the button has to look the handler up when it is
    // pressed, not keep the one from when it appeared.
    panel->viewModel().setOnCancel([&] { ++cancels; });
    // Emits the button's signal by name, past any mouse handling, so only the wiring behind the
    // signal is tested. The call's result is dropped; a wrong name would show up as a count of 0.
    QMetaObject::invokeMethod(item("cancelButton"), "activated");
    EXPECT_EQ(cancels, 1);
}

TEST_F(CapsuleViewTest, RecordingWithFoldedBarsIsJustTheButtons) {
    // The clock is not advanced here, which is what keeps the bars folded.
    panel->showRecording();
    EXPECT_FALSE(panel->viewModel().waveRevealed());
    // On each side an edge of 8, a button of 20 and a gap of 5, around a wave of width 0: 66 in
    // all. With the wave open the row is 133, and 16 of margin left and right make the frame of
    // 165 checked below.
    EXPECT_EQ(item("levelRow")->implicitWidth(), 8 + 20 + 5 + 0 + 5 + 20 + 8);
    // Measured with the bars open, so the frame does not change when they open.
    EXPECT_EQ(window().frame().width(), 8 + 20 + 5 + 67 + 5 + 20 + 8 + 32);
}

TEST_F(CapsuleViewTest, Processing) {
    panel->showRecording();
    // Opens the bars first, so that processing is entered from a fully shown recording row.
    clock.advance(40ms);
    // Jobs are still running, so if the dot goes away it is because of the state and not because
    // the count is 0.
    panel->viewModel().setBackgroundJobCount(3);
    panel->update(RecordingState::processing(), QStringLiteral("寫作"));
    EXPECT_TRUE(shows(item("levelRow")));
    EXPECT_TRUE(shows(item("processingText")));
    EXPECT_EQ(text("processingText"), "處理中");
    EXPECT_TRUE(shows(item("shimmer")));
    EXPECT_FALSE(shows(item("waveView")));
    EXPECT_FALSE(shows(item("confirmButton")));
    // Checked apart from visibility, because an item hidden by opacity alone still takes clicks in
    // Qt Quick. Cancel has to keep working while the text is processed.
    EXPECT_FALSE(item("confirmButton")->isEnabled());
    EXPECT_TRUE(item("cancelButton")->isEnabled());
    EXPECT_FALSE(shows(item("micLabel")));
    EXPECT_FALSE(shows(item("modeLabel")));
    EXPECT_TRUE(spinUntil([&] { return !shows(item("jobDot")); }, 2s)) << "the job dot is for recording only";
    screenshot(quick(), "capsule-processing");
}

TEST_F(CapsuleViewTest, Typing) {
    // No value means no mode is chosen, a case the label has to put into words.
    panel->showTyping(std::nullopt);
    EXPECT_TRUE(shows(item("typingRow")));
    EXPECT_FALSE(shows(item("levelRow")));
    EXPECT_TRUE(shows(item("typingField")));
    EXPECT_EQ(text("placeholder"), "輸入文字，按 Enter 送出");
    EXPECT_TRUE(shows(item("placeholder")));
    EXPECT_EQ(tooltip("sendButton"), "送出並插入");
    // Without a mode the label says so, with the placeholder symbol; it fades in.
    EXPECT_TRUE(spinUntil([&] { return shows(item("modeLabel")); }, 2s));
    EXPECT_EQ(text("modeName"), "無模式");
    EXPECT_TRUE(item("modeLabel")->property("isPlaceholder").toBool());
    EXPECT_FALSE(shows(item("micLabel")));
    screenshot(quick(), "capsule-typing");

    // The field and the view model's text go both ways; Return submits.
    int submits = 0;
    panel->viewModel().setOnTypingSubmit([&] { ++submits; });
    // From the view model to the field. Text in the field must also take the placeholder away.
    panel->viewModel().setTypingText(QStringLiteral("幫我寫一封信"));
    EXPECT_EQ(text("typingInput"), "幫我寫一封信");
    EXPECT_FALSE(shows(item("placeholder")));
    // The other direction: an edit made in the field arrives in the view model at once, with no
    // submit in between.
    item("typingInput")->setProperty("text", QStringLiteral("改過"));
    EXPECT_EQ(panel->viewModel().typingText(), "改過");
    QMetaObject::invokeMethod(item("sendButton"), "activated");
    // Exactly 1 also shows that neither of the two text changes above submitted anything.
    EXPECT_EQ(submits, 1);
}

TEST_F(CapsuleViewTest, ManualModeShowsItsTag) {
    // Set before the capsule opens, so showTyping has to keep the flag. The tag is waited for, as
    // the mode label fades in.
    panel->viewModel().setModeIsManualOverride(true);
    panel->showTyping(QStringLiteral("程式"));
    EXPECT_TRUE(spinUntil([&] { return shows(item("manualTag")); }, 2s));
    EXPECT_EQ(text("manualTag"), "· 手動");
}

TEST_F(CapsuleViewTest, PromptWithItsCard) {
    int actions = 0;
    // The arguments are title, message, main button's label and handler, then the second button's
    // label and handler. The second handler does nothing here.
    panel->showPrompt(QStringLiteral("麥克風權限"), QStringLiteral("請允許使用麥克風"), QStringLiteral("開啟設定"),
                      [&] { ++actions; }, QStringLiteral("稍後"), [] {});
    EXPECT_TRUE(shows(item("promptRow")));
    EXPECT_EQ(text("promptTitle"), "麥克風權限");
    EXPECT_EQ(tooltip("closeButton"), "關閉");
    // The confirm button says what the prompt's action does.
    EXPECT_EQ(tooltip("signInButton"), "開啟設定");
    EXPECT_EQ(item("signInButton")->property("tooltip").toString(), "開啟設定");
    EXPECT_FALSE(shows(item("modeLabel")));
    // It slides in while fading in.
    ASSERT_TRUE(spinUntil([&] { return quick()->property("contentOpacity").toDouble() >= 1; }, 3s));
    screenshot(quick(), "capsule-prompt");

    // The card follows the prompt by a delay on the test clock. The real-time wait above does not
    // move that clock, so it has to be advanced by hand.
    clock.advance(80ms);
    QQuickWindow* card = cardWindow().quickWindow();
    EXPECT_TRUE(card->isVisible());
    EXPECT_EQ(cardItem("cardTitle")->property("text").toString(), "麥克風權限");
    EXPECT_EQ(cardItem("cardMessage")->property("text").toString(), "請允許使用麥克風");
    EXPECT_TRUE(shows(cardItem("cardSecondaryButton")));
    EXPECT_EQ(cardItem("cardActionButton")->property("label").toString(), "開啟設定");
    EXPECT_GE(cardWindow().frame().width(), 280);
    // Waits for the fade to end so that the picture shows the card at full opacity.
    ASSERT_TRUE(spinUntil([&] { return cardWindow().quickWindow()->property("contentOpacity").toDouble() >= 1; }, 3s));
    screenshot(card, "prompt-card");

    // The card's main button runs the action, then both close.
    QMetaObject::invokeMethod(cardItem("cardActionButton"), "activated");
    EXPECT_EQ(actions, 1);
    // Reads the pointer taken before the close, which relies on the panel hiding the card's window
    // rather than destroying it.
    EXPECT_TRUE(spinUntil([&] { return !card->isVisible(); }, 3s));
    EXPECT_TRUE(panel->viewModel().state().is(RecordingState::Kind::idle));
}

// A title longer than the card's line (the copy notice in English) wraps inside the card rather
// than being cut, and the card grows with it.
TEST_F(CapsuleViewTest, ALongCardTitleWraps) {
    panel->showPrompt(QStringLiteral("No text field here; the text is copied"), QStringLiteral("Some dictated words."),
                      QStringLiteral("Copy"), [] {});
    clock.advance(80ms);
    ASSERT_TRUE(cardWindow().quickWindow()->isVisible());
    QQuickItem* title = cardItem("cardTitle");
    ASSERT_TRUE(title);
    // Two conditions together: the text is not cut off, and it takes exactly two lines. A title
    // shortened to fit would fail the first.
    EXPECT_FALSE(title->property("truncated").toBool());
    EXPECT_EQ(title->property("lineCount").toInt(), 2);
    QQuickItem* close = cardItem("cardCloseButton");
    // Both boxes are mapped to scene coordinates, so they can be compared whatever parents the two
    // items have.
    const QRectF titleBox = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
    const QRectF closeBox = close->mapRectToScene(QRectF(0, 0, close->width(), close->height()));
    EXPECT_LE(titleBox.right(), closeBox.left());
    // The message starts below the two lines.
    EXPECT_GE(cardItem("cardMessage")->mapToScene(QPointF(0, 0)).y(), titleBox.bottom());
    screenshot(cardWindow().quickWindow(), "prompt-card-long-title");
}

TEST_F(CapsuleViewTest, Notices) {
    // The flag picks the symbol: true gives the neutral microphone, false the warning triangle
    // further down.
    panel->showNotice(QStringLiteral("沒有偵測到語音"), true, 2s);
    EXPECT_TRUE(shows(item("notice")));
    EXPECT_EQ(text("noticeText"), "沒有偵測到語音");
    EXPECT_EQ(item("noticeSymbol")->property("name").toString(), "mic.slash.fill");
    EXPECT_FALSE(shows(item("levelRow")));
    screenshot(quick(), "capsule-notice-neutral");

    // 11 characters repeated 20 times make 220, far more than one line fits within the 720 limit,
    // so the text must be cut and the window must stop growing.
    const QString longMessage = QString(QStringLiteral("連線失敗，請稍後再試。")).repeated(20);
    // Replaces the notice on show without a dismiss between the two.
    panel->showNotice(longMessage, false, 3s);
    EXPECT_EQ(item("noticeSymbol")->property("name").toString(), "exclamationmark.triangle.fill");
    EXPECT_EQ(item("noticeText")->property("lineCount").toInt(), 1);
    EXPECT_TRUE(item("noticeText")->property("truncated").toBool());
    EXPECT_LE(window().frame().width(), 720);
    screenshot(quick(), "capsule-notice-error");
}

TEST_F(CapsuleViewTest, IdleDrawsNothing) {
    panel->showRecording();
    // Without animation the capsule has to be gone when the call returns, so the checks below do
    // not wait.
    panel->dismiss(false);
    EXPECT_FALSE(shows(item("recordingIndicatorView")));
    EXPECT_FALSE(quick()->isVisible());
}

TEST_F(CapsuleViewTest, SecureInputAlert) {
    SecureInputAlertPanel alert(alertServices());
    // The last argument marks the lock as prolonged, which changes the message.
    alert.show(QStringLiteral("密碼管理器"), SecureInputCulpritKind::knownApp, true);
    ASSERT_TRUE(alert.isShown());
    // The cast is unchecked. It holds because the window came from the factory in alertServices,
    // which must go on making QuickFloatingWindow objects.
    auto* w = static_cast<QuickFloatingWindow*>(alert.window())->quickWindow();
    auto find = [&](const char* name) { return w->findChild<QQuickItem*>(QString::fromLatin1(name)); };
    EXPECT_EQ(find("alertTitle")->property("text").toString(), "快捷鍵暫時失效");
    // The expected text comes from the shared message function, so this tests that the name, kind
    // and duration reach it, not the wording. Note the order: show takes the kind before the
    // prolonged flag, the function after it.
    EXPECT_EQ(find("alertMessage")->property("text").toString(),
              secureInputMessage(QStringLiteral("密碼管理器"), true, SecureInputCulpritKind::knownApp));
    EXPECT_TRUE(shows(find("alertGoButton")));
    EXPECT_EQ(alert.window()->frame().width(), 360);
    // The picture is taken only once the window is exposed, since before that it may not have
    // rendered a frame.
    ASSERT_TRUE(spinUntil([&] { return w->isExposed(); }, 3s));
    drainEvents();
    screenshot(w, "secure-input-alert");
    alert.dismiss();
    // Runs the pending deletions now, while the alert and the fixture they may refer to still
    // exist.
    flushDeletes();
}

// The close button ends the window it sits in, from inside that window's own click or its press
// through the accessibility bus: the window must outlive either. The background that drags the
// alert is no button.
TEST_F(CapsuleViewTest, SecureInputAlertClosesFromItsOwnButton) {
    // Each round builds a new alert, so the dismissal remembered by the first cannot keep the
    // second from showing.
    for (const bool accessibly : {false, true}) {
        SCOPED_TRACE(accessibly ? "press action" : "mouse click");
        SecureInputAlertPanel alert(alertServices());
        alert.show(QStringLiteral("密碼管理器"), SecureInputCulpritKind::knownApp, false);
        ASSERT_TRUE(alert.isShown());
        auto* w = static_cast<QuickFloatingWindow*>(alert.window())->quickWindow();
        ASSERT_TRUE(spinUntil([&] { return w->isExposed(); }, 3s));
        QQuickItem* close = w->findChild<QQuickItem*>(QStringLiteral("alertCloseButton"));
        ASSERT_TRUE(close);
        if (accessibly) {
            EXPECT_EQ(accessibleName(close), QStringLiteral("關閉視窗"));
            EXPECT_FALSE(pressAccessibly(w->findChild<QQuickItem*>(QStringLiteral("alertBox"))));
            ASSERT_TRUE(pressAccessibly(close));
        } else {
            // mouseClick takes window coordinates, so the button's centre is mapped out of its own
            // coordinate system first.
            const QPoint centre = close->mapToScene(QPointF(close->width() / 2, close->height() / 2)).toPoint();
            QTest::mouseClick(w, Qt::LeftButton, {}, centre);
        }
        // No wait: the alert counts as closed as soon as the click or press returns, even though
        // its window may be deleted only later.
        EXPECT_FALSE(alert.isShown());
        EXPECT_TRUE(alert.dismissedThisEpisode);
        // After this, w and close may point to deleted objects. Nothing in the round uses them
        // again, and the next round looks them up anew.
        flushDeletes();
    }
}

// Each of the prompt card's buttons does its own thing when pressed through the accessibility
// bus, without the card ever taking the keyboard focus.
TEST_F(CapsuleViewTest, PromptCardButtonsAnswerThePressAction) {
    // The two numbers are how often the main and the second handler must have run after one press.
    // The second button expects 0 and 1; the close button expects 0 and 0, as it ends the prompt
    // without calling either.
    const struct {
        const char* button;
        const char* name;
        int actions;
        int laters;
    } cases[] = {
        {"cardActionButton", "開啟設定", 1, 0},
        {"cardSecondaryButton", "稍後", 0, 1},
        {"cardCloseButton", "關閉視窗", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        // Counted afresh each round. The handlers capture these by reference, so the prompt has to
        // be over before the round ends; the idle check at the bottom confirms that.
        int actions = 0;
        int laters = 0;
        panel->showPrompt(QStringLiteral("麥克風權限"), QStringLiteral("請允許使用麥克風"), QStringLiteral("開啟設定"),
                          [&] { ++actions; }, QStringLiteral("稍後"), [&] { ++laters; });
        clock.advance(80ms);
        QQuickWindow* card = cardWindow().quickWindow();
        ASSERT_TRUE(spinUntil([&] { return card->isVisible(); }, 3s));
        // Checked on the window itself, since a window with this flag asks the desktop never to
        // give it the keyboard.
        EXPECT_TRUE(card->flags().testFlag(Qt::WindowDoesNotAcceptFocus));
        QQuickItem* button = cardItem(c.button);
        ASSERT_TRUE(button);
        EXPECT_EQ(accessibleName(button), QString::fromUtf8(c.name));
        ASSERT_TRUE(pressAccessibly(button));
        EXPECT_EQ(actions, c.actions);
        EXPECT_EQ(laters, c.laters);
        EXPECT_FALSE(button->hasActiveFocus());
        // The next round calls showPrompt on the same panel, so the card must be hidden and the
        // state idle before it starts.
        EXPECT_TRUE(spinUntil([&] { return !card->isVisible(); }, 3s));
        EXPECT_TRUE(panel->viewModel().state().is(RecordingState::Kind::idle));
    }
}


TEST_F(CapsuleViewTest, TheDesktopsReduceMotionStillsButtonGrowthAndTheShimmer) {
    FakeReduceMotionSetting desktop(true);
    windows.followReduceMotion(desktop);
    EXPECT_TRUE(windows.ui().reduceMotion()) << "read at once";

    panel->showRecording();
    QQuickItem* button = item("cancelButton");
    QQuickItem* face = button->findChild<QQuickItem*>("buttonFace");
    ASSERT_TRUE(face);
    // Stands in for the pointer, which the offscreen window does not have over it.
    button->setProperty("hovered", true);
    // The condition is never true, so this simply runs the event loop for 300 ms, time enough for
    // an unwanted growth to show.
    spinUntil([] { return false; }, 300ms);
    EXPECT_EQ(face->scale(), 1) << "no growth on hover under reduce motion";
    // The tooltip bubble still comes.
    EXPECT_TRUE(spinUntil([&] { return shows(button->findChild<QQuickItem*>("tooltipBubble")); }, 2s));

    // The button is still marked hovered, so the growth has to come from the setting's change
    // alone, with no new hover.
    desktop.set(false);
    EXPECT_FALSE(windows.ui().reduceMotion()) << "followed when the desktop changes it";
    EXPECT_TRUE(spinUntil([&] { return face->scale() >= 1.15; }, 2s));
    button->setProperty("hovered", false);

    panel->update(RecordingState::processing(), QStringLiteral("寫作"));
    QQuickItem* shimmer = item("shimmer");
    EXPECT_TRUE(spinUntil([&] { return shimmer->property("phase").toDouble() > 0; }, 2s)) << "the highlight sweeps";
    desktop.set(true);
    EXPECT_EQ(shimmer->property("phase").toDouble(), 0) << "and stands still at once under reduce motion";
    // Phase 0 right after the change could also be an animation starting over. Still 0 after 300
    // ms means it has stopped.
    spinUntil([] { return false; }, 300ms);
    EXPECT_EQ(shimmer->property("phase").toDouble(), 0);
}

// The banner hosted the way the program's own windows host it: in another engine, which only
// adds the indicator's symbols.
class SecureInputBannerViewTest : public ::testing::Test {
protected:
    SecureInputBannerViewTest() {
        // Must come before the component is created, as the banner's symbol is loaded through this
        // engine.
        IndicatorWindows::addSymbolProvider(engine);
        QQmlComponent component(&engine);
        // The text is given a URL inside the indicator's QML directory, so SecureInputBanner is
        // found as a neighbouring type without an import. The host is 640 wide and leaves 40 on
        // each side, which gives the banner 560.
        component.setData(R"(
import QtQuick
Window {
    id: host
    required property QtObject model
    width: 640
    height: 200
    color: sys.window
    SystemPalette { id: sys }
    SecureInputBanner { objectName: "banner"; banner: host.model; x: 40; y: 8; width: host.width - 80 }
})",
                          QUrl(QStringLiteral("qrc:/Murvo/Indicator/qml/BannerHost.qml")));
        // The host declares model as required, so it must be passed in at creation; set
        // afterwards, it would be too late and creation would fail.
        window.reset(qobject_cast<QQuickWindow*>(
            component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue<QObject*>(&model)}})));
        // A constructor cannot use the ASSERT macros, which return from the function. The failure
        // is recorded here, and each test stops by asserting the window first.
        if (!window) ADD_FAILURE() << component.errorString().toStdString();
    }
    ~SecureInputBannerViewTest() override {
        // The window goes before the model it is bound to and the engine that runs it, and the
        // deletions this leaves pending are then carried out while both still exist.
        window.reset();
        QuickCapsule::flushDeletes();
    }
    QQuickItem* find(const char* name) { return window->findChild<QQuickItem*>(QString::fromLatin1(name)); }
    // Unlike the capsule's helper, this one needs the item to exist.
    QString text(const char* name) { return find(name)->property("text").toString(); }

    // Members are destroyed in reverse order, so the engine, declared first, outlives the model
    // and the window.
    QQmlEngine engine;
    SecureInputBannerModel model;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(SecureInputBannerViewTest, EachCulpritKind) {
    ASSERT_TRUE(window);
    window->show();
    struct Case {
        Kind kind;
        bool prolonged;
        const char* picture;
    };
    const Case cases[] = {
        {Kind::knownApp, false, "secure-input-banner-known"},
        {Kind::knownApp, true, "secure-input-banner-known-prolonged"},
        {Kind::loginWindow, false, "secure-input-banner-login-window"},
        {Kind::staleLock, false, "secure-input-banner-stale-lock"},
        {Kind::unknown, false, "secure-input-banner-unknown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        // The same name is passed for every kind, so what differs in the message and the button
        // comes from the kind and the duration.
        model.setContent(QStringLiteral("密碼管理器"), c.kind, c.prolonged);
        QQuickItem* banner = find("banner");
        ASSERT_TRUE(QuickCapsule::shows(banner));
        EXPECT_EQ(text("bannerTitle"), "快捷鍵暫時失效");
        EXPECT_EQ(text("bannerMessage"), secureInputMessage(QStringLiteral("密碼管理器"), c.prolonged, c.kind));
        EXPECT_EQ(find("bannerSymbol")->property("status").toInt(), 1) << "the symbol is drawn (Image.Ready)";
        QQuickItem* go = find("bannerGoButton");
        // Only a known app offers somewhere to go; the other kinds must not show the button.
        EXPECT_EQ(QuickCapsule::shows(go), c.kind == Kind::knownApp);
        EXPECT_EQ(banner->width(), 560) << "it takes the width it is given";
        // Gives the layout time to settle before its sizes are read.
        spinUntil([] { return false; }, 50ms);
        // The message shows whole, however long.
        QQuickItem* message = find("bannerMessage");
        EXPECT_GE(message->height(), message->property("implicitHeight").toDouble());
        EXPECT_FALSE(message->property("truncated").toBool());
        // The message's bottom edge, in the banner's coordinates, must leave the 12 of padding
        // below it. The 0.5 allows for fractional positions.
        EXPECT_LE(message->mapToItem(banner, QPointF(0, message->height())).y(), banner->height() - 12 + 0.5);
        if (c.kind == Kind::knownApp) {
            // The button stands at the trailing edge, beyond the flexible space.
            EXPECT_NEAR(go->mapToItem(banner, QPointF(go->width(), 0)).x(), banner->width() - 12, 0.5);
            EXPECT_EQ(go->property("label").toString(), "前往處理");
        }
        QuickCapsule::screenshot(window.get(), QString::fromLatin1(c.picture));
    }

    // "前往處理" reaches the model.
    QList<qint64> activated;
    // The first service names the process to activate, the second records the request. A press
    // must carry the 77 from one to the other.
    SecureInputBannerModel withServices({[] { return std::optional<qint64>(77); }, [&](qint64 pid) {
                                             activated << pid;
                                             return true;
                                         }});
    // Swapping the host's model rebinds the banner, so the content set next has to come from the
    // new one.
    window->setProperty("model", QVariant::fromValue<QObject*>(&withServices));
    withServices.setContent(QStringLiteral("Notes"), Kind::knownApp, false);
    QMetaObject::invokeMethod(find("bannerGoButton"), "activated");
    EXPECT_EQ(activated, QList<qint64>({77}));
    // withServices is a local and dies before the window does, so the host must stop pointing at
    // it. The last check also works through the fixture's own model.
    window->setProperty("model", QVariant::fromValue<QObject*>(&model));

    // No culprit: no banner.
    model.setContent(std::nullopt, Kind::unknown, false);
    EXPECT_FALSE(QuickCapsule::shows(find("banner")));
}

TEST_F(SecureInputBannerViewTest, SqueezedOnlyANamedCulpritsMessageGivesWay) {
    ASSERT_TRUE(window);
    window->show();
    QQuickItem* banner = find("banner");
    QQuickItem* message = find("bannerMessage");
    // 300 by 40 is too small for this message, so something has to give: either the text is cut or
    // it runs past the banner.
    banner->setWidth(300);
    banner->setHeight(40);
    model.setContent(QStringLiteral("一個名字很長很長的密碼管理程式"), Kind::knownApp, true);
    spinUntil([] { return false; }, 50ms);
    EXPECT_LT(message->height(), message->property("implicitHeight").toDouble());
    EXPECT_TRUE(message->property("truncated").toBool());

    // Same name, same duration, same size: only the kind changes, so the message keeping its full
    // height is due to the kind alone.
    model.setContent(QStringLiteral("一個名字很長很長的密碼管理程式"), Kind::unknown, true);
    spinUntil([] { return false; }, 50ms);
    EXPECT_GE(message->height(), message->property("implicitHeight").toDouble());
    EXPECT_FALSE(message->property("truncated").toBool());
}

}  // namespace
