/*
 * Encodes generated signals to Ogg Opus and has independent readers judge the bytes: libogg for
 * pages, checksums and lacing, libopusfile and the opusdec program for the audio. expectWellFormed
 * gathers the rules that hold for every stream, and the tests add exact headers, page breaks,
 * gain, ranges and rejected input. The page breaks follow from packet sizes, so several tests use
 * loud noise, which drives packets up to the bitrate's bound and makes the layout predictable. The
 * last test calls the page writer directly.
 */
#include "audio/OGGOpusEncoder.h"
#include "support/AudioFixtures.h"
#include "support/OggOracle.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace murvo {
namespace {

using test::readWithLibogg;
using test::readWithOpusfile;
using test::sine;
using test::toBuffers;
using test::whiteNoise;

// Takes ints so that values above 127, such as 0xBB, can be listed without a narrowing error.
QByteArray bytes(std::initializer_list<int> values) {
    QByteArray out;
    for (int v : values) out.append(char(v));
    return out;
}

QByteArray encode(const std::vector<float>& samples, float gain = 1.0f, std::int32_t bitrate = 24000) {
    // Buffers of 1000 samples do not line up with the 960-sample frames, so frames regularly span
    // two buffers. A failed encode shows up as an empty array.
    const auto out = OGGOpusEncoder::encode(toBuffers(samples, 1000), 0, qsizetype(samples.size()), bitrate, gain);
    return out.value_or(QByteArray());
}

// Checks what every stream of the encoder must satisfy, as libogg and libopusfile read it:
// CRCs and lacing accepted, headers alone on their pages, one serial, consecutive sequence
// numbers, header types 2 … 0 … 4, granules of 960 per packet without the pre-skip, pages closed
// by the 3,000-byte / 48-packet rule, and a decoded length of 960·k − 312.
void expectWellFormed(const QByteArray& stream, qsizetype expectedPackets) {
    const auto info = readWithLibogg(stream);
    EXPECT_FALSE(info.crcOrSyncErrors);
    // Pages must account for every byte, with nothing between or after them.
    EXPECT_EQ(info.bytesInPages, stream.size());
    ASSERT_GE(info.pages.size(), 3u);

    const auto& pages = info.pages;
    qsizetype packets = 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        const auto& page = pages[i];
        SCOPED_TRACE(testing::Message() << "page " << i);
        EXPECT_EQ(page.serial, pages[0].serial);
        EXPECT_EQ(page.sequence, long(i));
        // The first page opens the stream and the last one closes it; the three-page minimum above
        // keeps these from being the same page or a header.
        const int expectedType = i == 0 ? 2 : (i + 1 == pages.size() ? 4 : 0);
        EXPECT_EQ(page.headerType, expectedType);
        if (i < 2) {
            EXPECT_EQ(page.granule, 0);
            EXPECT_EQ(page.packets.size(), 1u);
            continue;
        }
        packets += qsizetype(page.packets.size());
        // A page's granule is the position at the end of its last packet, counted over the whole
        // stream: 45 packets give 43,200.
        EXPECT_EQ(page.granule, 960 * packets);
        if (i + 1 < pages.size()) {
            const qsizetype lastPacket = page.packets.empty() ? 0 : page.packets.back().size();
            // A page closes with the packet that takes it past 3,000 bytes, not before it. With
            // 68-byte packets, 44 make 2,992 and the 45th makes 3,060.
            const bool full = page.packets.size() == 48u || (page.bodyBytes > 3000 && page.bodyBytes - lastPacket <= 3000);
            EXPECT_TRUE(full) << page.packets.size() << " packets, " << page.bodyBytes << " bytes";
        } else {
            // A page reaching either limit would already have been closed and followed by another,
            // so the last page stays below both.
            EXPECT_LT(page.packets.size(), 48u);
            EXPECT_LE(page.bodyBytes, 3000);
        }
    }
    EXPECT_EQ(packets, expectedPackets);

    const auto decoded = readWithOpusfile(stream);
    ASSERT_TRUE(decoded) << "libopusfile could not open the stream";
    // The readers subtract the pre-skip, so even a single packet yields 648 samples rather than
    // 960.
    EXPECT_EQ(decoded->pcmTotal, 960 * packets - 312);
    EXPECT_EQ(decoded->samplesRead, 960 * packets - 312);
}

