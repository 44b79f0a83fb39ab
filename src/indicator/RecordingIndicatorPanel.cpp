/*
 * Drives the recording capsule and its prompt card through recording, typing, notices and prompts.
 * Each show cancels the delayed steps of the one before, sets the view model's state, and then
 * places the window on the working screen and makes it visible; dismiss returns everything to
 * idle. Delayed steps live in work members that the next show resets, and their callbacks hold a
 * QPointer so they do nothing once the panel is gone. A prompt also borrows the confirm and cancel
 * handlers, the Esc key and a watch on the sign-in state, which dismiss gives back.
 */
#include "indicator/RecordingIndicatorPanel.h"

#include "data/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/MainQueue.h"
#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QRandomGenerator>

namespace murvo {

namespace {

const QLoggingCategory& log() {
    static const QLoggingCategory& category = logCategory("RecordingIndicatorPanel");
    return category;
}

constexpr Duration shakeTime = std::chrono::milliseconds(300);
constexpr Duration fadeOutTime = std::chrono::milliseconds(100);

}  // namespace

RecordingIndicatorPanel::RecordingIndicatorPanel(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    // The clock, settings, screens and both window factories are required; the other services are
    // tested where they are used and may be left out.
    Q_ASSERT(services_.clock && services_.defaults && services_.screens && services_.makeWindow &&
             services_.makePromptWindow);
    soundWave_ = std::make_unique<SoundWaveModel>();
    viewModel_ = std::make_unique<RecordingIndicatorViewModel>(*services_.clock);
    QPointer<RecordingIndicatorPanel> self(this);
    viewModel_->setOnModeLabelTap([self] {
        if (self) self->buildModeMenu();
    });
    NotificationCenter::defaultCenter().observe(QString::fromLatin1(notifications::authStateDidChange), this,
                                                [this](const Notification&) {
                                                    // Zero means no prompt is waiting, so the change is
                                                    // ignored.
                                                    if (authWatch_ == 0) return;
                                                    const quint64 watch = authWatch_;
                                                    // The watch reacts to one change at most.
                                                    authWatch_ = 0;
                                                    QPointer<RecordingIndicatorPanel> self(this);
                                                    runLater(this, [self, watch] {
                                                        // The number ties the check to its prompt. If prompt
                                                        // 1 queues a check and is dismissed before it runs,
                                                        // the counter has moved to 2 and the check stops
                                                        // here.
                                                        if (!self || self->authWatchCounter_ != watch) return;
                                                        if (self->services_.isAuthenticated && self->services_.isAuthenticated())
                                                            self->dismiss(true);
                                                    });
                                                });
}

RecordingIndicatorPanel::~RecordingIndicatorPanel() {
    // The counter is still zero if no prompt or dismissal ever ran, and the Esc handler is then
    // left alone.
    if (services_.hotkeyMonitor && authWatchCounter_ != 0) services_.hotkeyMonitor->setOnEscPressed(nullptr);
}

// Made on first use and kept. Calls that only stop or hide the card, such as stopAllAnimations,
// create it too.
PromptPanel& RecordingIndicatorPanel::promptPanel() {
    if (!promptPanel_)
        promptPanel_ = std::make_unique<PromptPanel>(*services_.screens, services_.makePromptWindow, services_.playErrorSound);
    return *promptPanel_;
}

void RecordingIndicatorPanel::prime() {
    // Set before the window is made, so that its views are first built in the recording state.
    viewModel_->setState(RecordingState::recording());
    QPointer<RecordingIndicatorPanel> self(this);
    runLater(this, [self] {
        if (self) self->window();
    });
}

FloatingWindow& RecordingIndicatorPanel::window() {
    if (!window_) {
        // Invisible and off-screen until a dictation shows it.
        window_ = services_.makeWindow(*this);
        window_->setOpacity(0);
        window_->setAcceptsMouse(false);
        window_->setFrame(QRect(QPoint(-9999, -9999), windowSize));
    }
    return *window_;
}

// ---------------------------------------------------------------------------------------------
// Placement

QSize RecordingIndicatorPanel::capsuleSize() {
    // Measured with the bars unfolded, so the frame does not change when they open.
    const bool revealed = viewModel_->waveRevealed();
    // Opened just for the measurement and put back right after, so the visible state ends as it
    // was.
    viewModel_->setWaveRevealed(true);
    const QSize fitting = window().fittingSize();
    viewModel_->setWaveRevealed(revealed);
    return fitting;
}

void RecordingIndicatorPanel::place(const QRect& screen) {
    const QRect frame = capsuleFrame(screen, capsuleSize());
    // The size is measured anew each time, but an unchanged frame is not sent to the window again.
    if (window().frame() != frame) window().setFrame(frame);
}

void RecordingIndicatorPanel::reposition() {
    if (auto screen = services_.screens->workingScreen()) place(*screen);
}

void RecordingIndicatorPanel::followActiveScreen() {
    QPointer<RecordingIndicatorPanel> self(this);
    ScreenLocator* screens = services_.screens;
    // The coroutine gets its values as parameters, not captures: parameters are copied into its
    // frame, while captures would die with this temporary lambda at the first suspension.
    [](QPointer<RecordingIndicatorPanel> self, ScreenLocator* screens) -> QCoro::Task<void> {
        auto screen = co_await screens->frontWindowScreenAsync();
        // The panel may have been destroyed while the query was waiting.
        if (!self) co_return;
        if (!screen) screen = self->services_.screens->screenUnderMouse();
        self->followQueryInFlight_ = false;
        if (!screen) co_return;
        // A capsule whose centre is already on that screen stays where it is.
        if (screen->contains(self->window().frame().center())) co_return;
        self->place(*screen);
    }(self, screens);
}

// ---------------------------------------------------------------------------------------------
// Work items, timers, labels

void RecordingIndicatorPanel::cancelWork() {
    // Covers the delayed steps alone; the level timer and running animations have to be stopped
    // separately.
    waveRevealWork_.reset();
    dismissWork_.reset();
    errorDismissWork_.reset();
    promptCardWork_.reset();
}

void RecordingIndicatorPanel::stopAllAnimations() {
    window().stopAnimations();
    promptPanel().window().stopAnimations();
}

void RecordingIndicatorPanel::stopLevelTimer() { animationTimer_.reset(); }

void RecordingIndicatorPanel::startLevelTimer() {
    stopLevelTimer();
    animationTimer_ = services_.clock->createTimer();
    QPointer<RecordingIndicatorPanel> self(this);
    auto tick = [self] {
        if (!self) return;
        const float level = self->peakLevelProvider_ ? self->peakLevelProvider_() : 0.0f;
        self->soundWave_->update(level);
    };
    // The callback is set before the timer starts, and one tick runs at once so the bars need not
    // wait a full interval for their first level.
    animationTimer_->setCallback(tick);
    animationTimer_->startRepeating(levelInterval);
    tick();
}

void RecordingIndicatorPanel::refreshMicrophone() {
    const MicrophoneInfo info = services_.microphoneInfo ? services_.microphoneInfo() : MicrophoneInfo{};
    // An empty name becomes "no name", which showRecording tells apart from a real device.
    viewModel_->setMicrophoneName(info.name.isEmpty() ? std::nullopt : std::optional<QString>(info.name));
    viewModel_->setIsBluetoothMicrophone(info.isBluetooth);
}

void RecordingIndicatorPanel::updateModeLabel() {
    // Read from the stored values directly to tell a missing setting from a stored false. Nothing
    // but a real boolean false counts as switched off; a missing value or one of another type
    // leads to showModeLabel(true).
    const QVariant stored = services_.defaults->persistentDomain().value(QString::fromLatin1(keys::showIndicatorModeLabel));
    const bool storedFalse = stored.isValid() && stored.typeId() == QMetaType::Bool && !stored.toBool();
    if (storedFalse) {
        // Even when switched off, an existing mode name still goes to showModeLabel, with false;
        // the label is hidden outright just when there is no name.
        if (!viewModel_->modeName()) {
            viewModel_->hideModeLabel();
            return;
        }
        viewModel_->showModeLabel(false);
        return;
    }
    viewModel_->showModeLabel(true);
}

// ---------------------------------------------------------------------------------------------
// Shows

void RecordingIndicatorPanel::update(const RecordingState& state, const std::optional<QString>& modeName) {
    // Changes the content of the capsule without showing it or touching its timers.
    viewModel_->setState(state);
    if (state.is(RecordingState::Kind::recording)) refreshMicrophone();
    viewModel_->setModeName(modeName);
    // Comes last so that the measurement is made with the new state and mode name in place.
    if (state.is(RecordingState::Kind::processing)) reposition();
}

void RecordingIndicatorPanel::showRecording() {
    // Drops a pending fade from an earlier dismissal, which would otherwise hide the new
    // recording.
    cancelWork();
    stopAllAnimations();
    viewModel_->setState(RecordingState::recording());
    refreshMicrophone();
    viewModel_->setWaveRevealed(false);
    // Without this the bars would start from the level at which the previous recording ended.
    soundWave_->setSmoothedLevel(0);
    // A random phase, by default from 0 up to 1000, keeps the jitter from starting with the same
    // pattern each time.
    soundWave_->setNoiseTime(services_.randomNoiseTime ? services_.randomNoiseTime()
                                                       : QRandomGenerator::global()->bounded(1000.0));

    const std::optional<QString> micName = viewModel_->microphoneName();
    // The setting decides first; otherwise the label shows when the microphone differs from the
    // last one seen. A first recording with A shows it, a second with A hides it, and a switch to
    // B shows it again.
    if (readBool(*services_.defaults, keys::showIndicatorMicLabel)) {
        viewModel_->showMicLabel(true);
    } else if (!lastSeenMicName_ || lastSeenMicName_ != micName) {
        viewModel_->showMicLabel(false);
    } else {
        viewModel_->hideMicLabel();
    }
    // "No device" counts as a name of its own, so the next named device shows its label.
    lastSeenMicName_ = micName.value_or(QString());
    updateModeLabel();

    // Without a screen the state and labels are already set, but neither the wave nor the level
    // timer starts.
    if (!revealOnWorkingScreen()) return;

    QPointer<RecordingIndicatorPanel> self(this);
    // The bars open a moment after the capsule appears; a new show or a dismissal in between
    // cancels this.
    waveRevealWork_ = services_.clock->singleShot(waveRevealDelay, [self] {
        if (self) self->viewModel_->setWaveRevealed(true);
    });
    startLevelTimer();
}

bool RecordingIndicatorPanel::revealOnWorkingScreen() {
    const auto screen = services_.screens->workingScreen();
    if (!screen) return false;
    // Placed before it becomes opaque, so it does not appear at its old position first.
    place(*screen);
    window().setAcceptsMouse(true);
    window().setOpacity(1);
    return true;
}

// Unlike a recording, typing opens the wave area at once, runs no level timer and ends by taking
// the keyboard.
void RecordingIndicatorPanel::showTyping(const std::optional<QString>& modeName) {
    cancelWork();
    stopAllAnimations();
    stopLevelTimer();
    viewModel_->setState(RecordingState::typing());
    viewModel_->setTypingText(QString());
    viewModel_->setMicrophoneName(std::nullopt);
    viewModel_->hideMicLabel();
    viewModel_->setWaveRevealed(true);
    viewModel_->setModeName(modeName);
    updateModeLabel();

    if (!revealOnWorkingScreen()) return;
    // Done after the reveal: QuickFloatingWindow maps a visible window again to change its focus
    // rules, then asks for activation.
    window().takeKeyboardFocus();
}

void RecordingIndicatorPanel::releaseKeyboard() {
    // The capsule stays up; only the keyboard goes back.
    if (window().hasKeyboardFocus()) window().releaseKeyboardFocus();
}

void RecordingIndicatorPanel::showNotice(const QString& message, bool neutral, Duration duration) {
    // The notices are the program's own sentences (never dictated text): kept in the log for
    // anyone reading it afterwards.
    qCInfo(log()).noquote() << "Capsule notice:" << message;
    cancelWork();
    stopLevelTimer();
    // Set before the state, so views that react to the error state already find the right tone.
    viewModel_->setErrorIsNeutral(neutral);
    viewModel_->setState(RecordingState::error(message));
    if (auto screen = services_.screens->workingScreen()) place(*screen);
    // Clicks pass through a notice to whatever is below it.
    window().setAcceptsMouse(false);
    window().setOpacity(1);
    QPointer<RecordingIndicatorPanel> self(this);
    errorDismissWork_ = services_.clock->singleShot(duration, [self] {
        // update can change the state without cancelling this work, so the notice is dismissed
        // only if it is still the current state.
        if (self && self->viewModel_->state().is(RecordingState::Kind::error)) self->dismiss(true);
    });
}

void RecordingIndicatorPanel::showPrompt(const QString& title, const QString& message, const QString& actionLabel,
                                         std::function<void()> onAction) {
    showPrompt(title, message, actionLabel, std::move(onAction), std::nullopt, {});
}

void RecordingIndicatorPanel::showPrompt(const QString& title, const QString& message, const QString& actionLabel,
                                         std::function<void()> onAction, const std::optional<QString>& secondaryLabel,
                                         std::function<void()> onSecondaryAction) {
    cancelWork();
    stopLevelTimer();
    stopAllAnimations();
    viewModel_->setState(RecordingState::prompt(title, message, actionLabel));

    // A second prompt keeps the pipeline's handlers saved by the first, not the first prompt's own.
    if (!handlersSaved_) {
        savedOnCancel_ = viewModel_->onCancel();
        savedOnConfirm_ = viewModel_->onConfirm();
        // Stays true until dismiss puts the saved handlers back.
        handlersSaved_ = true;
    }
    QPointer<RecordingIndicatorPanel> self(this);
    viewModel_->setOnCancel([self] {
        if (self) self->dismiss(true);
    });
    viewModel_->setOnConfirm([self, onAction] {
        // The action runs before the dismissal and may destroy the panel, hence the test of self
        // after it.
        if (onAction) onAction();
        if (self) self->dismiss(true);
    });

    const auto screen = services_.screens->workingScreen();
    // The capsule's handlers are already swapped at this point; a later dismiss still restores
    // them, because the state is prompt.
    if (!screen) return;
    const QRect target = capsuleFrame(*screen, capsuleSize());
    // Hidden and moved 20 below the target first, so the slide starts from there.
    window().setOpacity(0);
    window().setFrame(target.translated(0, 20));
    window().setAcceptsMouse(true);
    window().animate(target, 1, PromptPanel::showTime, slideInCurve());

    // The card follows the capsule after a delay. Dismissing the prompt within that time cancels
    // the work, and the card does not appear.
    promptCardWork_ = services_.clock->singleShot(promptCardDelay, [self, title, message, actionLabel, onAction,
                                                                    secondaryLabel, onSecondaryAction] {
        if (!self) return;
        PromptPanel& card = self->promptPanel();
        QPointer<RecordingIndicatorPanel> panel = self;
        // Closing the card also ends the prompt on the capsule.
        card.onDismissed = [panel] {
            if (panel) panel->dismiss(true);
        };
        card.show(title, message, actionLabel, onAction, secondaryLabel, onSecondaryAction);
    });

    if (services_.hotkeyMonitor && services_.hotkeyMonitor->isRunning()) {
        services_.hotkeyMonitor->setOnEscPressed([self] {
            // The key handler just posts to the main queue; the panel is tested and dismissed
            // there.
            runLaterOnMain([self] {
                if (self) self->dismiss(true);
            });
        });
    }
    // Both numbers are equal while the prompt waits, which is what lets a queued check recognise
    // it.
    authWatch_ = ++authWatchCounter_;
}

// ---------------------------------------------------------------------------------------------
// Dismissal and shake

void RecordingIndicatorPanel::endAuthWatch() {
    authWatch_ = 0;
    // A queued check compares against the counter; moving it on retires that check.
    ++authWatchCounter_;
}

void RecordingIndicatorPanel::dismiss(bool animated) {
    // Read first, since the state becomes idle below and the prompt's clean-up depends on it.
    const bool wasPrompt = viewModel_->state().is(RecordingState::Kind::prompt);
    if (services_.modeMenu && services_.modeMenu->isOpen()) services_.modeMenu->close();
    if (window().hasKeyboardFocus()) window().releaseKeyboardFocus();
    endAuthWatch();
    if (services_.hotkeyMonitor && services_.hotkeyMonitor->isRunning()) services_.hotkeyMonitor->setOnEscPressed(nullptr);
    PromptPanel& card = promptPanel();
    // Cleared before the card is dismissed; otherwise the end of its slide would call dismiss
    // again, which would start another slide, without end.
    card.onDismissed = nullptr;
    cancelWork();
    stopLevelTimer();

    viewModel_->setState(RecordingState::idle());
    viewModel_->hideMicLabel();
    viewModel_->hideModeLabel();
    viewModel_->setTypingText(QString());
    viewModel_->setMicrophoneName(std::nullopt);
    viewModel_->setModeName(std::nullopt);
    viewModel_->setModeIsManualOverride(false);
    window().setAcceptsMouse(false);

    // The pipeline's handlers are back in place before onPromptDismissed_ runs, so that callback
    // already works with them.
    if (wasPrompt && handlersSaved_) {
        viewModel_->setOnCancel(std::move(savedOnCancel_));
        viewModel_->setOnConfirm(std::move(savedOnConfirm_));
        // A moved-from std::function has no specified value, so both are emptied explicitly.
        savedOnCancel_ = nullptr;
        savedOnConfirm_ = nullptr;
        handlersSaved_ = false;
    }

    if (animated) {
        // Runs even when no card is up; the card's opacity then goes from 0 to 0 and its window
        // stays hidden.
        card.dismiss();
        if (wasPrompt) {
            if (auto callback = onPromptDismissed_) callback();
            const QRect frame = window().frame();
            window().animate(frame.translated(0, 20), 0, PromptPanel::dismissTime, slideOutCurve());
        } else {
            viewModel_->setWaveRevealed(false);
            QPointer<RecordingIndicatorPanel> self(this);
            // The bars fold first and the capsule fades after the delay. Being held in
            // dismissWork_, the fade is dropped if a new show comes in between.
            dismissWork_ = services_.clock->singleShot(fadeOutDelay, [self] {
                if (self) self->window().animate(self->window().frame(), 0, fadeOutTime, QEasingCurve(QEasingCurve::Linear));
            });
        }
        return;
    }
    // Stopped before the windows are hidden, because a running animation would set its own opacity
    // again when it finishes.
    stopAllAnimations();
    card.window().setAcceptsMouse(false);
    card.window().setOpacity(0);
    window().setOpacity(0);
    if (wasPrompt) {
        // On this path the callback comes last, when both windows are already hidden.
        if (auto callback = onPromptDismissed_) callback();
    }
}

void RecordingIndicatorPanel::shake() {
    // The swing is 4% of the width: 8 for a window 200 wide. The card gets its own distance by the
    // same rule.
    window().shake(qRound(0.04 * window().frame().width()), shakeTime);
    FloatingWindow& card = promptPanel().window();
    card.shake(qRound(0.04 * card.frame().width()), shakeTime);
}

// ---------------------------------------------------------------------------------------------
// Mode menu

std::vector<ModeMenuItem> RecordingIndicatorPanel::modeMenuItems() const {
    // Gives the same rows that buildModeMenu would show, without opening a menu.
    const std::vector<CapsuleMode> modes = modeListProvider_ ? modeListProvider_() : std::vector<CapsuleMode>{};
    return buildModeMenuItems(modes, readText(*services_.defaults, keys::modeSwitchModifier), viewModel_->modeName(),
                              viewModel_->modeIsManualOverride(), uiLocalizationBundle());
}

void RecordingIndicatorPanel::setModeMenuHooks(ModeMenuHooks hooks) {
    // The modes of the latest listing: a pick names one of them, even if the store changed
    // while the menu was open.
    auto listed = std::make_shared<std::vector<ModeSnapshot>>();
    auto modes = std::move(hooks.modes);
    // Both closures share `listed`: this one refills it at every listing, and the pick handler
    // below searches it.
    setModeListProvider([listed, modes] {
        *listed = modes ? modes() : std::vector<ModeSnapshot>{};
        std::vector<CapsuleMode> items;
        items.reserve(listed->size());
        for (const ModeSnapshot& mode : *listed) items.push_back(CapsuleMode{mode.id, mode.name, mode.iconName});
        return items;
    });
    auto picked = std::move(hooks.picked);
    setOnModeSelected([listed, picked](const CapsuleMode& item) {
        if (!picked) return;
        for (const ModeSnapshot& mode : *listed) {
            // Matched by id, because the menu hands back a CapsuleMode while the hook expects the
            // full snapshot. An id that is not found is ignored.
            if (mode.id == item.id) {
                picked(mode);
                return;
            }
        }
    });
    setOnAutoModeRequested(std::move(hooks.automatic));
}

void RecordingIndicatorPanel::closeModeMenu() {
    if (services_.modeMenu && services_.modeMenu->isOpen()) services_.modeMenu->close();
}

void RecordingIndicatorPanel::buildModeMenu() {
    if (!services_.modeMenu) return;
    // The callback below keeps this very list, so a row's modeIndex still points to the mode it
    // was built from when the pick arrives.
    const std::vector<CapsuleMode> modes = modeListProvider_ ? modeListProvider_() : std::vector<CapsuleMode>{};
    const auto items = buildModeMenuItems(modes, readText(*services_.defaults, keys::modeSwitchModifier),
                                          viewModel_->modeName(), viewModel_->modeIsManualOverride(),
                                          uiLocalizationBundle());
    // For a frame with top 900 and height 100, bottom() is 999 and the anchor lies at 959.
    const QRect frame = window().frame();
    // Centred over the capsule, which stands at the bottom of the window.
    const QPoint anchor(frame.center().x(), frame.bottom() - 40);
    QPointer<RecordingIndicatorPanel> self(this);
    services_.modeMenu->popUp(items, anchor, [self, modes](const ModeMenuItem& item) {
        if (!self) return;
        if (item.kind == ModeMenuItem::Kind::automatic) {
            if (auto callback = self->onAutoModeRequested_) callback();
        } else if (item.kind == ModeMenuItem::Kind::mode && item.modeIndex >= 0 &&
                   item.modeIndex < static_cast<int>(modes.size())) {
            // The range test above also stops rows that carry the default index -1.
            if (auto callback = self->onModeSelected_) callback(modes[item.modeIndex]);
        }
    });
    qCDebug(log()) << "Mode menu opened with" << modes.size() << "modes";
}

}  // namespace murvo
