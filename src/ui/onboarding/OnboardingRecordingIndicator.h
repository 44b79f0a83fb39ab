#pragma once

#include "pipeline/RecordingState.h"

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace murvo {

class Clock;
class RecordingIndicatorViewModel;
class SoundWaveModel;
class Timer;

// The dictation capsule shown inside the practice step: the indicator's own capsule view over
// its view model, with the practice's cancel and confirm. It exists only while the practice
// records or is processed. With `simulatedWave` the bars swing by themselves (a preview has
// no microphone); otherwise the practice's level timer moves them.
class OnboardingRecordingIndicator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* viewModel READ viewModelObject CONSTANT)
    Q_PROPERTY(QObject* soundWave READ soundWaveObject CONSTANT)
    Q_PROPERTY(bool showsLabels READ showsLabels CONSTANT)
    Q_PROPERTY(bool menuPresented READ menuPresented WRITE setMenuPresented NOTIFY menuPresentedChanged)
    // What the mode menu offers (text keys) and which one is chosen.
    Q_PROPERTY(QStringList modeOptions READ modeOptions CONSTANT)
    Q_PROPERTY(int selectedMode READ selectedMode NOTIFY menuPresentedChanged)

public:
    struct Options {
        bool simulatedWave = false;
        bool reduceMotion = false;
        QStringList modeOptions;  // empty hides the mode label
        int selectedMode = 0;
        std::function<void()> onCancel;
        std::function<void()> onConfirm;
        std::function<void(int)> onModeSelected;
    };

    OnboardingRecordingIndicator(Clock& clock, SoundWaveModel& wave, RecordingState::Kind state, Options options,
                                 QObject* parent = nullptr);
    ~OnboardingRecordingIndicator() override;

    RecordingIndicatorViewModel& viewModel() const { return *viewModel_; }
    QObject* viewModelObject() const;
    QObject* soundWaveObject() const;
    bool showsLabels() const { return !options_.modeOptions.isEmpty(); }
    bool menuPresented() const { return menuPresented_; }
    QStringList modeOptions() const { return options_.modeOptions; }
    int selectedMode() const { return options_.selectedMode; }
    void setMenuPresented(bool presented);
    bool isSimulating() const;

    void setState(RecordingState::Kind state);
    void setSelectedMode(int index);
    // A choice from the mode menu.
    Q_INVOKABLE void selectMode(int index);

signals:
    void menuPresentedChanged();

private:
    void refreshModeLabel();
    void restartSimulatedWave();

    Clock& clock_;
    SoundWaveModel& wave_;
    Options options_;
    RecordingState::Kind state_;
    std::unique_ptr<RecordingIndicatorViewModel> viewModel_;
    std::unique_ptr<Timer> waveTimer_;
    bool menuPresented_ = false;
};

}  // namespace murvo
