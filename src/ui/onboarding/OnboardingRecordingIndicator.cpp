/*
 * Connects a capsule's view model to the practice step and, on request, animates the wave without
 * a microphone. State and mode changes are pushed into the view model as they happen, while taps
 * come back through the callbacks in the options. The view model belongs to this object; the wave
 * and the clock are borrowed and must outlive it.
 */
#include "ui/onboarding/OnboardingRecordingIndicator.h"

#include "indicator/SoundWaveModel.h"
#include "pipeline/RecordingIndicatorViewModel.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QTimeZone>

#include <chrono>
#include <cmath>

namespace murvo {

using namespace std::chrono_literals;

namespace {
// Every kind other than processing is shown as recording.
RecordingState stateOf(RecordingState::Kind kind) {
    return kind == RecordingState::Kind::processing ? RecordingState::processing() : RecordingState::recording();
}

// Seconds since 1 January 2001, the phase origin of the simulated level.
double referenceSeconds(const QDateTime& now) {
    static const QDateTime origin(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
    return origin.msecsTo(now) / 1000.0;
}
}  // namespace

OnboardingRecordingIndicator::OnboardingRecordingIndicator(Clock& clock, SoundWaveModel& wave, RecordingState::Kind state,
                                                           Options options, QObject* parent)
    : QObject(parent),
      clock_(clock),
      wave_(wave),
      options_(std::move(options)),
      state_(state),
      viewModel_(std::make_unique<RecordingIndicatorViewModel>(clock)) {
    viewModel_->setState(stateOf(state_));
    // Inside the step the wave shows at once, without the floating capsule's reveal delay.
    viewModel_->setWaveRevealed(true);
    viewModel_->setOnCancel(options_.onCancel);
    viewModel_->setOnConfirm(options_.onConfirm);
    refreshModeLabel();
    viewModel_->setOnModeLabelTap([this] { setMenuPresented(true); });
    restartSimulatedWave();
}

OnboardingRecordingIndicator::~OnboardingRecordingIndicator() {
    // The shared wave and the view model keep nothing of a step that is gone.
    waveTimer_.reset();
    viewModel_->setOnCancel({});
    viewModel_->setOnConfirm({});
    viewModel_->setOnModeLabelTap({});
}

QObject* OnboardingRecordingIndicator::viewModelObject() const { return viewModel_.get(); }
QObject* OnboardingRecordingIndicator::soundWaveObject() const { return &wave_; }

bool OnboardingRecordingIndicator::isSimulating() const { return waveTimer_ && waveTimer_->isActive(); }

void OnboardingRecordingIndicator::setState(RecordingState::Kind state) {
    if (state == state_) return;
    state_ = state;
    viewModel_->setState(stateOf(state_));
    restartSimulatedWave();
}

void OnboardingRecordingIndicator::setSelectedMode(int index) {
    options_.selectedMode = index;
    refreshModeLabel();
    // The selectedMode property uses this signal as its notifier, so it is sent although the menu
    // itself has not opened or closed.
    emit menuPresentedChanged();
}

void OnboardingRecordingIndicator::refreshModeLabel() {
    const auto& modes = options_.modeOptions;
    const int index = options_.selectedMode;
    // An index outside the list gives no name instead of a failed lookup: with three modes, 3 and
    // -1 both do.
    viewModel_->setModeName(index >= 0 && index < modes.size() ? std::optional<QString>(modes.at(index)) : std::nullopt);
    if (modes.isEmpty()) viewModel_->hideModeLabel();
    else viewModel_->showModeLabel(true);
}

void OnboardingRecordingIndicator::setMenuPresented(bool presented) {
    // Without options there is nothing to offer.
    if (presented && options_.modeOptions.isEmpty()) return;
    if (presented == menuPresented_) return;
    menuPresented_ = presented;
    emit menuPresentedChanged();
}

void OnboardingRecordingIndicator::selectMode(int index) {
    // The choice is only reported. The selected index changes when the owner answers with
    // setSelectedMode; an invalid index just closes the menu.
    if (index >= 0 && index < options_.modeOptions.size() && options_.onModeSelected) options_.onModeSelected(index);
    setMenuPresented(false);
}

void OnboardingRecordingIndicator::restartSimulatedWave() {
    // Dropping the old timer first means that leaving the recording state, or any early return
    // below, also ends the animation.
    waveTimer_.reset();
    if (!options_.simulatedWave || state_ != RecordingState::Kind::recording) return;
    wave_.setRestingShape(options_.reduceMotion);
    // Reduced motion gets a single update at level 0 and no timer, so isSimulating stays false.
    if (options_.reduceMotion) {
        wave_.update(0);
        return;
    }
    waveTimer_ = clock_.createTimer();
    waveTimer_->setCallback([this] {
        const double s = referenceSeconds(clock_.wallNow());
        // The level swings between 0.05 and 0.55 around 0.3, one swing taking 2π/4, about 1.57
        // seconds or 39 ticks. The phase comes from the wall clock, so a new timer continues it
        // instead of starting over.
        wave_.update(static_cast<float>(0.3 + 0.25 * std::sin(4 * s)));
    });
    waveTimer_->startRepeating(40ms);
}

}  // namespace murvo
