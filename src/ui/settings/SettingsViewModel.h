#pragma once

#include "ui/settings/SettingsMicrophoneState.h"
#include "ui/settings/SettingsSystem.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>

namespace murvo {

class Clock;
class HotkeyRecorderViewModel;
class LaunchAtLogin;
class NotificationCenter;
class SyncMarker;
class Timer;
class UserDefaults;

// The settings page: every preference read from and written straight to the user defaults
// (the rest of the program reads the keys when it needs them), the launch-at-login entry, the
// permission flags re-read every 2 s while the page is shown, the secure-input warning's
// notification state and the microphone row over the window's kept microphone state.
// Made afresh each time the page shows. Texts are source texts; the page looks them up. Main
// thread.
class SettingsViewModel : public QObject {
    Q_OBJECT
    // Shortcuts.
    Q_PROPERTY(QObject* hotkeyRecorder READ hotkeyRecorderObject CONSTANT)
    Q_PROPERTY(QString modeSwitchModifier READ modeSwitchModifier WRITE setModeSwitchModifier NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList modifierChoices READ modifierChoices CONSTANT)
    Q_PROPERTY(int modifierIndex READ modifierIndex NOTIFY settingsChanged)
    // Hotkey protection, shown only where the desktop reports secure input.
    Q_PROPERTY(bool showsHotkeyProtection READ showsHotkeyProtection CONSTANT)
    Q_PROPERTY(bool notificationStatusKnown READ notificationStatusKnown NOTIFY notificationStatusChanged)
    Q_PROPERTY(bool notificationAuthorized READ notificationAuthorized NOTIFY notificationStatusChanged)
    // Whether the desktop has notification settings to open (the button shows only then).
    Q_PROPERTY(bool canOpenNotificationSettings READ canOpenNotificationSettings CONSTANT)
    Q_PROPERTY(QString hotkeyProtectionDetail READ hotkeyProtectionDetail NOTIFY notificationStatusChanged)
    // Language and input.
    Q_PROPERTY(QVariantList speechLanguages READ speechLanguages CONSTANT)
    Q_PROPERTY(QString speechLanguageCode READ speechLanguageCode NOTIFY settingsChanged)
    Q_PROPERTY(int speechLanguageIndex READ speechLanguageIndex NOTIFY settingsChanged)
    Q_PROPERTY(QObject* microphone READ microphoneObject CONSTANT)
    Q_PROPERTY(QString microphoneLabel READ microphoneLabel NOTIFY microphoneLabelChanged)
    Q_PROPERTY(bool showMicPicker READ showMicPicker WRITE setShowMicPicker NOTIFY showMicPickerChanged)
    Q_PROPERTY(bool screenContextEnabled READ screenContextEnabled WRITE setScreenContextEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool alwaysListening READ alwaysListening WRITE setAlwaysListening NOTIFY settingsChanged)
    Q_PROPERTY(bool enableSoundEffects READ enableSoundEffects WRITE setEnableSoundEffects NOTIFY settingsChanged)
    // System volume.
    Q_PROPERTY(QString systemVolumeMode READ systemVolumeMode WRITE setSystemVolumeMode NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList systemVolumeOptions READ systemVolumeOptions CONSTANT)
    // Appearance and capsule.
    Q_PROPERTY(QString appearanceMode READ appearanceMode WRITE setAppearanceMode NOTIFY settingsChanged)
    Q_PROPERTY(QStringList appearanceModes READ appearanceModes CONSTANT)
    Q_PROPERTY(bool showIndicatorMicLabel READ showIndicatorMicLabel WRITE setShowIndicatorMicLabel NOTIFY settingsChanged)
    Q_PROPERTY(bool showIndicatorModeLabel READ showIndicatorModeLabel WRITE setShowIndicatorModeLabel NOTIFY settingsChanged)
    // System.
    Q_PROPERTY(bool launchAtLoginEnabled READ launchAtLoginEnabled NOTIFY launchAtLoginEnabledChanged)
    Q_PROPERTY(bool showInDock READ showInDock WRITE setShowInDock NOTIFY settingsChanged)
    Q_PROPERTY(bool usagePingEnabled READ usagePingEnabled WRITE setUsagePingEnabled NOTIFY settingsChanged)
    Q_PROPERTY(QString serviceDomain READ serviceDomain CONSTANT)
    Q_PROPERTY(QString diagnosticsFolder READ diagnosticsFolder CONSTANT)
    // History.
    Q_PROPERTY(bool saveAudioRecording READ saveAudioRecording WRITE setSaveAudioRecording NOTIFY settingsChanged)
    Q_PROPERTY(int retentionDays READ retentionDays WRITE setRetentionDays NOTIFY settingsChanged)
    Q_PROPERTY(QVariantList retentionChoices READ retentionChoices NOTIFY settingsChanged)
    Q_PROPERTY(int retentionIndex READ retentionIndex NOTIFY settingsChanged)
    // Permissions.
    Q_PROPERTY(bool micPermissionGranted READ micPermissionGranted NOTIFY permissionsChanged)
    // The microphone row's button opens the sound settings rather than asking for access.
    Q_PROPERTY(bool micOpensSoundSettings READ micOpensSoundSettings CONSTANT)
    Q_PROPERTY(bool accessibilityGranted READ accessibilityGranted NOTIFY permissionsChanged)
    Q_PROPERTY(bool screenRecordingGranted READ screenRecordingGranted NOTIFY permissionsChanged)
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)

public:
    static constexpr std::chrono::seconds kPermissionInterval{2};
    static constexpr std::chrono::milliseconds kRecorderFrontWatchInterval{250};

