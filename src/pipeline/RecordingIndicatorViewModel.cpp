/*
 * Stores what the capsule shows and signals each real change. The plain setters go through assign,
 * which compares, stores and then emits. The two labels share showLabel and hideLabel, which work
 * on whichever flag, timer and signal they are given, so a pending hide of one label does not
 * touch the other. The controls run in the opposite direction: a stored callback is set from
 * outside and run when the view invokes the matching method.
 */
#include "pipeline/RecordingIndicatorViewModel.h"

namespace murvo {

namespace {

// Stores the value before emitting, so a slot that reads the property back sees the new one. The
// early return on an equal value also stops two objects that write to each other from signalling
// without end.
template <typename T, typename Owner>
void assign(Owner* owner, T& field, const T& value, void (Owner::*changed)()) {
    if (field == value) return;
    field = value;
    (owner->*changed)();
}

}  // namespace

RecordingIndicatorViewModel::RecordingIndicatorViewModel(Clock& clock, QObject* parent)
    : QObject(parent), clock_(clock) {}

RecordingIndicatorViewModel::~RecordingIndicatorViewModel() = default;

void RecordingIndicatorViewModel::setState(const RecordingState& state) {
    assign(this, state_, state, &RecordingIndicatorViewModel::stateChanged);
}

void RecordingIndicatorViewModel::setWaveRevealed(bool revealed) {
    assign(this, waveRevealed_, revealed, &RecordingIndicatorViewModel::waveRevealedChanged);
}

// An absent name and an empty one are different values here, so going from one to the other emits
// the signal although microphoneNameText() returns an empty string for both.
void RecordingIndicatorViewModel::setMicrophoneName(const std::optional<QString>& name) {
    assign(this, microphoneName_, name, &RecordingIndicatorViewModel::microphoneNameChanged);
}

void RecordingIndicatorViewModel::setIsBluetoothMicrophone(bool bluetooth) {
    assign(this, isBluetoothMicrophone_, bluetooth, &RecordingIndicatorViewModel::isBluetoothMicrophoneChanged);
}

void RecordingIndicatorViewModel::setModeName(const std::optional<QString>& name) {
    assign(this, modeName_, name, &RecordingIndicatorViewModel::modeNameChanged);
}

void RecordingIndicatorViewModel::setErrorIsNeutral(bool neutral) {
    assign(this, errorIsNeutral_, neutral, &RecordingIndicatorViewModel::errorIsNeutralChanged);
}

void RecordingIndicatorViewModel::setBackgroundJobCount(int count) {
    assign(this, backgroundJobCount_, count, &RecordingIndicatorViewModel::backgroundJobCountChanged);
}

void RecordingIndicatorViewModel::setModeIsManualOverride(bool manual) {
    assign(this, modeIsManualOverride_, manual, &RecordingIndicatorViewModel::modeIsManualOverrideChanged);
}

void RecordingIndicatorViewModel::setIsRewriteTarget(bool rewrite) {
    assign(this, isRewriteTarget_, rewrite, &RecordingIndicatorViewModel::isRewriteTargetChanged);
}

void RecordingIndicatorViewModel::setTypingText(const QString& text) {
    assign(this, typingText_, text, &RecordingIndicatorViewModel::typingTextChanged);
}

void RecordingIndicatorViewModel::setLabelVisible(bool& field, bool value,
                                                  void (RecordingIndicatorViewModel::*changed)()) {
    assign(this, field, value, changed);
}

// Shows a label and, unless it is persistent, arms its hide. The time counts from the latest call:
// shown at 0 s and again at 2 s, the label disappears at 4.5 s, not at 2.5 s.
void RecordingIndicatorViewModel::showLabel(bool persistent, bool& visible, std::unique_ptr<Timer>& hideTimer,
                                            void (RecordingIndicatorViewModel::*changed)()) {
    // Has to come before the persistent return, or a hide armed by an earlier short show would
    // still take a persistent label away.
    if (hideTimer) hideTimer->stop();
    setLabelVisible(visible, true, changed);
    if (persistent) return;
    // The lambda keeps a reference to the flag after this method returns. That holds because the
    // callers pass members of this object, which also owns the timer.
    hideTimer = clock_.singleShot(labelShowTime, [this, &visible, changed] { setLabelVisible(visible, false, changed); });
}

// Stopping the timer first leaves no hide pending; hiding a label that is already hidden emits
// nothing, because assign finds the value unchanged.
void RecordingIndicatorViewModel::hideLabel(bool& visible, std::unique_ptr<Timer>& hideTimer,
                                            void (RecordingIndicatorViewModel::*changed)()) {
    if (hideTimer) hideTimer->stop();
    setLabelVisible(visible, false, changed);
}

void RecordingIndicatorViewModel::showMicLabel(bool persistent) {
    showLabel(persistent, micLabelVisible_, micHideTimer_, &RecordingIndicatorViewModel::micLabelVisibleChanged);
}

void RecordingIndicatorViewModel::hideMicLabel() {
    hideLabel(micLabelVisible_, micHideTimer_, &RecordingIndicatorViewModel::micLabelVisibleChanged);
}

void RecordingIndicatorViewModel::showModeLabel(bool persistent) {
    showLabel(persistent, modeLabelVisible_, modeHideTimer_, &RecordingIndicatorViewModel::modeLabelVisibleChanged);
}

void RecordingIndicatorViewModel::hideModeLabel() {
    hideLabel(modeLabelVisible_, modeHideTimer_, &RecordingIndicatorViewModel::modeLabelVisibleChanged);
}

void RecordingIndicatorViewModel::setOnModeLabelTap(std::function<void()> callback) {
    // Two std::function objects cannot be compared with each other, so this cannot go through
    // assign and notifies even when the same callback is set again.
    onModeLabelTap_ = std::move(callback);
    emit callbacksChanged();
}

void RecordingIndicatorViewModel::setOnCancel(std::function<void()> callback) {
    onCancel_ = std::move(callback);
    emit callbacksChanged();
}

void RecordingIndicatorViewModel::setOnConfirm(std::function<void()> callback) {
    onConfirm_ = std::move(callback);
    emit callbacksChanged();
}

void RecordingIndicatorViewModel::setOnTypingSubmit(std::function<void()> callback) {
    onTypingSubmit_ = std::move(callback);
    emit callbacksChanged();
}

void RecordingIndicatorViewModel::cancel() {
    // Runs a copy, so a callback that replaces or clears onCancel_ while it runs does not destroy
    // the function being executed. The other three controls do the same.
    if (auto callback = onCancel_) callback();
}

void RecordingIndicatorViewModel::confirm() {
    if (auto callback = onConfirm_) callback();
}

void RecordingIndicatorViewModel::submitTyping() {
    if (auto callback = onTypingSubmit_) callback();
}

void RecordingIndicatorViewModel::tapModeLabel() {
    if (auto callback = onModeLabelTap_) callback();
}

}  // namespace murvo