TEST(OGGOpusEncoder, HeaderPacketsAreExactlyTheirLayout) {
    const auto stream = encode(sine(440, 0.3, 4800));
    const auto info = readWithLibogg(stream);
    ASSERT_GE(info.pages.size(), 3u);
    // After the magic come version 1, one channel, pre-skip 0x0138 = 312, input rate 0x0000BB80 =
    // 48,000, output gain 0 and mapping family 0, with numbers in little-endian order.
    const QByteArray head = QByteArray("OpusHead") + bytes({1, 1, 0x38, 0x01, 0x80, 0xBB, 0x00, 0x00, 0x00, 0x00, 0});
    // A 5-byte vendor string with its length in front, then a count of zero comments.
    const QByteArray tags = QByteArray("OpusTags") + bytes({5, 0, 0, 0}) + QByteArray("Murvo") + bytes({0, 0, 0, 0});
    ASSERT_EQ(head.size(), 19);
    ASSERT_EQ(tags.size(), 21);
    EXPECT_EQ(info.pages[0].packets, std::vector<QByteArray>{head});
    EXPECT_EQ(info.pages[1].packets, std::vector<QByteArray>{tags});
    EXPECT_EQ(OGGOpusEncoder::opusHead(), head);
    EXPECT_EQ(OGGOpusEncoder::opusTags(), tags);
    // The raw first page: "OggS", version 0, type 2, granule 0, then serial, sequence 0.
    EXPECT_EQ(stream.left(6), QByteArray("OggS") + bytes({0, 2}));
    // Bytes 6 to 13 are the granule and 18 to 21 the sequence number; the serial between them
    // differs per stream and is skipped.
    EXPECT_EQ(stream.mid(6, 8), QByteArray(8, '\0'));
    EXPECT_EQ(stream.mid(18, 4), QByteArray(4, '\0'));
}

TEST(OGGOpusEncoder, StreamsOfManyShapesAreWellFormed) {
    struct Case {
        const char* name;
        std::vector<float> samples;
        float gain;
        // Samples divided by 960, rounded up: 6,721 samples make 8 packets.
        qsizetype packets;
    };
    const std::vector<Case> cases = {
        {"one sample", {0.2f}, 1.0f, 1},
        {"one second of quiet tone", sine(300, 0.05, 48000), 1.0f, 50},
        {"one second of loud noise (packets at the size bound)", whiteNoise(0.3, 48000), 1.0f, 50},
        {"ten seconds of noise with gain", whiteNoise(0.05, 480000), 4.0f, 500},
        {"partial last frame", sine(440, 0.3, 960 * 7 + 1), 1.0f, 8},
        {"digital silence", std::vector<float>(960 * 48, 0.0f), 1.0f, 48},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto stream = encode(c.samples, c.gain);
        ASSERT_FALSE(stream.isEmpty());
        expectWellFormed(stream, c.packets);
    }
}

TEST(OGGOpusEncoder, OpusdecDecodesTheFinalGranuleMinusThePreSkip) {
    QTemporaryDir dir;
    const QString input = dir.filePath("speech.opus");
    const QString output = dir.filePath("speech.f32");
    QFile file(input);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(encode(sine(440, 0.4, 960 * 73 + 5)));
    // Closing writes out what QFile still buffers, before the other process opens the file.
    file.close();
    QProcess opusdec;
    opusdec.start("opusdec", {"--quiet", "--rate", "48000", "--float", input, output});
    // Needs opusdec on the search path; this also fails if the program cannot be started.
    ASSERT_TRUE(opusdec.waitForFinished(30000));
    ASSERT_EQ(opusdec.exitCode(), 0) << opusdec.readAllStandardError().toStdString();
    // The input fills 73 frames and 5 samples of a 74th, so 70,728 floats are expected in a raw
    // file without a header.
    EXPECT_EQ(QFileInfo(output).size(), qint64(sizeof(float)) * (960 * 74 - 312));
}

TEST(OGGOpusEncoder, OneSampleMakesThreePages) {
    const auto info = readWithLibogg(encode({0.2f}));
    ASSERT_EQ(info.pages.size(), 3u);
    EXPECT_EQ(info.pages[2].headerType, 4);
    // The single sample is padded to a full frame, and the granule counts the padding.
    EXPECT_EQ(info.pages[2].granule, 960);
    EXPECT_EQ(info.pages[2].packets.size(), 1u);
}

