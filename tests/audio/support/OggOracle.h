#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace murvo::test {

// An Ogg stream as libogg reads it.
struct OggPageInfo {
    int headerType = 0;
    std::int64_t granule = 0;
    std::uint32_t serial = 0;
    long sequence = 0;
    int segments = 0;
    std::vector<QByteArray> packets;  // packets that end on this page
    qsizetype bodyBytes = 0;
};

struct OggStreamInfo {
    std::vector<OggPageInfo> pages;
    bool crcOrSyncErrors = false;  // libogg skipped bytes or rejected a page
    qsizetype bytesInPages = 0;
};

OggStreamInfo readWithLibogg(const QByteArray& stream);

// libopusfile's view: op_pcm_total and the number of samples op_read_float gives.
struct OpusfileInfo {
    std::int64_t pcmTotal = -1;
    std::int64_t samplesRead = 0;
    std::vector<float> samples;
};
std::optional<OpusfileInfo> readWithOpusfile(const QByteArray& stream);

}  // namespace murvo::test
