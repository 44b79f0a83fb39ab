/*
 * Turns meter levels into bar heights and animation times. Each update() smooths the level,
 * advances the noise clock by a step that depends on it and computes the bars from both, while a
 * change of width or resting shape lays them out at rest. One signal announces heights and
 * durations together, so both arrays are filled before it is emitted.
 */
#include "indicator/SoundWaveModel.h"

#include "indicator/LevelBars.h"

namespace murvo {

SoundWaveModel::SoundWaveModel(QObject* parent) : QObject(parent), barColor_(defaultBarColor()) { layoutResting(); }

QVariantList SoundWaveModel::heights() const {
    QVariantList list;
    for (double h : heights_) list << h;
    return list;
}

QVariantList SoundWaveModel::durations() const {
    QVariantList list;
    for (int d : durations_) list << d;
    return list;
}

void SoundWaveModel::setViewWidth(double width) {
    if (width == viewWidth_) return;
    viewWidth_ = width;
    emit viewWidthChanged();
    layoutResting();
}

void SoundWaveModel::setBarColor(const QColor& color) {
    if (color == barColor_) return;
    barColor_ = color;
    emit barColorChanged();
}

void SoundWaveModel::setRestingShape(bool resting) {
    if (resting == restingShape_) return;
    restingShape_ = resting;
    emit restingShapeChanged();
    layoutResting();
}

void SoundWaveModel::layoutResting() {
    // The arrays hold 13 entries, so barCount must not exceed that. The smoothed level and noise
    // time are kept, and the next update() continues from them.
    for (int i = 0; i < levelbars::barCount; ++i) {
        heights_[i] = levelbars::restingHeight(i, restingShape_);
        durations_[i] = 0;
    }
    emit heightsChanged();
}

void SoundWaveModel::update(float level) {
    // Written as a negated comparison so that a NaN width is refused too.
    if (!(viewWidth_ > 0)) return;
    smoothedLevel_ = levelbars::smoothLevel(smoothedLevel_, levelbars::levelTarget(level));
    noiseTime_ += levelbars::noiseStep(smoothedLevel_);
    for (int i = 0; i < levelbars::barCount; ++i) {
        const double h = levelbars::barHeight(i, levelbars::centerBar, smoothedLevel_, noiseTime_);
        // Must come before the height is overwritten, as it compares new with old. A bar going
        // from 10 to 14 gets 40; one that falls or stays at 14 gets 100.
        durations_[i] = h > heights_[i] ? 40 : 100;
        heights_[i] = h;
    }
    emit heightsChanged();
}

}  // namespace murvo
