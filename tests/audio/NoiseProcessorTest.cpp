/*
 * Runs audio through the noise processor and checks its two results: the processed buffers and one
 * voice probability per 480-sample frame. Input of any buffer size is cut into frames, and what
 * does not fill one is held back until more audio or a flush arrives. Most expectations therefore
 * come down to counting samples, or to comparing one way of feeding a signal with another that
 * must give identical floats. Later tests cover reset, unusable buffers and use from several
 * threads.
 */
#include "audio/NoiseProcessor.h"
#include "support/AudioFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace murvo {
namespace {

using test::concatenate;
using test::toBuffers;
using test::whiteNoise;

std::vector<float> channel0(const PcmBuffer& buffer) {
    const auto c = buffer.channel(0);
    return {c.begin(), c.end()};
}

// The closing flush makes a partial last frame count too, so the result has one entry per started
// 480 samples: 481 samples give 2. A fresh processor on each call keeps runs independent.
std::vector<float> probabilitiesOf(const std::vector<float>& samples, qsizetype bufferFrames = 480) {
    NoiseProcessor processor;
    for (const auto& buffer : toBuffers(samples, bufferFrames)) processor.process(buffer);
    processor.flush(AudioFormat{});
    return processor.vadProbabilities();
}

TEST(NoiseProcessor, UsesTheBuiltInModelWith480SampleFrames) {
    NoiseProcessor processor;
    ASSERT_TRUE(processor.isAvailable());
    EXPECT_EQ(processor.frameSize(), 480);
}

TEST(NoiseProcessor, CarriesTheRemainderAcrossBuffers) {
    const auto signal = whiteNoise(0.05, 500);
    NoiseProcessor split;
    // 100 samples do not fill a frame, so no probability appears and the output, which keeps the
    // input's length, is silent.
    const auto first = split.process(PcmBuffer::mono({signal.begin(), signal.begin() + 100}));
    EXPECT_TRUE(split.vadProbabilities().empty());
    EXPECT_EQ(channel0(first), std::vector<float>(100, 0.0f));  // everything held back

    const auto second = split.process(PcmBuffer::mono({signal.begin() + 100, signal.end()}));
    // 100 + 400 samples complete one frame of 480 and leave 20 held back.
    EXPECT_EQ(split.vadProbabilities().size(), 1u);
    ASSERT_EQ(second.frameLength(), 400);

    // The same 500 samples in one buffer: the mixed frame is the same, just not delayed.
    NoiseProcessor whole;
    const auto reference = channel0(whole.process(PcmBuffer::mono(signal)));
    EXPECT_EQ(whole.vadProbabilities(), split.vadProbabilities());
    const auto mixed = channel0(second);
    // The delayed frame comes out in a buffer of only 400 samples, so just that much of it can be
    // compared with the undelayed run.
    EXPECT_EQ(mixed, std::vector<float>(reference.begin(), reference.begin() + 400));  // working positions 0…399

    // 20 samples were carried over in both: flushing gives the same last frame.
    const auto splitTail = split.flush(AudioFormat{});
    const auto wholeTail = whole.flush(AudioFormat{});
    ASSERT_TRUE(splitTail && wholeTail);
    EXPECT_EQ(splitTail->frameLength(), 20);
    EXPECT_EQ(channel0(*splitTail), channel0(*wholeTail));
    EXPECT_EQ(split.vadProbabilities().size(), 2u);
    EXPECT_FALSE(split.flush(AudioFormat{}));  // nothing left
}

TEST(NoiseProcessor, WholeFramesLeaveNoSilentTail) {
    NoiseProcessor processor;
    const auto out = processor.process(PcmBuffer::mono(whiteNoise(0.05, 960)));
    EXPECT_EQ(processor.vadProbabilities().size(), 2u);
    const auto mixed = channel0(out);
    ASSERT_EQ(mixed.size(), 960u);
    // A non-zero last sample shows that the second frame was written to its very end, with nothing
    // held back for a flush.
    EXPECT_NE(mixed[959], 0.0f);
    EXPECT_FALSE(processor.flush(AudioFormat{}));
}

TEST(NoiseProcessor, FlushPadsTheLeftoverToOneFrame) {
    NoiseProcessor processor;
    processor.process(PcmBuffer::mono(whiteNoise(0.05, 580)));
    ASSERT_EQ(processor.vadProbabilities().size(), 1u);
    // 580 samples are one frame and 100 left over. The model gets a full frame, hence the second
    // probability, but only the 100 real samples are returned, in the two-channel format asked
    // for.
    const auto tail = processor.flush(AudioFormat::standard(48000, 2));
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->frameLength(), 100);
    EXPECT_EQ(tail->channelCount(), 2);
    EXPECT_EQ(processor.vadProbabilities().size(), 2u);
    EXPECT_FALSE(processor.flush(AudioFormat{}));
    EXPECT_EQ(processor.vadProbabilities().size(), 2u);
}

TEST(NoiseProcessor, StereoIsAnalysedOnItsFirstChannel) {
    const auto left = whiteNoise(0.05, 1440, 1);
    // The right channel is louder, different noise, so letting it into the analysis would change
    // the probabilities. Both output channels carry the result of the left one.
    const auto right = whiteNoise(0.3, 1440, 2);
    NoiseProcessor stereo;
    const auto out = stereo.process(PcmBuffer::fromChannels(48000, {left, right}));
    NoiseProcessor mono;
    const auto reference = mono.process(PcmBuffer::mono(left));
    EXPECT_EQ(stereo.vadProbabilities(), mono.vadProbabilities());
    ASSERT_EQ(out.channelCount(), 2);
    EXPECT_EQ(channel0(out), channel0(reference));
    const auto second = out.channel(1);
    EXPECT_EQ(std::vector<float>(second.begin(), second.end()), channel0(reference));
}

