#pragma once

#include "audio/AudioLevelStats.h"

#include <QByteArray>

#include <optional>

namespace murvo {

// An encoded dictation: the bytes sent for transcription and the bytes kept with the history
// record (always the same bytes), and the levels of the kept range.
struct AudioRecordingResult {
    QByteArray sttData;
    QByteArray audioData;
    std::optional<AudioLevelStats> levels;  // absent below 200 ms of kept range
};

// What encoding a finished capture gave.
struct AudioEncodeOutcome {
    enum class Kind { success, noSpeech, encodingFailed };

    Kind kind = Kind::encodingFailed;
    AudioRecordingResult result;                 // success only
    std::optional<AudioLevelStats> captureLevels;  // noSpeech only: levels of the whole capture

    static AudioEncodeOutcome success(AudioRecordingResult result) {
        return AudioEncodeOutcome{Kind::success, std::move(result), std::nullopt};
    }
    static AudioEncodeOutcome noSpeech(std::optional<AudioLevelStats> levels) {
        return AudioEncodeOutcome{Kind::noSpeech, {}, levels};
    }
    static AudioEncodeOutcome encodingFailed() { return AudioEncodeOutcome{Kind::encodingFailed, {}, std::nullopt}; }
};

}  // namespace murvo
