#pragma once

#include <QtGlobal>

namespace murvo {

// The part of a capture worth sending: samples [start, end) of the concatenated capture.
struct SpeechTrim {
    enum class Kind {
        speech,     // sustained speech found; keep [start, end)
        fullRange,  // no probabilities were recorded; keep everything, [0, total)
        noSpeech,   // no sustained speech
    };

    Kind kind = Kind::noSpeech;
    qsizetype start = 0;
    qsizetype end = 0;

    static SpeechTrim speech(qsizetype start, qsizetype end) { return {Kind::speech, start, end}; }
    static SpeechTrim fullRange(qsizetype total) { return {Kind::fullRange, 0, total}; }
    static SpeechTrim noSpeech() { return {Kind::noSpeech, 0, 0}; }

    friend bool operator==(const SpeechTrim&, const SpeechTrim&) = default;
};

}  // namespace murvo
