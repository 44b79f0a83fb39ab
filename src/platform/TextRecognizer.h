#pragma once

#include "platform/WindowSystem.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace murvo {

// Recognises the text of a picture. Blocking; one engine is kept, so calls go one at a time
// (the callers use one worker thread).
class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;
    // languages: in priority order, as language tags ("zh-Hant", "en-US", ...); tags without a
    // model here are skipped. Answers the lines found, top to bottom, or nothing on failure.
    virtual std::optional<QStringList> recognize(const WindowImage& image, const QStringList& languages) = 0;
    // Loads the engine for these languages now, so that the next recognize() for them does not
    // wait for it. Blocking, on the same thread as recognize().
    virtual void prepare(const QStringList& languages) = 0;
    // Frees the engine and its models; the next recognize() or prepare() loads them again.
    // Blocking, on the same thread as recognize().
    virtual void release() = 0;
};

// Tesseract with the installed models; the engine is loaded on first use and kept. It lives in
// a module of its own that the first prepare() or recognize() loads (see
// createModuleTextRecognizer), so the program maps the engine's libraries only once it reads a
// picture.
std::unique_ptr<TextRecognizer> createDesktopTextRecognizer();

// The engine of the text-recognition module at the first of modulePaths that exists, loaded by
// the first prepare() or recognize() and kept loaded until exit. A module that is missing or
// does not load gives no text and one log line.
std::unique_ptr<TextRecognizer> createModuleTextRecognizer(const QStringList& modulePaths);

}  // namespace murvo
