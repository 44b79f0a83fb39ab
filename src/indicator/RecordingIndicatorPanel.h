#pragma once

#include "indicator/FloatingWindow.h"
#include "indicator/ModeMenuModel.h"
#include "indicator/PromptPanel.h"
#include "indicator/ScreenHelpers.h"
#include "indicator/SoundWaveModel.h"
#include "pipeline/HotkeyMonitorHooks.h"
#include "pipeline/IndicatorPanel.h"
#include "pipeline/RecordingIndicatorViewModel.h"
#include "platform/UserDefaults.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace murvo {

// Pops the mode menu up and reports the pick; the real one is a QMenu (ModeMenuPopup).
class ModeMenuPresenter {
public:
    virtual ~ModeMenuPresenter() = default;
    // `globalPos` is the menu's bottom centre; `picked` gets the chosen item.
    virtual void popUp(const std::vector<ModeMenuItem>& items, QPoint globalPos,
                       std::function<void(const ModeMenuItem&)> picked) = 0;
    virtual bool isOpen() const = 0;
    virtual void close() = 0;
};

// The floating capsule at the bottom of the working screen. It is made once, kept invisible
// off-screen, and shown and hidden by its opacity and mouse handling; it takes the keyboard
// only for the typing field.
class RecordingIndicatorPanel : public QObject, public IndicatorPanel {
    Q_OBJECT

public:
    struct MicrophoneInfo {
        QString name;
        bool isBluetooth = false;
    };

    struct Services {
        Clock* clock = nullptr;
        UserDefaults* defaults = nullptr;
        ScreenLocator* screens = nullptr;
        std::function<std::unique_ptr<FloatingWindow>(RecordingIndicatorPanel&)> makeWindow;
        PromptPanel::WindowFactory makePromptWindow;
        ModeMenuPresenter* modeMenu = nullptr;  // optional: no menu without it
        // The current input device (the audio device manager's cached info).
        std::function<MicrophoneInfo()> microphoneInfo;
        // Signed in now; read when "authStateDidChange" is posted while a prompt shows.
        std::function<bool()> isAuthenticated;
        HotkeyMonitorHooks* hotkeyMonitor = nullptr;  // optional
        std::function<void()> playErrorSound;         // optional
        // A number in [0, 1000] for the bars' noise phase; random when not set.
        std::function<double()> randomNoiseTime;
    };

    static constexpr Duration levelInterval = std::chrono::milliseconds(40);
    static constexpr Duration waveRevealDelay = std::chrono::milliseconds(40);
    static constexpr Duration fadeOutDelay = std::chrono::milliseconds(80);
    static constexpr Duration promptCardDelay = std::chrono::milliseconds(80);
    static constexpr QSize windowSize{720, 110};

    explicit RecordingIndicatorPanel(Services services, QObject* parent = nullptr);
    ~RecordingIndicatorPanel() override;

    // --- IndicatorPanel ---
    RecordingIndicatorViewModel& viewModel() override { return *viewModel_; }
    void prime() override;
    void update(const RecordingState& state, const std::optional<QString>& modeName) override;
    void showRecording() override;
    void showNotice(const QString& message, bool neutral, Duration duration) override;
    void showPrompt(const QString& title, const QString& message, const QString& actionLabel,
                    std::function<void()> onAction) override;
    void dismiss(bool animated) override;
    void shake() override;
    void reposition() override;
    void followActiveScreen() override;
    bool followQueryInFlight() const override { return followQueryInFlight_; }
    void setFollowQueryInFlight(bool inFlight) override { followQueryInFlight_ = inFlight; }
    void setPeakLevelProvider(std::function<float()> provider) override { peakLevelProvider_ = std::move(provider); }
    void setOnPromptDismissed(std::function<void()> callback) override { onPromptDismissed_ = std::move(callback); }
    void showTyping(const std::optional<QString>& modeName) override;
    void releaseKeyboard() override;
    void setModeMenuHooks(ModeMenuHooks hooks) override;
    void closeModeMenu() override;

    // --- Beyond the pipeline's core interface ---
    void showPrompt(const QString& title, const QString& message, const QString& actionLabel,
                    std::function<void()> onAction, const std::optional<QString>& secondaryLabel,
                    std::function<void()> onSecondaryAction);
    void setModeListProvider(std::function<std::vector<CapsuleMode>()> provider) { modeListProvider_ = std::move(provider); }
    void setOnModeSelected(std::function<void(const CapsuleMode&)> callback) { onModeSelected_ = std::move(callback); }
    void setOnAutoModeRequested(std::function<void()> callback) { onAutoModeRequested_ = std::move(callback); }
    // Builds the mode menu from the provided modes and pops it up over the capsule.
    void buildModeMenu();
    // The menu's rows as they would show now.
    std::vector<ModeMenuItem> modeMenuItems() const;

    SoundWaveModel& soundWave() { return *soundWave_; }
    // Made on first use, or on the event loop's turn after prime(): the program's start does
    // not wait for it, and it is ready before the first dictation.
    FloatingWindow& window();
    // Made on first use.
    PromptPanel& promptPanel();
    bool levelTimerRunning() const { return animationTimer_ && animationTimer_->isActive(); }

private:
    QSize capsuleSize();
    void place(const QRect& screen);
    // Places the capsule on the working screen and shows it, taking the mouse; false without a screen.
    bool revealOnWorkingScreen();
    void updateModeLabel();
    void startLevelTimer();
    void stopLevelTimer();
    void cancelWork();
    void stopAllAnimations();
    void refreshMicrophone();
    void endAuthWatch();

    Services services_;
    std::unique_ptr<SoundWaveModel> soundWave_;
    std::unique_ptr<RecordingIndicatorViewModel> viewModel_;
    std::unique_ptr<FloatingWindow> window_;
    std::unique_ptr<PromptPanel> promptPanel_;
    std::function<void()> onPromptDismissed_;
    std::function<std::vector<CapsuleMode>()> modeListProvider_;
    std::function<void(const CapsuleMode&)> onModeSelected_;
    std::function<void()> onAutoModeRequested_;
    std::function<float()> peakLevelProvider_;
    std::unique_ptr<Timer> animationTimer_;
    bool followQueryInFlight_ = false;
    // Non-zero while a prompt's sign-in watch runs; a queued check compares it.
    quint64 authWatch_ = 0;
    quint64 authWatchCounter_ = 0;
    std::optional<QString> lastSeenMicName_;
    // The pipeline's cancel and confirm handlers while a prompt has taken the buttons over.
    bool handlersSaved_ = false;
    std::function<void()> savedOnCancel_;
    std::function<void()> savedOnConfirm_;
    std::unique_ptr<Timer> waveRevealWork_;
    std::unique_ptr<Timer> errorDismissWork_;
    std::unique_ptr<Timer> dismissWork_;
    std::unique_ptr<Timer> promptCardWork_;
};

}  // namespace murvo
