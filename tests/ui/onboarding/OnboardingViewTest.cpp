// The onboarding pages offscreen: every step loads, and the header's and steps' buttons
// drive the host.
#include "KitScene.h"
#include "OnboardingFixture.h"
#include "data/SettingsKeys.h"
#include "ui/onboarding/HotkeyStepModel.h"
#include "ui/onboarding/OnboardingRecordingManager.h"
#include "ui/onboarding/OnboardingViewModel.h"

#include <QQmlContext>

#include <gtest/gtest.h>

using namespace murvo;
using namespace murvo::test;
using S = OnboardingStep;

namespace {

struct OnboardingViewTest : ::testing::Test, KitScene, OnboardingFixture {
    void show(S step) {
        OnboardingRecordingManager::Ports ports;
        ports.isMicrophoneGranted = [] { return true; };
        auto* manager = new OnboardingRecordingManager(ports, OnboardingFixture::defaults, clock);
        model = std::make_unique<OnboardingViewModel>(services(), step, manager, [this] { ++completions; },
                                                      QStringLiteral("BETA"));
        engine.rootContext()->setContextProperty(QStringLiteral("onboardingModel"), model.get());
        ASSERT_TRUE(load(QStringLiteral(R"(
            Item { width: 880; height: 640
                   Loader { anchors.fill: parent; source: "qrc:/Murvo/Onboarding/qml/OnboardingView.qml"
                            onLoaded: item.model = onboardingModel } })")));
        ASSERT_TRUE(spinUntil([this] { return stepPage() != nullptr; }));
    }
    QQuickItem* stepPage() const {
        QQuickItem* loader = item("stepLoader");
        return loader ? qvariant_cast<QQuickItem*>(loader->property("item")) : nullptr;
    }
    QQuickItem* inStep(const char* name) const { return itemIn(stepPage(), name); }
    // Screenshots wait for the step's entrance to end.
    void settledScreenshot(const QString& name) {
        spinUntil([this] { return item("stepLoader")->opacity() >= 1.0; }, std::chrono::seconds(2));
        screenshot(name);
    }
    static void click(QQuickItem* button) {
        ASSERT_TRUE(button);
        QMetaObject::invokeMethod(button, "clicked");
        drainEvents();
    }
    QString textOf(QQuickItem* parent, const char* name) const {
        QQuickItem* found = itemIn(parent, name);
        return found ? found->property("text").toString() : QString();
    }
    int marksOf(const char* place) const {
        int count = 0;
        for (QQuickItem* mark : itemsIn(item("header"), "progressMark"))
            if (mark->property("place").toString() == QLatin1String(place)) ++count;
        return count;
    }

    std::unique_ptr<OnboardingViewModel> model;
    int completions = 0;
};

TEST_F(OnboardingViewTest, ButtonsWalkThroughEveryStep) {
    account.authenticated = false;
    accessibilityTrusted = true;
    show(S::welcome);
    EXPECT_EQ(textOf(item("header"), "stepTitle"), QStringLiteral("選擇工具"));
    EXPECT_EQ(item("backButton")->opacity(), 0);
    EXPECT_EQ(item("skipButton")->opacity(), 0);
    EXPECT_EQ(itemsIn(stepPage(), "toolRow").size(), 4);
    EXPECT_EQ(textOf(inStep("continueButton"), "buttonTitle"), QStringLiteral("用 Claude 開始"));
    QMetaObject::invokeMethod(itemsIn(stepPage(), "toolRow").at(3), "picked");
    drainEvents();
    EXPECT_EQ(model->tool(), OnboardingTool::other);
    EXPECT_EQ(textOf(inStep("continueButton"), "buttonTitle"), QStringLiteral("用 你的工具 開始"));
    settledScreenshot(QStringLiteral("onboarding-welcome"));

    click(inStep("continueButton"));
    ASSERT_EQ(model->currentStep(), S::login);
    ASSERT_TRUE(spinUntil([this] { return inStep("googleButton") != nullptr; }));
    EXPECT_TRUE(inStep("signInCard")->isVisible());
    EXPECT_EQ(marksOf("passed"), 1);
    click(inStep("googleButton"));
    EXPECT_EQ(account.signIns.size(), 1u);
    EXPECT_EQ(textOf(inStep("googleButton"), "buttonTitle"), QStringLiteral("重新開啟登入"));
    settledScreenshot(QStringLiteral("onboarding-login"));

    account.email = QStringLiteral("ada@example.com");
    account.setAuthenticated(true);  // the host moves on by itself
    ASSERT_EQ(model->currentStep(), S::practice);
    ASSERT_TRUE(spinUntil([this] { return inStep("practiceButton") != nullptr; }));
    EXPECT_EQ(item("skipButton")->opacity(), 1);
    EXPECT_EQ(textOf(inStep("practiceButton"), "buttonTitle"), QStringLiteral("開始錄音"));
    click(inStep("practiceButton"));
    ASSERT_TRUE(spinUntil([this] { return model->practiceManager()->state() == OnboardingRecordingManager::State::recording; }));
    ASSERT_TRUE(spinUntil([this] {
        QQuickItem* slot = inStep("capsuleSlot");
        return slot && slot->property("item").value<QQuickItem*>() != nullptr;
    }));
    EXPECT_EQ(textOf(inStep("practiceButton"), "buttonTitle"), QStringLiteral("結束錄音"));
    settledScreenshot(QStringLiteral("onboarding-practice"));

    click(item("skipButton"));
    ASSERT_EQ(model->currentStep(), S::personalize);
    ASSERT_TRUE(spinUntil([this] { return inStep("featureTab") != nullptr; }));
    EXPECT_EQ(itemsIn(stepPage(), "featureTab").size(), 3);
    EXPECT_EQ(textOf(stepPage(), "featureHint"), QStringLiteral("完成後，到側欄「字典」加入第一個詞。"));
    QMetaObject::invokeMethod(itemsIn(stepPage(), "featureTab").at(2), "picked");
    drainEvents();
    EXPECT_TRUE(inStep("screenContextButton")->isVisible());
    settledScreenshot(QStringLiteral("onboarding-personalize"));

    click(item("backButton"));
    ASSERT_EQ(model->currentStep(), S::practice);
    ASSERT_TRUE(spinUntil([this] { return inStep("practiceButton") != nullptr; }));
    click(item("skipButton"));
    ASSERT_TRUE(spinUntil([this] { return inStep("featureTab") != nullptr; }));
    click(inStep("continueButton"));
    ASSERT_EQ(model->currentStep(), S::hotkey);
    ASSERT_TRUE(spinUntil([this] { return inStep("recorderRow") != nullptr; }));
    EXPECT_EQ(textOf(stepPage(), "stageEyebrow"), QStringLiteral("測試快捷鍵・2／2"));
    EXPECT_TRUE(inStep("waitingRow")->isVisible());
    ASSERT_TRUE(hotkeyHandler);
    hotkeyHandler();
    drainEvents();
    EXPECT_TRUE(inStep("detectedRow")->isVisible());
    EXPECT_EQ(inStep("continueButton")->property("emphasis").toString(), QStringLiteral("primary"));
    settledScreenshot(QStringLiteral("onboarding-hotkey"));

    click(inStep("continueButton"));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(OnboardingFixture::defaults.boolValue(QString::fromLatin1(keys::onboardingCompleted)));
}

TEST_F(OnboardingViewTest, HotkeyStepWithoutAccessibilityOffersTheSettings) {
    account.authenticated = true;
    show(S::hotkey);
    EXPECT_EQ(textOf(stepPage(), "stageEyebrow"), QStringLiteral("測試快捷鍵・1／2"));
    EXPECT_TRUE(inStep("permissionButton")->isVisible());
    EXPECT_FALSE(inStep("continueButton")->isVisible());
    click(inStep("permissionButton"));
    EXPECT_EQ(accessibilityPrompts, 1);
    // The demonstration is not built in here: its slot simply stays empty.
    EXPECT_EQ(inStep("hotkeyDemoLoader")->property("status").toInt(), 3 /* Loader.Error */);
    settledScreenshot(QStringLiteral("onboarding-hotkey-permission"));
}

}  // namespace
