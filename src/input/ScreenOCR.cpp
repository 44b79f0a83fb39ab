/*
 * Captures the target window as an image and recognises its text on one worker, while the caller's
 * coroutine waits and then logs the outcome. A capture posts an engine load first when none is
 * held, then restarts the idle timer, then runs its own job, so on the worker the load precedes
 * the recognition. Jobs own the engine through a shared pointer but use the clock and window
 * system only while they hold the owner's presence. The long engine calls run without that hold,
 * so destruction need not wait for them.
 */
#include "input/ScreenOCR.h"

#include "data/SettingsKeys.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"

#include <QCoro/QCoroFuture>
#include <QTextBoundaryFinder>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "ScreenOCR")

QString milliseconds(Duration d) {
    return QString::asprintf("%.0f", std::chrono::duration<double, std::milli>(d).count());
}

// The finder starts at 0 and reports each later boundary, then -1: "ab" gives 1 and 2, so the
// count is 2.
qsizetype graphemeCount(const QString& text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0) ++count;
    return count;
}

}  // namespace

ScreenOCR::ScreenOCR(AppLookup lookup, std::unique_ptr<TextRecognizer> recognizer, UserDefaults& defaults,
                     Clock& clock)
    : lookup_(lookup),
      recognizer_(std::move(recognizer)),
      defaults_(defaults),
      clock_(clock),
      worker_(std::make_unique<DetachableExecutor>(QStringLiteral("ai.murvo.ScreenOCR"))) {}

ScreenOCR::~ScreenOCR() { worker_.reset(); }

QStringList ScreenOCR::recognitionLanguages(const QString& speechLanguage) {
    const QString language = speechLanguage.isEmpty() ? QStringLiteral("zh-TW") : speechLanguage;
    // Only the part before the first hyphen decides, so "zh-TW" and "zh-CN" both become "zh" and
    // get the same list.
    const QString prefix = language.section(QLatin1Char('-'), 0, 0);
    if (prefix == QLatin1String("zh")) return {"zh-Hant", "zh-Hans", "en-US", "ja-JP"};
    if (prefix == QLatin1String("ja")) return {"ja-JP", "en-US", "zh-Hant"};
    return {"en-US", "zh-Hant", "ja-JP"};
}

std::optional<QString> ScreenOCR::joinRecognizedLines(const QStringList& lines) {
    const QString joined = lines.join(QLatin1Char('\n'));
    if (joined.isEmpty()) return std::nullopt;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, joined);
    int count = 0;
    qsizetype end = 0;
    while (count < kMaxCharacters) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) break;
        // The end is an index in UTF-16 units that moves one grapheme at a time, so the cut cannot
        // split a surrogate pair or a combining sequence.
        end = next;
        ++count;
    }
    return joined.left(end);
}

void ScreenOCR::loadEngine(const QStringList& languages) {
    // Set when the load is posted, not when it finishes, so a second capture meanwhile does not
    // post another load.
    engineHeld_ = true;
    // The job owns the engine with this object and borrows the clock only while it exists.
    std::shared_ptr<TextRecognizer> recognizer = recognizer_;
    std::shared_ptr<OwnerPresence> presence = worker_->presence();
    Clock* clock = &clock_;
    worker_->post([recognizer, presence, languages, clock] {
        MonoTime start;
        // The hold ends with this block, before the slow prepare below; a load still queued when
        // the owner has gone returns without touching the engine or the clock.
        if (const auto held = presence->hold()) {
            start = clock->monotonicNow();
            qCInfo(lc()) << "Loading text recognition";
        } else {
            return;
        }
        recognizer->prepare(languages);
        if (const auto held = presence->hold()) {
            qCInfo(lc()).noquote() << QStringLiteral("Text recognition ready (%1ms)").arg(milliseconds(clock->monotonicNow() - start));
        }
    });
}

void ScreenOCR::releaseWhenIdle() {
    if (!releaseTimer_) {
        releaseTimer_ = clock_.createTimer();
        releaseTimer_->setCallback([this] { releaseEngine(); });
    }
    // Each capture restarts the same timer, so captures at 0 s and 40 s free the engine at about
    // 100 s, not 60 s.
    releaseTimer_->startSingleShot(releaseAfter);
}

void ScreenOCR::releaseEngine() {
    // Cleared before the release job is queued, so a capture arriving after this posts a fresh
    // load behind that job.
    engineHeld_ = false;
    std::shared_ptr<TextRecognizer> recognizer = recognizer_;
    std::shared_ptr<OwnerPresence> presence = worker_->presence();
    // Behind whatever the worker is doing: a capture in progress finishes with the engine first.
    worker_->post([recognizer, presence] {
        recognizer->release();
        if (const auto held = presence->hold()) qCInfo(lc()) << "Text recognition freed while idle";
    });
}

