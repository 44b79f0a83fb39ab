/*
 * Backs the settings page: preference getters read the store on each call, setters write to it,
 * and the store's change signal, filtered to the page's keys, makes the bound values refresh. The
 * permission timer and the microphone preview are started in pageShown() and ended in
 * pageHidden(), which also tells the recorder that its view is gone. Whatever belongs to the
 * desktop goes through the hooks in system_, which may be unset and are tested first. Notification
 * and microphone access checks answer through coroutines, and an answer that arrives after this
 * object is destroyed is dropped by way of alive_.
 */
#include "ui/settings/SettingsViewModel.h"

#include "data/SettingsKeys.h"
#include "data/SyncMarker.h"
#include "input/HotkeyRecorderViewModel.h"
#include "pipeline/SpeechLanguage.h"
#include "platform/Clock.h"
#include "platform/Job.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "service/ServiceAddress.h"
#include "ui/settings/AppearanceMode.h"
#include "ui/settings/LaunchAtLogin.h"
#include "ui/settings/SettingsMicrophoneState.h"

#include <QGuiApplication>
#include <QSet>

namespace murvo {

namespace {

// The fixed rows of the retention menu, in menu order.
const int kRetentionChoices[] = {30, 60, 90};

QString key(const char* name) { return QString::fromLatin1(name); }

}  // namespace

SettingsViewModel::SettingsViewModel(UserDefaults& defaults, Clock& clock, NotificationCenter& center, SyncMarker& sync,
                                     LaunchAtLogin& launchAtLogin, SettingsMicrophoneState* microphone,
                                     SettingsSystem system, QObject* parent)
    : QObject(parent),
      defaults_(defaults),
      clock_(clock),
      center_(center),
      sync_(sync),
      launchAtLogin_(launchAtLogin),
      microphone_(microphone),
      system_(std::move(system)) {
    // Settled once here, because serviceDomain is a CONSTANT property and a later change would not
    // reach the page.
    if (system_.serviceDomain.isEmpty()) system_.serviceDomain = apiBaseURL().host();
    // A first value for the property; pageShown() reads the entry again, since it can change
    // outside the program in between.
    launchAtLoginEnabled_ = launchAtLogin_.isEnabled();
    if (system_.makeHotkeyRecorder) {
        recorder_ = system_.makeHotkeyRecorder(this);
        if (recorder_) {
            recorder_->setShowConflictWarning(true);
            // A recorder made with another parent, or with none, is adopted, so that it is deleted
            // with this object and not before or long after it.
            if (recorder_->parent() != this) recorder_->setParent(this);
            recorder_->onRecordingChange = [this](bool recording) { watchFrontWindowWhileRecording(recording); };
        }
    }
    // The preference setters do not emit settingsChanged() themselves. It comes from this slot, so
    // a write by another part of the program refreshes the page too. A preference added to the
    // page needs its key in the set below, or its changes go unnoticed here.
    connect(&defaults_, &UserDefaults::changed, this, [this](const QString& changedKey) {
        // Only the page's own keys: a stray write must not reset an open menu.
        static const QSet<QString> pageKeys = [] {
            QSet<QString> set;
            for (const char* name : {keys::modeSwitchModifier, keys::speechLanguage, keys::screenContextEnabled,
                                     keys::alwaysListening, keys::enableSoundEffects, keys::systemVolumeMode,
                                     keys::appearanceMode, keys::showIndicatorMicLabel, keys::showIndicatorModeLabel,
                                     keys::showInDock, keys::usagePingEnabled, keys::saveAudioRecording,
                                     keys::retentionDays})
                set.insert(key(name));
            return set;
        }();
        if (!pageKeys.contains(changedKey)) return;
        emit settingsChanged();
        // The automatic label is a text of the interface language.
        if (changedKey == key(keys::speechLanguage)) emit microphoneLabelChanged();
    });
    if (microphone_) {
        // microphoneLabel() is put together from the list, the selection and the default's name,
        // so a change in any of the three has to refresh it.
        connect(microphone_, &SettingsMicrophoneState::devicesChanged, this, &SettingsViewModel::microphoneLabelChanged);
        connect(microphone_, &SettingsMicrophoneState::selectedDeviceIDChanged, this,
                &SettingsViewModel::microphoneLabelChanged);
        connect(microphone_, &SettingsMicrophoneState::defaultDeviceNameChanged, this,
                &SettingsViewModel::microphoneLabelChanged);
    }
    // The cast gives null when there is no application object or only a QCoreApplication, as in a
    // program without a GUI; the application state is then not followed.
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &SettingsViewModel::applicationStateChanged);
    center_.observe(key(notifications::audioDevicesDidChange), this, [this](const Notification&) {
        if (shown_) loadDeviceSnapshot();
    });
    center_.observe(key(notifications::forceUpdateActivated), this, [this](const Notification&) {
        if (shown_) setShowMicPicker(false);
    });
}

