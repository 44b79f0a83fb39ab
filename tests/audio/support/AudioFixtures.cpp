/*
 * Makes the sample data for the audio tests: a spoken sentence, plain signals, their division into
 * buffers, and simple measurements. The speech comes from two external programs, espeak-ng for the
 * voice and sox for the conversion to 48 kHz mono float, and is made once per process. If that
 * fails, the current test is marked as failed and gets an empty vector, so callers still have to
 * cope with no samples.
 */
#include "AudioFixtures.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

namespace murvo::test {

namespace {

// True only for a normal exit with code 0 within 30 seconds. A program that cannot be started also
// ends up as false.
bool run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000)) return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

std::vector<float> synthesise() {
    // The folder and both files are deleted when this function returns, so the samples are copied
    // out before that.
    QTemporaryDir dir;
    const QString wav = dir.filePath(QStringLiteral("speech.wav"));
    const QString raw = dir.filePath(QStringLiteral("speech.f32"));
    if (!run(QStringLiteral("espeak-ng"),
             {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-s"), QStringLiteral("150"), QStringLiteral("-w"), wav,
              QStringLiteral("Please send the quarterly report to the whole team before Friday afternoon.")})) {
        ADD_FAILURE() << "espeak-ng failed (scripts/install-deps installs it)";
        return {};
    }
    if (!run(QStringLiteral("sox"), {wav, QStringLiteral("-r"), QStringLiteral("48000"), QStringLiteral("-c"), QStringLiteral("1"),
                                     QStringLiteral("-b"), QStringLiteral("32"), QStringLiteral("-e"), QStringLiteral("floating-point"),
                                     QStringLiteral("-t"), QStringLiteral("raw"), raw})) {
        ADD_FAILURE() << "sox failed (scripts/install-deps installs it)";
        return {};
    }
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    std::vector<float> samples(size_t(bytes.size()) / sizeof(float));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(float));
    return samples;
}

}  // namespace

const std::vector<float>& spokenSentence() {
    // An empty result is kept too: after a failed synthesis nothing is retried, and every later
    // call reports the failure again.
    static const std::vector<float> samples = synthesise();
    if (samples.empty()) ADD_FAILURE() << "no synthesised speech";
    return samples;
}

std::vector<float> speechWithSilence(double silenceSeconds) {
    // Applied on both sides: 0.5 s puts 24,000 zeros before the speech and 24,000 after it.
    const auto silence = size_t(silenceSeconds * 48000.0);
    const auto& speech = spokenSentence();
    std::vector<float> samples(silence, 0.0f);
    samples.insert(samples.end(), speech.begin(), speech.end());
    samples.resize(samples.size() + silence, 0.0f);
    return samples;
}

// The last buffer takes what is left: 1,000 samples in frames of 480 give 480, 480 and 40. The
// frame count must be positive, or the loop would not advance.
std::vector<PcmBuffer> toBuffers(const std::vector<float>& samples, qsizetype frames) {
    std::vector<PcmBuffer> buffers;
    for (size_t at = 0; at < samples.size(); at += size_t(frames)) {
        const size_t to = std::min(samples.size(), at + size_t(frames));
        buffers.push_back(PcmBuffer::mono(std::vector<float>(samples.begin() + qsizetype(at), samples.begin() + qsizetype(to))));
    }
    return buffers;
}

std::vector<float> concatenate(const std::vector<PcmBuffer>& buffers) {
    std::vector<float> out;
    for (const auto& buffer : buffers) {
        const auto channel = buffer.channel(0);
        out.insert(out.end(), channel.begin(), channel.end());
    }
    return out;
}

std::vector<float> sine(double frequency, double amplitude, qsizetype count, double sampleRate) {
    std::vector<float> out(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) out[size_t(i)] = float(amplitude * std::sin(2.0 * M_PI * frequency * double(i) / sampleRate));
    return out;
}

std::vector<float> whiteNoise(double rms, qsizetype count, unsigned seed) {
    std::mt19937 engine(seed);
    // Uniform on [−a, a] has RMS a / √3.
    const double a = rms * std::sqrt(3.0);
    // An RMS of 0.002 gives a ≈ 0.00346. The fixed seed makes the noise repeat from run to run.
    std::uniform_real_distribution<double> uniform(-a, a);
    std::vector<float> out(static_cast<size_t>(count));
    for (auto& s : out) s = float(uniform(engine));
    return out;
}

double rmsDbfs(const std::vector<float>& samples) {
    double sum = 0.0;
    for (float s : samples) sum += double(s) * s;
    // The small term keeps the logarithm finite, so silence gives −120 dB, and so does an empty
    // vector thanks to the divisor of at least 1. A sine of amplitude 0.5 has a mean square of
    // 0.125, about −9 dB.
    return 10.0 * std::log10(sum / double(std::max<size_t>(1, samples.size())) + 1e-12);
}

qsizetype firstAbove(const std::vector<float>& samples, float threshold) {
    for (size_t i = 0; i < samples.size(); ++i)
        if (std::fabs(samples[i]) > threshold) return qsizetype(i);
    return -1;
}

qsizetype lastAbove(const std::vector<float>& samples, float threshold) {
    // The index is compared before it is decremented, so the body sees size − 1 down to 0 and an
    // empty vector goes straight to −1.
    for (size_t i = samples.size(); i-- > 0;)
        if (std::fabs(samples[i]) > threshold) return qsizetype(i);
    return -1;
}

}  // namespace murvo::test
