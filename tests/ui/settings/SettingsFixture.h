#pragma once

#include "TestSupport.h"
#include "data/SyncMarker.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "ui/settings/LaunchAtLogin.h"
#include "ui/settings/SettingsMicrophoneState.h"
#include "ui/settings/SettingsViewModel.h"

#include <QStringList>

#include <memory>

namespace murvo::test {

struct RecordingSyncMarker final : SyncMarker {
    // Counts only marks for preferences; the other marks are ignored.
    int prefsMarks = 0;
    void markModeDirty(const QUuid&) override {}
    void markModeDeleted(const QUuid&) override {}
    void markWordDirty(const QString&) override {}
    void markWordDeleted(const QString&) override {}
    void markCategoryDirty(const QString&) override {}
    void markCategoryDeleted(const QString&) override {}
    void markPrefsDirty() override { ++prefsMarks; }
};

// A settings page's view model over temporary defaults, a fake clock, its own notification
// centre, a temporary autostart entry and hooks that record what the page asked for.
struct SettingsFixture {
    SettingsFixture()
        : defaults(folder.path(QStringLiteral("defaults.json"))),
          login(folder.path(QStringLiteral("autostart/ai.murvo.app.desktop")), QStringLiteral("/opt/murvo/bin/murvo")),
          microphone(nullptr, nullptr, defaults, [this]() -> QCoro::Task<InputDeviceSnapshot> {
              // Runs once for each load, so a test can tell a fresh load from a list that was
              // kept.
              ++snapshotLoads;
              co_return InputDeviceSnapshot(snapshot);  // a copy: the task moves what it returns
          }) {}

    SettingsSystem system() {
        SettingsSystem s;
        s.microphoneGranted = [this] { return micGranted; };
        s.accessibilityGranted = [this] { return accessibilityGranted; };
        s.screenRecordingGranted = [this] { return screenGranted; };
        s.requestMicrophoneAccess = [this]() -> QCoro::Task<bool> {
            calls << QStringLiteral("requestMicrophone");
            // The answer to a request is separate from micGranted, which the permission check
            // reads, so a test can see which of the two the model used.
            co_return micAnswer;
        };
        s.promptAccessibility = [this] { calls << QStringLiteral("promptAccessibility"); };
        s.requestScreenRecording = [this] { calls << QStringLiteral("requestScreenRecording"); };
        s.secureInputReported = [this] { return secureInputReported; };
        s.notificationsAuthorized = [this]() -> QCoro::Task<bool> { co_return notificationsOn; };
        s.openNotificationSettings = [this] { calls << QStringLiteral("openNotificationSettings"); };
        s.startStandby = [this] { calls << QStringLiteral("startStandby"); };
        s.stopStandby = [this] { calls << QStringLiteral("stopStandby"); };
        // The flag is written as a number, so showing gives "dock:1" and hiding "dock:0".
        s.applyDockVisibility = [this](bool show) { calls << QStringLiteral("dock:%1").arg(show); };
        s.bundle = [] { return LocalizationBundle(); };
        s.serviceDomain = QStringLiteral("murvo.example");
        s.diagnosticsFolder = QStringLiteral("/home/user/.local/share/ai.murvo.app/crash-reports");
        s.openDiagnosticsFolder = [this] { calls << QStringLiteral("openDiagnosticsFolder"); };
        return s;
    }

    std::unique_ptr<SettingsViewModel> makeModel() {
        return std::make_unique<SettingsViewModel>(defaults, clock, center, sync, login, &microphone, system());
    }

    // Members are built in the order declared here, whatever the constructor lists. The defaults
    // and the login entry take their paths from the folder, and the microphone state takes the
    // defaults, so the folder has to stay first.
    TempFolder folder;
    UserDefaults defaults;
    FakeClock clock;
    NotificationCenter center;
    RecordingSyncMarker sync;
    LaunchAtLogin login;
    InputDeviceSnapshot snapshot;
    int snapshotLoads = 0;
    SettingsMicrophoneState microphone;
    bool micGranted = false;
    bool accessibilityGranted = false;
    bool screenGranted = false;
    bool micAnswer = true;
    bool notificationsOn = true;
    bool secureInputReported = true;
    QStringList calls;
};

}  // namespace murvo::test