    SettingsViewModel(UserDefaults& defaults, Clock& clock, NotificationCenter& center, SyncMarker& sync,
                      LaunchAtLogin& launchAtLogin, SettingsMicrophoneState* microphone, SettingsSystem system,
                      QObject* parent = nullptr);
    ~SettingsViewModel() override;

    // The page came on screen / left it.
    Q_INVOKABLE void pageShown();
    Q_INVOKABLE void pageHidden();
    bool isShown() const { return shown_; }
    bool isPermissionTimerRunning() const;
    // The program became active (the notification state is read again) or stopped being
    // active (a recording shortcut ends). Follows the application by itself.
    void applicationStateChanged(Qt::ApplicationState state);

    HotkeyRecorderViewModel* hotkeyRecorder() const { return recorder_; }
    QObject* hotkeyRecorderObject() const;

    QString modeSwitchModifier() const;
    void setModeSwitchModifier(const QString& value);
    // [{value, label}] in menu order; labels are source texts.
    static QVariantList modifierChoices();
    int modifierIndex() const;

    bool showsHotkeyProtection() const { return system_.secureInputReported && system_.secureInputReported(); }
    bool notificationStatusKnown() const { return notificationAuthorized_.has_value(); }
    bool notificationAuthorized() const { return notificationAuthorized_.value_or(false); }
    QString hotkeyProtectionDetail() const;
    Q_INVOKABLE void refreshNotificationStatus();
    Q_INVOKABLE void openNotificationSettings();
    bool canOpenNotificationSettings() const { return bool(system_.openNotificationSettings); }

    // [{code, name}] in table order.
    static QVariantList speechLanguages();
    QString speechLanguageCode() const;
    // The row of the stored language (its table entry, else the first entry of its language),
    // -1 when none matches.
    int speechLanguageIndex() const;
    // The user picked a language: stored, and the preferences are marked for sync.
    Q_INVOKABLE void selectSpeechLanguage(const QString& code);

    SettingsMicrophoneState* microphone() const { return microphone_; }
    QObject* microphoneObject() const;
    QString microphoneLabel() const;
    bool showMicPicker() const { return showMicPicker_; }
    void setShowMicPicker(bool show);
    // Reads the device list into the kept microphone state.
    Q_INVOKABLE void loadDeviceSnapshot();

