/*
 * Decodes Ogg Opus streams to 48 kHz mono samples and to WAV, mostly from streams made by the
 * project's own encoder and page writer. One test compares the result with libopusfile; others
 * cut, patch or hand-build pages to pin down how packets are extracted and which streams are
 * refused. The decoder keeps the 312 pre-skip samples that libopusfile drops, so the lengths here
 * are whole multiples of the packet length.
 */
#include "audio/OGGOpusDecoder.h"
#include "audio/OGGOpusEncoder.h"
#include "support/AudioFixtures.h"
#include "support/OggOracle.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>

namespace murvo {
namespace {

using test::sine;
using test::toBuffers;

// A failed encode turns into an empty array, which then fails the caller's checks on packets or
// samples.
QByteArray encodeSamples(const std::vector<float>& samples) {
    return OGGOpusEncoder::encode(toBuffers(samples), 0, qsizetype(samples.size()), 24000, 1.0f).value_or(QByteArray());
}

TEST(OGGOpusDecoder, DecodesEveryPacketIncludingThePreSkip) {
    const auto stream = encodeSamples(sine(440, 0.4, 960 * 100 + 10));
    const auto packets = OGGOpusDecoder::extractPackets(stream);
    // 96,010 samples need a 101st packet for the last 10; it is padded to a full 960.
    ASSERT_EQ(packets.size(), 101u);
    const auto samples = OGGOpusDecoder::decode(stream);
    ASSERT_TRUE(samples);
    EXPECT_EQ(samples->size(), 960u * 101u);

    // libopusfile drops the pre-skip; past it both decoders give the same audio.
    const auto oracle = test::readWithOpusfile(stream);
    ASSERT_TRUE(oracle);
    // 96,960 samples here against 96,648 from libopusfile.
    ASSERT_EQ(oracle->samples.size() + 312, samples->size());
    double worst = 0;
    // Index i of the oracle is index i + 312 here; comparing without that offset would set the
    // tone against a shifted copy of itself.
    for (size_t i = 0; i < oracle->samples.size(); ++i) worst = std::max(worst, double(std::fabs(oracle->samples[i] - (*samples)[i + 312])));
    EXPECT_LT(worst, 1e-4);
}

TEST(OGGOpusDecoder, NothingToDecode) {
    EXPECT_FALSE(OGGOpusDecoder::decode(QByteArray()));
    EXPECT_FALSE(OGGOpusDecoder::decode(QByteArray("RIFF....WAVEfmt definitely not ogg at all")));
    EXPECT_FALSE(OGGOpusDecoder::decodeToWAV(QByteArray("nope")));

    std::uint32_t sequence = 0;
    QByteArray headersOnly = OGGOpusEncoder::writePage(9, sequence, 0, 2, {OGGOpusEncoder::opusHead()});
    headersOnly += OGGOpusEncoder::writePage(9, sequence, 0, 4, {OGGOpusEncoder::opusTags()});
    // The two header packets are not handed out as audio, so a stream of headers alone has no
    // packets and decoding it fails.
    EXPECT_TRUE(OGGOpusDecoder::extractPackets(headersOnly).empty());
    EXPECT_FALSE(OGGOpusDecoder::decode(headersOnly));
}

TEST(OGGOpusDecoder, TruncatedStreamKeepsTheWholePagesBeforeTheCut) {
    const auto stream = encodeSamples(sine(440, 0.4, 960 * 100));  // pages of 45, 45 and 10 packets
    const qsizetype lastPage = stream.lastIndexOf("OggS");
    // The last page has a 27-byte header and 10 lacing values, so 40 bytes end just inside its
    // body. The page is incomplete and dropped whole, not read packet by packet.
    const auto truncated = stream.left(lastPage + 40);
    EXPECT_EQ(OGGOpusDecoder::extractPackets(truncated).size(), 90u);
    const auto samples = OGGOpusDecoder::decode(truncated);
    ASSERT_TRUE(samples);
    EXPECT_EQ(samples->size(), 960u * 90u);
    // A cut inside a page header stops there too.
    EXPECT_EQ(OGGOpusDecoder::extractPackets(stream.left(lastPage + 20)).size(), 90u);
}

TEST(OGGOpusDecoder, LacingRules) {
    std::uint32_t sequence = 0;
    const std::vector<QByteArray> packets = {QByteArray(255, 'a'), QByteArray("tiny"), QByteArray("OpusTagsX"),
                                             QByteArray(600, 'b'), QByteArray()};
    // The lacing is 255 0, 4, 9, 255 255 90, 0: a packet of exactly 255 bytes needs a closing 0,
    // and an empty packet is a lone 0. The packet starting with OpusTags is left out as a header,
    // although it has an extra byte.
    const auto page = OGGOpusEncoder::writePage(5, sequence, 0, 0, packets);
    const auto extracted = OGGOpusDecoder::extractPackets(page);
    EXPECT_EQ(extracted, (std::vector<QByteArray>{QByteArray(255, 'a'), QByteArray("tiny"), QByteArray(600, 'b'), QByteArray()}));

    // A page whose last lacing value is 255 ends its packet there: a continued packet comes
    // back in two pieces.
    QByteArray split = OGGOpusEncoder::writePage(5, sequence, 0, 0, {QByteArray(255, 'c')});
    // Byte 26 holds the number of lacing values, which start at byte 27; a 255-byte packet takes
    // two of them.
    ASSERT_EQ(split[26], char(2));
    split[26] = char(1);   // lacing [255] only
    split.remove(28, 1);  // drop the closing 0
    split += OGGOpusEncoder::writePage(5, sequence, 0, 4, {QByteArray(10, 'd')});
    EXPECT_EQ(OGGOpusDecoder::extractPackets(split), (std::vector<QByteArray>{QByteArray(255, 'c'), QByteArray(10, 'd')}));
}

// Headers, then `packets` empty packets (each decodes to 120 ms of concealment) on pages that
// all state `stated` as the stream's length.
QByteArray concealedStream(std::uint64_t stated, int packets) {
    std::uint32_t sequence = 0;
    QByteArray stream = OGGOpusEncoder::writePage(9, sequence, 0, 2, {OGGOpusEncoder::opusHead()});
    stream += OGGOpusEncoder::writePage(9, sequence, 0, 0, {OGGOpusEncoder::opusTags()});
    // An empty packet takes one lacing value and a page holds at most 255, so 2550 packets fill
    // ten pages.
    for (int done = 0; done < packets; done += 255) {
        stream += OGGOpusEncoder::writePage(9, sequence, stated, 0, std::vector<QByteArray>(std::size_t(std::min(255, packets - done))));
    }
    return stream;
}

// A byte or two of Opus decodes to 120 ms, so a small file could decode to gigabytes: the
// stream's stated length bounds the decoding, and an hour bounds what it may state.
TEST(OGGOpusDecoder, DecodesNoMoreThanTheStreamStates) {
    // 120 ms at 48 kHz, the longest a single Opus packet can last.
    constexpr std::uint64_t packet = 5760;
    // Each refusal has its own cause. The 10,200 packets would decode to about 20 minutes, under
    // the hour, so only the stated 48,000 samples stop them. The last case holds about 5 minutes
    // of packets and is refused for what it states, not for what it contains.
    const struct {
        const char* name;
        std::uint64_t stated;
        int packets;
        const char* refusal;  // nullptr: decodes `stated` samples
        bool tooLong;
    } cases[] = {
        {"as long as it states", 100 * packet, 100, nullptr, false},
        {"states no length", 0, 2550, "does not state its length", false},
        {"decodes past what it states", 48000, 2550 * 4, "more than the 48000 samples", true},
        {"states more than an hour", std::uint64_t(OGGOpusDecoder::longestSamples) + 1, 2550, "longest recording", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stream = concealedStream(c.stated, c.packets);
        // The largest case is 10,200 lacing bytes and 40 page headers of 27 bytes plus the two
        // header pages, about 11 KB.
        ASSERT_LT(stream.size(), 16 * 1024);
        OGGOpusDecoder::Refusal refusal;
        const auto samples = OGGOpusDecoder::decode(stream, &refusal);
        OGGOpusDecoder::Refusal wavRefusal;
        const auto wav = OGGOpusDecoder::decodeToWAV(stream, &wavRefusal);
        if (!c.refusal) {
            ASSERT_TRUE(samples && wav) << refusal.reason.toStdString();
            EXPECT_EQ(samples->size(), c.stated);
            EXPECT_EQ(wav->size(), 44 + 2 * qsizetype(c.stated));
            continue;
        }
        EXPECT_FALSE(samples);
        EXPECT_FALSE(wav);
        EXPECT_TRUE(refusal.reason.contains(QLatin1String(c.refusal))) << refusal.reason.toStdString();
        EXPECT_EQ(refusal.tooLong, c.tooLong);
        // The WAV path must pass on the decoder's reason unchanged.
        EXPECT_EQ(wavRefusal.reason, refusal.reason);
    }
}

TEST(OGGOpusDecoder, WavOfTheDecodedSamples) {
    const auto stream = encodeSamples(sine(440, 0.4, 4800));
    const auto samples = OGGOpusDecoder::decode(stream);
    const auto wav = OGGOpusDecoder::decodeToWAV(stream);
    ASSERT_TRUE(samples && wav);
    // 4800 samples are exactly 5 packets, so the WAV has 9644 bytes, a RIFF size of 9636 and a
    // data size of 9600.
    const qsizetype k = qsizetype(samples->size());
    EXPECT_EQ(wav->size(), 44 + 2 * k);
    const auto* d = wav->constData();
    EXPECT_EQ(wav->left(4), "RIFF");
    EXPECT_EQ(qFromLittleEndian<quint32>(d + 4), quint32(36 + 2 * k));
    EXPECT_EQ(qFromLittleEndian<quint16>(d + 22), 1);
    EXPECT_EQ(qFromLittleEndian<quint32>(d + 24), 48000u);
    // Bytes per second: 48,000 mono samples of 2 bytes.
    EXPECT_EQ(qFromLittleEndian<quint32>(d + 28), 96000u);
    EXPECT_EQ(qFromLittleEndian<quint16>(d + 32), 2);
    EXPECT_EQ(qFromLittleEndian<quint32>(d + 40), quint32(2 * k));
    for (qsizetype i = 0; i < k; i += 97) {
        // The conversion truncates toward zero, so 0.4 becomes 13106 and not 13107. The step of 97
        // samples the file without testing each value.
        EXPECT_EQ(qFromLittleEndian<qint16>(d + 44 + 2 * i), qint16(std::max((*samples)[size_t(i)], -1.0f) * 32767.0f));
    }
}

}  // namespace
}  // namespace murvo