TEST(NoiseProcessor, SpeechIsDetectedAndDigitalSilenceIsNot) {
    const auto& sentence = test::spokenSentence();
    ASSERT_FALSE(sentence.empty());
    const auto samples = test::speechWithSilence(1.0);
    const auto probabilities = probabilitiesOf(samples, 1024);
    // Rounds up to whole frames, and guards the indexing by frame number below.
    ASSERT_EQ(probabilities.size(), (samples.size() + 479) / 480);

    // Dividing a sample position by 480 gives its frame, and so the index of its probability.
    const qsizetype speechFirst = test::firstAbove(samples, 0.02f) / 480;
    const qsizetype speechLast = test::lastAbove(samples, 0.02f) / 480;
    qsizetype confident = 0;
    for (qsizetype f = speechFirst; f <= speechLast; ++f) confident += probabilities[size_t(f)] > 0.9f ? 1 : 0;
    // Only a third of the frames must be confident, since pauses and soft sounds inside the
    // sentence may score low.
    EXPECT_GT(confident, (speechLast - speechFirst) / 3) << "frames above 0.9 while speaking";
    // Before the first word the model has heard nothing but zeros.
    for (qsizetype f = 0; f < speechFirst; ++f) EXPECT_LT(probabilities[size_t(f)], 0.9f) << "frame " << f;
    // Well after the last word (its state may ring on for a few frames).
    for (size_t f = size_t(speechLast + 30); f < probabilities.size(); ++f) EXPECT_LT(probabilities[f], 0.9f) << "frame " << f;

    const auto silence = probabilitiesOf(std::vector<float>(48000 * 2, 0.0f));
    // 96,000 samples in frames of 480.
    ASSERT_EQ(silence.size(), 200u);
    EXPECT_LT(*std::max_element(silence.begin(), silence.end()), 0.1f);
}

TEST(NoiseProcessor, ResetForgetsEverything) {
    const auto samples = test::speechWithSilence(0.2);
    NoiseProcessor processor;
    // Buffers of 700 samples do not line up with frames, so the reset is likely to meet held-back
    // samples as well as model state.
    for (const auto& buffer : toBuffers(samples, 700)) processor.process(buffer);
    processor.reset();
    EXPECT_TRUE(processor.vadProbabilities().empty());
    EXPECT_FALSE(processor.flush(AudioFormat{}));  // the held-back samples went too

    // No recurrent memory survives: the same input gives what a fresh processor gives.
    const auto tail = std::vector<float>(samples.begin() + 48000, samples.begin() + 96000);
    for (const auto& buffer : toBuffers(tail)) processor.process(buffer);
    // Exact equality is meant: any state left from the first run would shift the probabilities of
    // this one-second excerpt, which needs at least 96,000 samples in the fixture.
    EXPECT_EQ(processor.vadProbabilities(), probabilitiesOf(tail));
}

TEST(NoiseProcessor, BufferWithoutFloatDataCountsAsSilenceOfItsLength) {
    // Probabilities must stay one per 480 samples of the recording, or the trimmed range would
    // point at the wrong audio after an unusable buffer.
    NoiseProcessor processor;
    processor.process(PcmBuffer::mono(whiteNoise(0.05, 300)));
    const auto unusable = PcmBuffer::withoutFloatData(AudioFormat{}, 1000);
    const auto out = processor.process(unusable);
    EXPECT_FALSE(out.hasFloatData());
    EXPECT_EQ(out.frameLength(), 1000);
    // The 300 + 1000 samples so far made 2 frames and left 340; these 620 bring that to 960,
    // exactly 2 more. Nothing remains for the flush.
    processor.process(PcmBuffer::mono(whiteNoise(0.05, 620)));
    EXPECT_EQ(processor.vadProbabilities().size(), 1920u / 480u);
    EXPECT_FALSE(processor.flush(AudioFormat{}));
}

TEST(NoiseProcessor, ProcessorsOnSeveralThreadsMatchASingleThreadedRun) {
    const auto samples = test::speechWithSilence(0.3);
    const auto reference = probabilitiesOf(samples);
    ASSERT_FALSE(reference.empty());
    std::vector<std::vector<float>> results(4);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < results.size(); ++t) {
        // Buffer sizes are 256, 384, 512 and 640, so the threads also differ in how they cut
        // frames. Each writes only its own slot of a vector that is sized beforehand, which needs
        // no lock.
        threads.emplace_back([&, t] { results[t] = probabilitiesOf(samples, qsizetype(256 + 128 * t)); });
    }
    for (auto& thread : threads) thread.join();
    for (const auto& result : results) EXPECT_EQ(result, reference);
}

TEST(NoiseProcessor, OneProcessorFedFromOneThreadAndReadFromAnother) {
    NoiseProcessor processor;
    const auto buffers = toBuffers(whiteNoise(0.05, 48000), 480);
    std::thread feeder([&] {
        for (const auto& buffer : buffers) processor.process(buffer);
    });
    size_t seen = 0;
    // Each 480-sample buffer completes one frame, so the count climbs to 100 and ends the loop.
    // Seen from this thread it may stand still between two reads but must never drop.
    while (seen < buffers.size()) {
        const auto now = processor.vadProbabilities().size();
        EXPECT_GE(now, seen);
        seen = now;
        std::this_thread::yield();
    }
    feeder.join();
    EXPECT_EQ(processor.vadProbabilities().size(), 100u);
}

}  // namespace
}  // namespace murvo
