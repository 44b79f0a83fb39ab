#pragma once

#include <QString>
#include <QVariantMap>

#include <vector>

namespace murvo {

// The scripted story of a demonstration window at one time t: the raw words type into a
// transcript chip over a listening capsule, the capsule polishes and inserts, the polished
// sentence types into the composer field and fades; the whole repeats every 7.2 s after a
// first 0.9 s of calm.
struct DemoStoryFrame {
    double tau = 0;            // loop time; negative during the first 0.9 s
    double cardOpacity = 0;    // transcript card
    int rawShown = 0;          // characters of the raw words typed
    double polishing = 0;
    double done = 0;
    int answerShown = 0;       // characters of the polished sentence typed
    bool hasText = false;      // the field counts as having text (focus ring on)
    double answerOpacity = 1;
    bool caretVisible = false;
};

class DemoStory {
public:
    static constexpr double lead = 0.9;
    static constexpr double loop = 7.2;

    static DemoStoryFrame frame(double t, int rawLength, int polishedLength);

    // User-perceived characters of `text`, and its first `count` of them.
    static int characterCount(const QString& text);
    static QString prefix(const QString& text, int count);

    // How far the composer text has left with the step's exit progress: e = 1 − (1 − x)³ with
    // x = exit ÷ 0.6; the text fades by (1 − e) and rises 10 × e pt.
    static double exitProgress(double exit);

    // The capsule's label at a frame: "已插入" (or the caller's done label), "潤飾中" or "聆聽中".
    static QString capsuleLabel(double polishing, double done, const QString& doneLabel = {});

    // Heights of the capsule's level bars: tallest in the middle, moving with t, calm at energy 0.
    static std::vector<double> waveBarHeights(double t, int count, double barWidth, double maxHeight, double energy);
};

}  // namespace murvo
