/*
 * Stands in for the platform and the account behind the onboarding screens, so that a test decides
 * each answer they get. services() hands out pointers to the fixture's own defaults, centre, clock
 * and account, plus callbacks that read or count in its fields when they are called. A test can
 * therefore change a field after the services are built, and the next call sees it. Since those
 * callbacks and pointers refer back to the fixture, it must stay in place and outlive whatever
 * holds the services.
 */
#pragma once

#include "TestSupport.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "ui/onboarding/OnboardingAccount.h"
#include "ui/onboarding/OnboardingServices.h"

#include <QCoro/QCoroSignal>

#include <functional>

namespace murvo::test {

// An account whose sign-in and start-up restore the test decides.
class FakeOnboardingAccount : public OnboardingAccount {
    Q_OBJECT
public:
    bool isAuthenticated() const override { return authenticated; }
    bool hasRestoredSession() const override { return restored; }
    QString userEmail() const override { return email; }
    void signIn(bool forceFreshLogin) override { signIns.push_back(forceFreshLogin); }
    QCoro::Task<void> awaitRestoredSession() override {
        if (!restored) co_await qCoro(this, &FakeOnboardingAccount::restoreFinished);
    }
    SignInStatusModel* signInStatus() override { return status; }

    void setAuthenticated(bool value) {
        authenticated = value;
        emit isAuthenticatedChanged();
    }
    // Both flags are set before either signal goes out, so a listener reads the final values and a
    // later awaitRestoredSession() returns without waiting.
    void finishRestore(bool signedIn) {
        authenticated = signedIn;
        restored = true;
        emit hasRestoredSessionChanged();
        emit restoreFinished();
    }

    bool authenticated = false;
    // Starts as restored; a test that wants awaitRestoredSession() to suspend sets this to false
    // first and then calls finishRestore().
    bool restored = true;
    QString email;
    std::vector<bool> signIns;
    SignInStatusModel* status = nullptr;

signals:
    void restoreFinished();
};

// Defaults in a temporary file, a private notification centre, virtual time, and permission
// answers the test sets.
struct OnboardingFixture {
    OnboardingServices services(bool preview = false) {
        OnboardingServices s;
        s.defaults = &defaults;
        s.center = &center;
        s.clock = &clock;
        s.account = &account;
        s.isAccessibilityTrusted = [this] { return accessibilityTrusted; };
        // Accessibility as a whole includes the keys.
        s.hasKeyboardAccess = [this] { return keyboardAccess || accessibilityTrusted; };
        s.promptAccessibility = [this] { ++accessibilityPrompts; };
        s.setHotkeyHandler = [this](std::function<void()> handler) { hotkeyHandler = std::move(handler); };
        s.hasScreenRecording = [this] { return screenRecording; };
        s.requestScreenRecording = [this] { ++screenRequests; };
        s.isMicrophoneGranted = [this] { return microphone; };
        s.openMicrophoneSettings = [this] { ++microphoneSettingsOpened; };
        s.isPreview = preview;
        return s;
    }

    // Counts exact matches among the names recorded since construction, and gives 0 for a name not
    // posted.
    int posts(const char* name) const {
        int count = 0;
        for (const QString& posted : posted)
            if (posted == QLatin1String(name)) ++count;
        return count;
    }

    OnboardingFixture() {
        QObject::connect(&center, &NotificationCenter::posted, &center,
                         [this](const Notification& n) { posted << n.name; });
    }

    TempFolder folder;
    // Built from a path inside the folder, so the folder has to be declared before it.
    UserDefaults defaults{folder.path(QStringLiteral("defaults.json"))};
    NotificationCenter center;
    FakeClock clock;
    FakeOnboardingAccount account;
    bool accessibilityTrusted = false;
    bool keyboardAccess = false;
    bool screenRecording = false;
    // Granted from the start, unlike the other permissions, so recording tests skip the microphone
    // question unless they ask for it.
    bool microphone = true;
    int accessibilityPrompts = 0;
    int screenRequests = 0;
    int microphoneSettingsOpened = 0;
    // Whatever was last registered as the handler; calling it plays the part of a hotkey press,
    // and an empty one means that nobody listens.
    std::function<void()> hotkeyHandler;
    QStringList posted;
};

}  // namespace murvo::test