TEST(OGGOpusEncoder, PacketsAreBoundedByTheBitrate) {
    // 24,000 bit/s averages 60 bytes per 20 ms packet, so the bound leaves 8 bytes of headroom.
    EXPECT_EQ(OGGOpusEncoder::maxPacketBytes(24000), 68);
    const auto info = readWithLibogg(encode(whiteNoise(0.3, 48000)));
    // Two header pages and two audio pages.
    ASSERT_EQ(info.pages.size(), 4u);
    for (size_t i = 2; i < info.pages.size(); ++i) {
        for (const auto& packet : info.pages[i].packets) EXPECT_LE(packet.size(), 68);
    }
    // Noise fills every packet to the bound: the first audio page closes after 45 packets
    // (3,060 bytes, granule 43,200) and the last page takes the remaining 5.
    EXPECT_EQ(info.pages[2].packets.size(), 45u);
    EXPECT_EQ(info.pages[2].bodyBytes, 3060);
    EXPECT_EQ(info.pages[2].granule, 43200);
    EXPECT_EQ(info.pages[3].granule, 48000);
}

TEST(OGGOpusEncoder, SmallPacketsCloseAPageAt48Packets) {
    // 21,600 bit/s bounds packets to 62 bytes: 48 of them stay below 3,000 bytes.
    EXPECT_EQ(OGGOpusEncoder::maxPacketBytes(21600), 62);
    const auto stream = encode(whiteNoise(0.3, 48000), 1.0f, 21600);
    expectWellFormed(stream, 50);
    const auto info = readWithLibogg(stream);
    ASSERT_EQ(info.pages.size(), 4u);
    // 48 packets of at most 62 bytes are at most 2,976 bytes, so the packet count closes this page
    // and not its size.
    EXPECT_EQ(info.pages[2].packets.size(), 48u);
    EXPECT_EQ(info.pages[2].granule, 46080);
    EXPECT_EQ(info.pages[3].packets.size(), 2u);
    EXPECT_EQ(info.pages[3].granule, 48000);
}

TEST(OGGOpusEncoder, LastPageMayHoldNoSegment) {
    struct Case {
        std::int32_t bitrate;
        qsizetype packets;  // exactly what fills the audio pages
    };
    // In each case the final packet closes a full page before the encoder knows that no more
    // follow. The end-of-stream mark then needs a page of its own, which holds no packets and
    // repeats the final granule.
    for (const Case c : {Case{24000, 45}, Case{21600, 48}, Case{21600, 96}}) {
        SCOPED_TRACE(c.bitrate);
        const auto stream = encode(whiteNoise(0.3, 960 * c.packets), 1.0f, c.bitrate);
        expectWellFormed(stream, c.packets);
        const auto info = readWithLibogg(stream);
        ASSERT_FALSE(info.pages.empty());
        const auto& last = info.pages.back();
        EXPECT_EQ(last.headerType, 4);
        EXPECT_EQ(last.segments, 0);
        EXPECT_TRUE(last.packets.empty());
        EXPECT_EQ(last.granule, 960 * c.packets);
        EXPECT_EQ(stream.size() - stream.lastIndexOf("OggS"), 27);  // a bare header
    }
}

TEST(OGGOpusEncoder, GainScalesTheEncodedSignal) {
    const auto quiet = sine(440, 0.1, 48000);
    const auto decoded = readWithOpusfile(encode(quiet, 5.0f));
    ASSERT_TRUE(decoded);
    // Skip the codec's start-up; a 0.5 sine has RMS 0.354 (-9 dBFS).
    const std::vector<float> steady(decoded->samples.begin() + 4800, decoded->samples.end() - 4800);
    // The input without gain would measure about -23 dBFS, far outside the tolerance of 1.5 dB.
    EXPECT_NEAR(test::rmsDbfs(steady), 20.0 * std::log10(0.5 / std::sqrt(2.0)), 1.5);
}

TEST(OGGOpusEncoder, RangeSpansBuffersAndCountsUnreadableOnesAsSilence) {
    // Tone | unreadable | tone; the range covers the second half of the first buffer onward.
    std::vector<PcmBuffer> buffers = {PcmBuffer::mono(sine(440, 0.5, 9600)),
                                      PcmBuffer::withoutFloatData(AudioFormat{}, 9600),
                                      PcmBuffer::mono(sine(440, 0.5, 9600))};
    // The range has 24,000 samples, or 25 packets: tone up to 4800, silence up to 14,400, then
    // tone again. Skipping the unreadable buffer instead would pull the second tone forward into
    // the silent part.
    const auto stream = OGGOpusEncoder::encode(buffers, 4800, 28800, 24000, 1.0f);
    ASSERT_TRUE(stream);
    expectWellFormed(*stream, 25);
    const auto decoded = readWithOpusfile(*stream);
    ASSERT_TRUE(decoded);
    // The silent middle stays where it was: 4800 … 14400 of the range, after the decoder's delay.
    const std::vector<float> middle(decoded->samples.begin() + 6000, decoded->samples.begin() + 13000);
    // The window stays over a thousand samples clear of both tone edges, so codec smear does not
    // count against the silence.
    EXPECT_LT(test::rmsDbfs(middle), -40.0);
    const std::vector<float> after(decoded->samples.begin() + 16000, decoded->samples.begin() + 22000);
    EXPECT_GT(test::rmsDbfs(after), -12.0);
}

