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
      worker_(std::make_unique<SerialExecutor>(QStringLiteral("ai.murvo.ScreenOCR"))) {}

ScreenOCR::~ScreenOCR() { worker_.reset(); }

QStringList ScreenOCR::recognitionLanguages(const QString& speechLanguage) {
    const QString language = speechLanguage.isEmpty() ? QStringLiteral("zh-TW") : speechLanguage;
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
        end = next;
        ++count;
    }
    return joined.left(end);
}

void ScreenOCR::prepareInBackground() {
    const QStringList languages =
        recognitionLanguages(defaults_.stringValue(QString::fromLatin1(keys::speechLanguage)));
    TextRecognizer* recognizer = recognizer_.get();
    Clock* clock = &clock_;
    // The worker finishes its queue before the engine goes: nothing waits on this.
    worker_->run([recognizer, languages, clock] {
        const MonoTime start = clock->monotonicNow();
        recognizer->prepare(languages);
        qCInfo(lc()).noquote() << QStringLiteral("Text recognition ready (%1ms)").arg(milliseconds(clock->monotonicNow() - start));
    });
}

QCoro::Task<std::optional<QString>> ScreenOCR::captureText(ActiveApp app) {
    if (!lookup_.windows.canCaptureWindows()) {
        qCCritical(lc()) << "Screen recording permission not granted, skipping OCR";
        co_return std::nullopt;
    }
    const MonoTime start = clock_.monotonicNow();
    const QStringList languages =
        recognitionLanguages(defaults_.stringValue(QString::fromLatin1(keys::speechLanguage)));

    struct Outcome {
        enum class Kind { noWindow, captureFailed, recognised } kind = Kind::noWindow;
        std::optional<QString> text;
        int width = 0, height = 0;
        Duration capture{}, recognition{};
    };
    AppLookup lookup = lookup_;
    TextRecognizer* recognizer = recognizer_.get();
    Clock* clock = &clock_;
    // Made outside the co_await: g++ 12 destroys temporaries of a co_await expression twice.
    auto future = worker_->run([=]() {
        Outcome o;
        const auto window = ActiveApp::targetWindow(lookup, app);
        if (!window) return o;
        const auto image = lookup.windows.captureWindow(window->windowID);
        if (!image || image->isNull()) {
            o.kind = Outcome::Kind::captureFailed;
            return o;
        }
        o.width = image->width;
        o.height = image->height;
        const MonoTime captured = clock->monotonicNow();
        o.capture = captured - start;
        const auto lines = recognizer->recognize(*image, languages);
        o.recognition = clock->monotonicNow() - captured;
        o.kind = Outcome::Kind::recognised;
        if (lines) o.text = joinRecognizedLines(*lines);
        return o;
    });
    const Outcome outcome = co_await future;

    switch (outcome.kind) {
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
