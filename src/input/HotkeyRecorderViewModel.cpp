/*
 * Records a new dictation hotkey from raw key events and saves it once a key is let go and the
 * settle delay passes. startRecording() installs a raw handler in the monitor, handleKeyEvent()
 * gathers a key and modifiers in the pending fields, and commitPending() builds the shortcut,
 * saves it and calls stopRecording(), which removes the handler. Fn pressed alone skips the delay
 * and is saved at its release. findRefusal() runs both at key-down and at commit and leaves its
 * reason in the fields that rejectionNote() reads. The notes are computed from the current fields
 * on each call, and changed() tells when to read them again.
 */
#include "input/HotkeyRecorderViewModel.h"

#include "data/SettingsKeys.h"
#include "data/UiLocalization.h"
#include "input/GlobalHotkeyMonitor.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"

#include <QPointer>

#include <algorithm>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "HotkeyRecorder")

using namespace std::chrono_literals;
// The wait between a release and the commit. Keys of a combination rarely come up together, and a
// further key or modifier pressed within it changes the combination instead of starting a new one.
constexpr Duration kSettleDelay = 300ms;
// Clicks reported in the first 200 ms of a recording are ignored, so one that arrives right after
// the start does not end it at once.
constexpr Duration kClickMonitorDelay = 200ms;

// The left-side key of each modifier bit, in the order they are added.
constexpr std::pair<ModifierFlags, KeyCode> kLeftModifierKeyCodes[] = {
    {modifiers::control, keycodes::leftControl},
    {modifiers::option, keycodes::leftOption},
    {modifiers::shift, keycodes::leftShift},
    {modifiers::command, keycodes::leftCommand},
};

// The boundary is inclusive: 126 is an ordinary key here and 127 is already a media code.
bool isMediaCode(KeyCode code) { return toInt(code) >= 127; }

void appendUnique(std::vector<KeyCode>& codes, KeyCode code) {
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
}

QString localized(const char* text) { return UiLocalization::shared().text(text); }

QString hotkeyKey() { return QString::fromLatin1(keys::globalHotkeyShortcut); }

}  // namespace

HotkeyRecorderViewModel::HotkeyRecorderViewModel(Dependencies deps, QObject* parent)
    : QObject(parent), deps_(std::move(deps)) {
    if (!deps_.defaults) deps_.defaults = &UserDefaults::standard();
    if (!deps_.center) deps_.center = &NotificationCenter::defaultCenter();
    if (!deps_.systemHotkeys) deps_.systemHotkeys = &SystemHotkeys::shared();
    if (!deps_.clock) deps_.clock = &defaultClock();
    // The monitor is looked up at every use rather than stored, because current() changes as taps
    // start and stop and can be null.
    if (!deps_.monitor) deps_.monitor = [] { return GlobalHotkeyMonitor::current(); };
    currentShortcut_ = KeyShortcut::load(hotkeyKey(), KeyShortcut::recordingDefault(), *deps_.defaults, *deps_.center);
    deps_.center->observe(QString::fromLatin1(notifications::hotkeyShortcutChanged), this, [this](const Notification&) {
        // A change announced during a recording is skipped so that it does not disturb the field.
        // save() needs no reload, as it sets currentShortcut_ before writing.
        if (isRecording_) return;
        currentShortcut_ = KeyShortcut::load(hotkeyKey(), KeyShortcut::recordingDefault(), *deps_.defaults, *deps_.center);
        emit changed();
    });
    deps_.center->observe(QString::fromLatin1(notifications::systemHotkeysDidLoad), this, [this](const Notification&) {
        // Conflicts are looked up in the system hotkeys, so once these have loaded, changed()
        // makes conflictNote() worth reading again.
        ++systemHotkeysLoadTick_;
        emit changed();
    });
}

HotkeyRecorderViewModel::HotkeyRecorderViewModel(QObject* parent) : HotkeyRecorderViewModel(Dependencies{}, parent) {}

HotkeyRecorderViewModel::~HotkeyRecorderViewModel() {
    // The monitor may outlive this object. With the handler left in place it would go on lending
    // the keyboard to a recorder that no longer exists.
    if (isRecording_) {
        if (GlobalHotkeyMonitor* m = monitor()) m->setOnRawKeyEvent({});
    }
}

