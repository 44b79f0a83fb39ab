/*
 * Puts a capture's four loudness figures into a metadata map.
 */
#include "audio/AudioLevelStats.h"

#include <cmath>

namespace murvo {

namespace {
// −23.46 scales to −234.6, rounds to −235 and comes back as −23.5.
double oneDecimal(float value) { return std::round(double(value) * 10.0) / 10.0; }
}  // namespace

void AudioLevelStats::addToMetadata(QVariantMap& metadata) const {
    metadata.insert(QStringLiteral("inputPeakDbfs"), oneDecimal(peakDbfs));
    metadata.insert(QStringLiteral("voiceDbfs"), oneDecimal(voiceDbfs));
    metadata.insert(QStringLiteral("noiseDbfs"), oneDecimal(noiseDbfs));
    metadata.insert(QStringLiteral("snrDb"), oneDecimal(snrDb));
}

}  // namespace murvo
