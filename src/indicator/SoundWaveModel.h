#pragma once

#include <QColor>
#include <QObject>
#include <QVariantList>

#include <array>

namespace murvo {

// The level bars' state, fed by the panel's level timer and drawn by SoundWaveView.qml. It is
// kept apart from the capsule's view model so a level tick redraws the bars and nothing else.
class SoundWaveModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QVariantList heights READ heights NOTIFY heightsChanged)
    // Per bar, how long its last change animates: short when it rose, longer when it fell.
    Q_PROPERTY(QVariantList durations READ durations NOTIFY heightsChanged)
    Q_PROPERTY(double viewWidth READ viewWidth WRITE setViewWidth NOTIFY viewWidthChanged)
    Q_PROPERTY(QColor barColor READ barColor WRITE setBarColor NOTIFY barColorChanged)
    Q_PROPERTY(bool restingShape READ restingShape WRITE setRestingShape NOTIFY restingShapeChanged)

public:
    explicit SoundWaveModel(QObject* parent = nullptr);

    static QColor defaultBarColor() { return QColor::fromRgbF(1, 1, 1, 0.9f); }

    QVariantList heights() const;
    QVariantList durations() const;

    double viewWidth() const { return viewWidth_; }
    // A new width puts the bars back at rest, without animation.
    void setViewWidth(double width);
    QColor barColor() const { return barColor_; }
    void setBarColor(const QColor& color);
    bool restingShape() const { return restingShape_; }
    void setRestingShape(bool resting);

    double smoothedLevel() const { return smoothedLevel_; }
    void setSmoothedLevel(double level) { smoothedLevel_ = level; }
    double noiseTime() const { return noiseTime_; }
    void setNoiseTime(double time) { noiseTime_ = time; }

    // One meter level, normally 0 (silence) to 1; ignored while the bars have no width.
    Q_INVOKABLE void update(float level);
    // Every bar at its resting height.
    void layoutResting();

    const std::array<double, 13>& barHeights() const { return heights_; }

signals:
    void heightsChanged();
    void viewWidthChanged();
    void barColorChanged();
    void restingShapeChanged();

private:
    std::array<double, 13> heights_{};
    std::array<int, 13> durations_{};
    double viewWidth_ = 0;
    QColor barColor_;
    bool restingShape_ = false;
    double smoothedLevel_ = 0;
    double noiseTime_ = 0;
};

}  // namespace murvo