GlobalHotkeyMonitor* HotkeyRecorderViewModel::monitor() const { return deps_.monitor ? deps_.monitor() : nullptr; }

void HotkeyRecorderViewModel::setShowConflictWarning(bool show) {
    if (show == showConflictWarning_) return;
    showConflictWarning_ = show;
    emit changed();
}

void HotkeyRecorderViewModel::setStartRequest(int value) {
    // The value works as a counter whose change is the request: going from 1 to 2 starts a
    // recording, setting 2 again does nothing. A change during a recording is stored but does not
    // restart it.
    if (value == startRequest_) return;
    startRequest_ = value;
    emit changed();
    if (!isRecording_) startRecording();
}

QString HotkeyRecorderViewModel::conflictNote() const {
    if (!showConflictWarning_ || isRecording_) return {};
    const auto conflict = systemConflict(currentShortcut_, *deps_.systemHotkeys);
    if (!conflict) return {};
    if (conflict->isMediaKey) {
        return localized("此按鍵是媒體功能鍵，使用時會同時觸發系統功能（如調整音量、亮度）。建議改用 F1〜F20 或其他組合。");
    }
    return localized("此快捷鍵與系統預設 %1 衝突").arg(conflict->displayName);
}

QString HotkeyRecorderViewModel::mediaKeyHint() const {
    if (!showMediaKeyHint_) return {};
    return localized("這顆按鍵送出的是媒體鍵訊號（亮度／音量／播放），無法設為快捷鍵。請改用一般按鍵，或搭配 Ctrl／Alt／Super 等組合鍵。");
}

QString HotkeyRecorderViewModel::rejectionNote() const {
    // The two kinds of refusal exclude each other, because findRefusal() looks for a dictation key
    // only when there is no general rejection. The order of these tests therefore hides no reason.
    if (refusedDictationKey_ == DictationKey::modeKey) {
        return localized("「%1」是錄音中切換模式的按鍵，設成錄音鍵後再按它只會切換模式、無法結束錄音。請換一組，或在「錄音中切換模式快捷鍵」改用其他修飾鍵。")
            .arg(rejectedDisplayName_);
    }
    if (refusedDictationKey_ == DictationKey::escape) {
        return localized("「%1」用到錄音中取消錄音的 Esc，設成錄音鍵後再按它會取消錄音而不是結束，請換一組。").arg(rejectedDisplayName_);
    }
    if (!recordingRejection_) return {};
    const char* ending = "";
    switch (*recordingRejection_) {
    case KeyShortcut::RecordingRejection::needsModifier:
        ending = "「%1」會讓這組按鍵在所有 App 都打不出字，請搭配 Ctrl、Alt 或 Super。F1〜F20 可以單按。";
        break;
    case KeyShortcut::RecordingRejection::editingShortcut:
        ending = "「%1」是複製、貼上等編輯快捷鍵，設成錄音鍵會讓它在所有 App 失效，請換一組。";
        break;
    case KeyShortcut::RecordingRejection::reservedAppShortcut:
        ending = "「%1」是結束、關閉、切換 App 等系統快捷鍵，設成錄音鍵會讓它在所有 App 失效，請換一組。";
        break;
    }
    return localized(ending).arg(rejectedDisplayName_);
}

void HotkeyRecorderViewModel::startRecording() {
    deps_.systemHotkeys->prefetch();
    isRecording_ = true;
    showMediaKeyHint_ = false;
    recordingRejection_.reset();
    refusedDictationKey_.reset();
    rejectedKeyWhileHeld_ = false;
    pendingDisplay_.clear();
    pendingKeyCode_.reset();
    pendingModifiers_ = {};
    pendingModifierKeyCodes_.clear();
    lastSeenModifiers_ = {};
    // Modifiers already down sent their events before the raw handler was installed, so they are
    // read from the desktop here. Flags do not tell the side, so the left key is assumed: a held
    // Control is recorded as leftControl. Without a reader nothing is seeded.
    const ModifierFlags held = deps_.heldModifiers ? (deps_.heldModifiers() & modifiers::mask) : ModifierFlags{};
    if (!held.empty()) {
        pendingModifiers_ = held;
        for (const auto& [flag, code] : kLeftModifierKeyCodes) {
            if (held.contains(flag)) appendUnique(pendingModifierKeyCodes_, code);
        }
        updatePendingDisplay();
    }
    if (GlobalHotkeyMonitor* m = monitor()) {
        QPointer<HotkeyRecorderViewModel> self(this);
        m->setOnRawKeyEvent([self](KeyCode code, ModifierFlags flags, KeyEventType type) {
            if (self) self->handleKeyEvent(code, flags, type);
        });
    }
    clickArmTimer_ = deps_.clock->singleShot(kClickMonitorDelay, [this] {
        if (isRecording_) clickMonitorArmed_ = true;
    });
    if (onRecordingChange) onRecordingChange(true);
    emit changed();
}

