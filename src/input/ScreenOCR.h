#pragma once

#include "input/ActiveApp.h"
#include "platform/Clock.h"
#include "platform/DetachableExecutor.h"
#include "platform/TextRecognizer.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace murvo {

class UserDefaults;

// Reads the text the user can see in the target application's front window, as context for
// the language model: a picture of the window and text recognition, on a worker thread of its
// own with one recognition engine. The engine would be most of what the program holds while it
// waits in the tray: a capture loads it (on the worker, while the user speaks) and it is freed
// `releaseAfter` after the last capture. Never reports an error: any missing piece gives nothing
// and a log line. The recognised text itself is never logged.
// Its end never waits for the engine: a load or a recognition in progress is left to finish on
// the worker, which owns the engine with it and frees it last.
class ScreenOCR {
public:
    ScreenOCR(AppLookup lookup, std::unique_ptr<TextRecognizer> recognizer, UserDefaults& defaults,
              Clock& clock = defaultClock());
    ~ScreenOCR();

    // The first capture, and the first after the engine was freed, loads the engine first on the
    // same worker (while the user speaks): nothing holds it while the program waits in the tray.
    QCoro::Task<std::optional<QString>> captureText(ActiveApp app);

    // Recognition languages for a speech language ("zh-TW" when empty), in priority order.
    static QStringList recognitionLanguages(const QString& speechLanguage);
    // The recognised lines joined with line feeds, cut to 2,000 user-perceived characters;
    // nothing when empty.
    static std::optional<QString> joinRecognizedLines(const QStringList& lines);

    static constexpr int kMaxCharacters = 2000;
    static constexpr Duration releaseAfter = std::chrono::minutes(1);

private:
    // Loads the recognition engine for these languages on the worker and returns at once; a
    // quit meanwhile does not wait for it.
    void loadEngine(const QStringList& languages);
    // (Re)starts the wait after which the engine is freed.
    void releaseWhenIdle();
    void releaseEngine();

    AppLookup lookup_;
    std::shared_ptr<TextRecognizer> recognizer_;
    UserDefaults& defaults_;
    Clock& clock_;
    std::unique_ptr<Timer> releaseTimer_;
    // A load was posted and no release since.
    bool engineHeld_ = false;
    // Declared last: destroyed first, so no job reaches what is borrowed above once it goes.
    std::unique_ptr<DetachableExecutor> worker_;
};

}  // namespace murvo
