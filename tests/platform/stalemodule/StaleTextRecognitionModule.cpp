// A text-recognition module left by an install of another version of the program: it has the
// entry, which makes no engine for this version.
#include "platform/linux/TextRecognitionModule.h"

extern "C" __attribute__((visibility("default"))) murvo::TextRecognizer* murvo_create_text_recognizer(int version) {
    static_cast<void>(version);
    return nullptr;
}