SettingsViewModel::~SettingsViewModel() {
    *alive_ = false;
    // The microphone state is kept by the window and outlives this object, so a page destroyed
    // while still shown has to stop the preview here.
    if (shown_) pageHidden();
}

LocalizationBundle SettingsViewModel::bundle() const {
    return system_.bundle ? system_.bundle() : uiLocalizationBundle();
}

// --- lifecycle ---------------------------------------------------------------------------

void SettingsViewModel::pageShown() {
    // A second call without pageHidden() in between does nothing, so the timer and the preview are
    // not started twice.
    if (shown_) return;
    shown_ = true;
    emit shownChanged();
    const bool loginEnabled = launchAtLogin_.isEnabled();
    if (loginEnabled != launchAtLoginEnabled_) {
        launchAtLoginEnabled_ = loginEnabled;
        emit launchAtLoginEnabledChanged();
    }
    // Read at once, so that the rows do not have to wait 2 s for the timer's first tick.
    refreshPermissions();
    permissionTimer_ = clock_.createTimer();
    permissionTimer_->setCallback([this] { refreshPermissions(); });
    permissionTimer_->startRepeating(kPermissionInterval);
    refreshNotificationStatus();
    if (microphone_) {
        // The window keeps the list; only its first visit reads one.
        if (!microphone_->hasDefaultDeviceName()) loadDeviceSnapshot();
        microphone_->startPreview();
    }
}

void SettingsViewModel::pageHidden() {
    if (!shown_) return;
    shown_ = false;
    // The timer exists only while the page is shown: dropping it ends the re-checks, and
    // pageShown() makes a new one.
    permissionTimer_.reset();
    if (microphone_) microphone_->stopPreview();
    if (recorder_) recorder_->viewDisappeared();
    emit shownChanged();
}

void SettingsViewModel::applicationStateChanged(Qt::ApplicationState state) {
    if (!shown_) return;
    if (state == Qt::ApplicationActive) {
        // A change made in the desktop's settings shows as soon as the user is back.
        refreshNotificationStatus();
    } else if (recorder_ && !recorderKeepsFront()) {
        // Reached for every state other than active, unless the recorder's own keyboard grab
        // explains the change.
        recorder_->applicationResignedActive();
    }
}

bool SettingsViewModel::recorderKeepsFront() const {
    // The recorder's own keyboard grab makes the toolkit call the program inactive; the window
    // manager still has one of its windows in front until the user goes elsewhere.
    return recorder_ && recorder_->isRecording() && system_.programWindowInFront && system_.programWindowInFront();
}

// Polls the window manager while a shortcut is recorded. The keyboard grab has already made Qt
// call the program inactive, so going to another window need not bring a further state change, and
// applicationStateChanged() alone could miss it. The timer is dropped when the recording ends, or
// when no hook can tell which window is in front.
void SettingsViewModel::watchFrontWindowWhileRecording(bool recording) {
    if (!recording || !system_.programWindowInFront) {
        recorderFrontWatch_.reset();
        return;
    }
    recorderFrontWatch_ = clock_.createTimer();
    recorderFrontWatch_->setCallback([this] {
        // The hook needs no test here, as the timer is made only when it is set and nothing in
        // this class replaces it later.
        if (recorder_ && recorder_->isRecording() && !system_.programWindowInFront()) recorder_->applicationResignedActive();
    });
    // At 250 ms, a move to another window is noticed after about a quarter of a second at most.
    recorderFrontWatch_->startRepeating(kRecorderFrontWatchInterval);
}

bool SettingsViewModel::isPermissionTimerRunning() const { return permissionTimer_ && permissionTimer_->isActive(); }

// --- shortcuts ---------------------------------------------------------------------------

QObject* SettingsViewModel::hotkeyRecorderObject() const { return recorder_; }

QString SettingsViewModel::modeSwitchModifier() const { return readText(defaults_, keys::modeSwitchModifier); }

void SettingsViewModel::setModeSwitchModifier(const QString& value) { setText(keys::modeSwitchModifier, value); }