QCoro::Task<std::optional<QString>> ScreenOCR::captureText(ActiveApp app) {
    if (!lookup_.windows.canCaptureWindows()) {
        qCCritical(lc()) << "Screen recording permission not granted, skipping OCR";
        co_return std::nullopt;
    }
    // Taken before the load is posted, so the capture time logged later includes any wait for the
    // engine to load.
    const MonoTime start = clock_.monotonicNow();
    const QStringList languages =
        recognitionLanguages(defaults_.stringValue(QString::fromLatin1(keys::speechLanguage)));
    if (!engineHeld_) loadEngine(languages);
    // Counted from the capture's start: the engine is kept for the next dictations that follow.
    releaseWhenIdle();

    struct Outcome {
        // notRun: this object went first (the program is quitting).
        enum class Kind { notRun, noWindow, captureFailed, recognised } kind = Kind::notRun;
        std::optional<QString> text;
        int width = 0, height = 0;
        Duration capture{}, recognition{};
    };
    // The window system and the clock are borrowed (reached only while this object exists), the
    // engine is owned with it: a recognition in progress at the end is not waited for.
    AppLookup lookup = lookup_;
    std::shared_ptr<TextRecognizer> recognizer = recognizer_;
    std::shared_ptr<OwnerPresence> presence = worker_->presence();
    Clock* clock = &clock_;
    // Made outside the co_await: g++ 12 destroys temporaries of a co_await expression twice.
    auto future = worker_->run([=]() {
        Outcome o;
        std::optional<WindowImage> image;
        MonoTime captured;
        if (const auto held = presence->hold()) {
            // Set ahead of the step that can fail, so an early return already carries the right
            // reason.
            o.kind = Outcome::Kind::noWindow;
            const auto window = ActiveApp::targetWindow(lookup, app);
            if (!window) return o;
            image = lookup.windows.captureWindow(window->windowID);
            if (!image || image->isNull()) {
                o.kind = Outcome::Kind::captureFailed;
                return o;
            }
            captured = clock->monotonicNow();
        } else {
            return o;
        }
        o.width = image->width;
        o.height = image->height;
        o.capture = captured - start;
        // No presence is held here: recognition may outlive the object, and needs only the image
        // and the engine, which the job owns.
        const auto lines = recognizer->recognize(*image, languages);
        if (const auto held = presence->hold()) {
            o.recognition = clock->monotonicNow() - captured;
        } else {
            // The owner went during recognition; a fresh Outcome has kind notRun, which drops the
            // result without a log line.
            return Outcome{};
        }
        o.kind = Outcome::Kind::recognised;
        // A missing result or an empty join leaves the text absent while the kind is still
        // recognised, which is logged as no text found.
        if (lines) o.text = joinRecognizedLines(*lines);
        return o;
    });
    // Nothing after this line uses a member, so the coroutine can finish from its own frame.
    const Outcome outcome = co_await future;

    switch (outcome.kind) {
    case Outcome::Kind::notRun: co_return std::nullopt;
    case Outcome::Kind::noWindow:
        qCCritical(lc()).noquote() << QStringLiteral("No active window found for %1, skipping OCR")
                                          .arg(privateLoggingEnabled() ? app.displayName : QStringLiteral("<private>"));
        co_return std::nullopt;
    case Outcome::Kind::captureFailed:
        qCCritical(lc()).noquote() << QStringLiteral("Window capture failed for %1: %2")
                                          .arg(privateLoggingEnabled() ? app.displayName : QStringLiteral("<private>"),
                                               QStringLiteral("the window could not be read"));
        co_return std::nullopt;
    case Outcome::Kind::recognised: break;
    }
    qCDebug(lc()).noquote() << QStringLiteral("📸 Captured image: %1×%2 px").arg(outcome.width).arg(outcome.height);
    const QString name = privateLoggingEnabled() ? app.displayName : QStringLiteral("<private>");
    if (outcome.text) {
        qCInfo(lc()).noquote() << QStringLiteral("📸 Screen OCR [%1]: %2 chars (%3ms capture + %4ms OCR)")
                                      .arg(name)
                                      .arg(graphemeCount(*outcome.text))
                                      .arg(milliseconds(outcome.capture), milliseconds(outcome.recognition));
        co_return outcome.text;
    }
    qCInfo(lc()).noquote() << QStringLiteral("📸 Screen OCR [%1]: no text found (%2ms)")
                                  .arg(name, milliseconds(outcome.capture + outcome.recognition));
    co_return std::nullopt;
}

}  // namespace murvo
