/*
 * Runs the onboarding step that waits for the accessibility grant and then for one press of the
 * dictation shortcut. The constructor loads the shortcut and the current permission; appeared()
 * installs the hotkey handler and starts the timers, and disappeared() undoes both. State changes
 * from the poll, the handler, the recorder or the key observers go through update(), which first
 * starts or stops the Fn watch and then emits changed(). The texts are computed from phase() on
 * each read and not stored. In a preview no handler, timer or recorder is set up.
 */
#include "ui/onboarding/HotkeyStepModel.h"

#include "data/SettingsKeys.h"
#include "input/HotkeyRecorderViewModel.h"
#include "platform/Clock.h"
#include "platform/NotificationCenter.h"
#include "ui/onboarding/OnboardingStep.h"

#include <QPointer>

#include <chrono>

namespace murvo {

using namespace std::chrono_literals;

namespace {
constexpr auto pollInterval = 1500ms;
// startFnWatch passes 1.0 to the detector on each tick, so this interval and that argument must
// change together.
constexpr auto fnWatchTick = 1000ms;

bool isFnAlone(const KeyShortcut& shortcut) { return shortcut.keyCode == keycodes::fn && shortcut.modifiers.bits == 0; }
}  // namespace

HotkeyStepModel::HotkeyStepModel(OnboardingServices services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    shortcut_ = KeyShortcut::load(QString::fromLatin1(keys::globalHotkeyShortcut), KeyShortcut::recordingDefault(),
                                  *services_.defaults, *services_.center);
    // An absent callback counts as not granted, which leaves the step in needsPermission.
    accessibilityGranted_ = services_.isAccessibilityTrusted && services_.isAccessibilityTrusted();
    shortcutObserver_ = services_.center->observe(QString::fromLatin1(notifications::hotkeyShortcutChanged), this,
                                                  [this](const Notification&) { reloadShortcut(); });
    if (services_.makeHotkeyRecorder && !isPreview()) {
        recorder_ = services_.makeHotkeyRecorder(this);
        if (recorder_) {
            recorder_->setShowConflictWarning(true);
            // The recorder's signal need not mean that recording started or stopped;
            // setRecordingShortcut drops calls that bring no change.
            connect(recorder_, &HotkeyRecorderViewModel::changed, this,
                    [this] { setRecordingShortcut(recorder_->isRecording()); });
        }
    }
}

QObject* HotkeyStepModel::recorderObject() const { return recorder_; }

HotkeyStepModel::~HotkeyStepModel() {
    // The connection is cut first, so a shortcut notification can no longer reach reloadShortcut
    // during teardown. A step still shown then gives up its handler and timers through
    // disappeared().
    QObject::disconnect(shortcutObserver_);
    if (shown_) disappeared();
}

// The order of the checks is the priority. A missing permission hides everything else, and
// recording hides an earlier detection: with shortcutDetected_ and isRecordingShortcut_ both true
// the result is recordingShortcut, and detected returns when recording ends without a new
// shortcut.
HotkeyStepPhase HotkeyStepModel::phase() const {
    if (!accessibilityGranted_) return HotkeyStepPhase::needsPermission;
    if (isRecordingShortcut_) return HotkeyStepPhase::recordingShortcut;
    if (shortcutDetected_) return HotkeyStepPhase::detected;
    return HotkeyStepPhase::waiting;
}

QString HotkeyStepModel::phaseName() const {
    switch (phase()) {
    case HotkeyStepPhase::needsPermission: return QStringLiteral("needsPermission");
    case HotkeyStepPhase::waiting: return QStringLiteral("waiting");
    case HotkeyStepPhase::detected: return QStringLiteral("detected");
    case HotkeyStepPhase::recordingShortcut: return QStringLiteral("recordingShortcut");
    }
    return {};
}

QString HotkeyStepModel::eyebrow() const {
    return phase() == HotkeyStepPhase::needsPermission ? QStringLiteral("測試快捷鍵・1／2") : QStringLiteral("測試快捷鍵・2／2");
}

QString HotkeyStepModel::title() const {
    switch (phase()) {
    case HotkeyStepPhase::needsPermission: return QStringLiteral("先開啟\n輔助使用。");
    // The %1 stays in the returned text; the shortcut's name comes separately from shortcutName().
    case HotkeyStepPhase::waiting: return QStringLiteral("按一下 %1，\n試試看。");
    case HotkeyStepPhase::detected: return QStringLiteral("收到了，\n可以開始用了。");
    case HotkeyStepPhase::recordingShortcut: return QStringLiteral("按下你想用的\n新快捷鍵。");
    }
    return {};
}

QString HotkeyStepModel::subtitle() const {
    switch (phase()) {
    case HotkeyStepPhase::needsPermission:
        // The hotkey and pasting need only the X input extensions here: with those, what is
        // missing is the accessibility bus, which reads the field and the selection.
        return services_.keysWork()
                   ? QStringLiteral("Murvo Voice 要靠它讀取游標所在的欄位與選取的文字。")
                   : QStringLiteral("Murvo Voice 需要這個權限，才能收到快捷鍵，並把文字貼到游標位置。");
    case HotkeyStepPhase::waiting: return QStringLiteral("按下後，右邊會出現『聆聽中』，表示 Murvo Voice 收到了。");
    case HotkeyStepPhase::detected: return QStringLiteral("在任何 App 按一下 %1 開始說話，再按一下就出字。");
    case HotkeyStepPhase::recordingShortcut:
        return fnKeySuspectedMissing() ? QStringLiteral("可以單按 F1〜F20 或右邊 Ctrl，或搭配 Ctrl、Alt、Super。")
                                       : QStringLiteral("可以單按 F1〜F20，或搭配 Ctrl、Alt、Super。");
    }
    return {};
}

QString HotkeyStepModel::shortcutName() const { return shortcut_.displayParts().join(QString()); }

QString HotkeyStepModel::continueTitle() const { return onboarding::primaryButtonTitle(OnboardingStep::hotkey); }

// Applies only while the shortcut is Fn alone and no Fn press was seen. Any one sign is then
// enough: a function or media key, two plain keys, or an elapsed value of 8.0. One plain key with
// elapsed at 7.0 gives false; a second plain key turns it true.
bool HotkeyStepModel::fnKeySuspectedMissing() const {
    if (!isFnAlone(shortcut_) || fnDetector_.fnSeen) return false;
    return fnDetector_.sawFunctionOrMediaKey || fnDetector_.plainKeyCount >= 2 || fnDetector_.elapsed >= 8.0;
}

bool HotkeyStepModel::watchesFnKey() const {
    return accessibilityGranted_ && !isRecordingShortcut_ && !shortcutDetected_ && isFnAlone(shortcut_) && !isPreview();
}

bool HotkeyStepModel::showsFnHelp() const {
    return accessibilityGranted_ && !isRecordingShortcut_ && !shortcutDetected_ && fnKeySuspectedMissing();
}

void HotkeyStepModel::setRecordingShortcut(bool recording) {
    if (isRecordingShortcut_ == recording) return;
    isRecordingShortcut_ = recording;
    update();
}

void HotkeyStepModel::appeared() {
    if (shown_) return;
    // Set in a preview too, so that disappeared() pairs with this call. It must come before any
    // update(), which leaves the Fn watch alone while the step is not shown.
    shown_ = true;
    if (isPreview()) return;
    if (services_.setHotkeyHandler) {
        // The handler is stored outside this object, so it holds a guarded pointer that becomes
        // null when the model is destroyed. Presses after the first change nothing until
        // reloadShortcut clears the flag.
        QPointer<HotkeyStepModel> self(this);
        services_.setHotkeyHandler([self] {
            if (self && !self->shortcutDetected_) {
                self->shortcutDetected_ = true;
                self->update();
            }
        });
    }
    if (watchesFnKey()) startFnWatch();
    if (!accessibilityGranted_) {
        startAccessibilityPoll();
        return;
    }
    // This flag survives disappeared(), so showing the same model again does not post the
    // notification a second time. pollTick uses the same flag.
    if (!hotkeyMonitorStarted_) {
        hotkeyMonitorStarted_ = true;
        services_.center->post(QString::fromLatin1(notifications::onboardingAccessibilityGranted));
    }
}

void HotkeyStepModel::disappeared() {
    if (!shown_) return;
    shown_ = false;
    pollTimer_.reset();
    stopFnWatch();
    if (recorder_) recorder_->viewDisappeared();
    // An empty function gives up the process-wide handler, so later presses no longer come to this
    // step.
    if (!isPreview() && services_.setHotkeyHandler) services_.setHotkeyHandler({});
}

bool HotkeyStepModel::isPolling() const { return pollTimer_ && pollTimer_->isActive(); }

void HotkeyStepModel::startAccessibilityPoll() {
    pollTimer_ = services_.clock->createTimer();
    pollTimer_->setCallback([this] { pollTick(); });
    pollTimer_->startRepeating(pollInterval);
}

void HotkeyStepModel::pollTick() {
    if (!services_.isAccessibilityTrusted || !services_.isAccessibilityTrusted()) return;
    // Runs before the post, so listeners to the notification find accessibilityGranted_ already
    // true and the Fn watch started if it is wanted.
    markAccessibilityGranted();
    if (!hotkeyMonitorStarted_) {
        hotkeyMonitorStarted_ = true;
        services_.center->post(QString::fromLatin1(notifications::onboardingAccessibilityGranted));
    }
    // Not reset here: the timer is running this callback.
    if (pollTimer_) pollTimer_->stop();
}

void HotkeyStepModel::markAccessibilityGranted() {
    if (accessibilityGranted_) return;
    accessibilityGranted_ = true;
    update();
}

void HotkeyStepModel::startFnWatch() {
    // Drops a running timer first, so ticks never come from two at once. The detector is not
    // cleared: evidence gathered before a pause, such as a recording, still counts afterwards.
    stopFnWatch();
    watching_ = true;
    fnTimer_ = services_.clock->createTimer();
    fnTimer_->setCallback([this] {
        fnDetector_.tick(1.0);
        update();
    });
    fnTimer_->startRepeating(fnWatchTick);
}

void HotkeyStepModel::stopFnWatch() {
    watching_ = false;
    fnTimer_.reset();
}

void HotkeyStepModel::observeKeyDown(KeyCode code, bool commandHeld, bool isRepeat) {
    // Auto-repeat is ignored, so one letter held down cannot pass for the two plain keys that
    // fnKeySuspectedMissing looks for.
    if (!watching_ || isRepeat) return;
    fnDetector_.observe(code, commandHeld);
    update();
}

void HotkeyStepModel::observeFnDown() {
    if (!watching_) return;
    fnDetector_.noteFnDown();
    update();
}

void HotkeyStepModel::reloadShortcut() {
    shortcut_ = KeyShortcut::load(QString::fromLatin1(keys::globalHotkeyShortcut), KeyShortcut::recordingDefault(),
                                  *services_.defaults, *services_.center);
    // A press of the old shortcut proves nothing about the new one, so the step goes back to
    // waiting for a press.
    shortcutDetected_ = false;
    update();
}

void HotkeyStepModel::openAccessibilitySettings() {
    if (isPreview()) return;
    if (services_.promptAccessibility) services_.promptAccessibility();
}

void HotkeyStepModel::requestNewShortcut() {
    if (isPreview()) return;
    // A growing number makes each request distinct: a second one goes from 1 to 2, where a flag
    // already true would show no change.
    ++recorderStartRequest_;
    if (recorder_) recorder_->setStartRequest(recorderStartRequest_);
    update();
}

// Only stores the shortcut. shortcut_ itself is replaced in reloadShortcut, when
// hotkeyShortcutChanged arrives.
void HotkeyStepModel::useRightCommand() {
    if (isPreview()) return;
    KeyShortcut::save(KeyShortcut{keycodes::rightCommand, modifiers::none, {}}, QString::fromLatin1(keys::globalHotkeyShortcut),
                      *services_.defaults, *services_.center);
}

// Keeps the Fn watch in step with whether it is wanted, then tells the view.
void HotkeyStepModel::update() {
    // While hidden, a shortcut change must not start a timer; appeared() starts the watch later if
    // it is wanted. A detected press or a started recording makes it unwanted and ends it here.
    if (shown_ && !isPreview()) {
        const bool wanted = watchesFnKey();
        if (wanted && !watching_) startFnWatch();
        else if (!wanted && watching_) stopFnWatch();
    }
    emit changed();
}

}  // namespace murvo