// The stored value and the label differ on purpose: the row labelled Super carries "control" and
// the one labelled Ctrl carries "command". Changing a value would orphan what users have stored.
QVariantList SettingsViewModel::modifierChoices() {
    // Option, Control and Command of the stored values are Alt, Super and Ctrl on this desktop.
    const std::pair<const char*, const char*> choices[] = {
        {"option", "Alt"}, {"control", "Super"}, {"command", "Ctrl"}, {"shift", "Shift"}, {"none", "無修飾鍵"}, {"off", "關閉"},
    };
    QVariantList list;
    // Some labels are Chinese, which fromLatin1() would garble; the values are plain ASCII.
    for (const auto& [value, label] : choices)
        list << QVariantMap{{QStringLiteral("value"), QString::fromLatin1(value)}, {QStringLiteral("label"), QString::fromUtf8(label)}};
    return list;
}

// Finds the row by its value, not its label: "command" gives 2. A stored text that no row carries
// gives -1.
int SettingsViewModel::modifierIndex() const {
    const QString current = modeSwitchModifier();
    const QVariantList choices = modifierChoices();
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].toMap().value(QStringLiteral("value")).toString() == current) return i;
    return -1;
}

// --- hotkey protection -------------------------------------------------------------------

QString SettingsViewModel::hotkeyProtectionDetail() const {
    // An optional equals false only when it holds false. While the state is still unknown the
    // ordinary text shows, not the warning.
    if (notificationAuthorized_ == false) return QStringLiteral("通知未開啟，收不到即刻警示");
    return QStringLiteral("其他 App 佔用安全輸入、快捷鍵失效時立即通知你");
}

void SettingsViewModel::refreshNotificationStatus() {
    // Without a check, or where the section is not shown, the state stays as it is, which is
    // unknown if it was never read.
    if (!system_.notificationsAuthorized || !showsHotkeyProtection()) return;
    // Checks may overlap; the last to answer wins.
    Job<>::start([this, check = system_.notificationsAuthorized, alive = std::weak_ptr<bool>(alive_)](
                     CancellationToken) -> QCoro::Task<void> {
        // The page can be destroyed while this waits, so no member may be used until alive has
        // been tested. The hook is copied into the job for the same reason.
        const bool authorized = co_await check();
        // The order matters: the expired test comes first, so that a destroyed object's member is
        // not read. An empty optional equals neither true nor false, so a first answer is stored
        // and signalled even when it is false.
        if (alive.expired() || notificationAuthorized_ == authorized) co_return;
        notificationAuthorized_ = authorized;
        emit notificationStatusChanged();
    });
}

void SettingsViewModel::openNotificationSettings() {
    if (system_.openNotificationSettings) system_.openNotificationSettings();
}

// --- language and input ------------------------------------------------------------------

QVariantList SettingsViewModel::speechLanguages() {
    QVariantList list;
    for (const SpeechLanguage& language : SpeechLanguage::all())
        list << QVariantMap{{QStringLiteral("code"), language.localeCode}, {QStringLiteral("name"), language.nativeName}};
    return list;
}

QString SettingsViewModel::speechLanguageCode() const { return readSpeechLanguage(defaults_); }

int SettingsViewModel::speechLanguageIndex() const {
    // The stored code need not be a table code itself, so lookup() turns it into an entry first
    // and the loop then looks for that entry's code.
    const QString code = SpeechLanguage::lookup(speechLanguageCode()).localeCode;
    const auto& all = SpeechLanguage::all();
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i].localeCode == code) return int(i);
    return -1;
}

void SettingsViewModel::selectSpeechLanguage(const QString& code) {
    if (code.isEmpty()) return;
    defaults_.setValue(key(keys::speechLanguage), code);
    // Of the preferences written in this class, only the speech language is marked for sync. The
    // mark follows the write, so the new code is already stored when it is set.
    sync_.markPrefsDirty();
}

QObject* SettingsViewModel::microphoneObject() const { return microphone_.data(); }

// Gives the chosen device's name if the list holds it. A selection of 0, or an id that is not in
// the list, such as an unplugged microphone's, falls through to the automatic text. With a default
// named "USB Mic" that text gets " (USB Mic)" added; before the first list is read it stands
// alone.
QString SettingsViewModel::microphoneLabel() const {
    if (microphone_) {
        const std::uint32_t selected = microphone_->selectedDeviceID();
        if (selected != 0) {
            for (const AudioDevice& device : microphone_->devices())
                if (device.id == selected) return device.name;
        }
    }
    QString label = bundle().text("自動檢測");
    if (microphone_ && microphone_->hasDefaultDeviceName())
        label += QStringLiteral(" (") + *microphone_->defaultDeviceName() + u')';
    return label;
}