    bool screenContextEnabled() const;
    // Switching on without screen access still stores true, then asks for access.
    void setScreenContextEnabled(bool enabled);
    bool alwaysListening() const;
    // A change starts or stops the standing input stream.
    void setAlwaysListening(bool enabled);
    bool enableSoundEffects() const;
    void setEnableSoundEffects(bool enabled);

    QString systemVolumeMode() const;
    void setSystemVolumeMode(const QString& mode);
    // [{value, title, detail, level}] in display order.
    static QVariantList systemVolumeOptions();

    QString appearanceMode() const;
    void setAppearanceMode(const QString& raw);
    static QStringList appearanceModes();

    bool showIndicatorMicLabel() const;
    void setShowIndicatorMicLabel(bool show);
    bool showIndicatorModeLabel() const;
    void setShowIndicatorModeLabel(bool show);

    bool launchAtLoginEnabled() const { return launchAtLoginEnabled_; }
    // Writes the entry, then shows what is really there.
    Q_INVOKABLE void setLaunchAtLogin(bool enabled);
    bool showInDock() const;
    // A change is applied at once.
    void setShowInDock(bool show);
    bool usagePingEnabled() const;
    void setUsagePingEnabled(bool enabled);
    QString serviceDomain() const { return system_.serviceDomain; }
    QString diagnosticsFolder() const { return system_.diagnosticsFolder; }
    Q_INVOKABLE void openDiagnosticsFolder() {
        if (system_.openDiagnosticsFolder) system_.openDiagnosticsFolder();
    }

    bool saveAudioRecording() const;
    void setSaveAudioRecording(bool save);
    int retentionDays() const;
    void setRetentionDays(int days);
    // 30, 60 and 90, plus a stored value that is none of them (so it stays visible).
    QVariantList retentionChoices() const;
    int retentionIndex() const;

    bool micPermissionGranted() const { return micPermissionGranted_; }
    bool micOpensSoundSettings() const { return bool(system_.openSoundSettings); }
    bool accessibilityGranted() const { return accessibilityGranted_; }
    bool screenRecordingGranted() const { return screenRecordingGranted_; }
    // Re-reads the three permissions; signals only when one changed.
    Q_INVOKABLE void refreshPermissions();
    Q_INVOKABLE void requestMicrophonePermission();
    Q_INVOKABLE void requestAccessibilityPermission();
    Q_INVOKABLE void requestScreenRecordingPermission();

signals:
    void settingsChanged();
    void notificationStatusChanged();
    void microphoneLabelChanged();
    void showMicPickerChanged();
    void launchAtLoginEnabledChanged();
    void permissionsChanged();
    void shownChanged();

private:
    void setBool(const char* key, bool value);
    void setText(const char* key, const QString& value);
    void setMicPermissionGranted(bool granted);
    LocalizationBundle bundle() const;
    bool recorderKeepsFront() const;
    void watchFrontWindowWhileRecording(bool recording);

    UserDefaults& defaults_;
    Clock& clock_;
    NotificationCenter& center_;
    SyncMarker& sync_;
    LaunchAtLogin& launchAtLogin_;
    QPointer<SettingsMicrophoneState> microphone_;
    SettingsSystem system_;
    HotkeyRecorderViewModel* recorder_ = nullptr;

    bool shown_ = false;
    std::unique_ptr<Timer> permissionTimer_;
    // Watches the front window while the recorder records (it holds the keyboard then).
    std::unique_ptr<Timer> recorderFrontWatch_;
    bool micPermissionGranted_ = false;
    bool accessibilityGranted_ = false;
    bool screenRecordingGranted_ = false;
    bool launchAtLoginEnabled_ = false;
    bool showMicPicker_ = false;
    std::optional<bool> notificationAuthorized_;
    // Ends the page's pending answers with it.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace murvo
