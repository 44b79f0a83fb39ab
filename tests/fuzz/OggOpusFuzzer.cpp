// The Ogg/Opus reader behind history playback and re-recognition.
#include "FuzzInput.h"

#include "audio/OGGOpusDecoder.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    murvo::fuzz::quietLogs();
    return 0;
}

// Neither result is checked, so an input fails only by a crash, a hang or a sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input = murvo::fuzz::bytes(data, size);
    (void)murvo::OGGOpusDecoder::extractPackets(input);
    (void)murvo::OGGOpusDecoder::decodeToWAV(input);
    // Zero lets libFuzzer keep even undecodable input in its corpus.
    return 0;
}
