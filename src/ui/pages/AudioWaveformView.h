#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace murvo {

// The logic of a history card's compact player: bars drawn from the loudness of a stored
// recording (Ogg/Opus or WAV), which of them count as played, where a click on them seeks,
// and the time label. It owns no player: progress, position and the playing flag are given
// by the history view model, and the view reports play/pause and seeks to it.
//
// Main thread; the bars are computed on a worker thread.
class AudioWaveformView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<float> amplitudes READ amplitudes NOTIFY amplitudesChanged)
    Q_PROPERTY(double progress READ progress WRITE setProgress NOTIFY progressChanged)
    Q_PROPERTY(double currentTime READ currentTime WRITE setCurrentTime NOTIFY currentTimeChanged)
    Q_PROPERTY(bool isPlaying READ isPlaying WRITE setIsPlaying NOTIFY isPlayingChanged)
    Q_PROPERTY(QString timeLabel READ timeLabel NOTIFY timeLabelChanged)

public:
    static constexpr double barSpacing = 1;
    static constexpr double barAreaHeight = 24;

    // `precomputed` bars, when given, are drawn as they are and nothing is decoded.
    AudioWaveformView(QByteArray audioData, int barCount, std::optional<QList<float>> precomputed = std::nullopt,
                      QObject* parent = nullptr);
    ~AudioWaveformView() override;

    // Fills the bars once (the view calls it when first shown); later calls do nothing.
    QCoro::Task<void> loadAmplitudes();

    const QList<float>& amplitudes() const { return amplitudes_; }
    double progress() const { return progress_; }
    void setProgress(double value);
    double currentTime() const { return currentTime_; }
    void setCurrentTime(double value);
    bool isPlaying() const { return isPlaying_; }
    void setIsPlaying(bool value);

    // "3.2s": the position while playing or once it is past 0, else the recording's length.
    QString timeLabel() const;
    // Whether bar `index` of the current bars is drawn as played.
    Q_INVOKABLE bool isBarPlayed(int index) const;
    // The width of each bar when the bars share `areaWidth`; never below 1.
    Q_INVOKABLE double barWidth(double areaWidth) const;
    // The height of a bar of value `amplitude`: 2 to 24.
    Q_INVOKABLE static double barHeight(double amplitude);
    // The seek fraction for a pointer at `x` in an area `areaWidth` wide: 0...1.
    Q_INVOKABLE static double seekFraction(double x, double areaWidth);

    // Exactly `barCount` values in 0...1: the mean loudness of equal runs of samples, scaled
    // so the loudest bar is 1; 0.1 each for silence, 0.3 each when the audio cannot be read;
    // empty for no bars. Safe on any thread.
    static QList<float> computeAmplitudes(const QByteArray& audioData, int barCount);
    // The recording's length in seconds, read from its last Ogg page or its WAV header; 0
    // when it cannot be told.
    static double audioDuration(const QByteArray& audioData);

signals:
    void amplitudesChanged();
    void progressChanged();
    void currentTimeChanged();
    void isPlayingChanged();
    void timeLabelChanged();

private:
    QByteArray audioData_;
    int barCount_;
    std::optional<QList<float>> precomputed_;
    double duration_;
    QList<float> amplitudes_;
    bool loadStarted_ = false;
    double progress_ = 0;
    double currentTime_ = 0;
    bool isPlaying_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace murvo