void HotkeyRecorderViewModel::stopRecording(RecorderStopReason reason) {
    // The pending commit is dropped first, so that a settle timer from this recording cannot fire
    // into a later one.
    cancelSettle();
    if (GlobalHotkeyMonitor* m = monitor()) {
        m->setOnRawKeyEvent({});
        // The Esc key-up would otherwise reach the focused application.
        if (reason == RecorderStopReason::escape) m->setSuppressUntilKeyUp(true);
    }
    clearPending();
    fnWasDown_ = false;
    otherKeyWhileFn_ = false;
    showMediaKeyHint_ = false;
    recordingRejection_.reset();
    refusedDictationKey_.reset();
    rejectedKeyWhileHeld_ = false;
    // Stopping while idle still clears the state and emits changed(), but onRecordingChange(false)
    // is sent only to match an earlier true. isRecording_ is already false when that callback
    // runs.
    const bool was = isRecording_;
    isRecording_ = false;
    clickArmTimer_.reset();
    clickMonitorArmed_ = false;
    if (was && onRecordingChange) onRecordingChange(false);
    emit changed();
}

void HotkeyRecorderViewModel::toggleRecording() {
    if (isRecording_) {
        stopRecording(RecorderStopReason::fieldTapped);
    } else {
        startRecording();
    }
}

void HotkeyRecorderViewModel::resetToDefault() {
    currentShortcut_ = KeyShortcut::recordingDefault();
    KeyShortcut::save(currentShortcut_, hotkeyKey(), *deps_.defaults, *deps_.center);
    emit changed();
}

void HotkeyRecorderViewModel::mouseClicked() {
    if (isRecording_ && clickMonitorArmed_) stopRecording(RecorderStopReason::mouseClick);
}

void HotkeyRecorderViewModel::handleKeyEvent(KeyCode code, ModifierFlags flags, KeyEventType type) {
    if (!isRecording_) return;
    const ModifierFlags masked = flags & modifiers::mask;
    lastSeenModifiers_ = masked;
    if (type == KeyEventType::flagsChanged) {
        handleModifierChange(code, flags, masked);
        return;
    }
    // Fn with a media code shows the hint and keeps fnWasDown_, so letting Fn go afterwards can
    // still record Fn alone.
    if (fnWasDown_) {
        if (isMediaCode(code)) {
            showMediaKeyHint_ = true;
            emit changed();
            return;
        }
        // A key pressed with Fn is recorded without Fn.
        otherKeyWhileFn_ = true;
        fnWasDown_ = false;
    }
    if (type == KeyEventType::keyUp) {
        // A refused key has no pending key code, so its key-up starts no commit. For an accepted
        // key the wait begins here, and a modifier released later starts it anew.
        if (pendingKeyCode_) scheduleSettle();
        return;
    }
    // A new key within the delay replaces the pending one: K released, then J pressed 200 ms
    // later, records J.
    cancelSettle();
    // Only bare Esc leaves the recorder. Esc with a modifier goes on to findRefusal() and is
    // refused there.
    if (code == keycodes::escape && masked.empty()) {
        stopRecording(RecorderStopReason::escape);
        return;
    }
    if (isMediaCode(code)) {
        showMediaKeyHint_ = true;
        emit changed();
        return;
    }
    // Modifiers are collected from flagsChanged events, so a modifier that arrives as a plain
    // key-down must not become the main key.
    if (KeyShortcut::isModifierKeyCode(code)) return;
    showMediaKeyHint_ = false;
    if (findRefusal(code, masked)) {
        refuse(code, masked, !masked.empty());
        return;
    }
    rejectedKeyWhileHeld_ = false;
    pendingKeyCode_ = code;
    pendingModifiers_ = masked;
    updatePendingDisplay();
}

