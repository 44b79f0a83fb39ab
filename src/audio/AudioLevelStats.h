#pragma once

#include <QVariantMap>

namespace murvo {

// Loudness of one finished capture: its sample peak, a typical speech level (median of the
// loudest half of the 20 ms frames), a typical background level (median of the quietest tenth)
// and their difference.
struct AudioLevelStats {
    float peakDbfs = -120.0f;
    float voiceDbfs = -120.0f;
    float noiseDbfs = -120.0f;
    float snrDb = 0.0f;

    // Writes "inputPeakDbfs", "voiceDbfs", "noiseDbfs" and "snrDb" as doubles rounded to one
    // decimal (halves away from zero), replacing earlier values.
    void addToMetadata(QVariantMap& metadata) const;

    friend bool operator==(const AudioLevelStats&, const AudioLevelStats&) = default;
};

}  // namespace murvo
