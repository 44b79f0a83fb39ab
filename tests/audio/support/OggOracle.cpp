/*
 * Reads an Ogg stream held in memory back through two library readers and gives plain structs that
 * tests can compare. The libogg reader feeds the whole stream in one go, takes it apart page by
 * page and then packet by packet, and notes damage in a flag instead of stopping. The opusfile
 * reader decodes the same bytes to samples. The two share no state, so either can be called alone.
 */
#include "OggOracle.h"

#include <ogg/ogg.h>
#include <opusfile.h>

#include <cstring>

namespace murvo::test {

OggStreamInfo readWithLibogg(const QByteArray& stream) {
    OggStreamInfo info;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, long(stream.size()));
    std::memcpy(buffer, stream.constData(), size_t(stream.size()));
    ogg_sync_wrote(&sync, long(stream.size()));

    // Stays uninitialised until the first page supplies its serial number, which is why the clear
    // at the end depends on streamStarted.
    ogg_stream_state os;
    bool streamStarted = false;
    ogg_page page;
    for (;;) {
        const int result = ogg_sync_pageout(&sync, &page);
        if (result == 0) break;
        // A negative result means that libogg skipped bytes to find the next page. Later pages can
        // still be read, so the loop goes on.
        if (result < 0) {
            info.crcOrSyncErrors = true;
            continue;
        }
        OggPageInfo p;
        p.headerType = page.header[5];
        p.granule = ogg_page_granulepos(&page);
        p.serial = std::uint32_t(ogg_page_serialno(&page));
        p.sequence = ogg_page_pageno(&page);
        p.segments = page.header[26];
        p.bodyBytes = page.body_len;
        info.bytesInPages += page.header_len + page.body_len;
        if (!streamStarted) {
            ogg_stream_init(&os, ogg_page_serialno(&page));
            streamStarted = true;
        }
        if (ogg_stream_pagein(&os, &page) != 0) info.crcOrSyncErrors = true;
        ogg_packet packet;
        int out;
        // A packet that spans pages comes out only after its last part is in, so it is listed
        // under the page where it ends. A negative result marks a gap, and 0 means that more pages
        // are needed.
        while ((out = ogg_stream_packetout(&os, &packet)) != 0) {
            if (out < 0) {
                info.crcOrSyncErrors = true;
                continue;
            }
            p.packets.emplace_back(reinterpret_cast<const char*>(packet.packet), qsizetype(packet.bytes));
        }
        info.pages.push_back(std::move(p));
    }
    if (streamStarted) ogg_stream_clear(&os);
    ogg_sync_clear(&sync);
    return info;
}

std::optional<OpusfileInfo> readWithOpusfile(const QByteArray& stream) {
    int error = 0;
    OggOpusFile* file =
        op_open_memory(reinterpret_cast<const unsigned char*>(stream.constData()), size_t(stream.size()), &error);
    if (!file) return std::nullopt;
    OpusfileInfo info;
    info.pcmTotal = op_pcm_total(file, -1);
    float pcm[5760];
    for (;;) {
        const int n = op_read_float(file, pcm, 5760, nullptr);
        // 0 is the end of the stream and a negative value an error. Both end the loop, and the
        // samples read so far are kept.
        if (n <= 0) break;
        info.samplesRead += n;
        info.samples.insert(info.samples.end(), pcm, pcm + n);
    }
    op_free(file);
    return info;
}

}  // namespace murvo::test
