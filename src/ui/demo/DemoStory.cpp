/*
 * Computes the scripted story as pure functions of time, with no state kept between calls, so a
 * frame can be asked for at any t and in any order. frame gives progress values and character
 * counts; prefix turns such a count into text.
 */
#include "ui/demo/DemoStory.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

namespace murvo {

namespace {
double clamp01(double x) { return x <= 0 ? 0.0 : (x > 1 ? 1.0 : x); }
}  // namespace

DemoStoryFrame DemoStory::frame(double t, int rawLength, int polishedLength) {
    DemoStoryFrame f;
    double tau = t - lead;
    // Only non-negative times wrap, so the opening calm happens once: t = 8.5 gives 7.6, which
    // wraps to 0.4.
    if (tau >= 0) tau = std::fmod(tau, loop);
    f.tau = tau;
    // Uses t rather than tau, so the blink runs on through the calm and does not jump when the
    // story repeats.
    f.caretVisible = std::sin(7 * t) > -0.2;
    if (tau < 0) return f;
    // Product of a rise over the first 0.35 s and a fall from 4.4 to 4.8 s.
    f.cardOpacity = (1 - std::pow(1 - clamp01(tau / 0.35), 5)) * std::pow(1 - clamp01((tau - 4.4) / 0.4), 3);
    // Typing runs from 0.2 to 1.8 s: 20 characters at tau = 1.0 give 0.8 / 1.6 = 0.5, so 10 are
    // shown.
    f.rawShown = static_cast<int>(std::floor(std::max(0, rawLength) * clamp01((tau - 0.2) / 1.6)));
    f.polishing = clamp01((tau - 2.0) / 0.15);
    f.done = clamp01((tau - 2.6) / 0.15);
    f.answerShown = static_cast<int>(std::floor(std::max(0, polishedLength) * clamp01((tau - 2.6) / 1.2)));
    f.hasText = f.answerShown > 0;
    // Gone by 7.1 s, just before the loop restarts with no answer text.
    f.answerOpacity = 1 - clamp01((tau - 6.6) * 2);
    return f;
}

int DemoStory::characterCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0) ++count;
    return count;
}

QString DemoStory::prefix(const QString& text, int count) {
    if (count <= 0) return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int position = 0;
    for (int i = 0; i < count; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) return text;
        position = static_cast<int>(next);
    }
    return text.left(position);
}

double DemoStory::exitProgress(double exit) { return 1 - std::pow(1 - clamp01(exit / 0.6), 3); }

QString DemoStory::capsuleLabel(double polishing, double done, const QString& doneLabel) {
    if (done > 0.5) return doneLabel.isEmpty() ? QStringLiteral("已插入") : doneLabel;
    return polishing > 0.5 ? QStringLiteral("潤飾中") : QStringLiteral("聆聽中");
}

std::vector<double> DemoStory::waveBarHeights(double t, int count, double barWidth, double maxHeight, double energy) {
    std::vector<double> heights;
    if (count <= 0) return heights;
    heights.reserve(static_cast<size_t>(count));
    const double middle = (count - 1) / 2.0;
    for (int i = 0; i < count; ++i) {
        // Weight falls off from the middle: with 5 bars the centre gets 1.0 and the outermost 0.3
        // + 0.7 × (1 − 2 / 2.5) = 0.44.
        const double weight = 0.3 + 0.7 * (1 - std::abs(i - middle) / (count / 2.0));
        const double motion = std::max(0.15, std::abs(std::sin(0.9 * i + 5.1 * t)) * (0.45 * std::sin(1.7 * i + 2.3 * t) + 0.55));
        heights.push_back(std::max(barWidth, maxHeight * (0.16 + weight * 0.84 * energy * motion)));
    }
    return heights;
}

}  // namespace murvo