void SettingsViewModel::setShowMicPicker(bool show) {
    if (showMicPicker_ == show) return;
    showMicPicker_ = show;
    emit showMicPickerChanged();
}

void SettingsViewModel::loadDeviceSnapshot() {
    if (!microphone_) return;
    // The job captures the microphone state and not this page, so a read that is under way can
    // finish after the page closes, and the window's state still gets the result.
    Job<>::start([microphone = microphone_](CancellationToken) -> QCoro::Task<void> {
        if (microphone) co_await microphone->loadSnapshot();
    });
}

bool SettingsViewModel::screenContextEnabled() const { return readBool(defaults_, keys::screenContextEnabled); }

// An unset screenRecordingGranted hook counts as missing access. There is no test for an unchanged
// value, so setting true again asks for access again while it is missing.
void SettingsViewModel::setScreenContextEnabled(bool enabled) {
    setBool(keys::screenContextEnabled, enabled);
    // The switch stays on while access is missing; the permission row shows what is missing.
    if (enabled && !(system_.screenRecordingGranted && system_.screenRecordingGranted()) && system_.requestScreenRecording)
        system_.requestScreenRecording();
}

bool SettingsViewModel::alwaysListening() const { return readBool(defaults_, keys::alwaysListening); }

void SettingsViewModel::setAlwaysListening(bool enabled) {
    // Compared with the stored value first, so that setting the same value again does not start or
    // stop the stream a second time.
    if (alwaysListening() == enabled) return;
    // Stored before the hook runs, so that a hook which reads the preference finds the new value.
    setBool(keys::alwaysListening, enabled);
    const auto& step = enabled ? system_.startStandby : system_.stopStandby;
    if (step) step();
}

bool SettingsViewModel::enableSoundEffects() const { return readBool(defaults_, keys::enableSoundEffects); }

void SettingsViewModel::setEnableSoundEffects(bool enabled) { setBool(keys::enableSoundEffects, enabled); }

// --- system volume -----------------------------------------------------------------------

QString SettingsViewModel::systemVolumeMode() const { return readText(defaults_, keys::systemVolumeMode); }

void SettingsViewModel::setSystemVolumeMode(const QString& mode) { setText(keys::systemVolumeMode, mode); }

// Only the value field corresponds to the stored mode; title, detail and level describe the option
// to the page.
QVariantList SettingsViewModel::systemVolumeOptions() {
    auto option = [](const char* value, const char* title, const char* detail, double level) {
        return QVariantMap{{QStringLiteral("value"), QString::fromLatin1(value)},
                           {QStringLiteral("title"), QString::fromUtf8(title)},
                           {QStringLiteral("detail"), QString::fromUtf8(detail)},
                           {QStringLiteral("level"), level}};
    };
    return {option("off", "不調整", "維持原本的音量", 0.8), option("low", "低音量", "錄音時把音量調低，結束後還原", 0.25),
            option("mute", "靜音", "錄音時靜音，結束後還原", 0.0)};
}

// --- appearance and capsule --------------------------------------------------------------

QString SettingsViewModel::appearanceMode() const { return readText(defaults_, keys::appearanceMode); }

void SettingsViewModel::setAppearanceMode(const QString& raw) { setText(keys::appearanceMode, raw); }

QStringList SettingsViewModel::appearanceModes() {
    QStringList list;
    for (AppearanceMode mode : kAllAppearanceModes) list << rawValue(mode);
    return list;
}

bool SettingsViewModel::showIndicatorMicLabel() const { return readBool(defaults_, keys::showIndicatorMicLabel); }

void SettingsViewModel::setShowIndicatorMicLabel(bool show) { setBool(keys::showIndicatorMicLabel, show); }

bool SettingsViewModel::showIndicatorModeLabel() const { return readBool(defaults_, keys::showIndicatorModeLabel); }

void SettingsViewModel::setShowIndicatorModeLabel(bool show) { setBool(keys::showIndicatorModeLabel, show); }

// --- system ------------------------------------------------------------------------------

void SettingsViewModel::setLaunchAtLogin(bool enabled) {
    // A refusal is not reported: the switch shows the entry as it really is.
    launchAtLogin_.setEnabled(enabled);
    // Read back instead of copied from the argument: if the entry could not be written when
    // switching on, this is false and the switch returns to off.
    const bool now = launchAtLogin_.isEnabled();
    // Signal even when unchanged, so a switch the user flipped goes back to the real state.
    launchAtLoginEnabled_ = now;
    emit launchAtLoginEnabledChanged();
}

