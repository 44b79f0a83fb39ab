/*
 * Drives the command line tools pactl, espeak-ng and sox for tests that need a real sound server,
 * and measures how well a recording matches what was played. The server helpers run one command
 * each and turn its text output into values, with a failed command answered as an empty result or
 * false. The correlation search works in two passes, a coarse one over averaged samples and a fine
 * one at the full rate around the best coarse lag.
 */
#include "PulseAudioTestTools.h"

#include <QRegularExpression>

#include <cmath>

namespace murvo::test {

bool soundServerRunning() { return runTool("pactl", {"info"}).has_value(); }

std::optional<int> loadModule(const QString& name, const QStringList& arguments) {
    const auto out = runTool("pactl", QStringList{"load-module", name} + arguments);
    if (!out) return std::nullopt;
    bool ok = false;
    const int index = out->trimmed().toInt(&ok);
    // Output that is not a number counts as a failure too, so a caller never unloads by a made-up
    // index.
    return ok ? std::optional<int>(index) : std::nullopt;
}

bool unloadModule(int index) { return runTool("pactl", {"unload-module", QString::number(index)}).has_value(); }

std::vector<std::uint32_t> sinkVolume(const QString& sink) {
    // "Volume: front-left: 52428 /  80% / -5.81 dB,   front-right: ..."
    const auto out = runTool("pactl", {"get-sink-volume", sink});
    std::vector<std::uint32_t> values;
    if (!out) return values;
    static const QRegularExpression channel(QStringLiteral(":\\s*(\\d+)\\s*/"));
    // The pattern needs a colon before the digits and a slash after them, so "front-left: 52428 /
    // 80% / -5.81 dB" yields 52428 and not the 80. Only the first line of the output is searched.
    for (auto it = channel.globalMatch(out->section('\n', 0, 0)); it.hasNext();) values.push_back(it.next().captured(1).toUInt());
    return values;
}

std::optional<bool> sinkMuted(const QString& sink) {
    const auto out = runTool("pactl", {"get-sink-mute", sink});
    if (!out) return std::nullopt;
    return out->contains("yes");
}

QString makeSpeechFixture(const QString& folder, const QString& text) {
    const QString raw = folder + "/speech-raw.wav";
    const QString wav = folder + "/speech.wav";
    if (!runTool("espeak-ng", {"-w", raw, text})) return {};
    if (!runTool("sox", {raw, "-r", "48000", "-c", "1", "-e", "floating-point", "-b", "32", wav})) return {};
    return wav;
}

namespace {

// Mean of every `factor` samples: a crude low-pass for the coarse search.
std::vector<double> decimate(const std::vector<float>& s, std::size_t factor) {
    // The integer division drops an incomplete last group: 100 samples with a factor of 16 give 6
    // means, and the last 4 samples are left out.
    std::vector<double> out(s.size() / factor);
    for (std::size_t i = 0; i < out.size(); ++i) {
        double sum = 0;
        for (std::size_t k = 0; k < factor; ++k) sum += s[i * factor + k];
        out[i] = sum / double(factor);
    }
    return out;
}

template <typename T>
double correlationAt(const std::vector<T>& ref, const std::vector<T>& sig, std::size_t lag) {
    // The caller must keep lag + ref.size() within sig, as nothing is checked here. Dividing by
    // both energies makes the result independent of loudness, and silence on either side gives 0
    // instead of a division by zero.
    double dot = 0, rr = 0, ss = 0;
    for (std::size_t i = 0; i < ref.size(); ++i) {
        dot += double(ref[i]) * double(sig[i + lag]);
        rr += double(ref[i]) * double(ref[i]);
        ss += double(sig[i + lag]) * double(sig[i + lag]);
    }
    return rr > 0 && ss > 0 ? dot / std::sqrt(rr * ss) : 0.0;
}

}  // namespace

double bestCorrelation(const std::vector<float>& reference, const std::vector<float>& signal, long* lag) {
    // In this case `lag` is left untouched, so a caller should set it beforehand.
    if (reference.empty() || signal.size() < reference.size()) return 0.0;
    constexpr std::size_t factor = 16;
    const auto r = decimate(reference, factor);
    const auto s = decimate(signal, factor);
    std::size_t coarse = 0;
    // A correlation is never below -1, so the first lag tried always replaces this value.
    double best = -2;
    for (std::size_t l = 0; l + r.size() <= s.size(); ++l) {
        const double c = correlationAt(r, s, l);
        if (c > best) {
            best = c;
            coarse = l;
        }
    }
    // Refine around the coarse lag at the full rate.
    const long centre = long(coarse * factor);
    best = -2;
    long bestLag = 0;
    // Tries 32 samples to each side of the centre, but no lag below 0. A coarse lag of 10 gives a
    // centre of 160 and the lags 128 to 192.
    for (long l = std::max(0L, centre - 2 * long(factor)); l <= centre + 2 * long(factor); ++l) {
        // Larger lags would run past the end of the signal as well, so the search can stop here.
        if (std::size_t(l) + reference.size() > signal.size()) break;
        const double c = correlationAt(reference, signal, std::size_t(l));
        if (c > best) {
            best = c;
            bestLag = l;
        }
    }
    if (lag) *lag = bestLag;
    return best;
}

}  // namespace murvo::test
