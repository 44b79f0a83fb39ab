#pragma once

#include <QString>

namespace murvo {

// The message a finished or failed dictation job leaves for the user. The pipeline keeps at
// most one, chosen by priority, and shows it when it falls idle.
struct JobNotice {
    enum class Kind { noSpeech, lowVolume, microphoneLost, microphoneLostNothingKept, error, copyFallback, copyFallbackUnsure, copyFallbackNoField, accessibility };

    Kind kind = Kind::noSpeech;
    QString text;  // error: the message; the copy fallbacks: the dictated text

    static JobNotice noSpeech() { return {Kind::noSpeech, {}}; }
    static JobNotice lowVolume() { return {Kind::lowVolume, {}}; }
    // The microphone went away mid-recording; what it had recorded was processed.
    static JobNotice microphoneLost() { return {Kind::microphoneLost, {}}; }
    // The microphone went away before anything worth keeping was recorded.
    static JobNotice microphoneLostNothingKept() { return {Kind::microphoneLostNothingKept, {}}; }
    static JobNotice error(QString message) { return {Kind::error, std::move(message)}; }
    static JobNotice copyFallback(QString text) { return {Kind::copyFallback, std::move(text)}; }
    static JobNotice copyFallbackUnsure(QString text) { return {Kind::copyFallbackUnsure, std::move(text)}; }
    // Nothing in the front window took the paste (no text field had the focus).
    static JobNotice copyFallbackNoField(QString text) { return {Kind::copyFallbackNoField, std::move(text)}; }
    static JobNotice accessibility() { return {Kind::accessibility, {}}; }

    // Only the order matters: a notice replaces a kept one of lower or equal priority.
    int priority() const {
        switch (kind) {
        case Kind::noSpeech:
        case Kind::lowVolume:
            return -1;
        case Kind::microphoneLost:  // a failure of the job says more; quiet audio says less
        case Kind::microphoneLostNothingKept:
        case Kind::error:
            return 0;
        case Kind::copyFallback:
        case Kind::copyFallbackUnsure:
        case Kind::copyFallbackNoField:
            return 1;
        case Kind::accessibility:
            return 3;
        }
        return 0;
    }

    friend bool operator==(const JobNotice&, const JobNotice&) = default;
};

}  // namespace murvo
