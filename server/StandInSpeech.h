#pragma once

#include "AudioProbe.h"

#include <QJsonArray>
#include <QString>

namespace murvo {

// The stand-in's deterministic "recognition" and "polishing": no recogniser or language model
// runs, so the transcript describes the audio it got, and polishing tidies text.
namespace StandInSpeech {

// Lower-case and without final punctuation, so that polishing visibly changes it.
QString transcript(const AudioProbe& audio);
// Trims, folds runs of white space, drops spaces before punctuation, capitalises the first
// letter and ends the text with a full stop ("。" after CJK text) unless it already has one.
QString tidy(const QString& text);
// The text a polish conversation asks to polish: the last user turn, inside
// <transcript>…</transcript> when it is wrapped that way.
QString textToPolish(const QJsonArray& messages);

}  // namespace StandInSpeech

}  // namespace murvo
