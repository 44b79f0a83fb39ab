#pragma once

// What the program and the text-recognition module (linux/textrecognition/, a library of its
// own loaded on first use) agree on. The module exports one C function that makes its engine.

#include "platform/TextRecognizer.h"

namespace murvo {

// Raised whenever TextRecognizer, WindowImage or the entry change: a module built from other
// sources (a stale one left by an older install) answers nothing rather than a mismatched object.
inline constexpr int kTextRecognitionModuleVersion = 1;

// The module's file, in the build tree and installed.
inline constexpr char kTextRecognitionModuleFile[] = "murvo-text-recognition.so";

// The entry's name and type: a new engine owned by the caller, or null when the module was
// built for another version than `version`.
inline constexpr char kTextRecognitionModuleEntry[] = "murvo_create_text_recognizer";
using CreateTextRecognizerEntry = TextRecognizer* (*)(int version);

}  // namespace murvo
