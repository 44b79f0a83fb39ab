/*
 * Cuts a stream of arbitrarily sized buffers into the fixed frames the denoiser needs. process()
 * puts the samples left over from the previous call in front of the new ones, runs each whole
 * frame through runFrame() and keeps the rest in remainder_, which flush() finally pads and runs.
 * A denoiser failure drops state_; from then on buffers pass through unchanged until reset()
 * creates a new one. The samples, probabilities and state_ are shared under lock_, which
 * runFrame() expects its caller to hold.
 */
#include "audio/NoiseProcessor.h"

#include "audio/RnnoiseInstance.h"
#include "platform/Log.h"

#include <algorithm>

namespace murvo {

namespace {
constexpr float kDryMix = 0.3f;
// Buffers hold floats around ±1, while RNNoise works in the 16-bit range: 0.5 goes in as 16384.
constexpr float kToModelScale = 32768.0f;
constexpr float kFromModelScale = 1.0f / 32768.0f;
}  // namespace

NoiseProcessor::NoiseProcessor() : state_(RnnoiseInstance::create()) {
    // If creation fails, frameSize_ keeps its default of 480.
    if (state_) frameSize_ = state_->frameSize();
}

NoiseProcessor::~NoiseProcessor() = default;

bool NoiseProcessor::isAvailable() const {
    std::lock_guard guard(lock_);
    return state_ != nullptr;
}

void NoiseProcessor::reset() {
    std::lock_guard guard(lock_);
    remainder_.clear();
    vadProbabilities_.clear();
    // A fresh denoiser state: no recurrent memory of an earlier stream survives.
    if (state_ && !state_->resetState()) state_.reset();
    // Reached with no state either because an earlier frame failed or because the reset just above
    // did.
    if (!state_) {
        state_ = RnnoiseInstance::create();
        if (state_) frameSize_ = state_->frameSize();
    }
}

bool NoiseProcessor::runFrame(const float* samples, float* denoised) {
    std::vector<float> input(static_cast<size_t>(frameSize_));
    for (int i = 0; i < frameSize_; ++i) input[size_t(i)] = samples[i] * kToModelScale;
    std::fill(denoised, denoised + frameSize_, 0.0f);
    const auto probability = state_->processFrame(input.data(), denoised);
    if (!probability) {
        // Without a state, later calls to process() and flush() return early. The failed frame
        // adds no probability.
        state_.reset();
        return false;
    }
    vadProbabilities_.push_back(*probability);
    return true;
}

PcmBuffer NoiseProcessor::process(const PcmBuffer& buffer) {
    std::lock_guard guard(lock_);
    if (!state_) return buffer;
    const qsizetype length = buffer.frameLength();
    const bool usable = buffer.hasFloatData();
    const auto channel0 = buffer.channel(0);

    std::vector<float> working;
    working.reserve(remainder_.size() + size_t(length));
    working.insert(working.end(), remainder_.begin(), remainder_.end());
    if (usable) {
        working.insert(working.end(), channel0.begin(), channel0.end());
    } else {
        working.resize(working.size() + size_t(length), 0.0f);
    }
    remainder_.clear();

    // Stays empty for a buffer without float data, so the loop below mixes nothing and only the
    // probabilities and the remainder advance.
    std::vector<float> mixed(size_t(usable ? length : 0), 0.0f);
    std::vector<float> denoised(static_cast<size_t>(frameSize_));
    const size_t frame = size_t(frameSize_);
    // With 480-sample frames, a first buffer of 512 gives one frame and leaves 32 samples; a
    // second one then makes 544, again one frame, and leaves 64.
    const size_t wholeFrames = working.size() / frame;
    size_t processed = 0;
    for (size_t k = 0; k < wholeFrames; ++k) {
        const float* samples = working.data() + k * frame;
        if (!runFrame(samples, denoised.data())) {
            qCWarning(logCategory("NoiseProcessor")) << "Voice detection stopped: the denoiser failed";
            // The input goes back whole, even if earlier frames of this call were mixed; their
            // probabilities stay recorded.
            return buffer;
        }
        processed = (k + 1) * frame;
        for (size_t i = 0; i < frame; ++i) {
            const size_t p = k * frame + i;
            // The weights add up to 1. A dry 0.5 with a denoised 8192 gives 0.15 + 0.7 × 0.25 =
            // 0.325.
            if (p < mixed.size()) mixed[p] = kDryMix * samples[i] + wetMix * denoised[i] * kFromModelScale;
        }
    }
    remainder_.assign(working.begin() + qsizetype(processed), working.end());

    if (!usable) return buffer;
    std::vector<std::vector<float>> channels(size_t(std::max(1, buffer.channelCount())), mixed);
    return PcmBuffer::fromChannels(buffer.format().sampleRate, std::move(channels));
}

std::optional<PcmBuffer> NoiseProcessor::flush(const AudioFormat& format) {
    std::lock_guard guard(lock_);
    if (!state_ || remainder_.empty()) return std::nullopt;
    // With 32 samples held, the frame is those plus 448 zeros. The result is cut back to 32
    // samples, but the frame still adds a full probability entry.
    std::vector<float> frame(size_t(frameSize_), 0.0f);
    const size_t held = std::min(remainder_.size(), frame.size());
    std::copy_n(remainder_.begin(), held, frame.begin());
    std::vector<float> heldSamples(remainder_.begin(), remainder_.begin() + qsizetype(held));
    remainder_.clear();
    std::vector<float> denoised(static_cast<size_t>(frameSize_));
    if (!runFrame(frame.data(), denoised.data())) return std::nullopt;

    std::vector<std::vector<float>> channels(size_t(std::max(1, format.channelCount)), std::vector<float>(held, 0.0f));
    for (size_t i = 0; i < held; ++i) {
        channels[0][i] = kDryMix * heldSamples[i] + wetMix * denoised[i] * kFromModelScale;
    }
    return PcmBuffer::fromChannels(format.sampleRate, std::move(channels));
}

std::vector<float> NoiseProcessor::vadProbabilities() const {
    std::lock_guard guard(lock_);
    return vadProbabilities_;
}

std::vector<float> NoiseProcessor::vadProbabilitiesFrom(std::size_t first) const {
    std::lock_guard guard(lock_);
    // Keeps the begin iterator below from passing the end. With five stored, first = 3 returns the
    // last two and first = 5 returns none.
    if (first >= vadProbabilities_.size()) return {};
    return std::vector<float>(vadProbabilities_.begin() + qsizetype(first), vadProbabilities_.end());
}

}  // namespace murvo
