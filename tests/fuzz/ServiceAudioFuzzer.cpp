// The stand-in service's check of an uploaded audio file: any bytes give a verdict, and a
// decoded file reports a sane format.
#include "FuzzInput.h"

#include "AudioProbe.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto probe = murvo::AudioProbe::inspect(std::string_view(reinterpret_cast<const char*>(data), size));
    if (probe.decoded && (probe.channels < 1 || probe.sampleRate < 1 || !std::isfinite(probe.durationSeconds) ||
                          probe.peak < 0 || probe.peak > 1.0001)) {
        std::abort();
    }
    return 0;
}