bool SettingsViewModel::showInDock() const { return readBool(defaults_, keys::showInDock); }

void SettingsViewModel::setShowInDock(bool show) {
    // As with alwaysListening, an unchanged value ends here, so the hook runs only on a real
    // change and after the new value is stored.
    if (showInDock() == show) return;
    setBool(keys::showInDock, show);
    if (system_.applyDockVisibility) system_.applyDockVisibility(show);
}

bool SettingsViewModel::usagePingEnabled() const { return readBool(defaults_, keys::usagePingEnabled); }

void SettingsViewModel::setUsagePingEnabled(bool enabled) { setBool(keys::usagePingEnabled, enabled); }

// --- history -----------------------------------------------------------------------------

bool SettingsViewModel::saveAudioRecording() const { return readBool(defaults_, keys::saveAudioRecording); }

void SettingsViewModel::setSaveAudioRecording(bool save) { setBool(keys::saveAudioRecording, save); }

int SettingsViewModel::retentionDays() const { return readRetentionDays(defaults_); }

void SettingsViewModel::setRetentionDays(int days) {
    // Zero and negative numbers are dropped and the stored value stays; 1 is the smallest number
    // accepted.
    if (days < 1) return;
    defaults_.setValue(key(keys::retentionDays), days);
}

QVariantList SettingsViewModel::retentionChoices() const {
    QVariantList list;
    for (int days : kRetentionChoices) list << days;
    const int current = retentionDays();
    if (!list.contains(current)) list << current;
    return list;
}

// With 90 in force the index is 2. With 45 the list becomes 30, 60, 90, 45 and the index is 3,
// because retentionChoices() appends the current value when it is not a fixed row.
int SettingsViewModel::retentionIndex() const { return int(retentionChoices().indexOf(retentionDays())); }

// --- permissions -------------------------------------------------------------------------

void SettingsViewModel::refreshPermissions() {
    auto read = [](const std::function<bool()>& check) { return check && check(); };
    const bool accessibility = read(system_.accessibilityGranted);
    const bool mic = read(system_.microphoneGranted);
    const bool screen = read(system_.screenRecordingGranted);
    // The three are compared and stored as a group, so a re-check that finds two changes emits one
    // signal, and by then all three flags are up to date.
    if (accessibility == accessibilityGranted_ && mic == micPermissionGranted_ && screen == screenRecordingGranted_) return;
    accessibilityGranted_ = accessibility;
    micPermissionGranted_ = mic;
    screenRecordingGranted_ = screen;
    emit permissionsChanged();
}

// Takes the answer to an access request without waiting for the timer. The next
// refreshPermissions() reads the microphoneGranted hook again and may replace it.
void SettingsViewModel::setMicPermissionGranted(bool granted) {
    if (micPermissionGranted_ == granted) return;
    micPermissionGranted_ = granted;
    emit permissionsChanged();
}

void SettingsViewModel::requestMicrophonePermission() {
    // The two hooks are independent: opening the sound settings does not skip the access request
    // below.
    if (system_.openSoundSettings) system_.openSoundSettings();
    if (!system_.requestMicrophoneAccess) return;
    Job<>::start([this, request = system_.requestMicrophoneAccess, alive = std::weak_ptr<bool>(alive_)](
                     CancellationToken) -> QCoro::Task<void> {
        const bool granted = co_await request();
        // As in refreshNotificationStatus(), the page may be gone when the answer comes, so alive
        // is tested before this object is used.
        if (!alive.expired()) setMicPermissionGranted(granted);
    });
}

void SettingsViewModel::requestAccessibilityPermission() {
    // The answer shows through the periodic re-check.
    if (system_.promptAccessibility) system_.promptAccessibility();
}

void SettingsViewModel::requestScreenRecordingPermission() {
    // The hook returns nothing; a new state shows at the next refreshPermissions().
    if (system_.requestScreenRecording) system_.requestScreenRecording();
}

// --- helpers -----------------------------------------------------------------------------

void SettingsViewModel::setBool(const char* name, bool value) { defaults_.setValue(key(name), value); }

// Stores the text as given, without comparing it with the page's choices. Like setBool(), it emits
// nothing itself and leaves that to the store's changed signal, handled in the constructor.
void SettingsViewModel::setText(const char* name, const QString& value) { defaults_.setValue(key(name), value); }

}  // namespace murvo