void HotkeyRecorderViewModel::handleModifierChange(KeyCode code, ModifierFlags flags, ModifierFlags masked) {
    if (code == keycodes::fn) {
        const bool fnDown = flags.contains(modifiers::secondaryFn);
        if (fnDown && !fnWasDown_) {
            fnWasDown_ = true;
            otherKeyWhileFn_ = false;
            updatePendingDisplay();
        } else if (!fnDown && fnWasDown_) {
            fnWasDown_ = false;
            // Fn alone counts only if nothing else joined it. It is saved before stopRecording(),
            // without the settle delay and without findRefusal(). In other cases the code goes on,
            // as the same event may also change the modifiers below.
            if (!otherKeyWhileFn_ && !pendingKeyCode_ && pendingModifierKeyCodes_.empty()) {
                save(KeyShortcut::fnAlone());
                stopRecording(RecorderStopReason::saved);
                qCInfo(lc()) << "Shortcut recorded: Fn (Globe)";
                return;
            }
            updatePendingDisplay();
        }
    }
    // pendingModifiers_ gathers all modifiers seen and is not reduced on release, so this
    // difference holds just the ones not yet part of the combination.
    const ModifierFlags newlyPressed = masked - pendingModifiers_;
    if (!newlyPressed.empty()) {
        cancelSettle();
        // A modifier's own key code keeps left and right apart. If the event carries another code,
        // such as Fn, the side is unknown and the left key stands in for each new flag.
        if (KeyShortcut::isModifierKeyCode(code)) {
            appendUnique(pendingModifierKeyCodes_, code);
        } else {
            for (const auto& [flag, left] : kLeftModifierKeyCodes) {
                if (newlyPressed.contains(flag)) appendUnique(pendingModifierKeyCodes_, left);
            }
        }
        pendingModifiers_ |= masked;
        updatePendingDisplay();
        return;
    }
    // Nothing new was pressed, and if all pending modifiers are still down, nothing was released
    // either. With Control and Shift pending and only Control left in the flags, the code goes on
    // to start the settle delay.
    if (masked.contains(pendingModifiers_)) return;
    // After a refused combination with Control and Shift, releasing Shift leaves Control held and
    // just returns. Releasing Control empties the flags and clears the pending modifiers, so the
    // next attempt starts fresh.
    if (rejectedKeyWhileHeld_) {
        // The refused combination's modifiers are dropped, not recorded alone.
        if (masked.empty()) {
            rejectedKeyWhileHeld_ = false;
            pendingModifiers_ = {};
            pendingModifierKeyCodes_.clear();
            updatePendingDisplay();
        }
        return;
    }
    if (pendingKeyCode_ || !pendingModifierKeyCodes_.empty()) scheduleSettle();
}

void HotkeyRecorderViewModel::scheduleSettle() {
    // Assigning a new timer replaces the one before it, so the delay counts from the latest
    // release and at most one commit is waiting.
    settleTimer_ = deps_.clock->singleShot(kSettleDelay, [this] {
        // The timer is dropped by the commit; keep it alive until the callback returns.
        auto keep = std::move(settleTimer_);
        commitPending();
    });
}

void HotkeyRecorderViewModel::cancelSettle() { settleTimer_.reset(); }

void HotkeyRecorderViewModel::commitPending() {
    if (!isRecording_ || (!pendingKeyCode_ && pendingModifierKeyCodes_.empty())) return;
    KeyShortcut candidate;
    if (pendingKeyCode_) {
        candidate = KeyShortcut{*pendingKeyCode_, pendingModifiers_, pendingModifierKeyCodes_};
    } else {
        // Without a main key, the modifier pressed first takes its place and the others become its
        // modifiers. Left Control followed by left Shift gives keyCode leftControl,
        // modifierKeyCodes {leftShift} and only the Shift flag in modifiers.
        candidate.keyCode = pendingModifierKeyCodes_.front();
        candidate.modifierKeyCodes.assign(pendingModifierKeyCodes_.begin() + 1, pendingModifierKeyCodes_.end());
        for (KeyCode c : candidate.modifierKeyCodes) candidate.modifiers |= modifierFlagOfKey(c);
    }
    // The key-down check is not enough: a modifier pressed after the main key is added to the
    // pending ones without a check, and combinations of modifiers alone have not been checked at
    // all.
    if (findRefusal(candidate.keyCode, candidate.modifiers)) {
        // Without a reader of the desktop's state, the last event's flags tell what is held.
        const ModifierFlags held =
            deps_.heldModifiers ? (deps_.heldModifiers() & modifiers::mask) : lastSeenModifiers_;
        cancelSettle();
        // By now the keys may have been up for the whole delay. If none is held, refuse() must
        // clear the modifiers itself, as no release event will follow to do it.
        refuse(candidate.keyCode, candidate.modifiers, !held.empty());
        return;
    }
    save(candidate);
    stopRecording(RecorderStopReason::saved);
    qCInfo(lc()) << "Shortcut recorded:" << redacted(candidate.displayText());
}

