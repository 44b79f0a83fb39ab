#pragma once

#include "data/UiLocalization.h"

#include <QString>

namespace murvo {

// What the dictation pipeline is doing now. Two states are equal when they are the same case
// with equal texts (the error message; the prompt's title, message and action label).
struct RecordingState {
    enum class Kind { idle, recording, typing, processing, error, prompt };

    Kind kind = Kind::idle;
    QString message;      // error: the message; prompt: the prompt's message
    QString title;        // prompt only
    QString actionLabel;  // prompt only

    static RecordingState idle() { return {}; }
    static RecordingState recording() { return {Kind::recording, {}, {}, {}}; }
    static RecordingState typing() { return {Kind::typing, {}, {}, {}}; }
    static RecordingState processing() { return {Kind::processing, {}, {}, {}}; }
    static RecordingState error(QString message) { return {Kind::error, std::move(message), {}, {}}; }
    static RecordingState prompt(QString title, QString message, QString actionLabel) {
        return {Kind::prompt, std::move(message), std::move(title), std::move(actionLabel)};
    }

    bool is(Kind k) const { return kind == k; }

    // The one-line status of the tray menu and the log lines, in the interface language of
    // `bundle`; a prompt's title is shown as it is.
    QString statusText(const LocalizationBundle& bundle) const;
    QString statusText() const { return statusText(uiLocalizationBundle()); }

    // The case name ("idle", "prompt", ...).
    QString caseName() const;

    friend bool operator==(const RecordingState& a, const RecordingState& b) {
        if (a.kind != b.kind) return false;
        switch (a.kind) {
        case Kind::error:
            return a.message == b.message;
        case Kind::prompt:
            return a.title == b.title && a.message == b.message && a.actionLabel == b.actionLabel;
        default:
            return true;
        }
    }
};

}  // namespace murvo