TEST(OGGOpusEncoder, EmptyInputsGiveNothing) {
    const auto buffers = toBuffers(sine(440, 0.3, 4800));
    EXPECT_FALSE(OGGOpusEncoder::encode({}, 0, 100, 24000, 1.0f));
    EXPECT_FALSE(OGGOpusEncoder::encode(buffers, 4800, 9600, 24000, 1.0f));  // start at the end
    EXPECT_FALSE(OGGOpusEncoder::encode(buffers, 6000, 9600, 24000, 1.0f));  // start beyond it
    EXPECT_FALSE(OGGOpusEncoder::encode(buffers, 100, 100, 24000, 1.0f));
    EXPECT_FALSE(OGGOpusEncoder::encode(buffers, 100, 50, 24000, 1.0f));
    // A negative start is clamped to the first sample; an end past the total to the last.
    const auto clamped = OGGOpusEncoder::encode(buffers, -500, 100000, 24000, 1.0f);
    ASSERT_TRUE(clamped);
    // The clamped range is the whole 4800 samples, 5 packets.
    expectWellFormed(*clamped, 5);
}

TEST(OGGOpusEncoder, EveryStreamHasItsOwnNonZeroSerial) {
    std::set<std::uint32_t> serials;
    for (int i = 0; i < 8; ++i) {
        const auto info = readWithLibogg(encode({0.1f}));
        ASSERT_FALSE(info.pages.empty());
        EXPECT_NE(info.pages[0].serial, 0u);
        serials.insert(info.pages[0].serial);
    }
    // Asks for more than one distinct value and not eight, so a chance repeat among random serials
    // does not fail the test.
    EXPECT_GT(serials.size(), 1u);
}

TEST(OGGOpusEncoder, PageWriterLacesPacketsAsLiboggReadsThem) {
    const std::vector<QByteArray> packets = {QByteArray(255, 'a'), QByteArray(), QByteArray(300, 'b'), QByteArray(510, 'c'),
                                             QByteArray(7, 'd')};
    std::uint32_t sequence = 0;
    QByteArray stream = OGGOpusEncoder::writePage(77, sequence, 0, OGGOpusEncoder::beginOfStream, {QByteArray("x")});
    stream += OGGOpusEncoder::writePage(77, sequence, 1234, OGGOpusEncoder::endOfStream, packets);
    // The writer takes the sequence by reference and advances it once per page, which is how
    // callers chain pages.
    EXPECT_EQ(sequence, 2u);
    const auto info = readWithLibogg(stream);
    EXPECT_FALSE(info.crcOrSyncErrors);
    ASSERT_EQ(info.pages.size(), 2u);
    EXPECT_EQ(info.pages[1].packets, packets);
    EXPECT_EQ(info.pages[1].granule, 1234);
    // Searching from byte 4 steps over the magic of the first page.
    const qsizetype second = stream.indexOf("OggS", 4);
    // Nine lacing values: 255 0 for 255 bytes, 0 for the empty packet, 255 45 for 300, 255 255 0
    // for 510, and 7.
    EXPECT_EQ(stream.mid(second + 26, 10), bytes({9, 255, 0, 0, 255, 45, 255, 255, 0, 7}));

    // A flipped byte fails the checksum.
    QByteArray corrupt = stream;
    // The body starts at 27 + 9 = 36, so byte 40 lies in the first packet's data and leaves header
    // and lacing intact.
    corrupt[second + 40] = char(corrupt[second + 40] ^ 1);
    EXPECT_TRUE(readWithLibogg(corrupt).crcOrSyncErrors);

    // More than 255 lacing values do not fit a page.
    std::uint32_t s = 0;
    // 255 * 255 bytes take 255 full values and a closing 0, one too many. The writer returns
    // nothing and leaves the sequence alone, so no page number is lost.
    EXPECT_TRUE(OGGOpusEncoder::writePage(1, s, 0, 0, {QByteArray(255 * 255, 'z')}).isEmpty());
    EXPECT_EQ(s, 0u);
}

}  // namespace
}  // namespace murvo