// Both reasons are overwritten on every call, so an accepted key also clears the note left by an
// earlier refusal. Callers that get true pass the same key to refuse(), which sets the name the
// note shows.
bool HotkeyRecorderViewModel::findRefusal(KeyCode code, ModifierFlags modifiers) {
    recordingRejection_ = KeyShortcut::recordingRejection(code, modifiers);
    refusedDictationKey_ = recordingRejection_ ? std::nullopt : dictationKeyOf(code, modifiers);
    return recordingRejection_ || refusedDictationKey_;
}

std::optional<HotkeyRecorderViewModel::DictationKey> HotkeyRecorderViewModel::dictationKeyOf(KeyCode code,
                                                                                               ModifierFlags modifiers) const {
    if (KeyShortcut::isModifierKeyCode(code)) return std::nullopt;
    // During a dictation the monitor reads Esc held with the hotkey's own modifiers as a cancel,
    // so with Esc in the hotkey the press that should end the dictation cancels it.
    if (code == keycodes::escape) return DictationKey::escape;
    // The mode modifier is read from the settings at each check, so a change made between two
    // attempts counts at once. If no mask results, no key is refused as a mode key.
    const auto mask = modeSwitchModifierOf(readText(*deps_.defaults, keys::modeSwitchModifier));
    if (mask && GlobalHotkeyMonitor::isModeKey(code, modifiers, *mask)) return DictationKey::modeKey;
    return std::nullopt;
}

void HotkeyRecorderViewModel::refuse(KeyCode code, ModifierFlags modifiers, bool modifiersHeld) {
    rejectedDisplayName_ = KeyShortcut::displayText(KeyShortcut::displayParts(code, modifiers, {}));
    pendingKeyCode_.reset();
    // With modifiers still held they stay pending and the flag makes handleModifierChange() wait
    // for their release. The user can also keep them down and try another key.
    if (modifiersHeld) {
        rejectedKeyWhileHeld_ = true;
    } else {
        rejectedKeyWhileHeld_ = false;
        pendingModifiers_ = {};
        pendingModifierKeyCodes_.clear();
    }
    updatePendingDisplay();
}

// Only stores and writes. Both callers follow with stopRecording(), which clears the pending
// fields and emits changed().
void HotkeyRecorderViewModel::save(const KeyShortcut& shortcut) {
    currentShortcut_ = shortcut;
    KeyShortcut::save(shortcut, hotkeyKey(), *deps_.defaults, *deps_.center);
}

void HotkeyRecorderViewModel::clearPending() {
    pendingDisplay_.clear();
    pendingKeyCode_.reset();
    pendingModifiers_ = {};
    pendingModifierKeyCodes_.clear();
}

void HotkeyRecorderViewModel::updatePendingDisplay() {
    QStringList parts;
    // Fn is shown only while it is the sole key, matching the rule that a key pressed with Fn is
    // recorded without it.
    if (fnWasDown_ && pendingModifierKeyCodes_.empty() && !pendingKeyCode_) parts << QStringLiteral("Fn");
    const auto sideNames = KeyShortcut::sideModifierNames();
    // Names follow the order in which the modifiers were pressed, with the main key last. A code
    // that has no entry in sideNames adds nothing.
    for (KeyCode code : pendingModifierKeyCodes_) {
        for (const auto& [c, name] : sideNames) {
            if (c == code) parts << name;
        }
    }
    if (pendingKeyCode_) parts << KeyShortcut::keyName(*pendingKeyCode_);
    pendingDisplay_ = parts;
    emit changed();
}

}  // namespace murvo
