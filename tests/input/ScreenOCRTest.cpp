// Window text recognition over a fake desktop: the language choice, the cap and the log lines.
#include "input/ScreenOCR.h"
#include "platform/Log.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeWindowSystem.h"

#include "TestSupport.h"
#include "ThreadGate.h"

#include <gtest/gtest.h>

#include <QThread>

#include <atomic>

using namespace murvo;

namespace {

TEST(ScreenOCRTest, LanguagesFollowTheSpeechLanguage) {
    const QStringList chinese{"zh-Hant", "zh-Hans", "en-US", "ja-JP"};
    const QStringList japanese{"ja-JP", "en-US", "zh-Hant"};
    const QStringList english{"en-US", "zh-Hant", "ja-JP"};
    struct Case {
        const char* speech;
        QStringList expected;
    } cases[] = {{"zh-TW", chinese}, {"zh-Hans", chinese}, {"zh", chinese}, {"", chinese},
                 {"ja-JP", japanese}, {"en-US", english}, {"fr", english}};
    for (const Case& c : cases) EXPECT_EQ(ScreenOCR::recognitionLanguages(c.speech), c.expected) << c.speech;
}

TEST(ScreenOCRTest, TextIsCutAtTwoThousandCharacters) {
    EXPECT_FALSE(ScreenOCR::joinRecognizedLines({}));
    EXPECT_EQ(ScreenOCR::joinRecognizedLines({"第一行", "second line"}), QString("第一行\nsecond line"));
    const QString longLine(2500, QChar('x'));
    EXPECT_EQ(ScreenOCR::joinRecognizedLines({longLine})->size(), 2000);
    // Characters, not UTF-16 units: an emoji is one character.
    const QString emoji = QString::fromUtf8("😀").repeated(2100);
    EXPECT_EQ(ScreenOCR::joinRecognizedLines({emoji})->size(), 4000);
}

class ScreenOCRCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        DesktopWindow w;
        w.id = 77;
        w.pid = 30;
        w.wmClassInstance = "Navigator";
        w.wmClass = "firefox";
        w.bounds = QRect(0, 0, 300, 200);
        windows.windows = {w};
        windows.images[77] = WindowImage{300, 200, QByteArray(300 * 200 * 4, '\xff')};
        auto rec = std::make_unique<FakeTextRecognizer>();
        recognizer = rec.get();
        ocr = std::make_unique<ScreenOCR>(AppLookup{windows, apps, 1}, std::move(rec), defaults, clock);
    }

    std::optional<QString> capture(const QString& id = "firefox") {
        return test::await(ocr->captureText(ActiveApp{id, "Firefox", 30, false, PasteRoute::controlV, std::nullopt}));
    }

    FakeClock clock;
    FakeWindowSystem windows;
    DesktopEntryIndex apps;
    test::TempFolder folder;
    UserDefaults defaults{folder.path("defaults.json")};
    FakeTextRecognizer* recognizer = nullptr;
    std::unique_ptr<ScreenOCR> ocr;
};

TEST_F(ScreenOCRCaptureTest, RecognisesTheFrontWindowInTheUsersLanguages) {
    recognizer->lines = QStringList{"會議記錄", "Meeting notes"};
    defaults.setValue("speechLanguage", QString("en-US"));
    LogCapture log;
    EXPECT_EQ(capture(), QString("會議記錄\nMeeting notes"));
    EXPECT_EQ(recognizer->askedLanguages, (QStringList{"en-US", "zh-Hant", "ja-JP"}));
    EXPECT_TRUE(log.contains("📸 Screen OCR [<private>]: 18 chars", "ScreenOCR"));
    EXPECT_FALSE(log.contains("Meeting notes"));  // the text itself is never logged
}

// Nothing is loaded until a dictation asks: its capture loads the engine first, on the worker.
TEST_F(ScreenOCRCaptureTest, TheFirstCaptureLoadsTheEngineInTheUsersLanguagesOnTheWorker) {
    defaults.setValue("speechLanguage", QString("ja-JP"));
    recognizer->lines = QStringList{"メモ"};
    LogCapture log;
    EXPECT_EQ(recognizer->prepares, 0);
    EXPECT_EQ(capture(), QString("メモ"));
    EXPECT_EQ(recognizer->prepares, 1);
    EXPECT_EQ(recognizer->preparedLanguages, (QStringList{"ja-JP", "en-US", "zh-Hant"}));
    EXPECT_NE(recognizer->preparedOn, nullptr);
    EXPECT_NE(recognizer->preparedOn, QThread::currentThread()) << "the engine must not load on the main thread";
    EXPECT_TRUE(log.contains("Loading text recognition", "ScreenOCR"));
    EXPECT_TRUE(log.contains("Text recognition ready", "ScreenOCR"));

    EXPECT_EQ(capture(), QString("メモ"));
    EXPECT_EQ(recognizer->prepares, 1) << "the next dictation finds it loaded";
}

// The engine is kept while dictations follow one another and freed a while after the last; the
// next capture loads it again and keeps it as long.
TEST_F(ScreenOCRCaptureTest, TheEngineIsFreedAWhileAfterItsLastUseAndTheNextCaptureHasItAgain) {
    recognizer->lines = QStringList{"memo"};
    LogCapture log;
    EXPECT_EQ(capture(), QString("memo"));
    clock.advance(ScreenOCR::releaseAfter - std::chrono::seconds(1));
    EXPECT_EQ(capture(), QString("memo"));  // queued behind any release on the same worker
    clock.advance(ScreenOCR::releaseAfter - std::chrono::seconds(1));
    EXPECT_EQ(capture(), QString("memo"));
    EXPECT_EQ(recognizer->releases, 0) << "each use restarts the wait";

    clock.advance(ScreenOCR::releaseAfter);
    ASSERT_TRUE(test::spinUntil([&] { return recognizer->releases == 1; }));
    EXPECT_TRUE(test::spinUntil([&] { return log.contains("Text recognition freed while idle", "ScreenOCR"); }));

    const int recognitions = recognizer->calls;
    EXPECT_EQ(capture(), QString("memo"));
    EXPECT_EQ(recognizer->calls, recognitions + 1);
    EXPECT_EQ(recognizer->prepares, 2) << "loaded again before that capture";
    clock.advance(ScreenOCR::releaseAfter);
    EXPECT_TRUE(test::spinUntil([&] { return recognizer->releases == 2; }));
}

// An engine whose load waits at a gate the test opens, as a real load cannot be interrupted.
class LoadingRecognizer final : public TextRecognizer {
public:
    LoadingRecognizer(test::ThreadGate& load, std::atomic<bool>& freed, std::atomic<int>& recognitions)
        : load_(load), freed_(freed), recognitions_(recognitions) {}
    ~LoadingRecognizer() override { freed_ = true; }
    std::optional<QStringList> recognize(const WindowImage&, const QStringList&) override {
        ++recognitions_;
        return QStringList{"text"};
    }
    void prepare(const QStringList&) override { load_.arrive(); }
    void release() override {}

private:
    test::ThreadGate& load_;
    std::atomic<bool>& freed_;
    std::atomic<int>& recognitions_;
};

QCoro::Task<void> captureInto(ScreenOCR* ocr, std::optional<std::optional<QString>>* result) {
    // Made outside the co_await: g++ 12 destroys temporaries of a co_await expression twice.
    auto capture = ocr->captureText(ActiveApp{"firefox", "Firefox", 30, false, PasteRoute::controlV, std::nullopt});
    *result = co_await capture;
}

// The program quits while a dictation's capture still loads the engine: its end does not wait
// for the load, the capture queued behind it is given up, and the load, once over, frees the engine without
// reaching the clock that was lent to it (freed here first: a sanitizer report if it did).
TEST_F(ScreenOCRCaptureTest, AnEndDuringTheEngineLoadDoesNotWaitForIt) {
    test::ThreadGate load;
    std::atomic<bool> freed = false;
    std::atomic<int> recognitions = 0;
    auto lentClock = std::make_unique<FakeClock>();
    auto loading = std::make_unique<ScreenOCR>(AppLookup{windows, apps, 1},
                                               std::make_unique<LoadingRecognizer>(load, freed, recognitions), defaults,
                                               *lentClock);
    LogCapture log;
    std::optional<std::optional<QString>> captured;
    QCoro::Task<void> dictation = captureInto(loading.get(), &captured);
    ASSERT_TRUE(load.waitForArrival());

    loading.reset();  // returns with the load still at the gate
    lentClock.reset();
    ASSERT_TRUE(test::spinUntil([&] { return captured.has_value(); }));
    EXPECT_FALSE(captured->has_value()) << "the queued capture gives nothing";
    EXPECT_FALSE(freed) << "the load in progress still owns the engine";
    EXPECT_FALSE(DetachableExecutor::leftThreadsEnded());

    load.open();
    EXPECT_TRUE(test::spinUntil([] { return DetachableExecutor::leftThreadsEnded(); }, std::chrono::seconds(30)));
    EXPECT_TRUE(freed) << "the load frees the engine once over";
    EXPECT_EQ(recognitions, 0);
    EXPECT_TRUE(log.contains("Loading text recognition", "ScreenOCR"));
    EXPECT_FALSE(log.contains("Text recognition ready")) << "nothing is reported for an engine nobody waits for";
}

TEST_F(ScreenOCRCaptureTest, EveryMissingPieceGivesNothingAndALine) {
    LogCapture log;
    recognizer->lines = QStringList{};
    EXPECT_FALSE(capture());
    EXPECT_TRUE(log.contains("no text found", "ScreenOCR"));

    EXPECT_FALSE(capture("org.telegram.desktop"));
    EXPECT_TRUE(log.contains("No active window found for <private>, skipping OCR"));

    windows.images.clear();
    EXPECT_FALSE(capture());
    EXPECT_TRUE(log.contains("Window capture failed for <private>"));

    windows.captureAllowed = false;
    const int calls = recognizer->calls;
    EXPECT_FALSE(capture());
    EXPECT_TRUE(log.contains("Screen recording permission not granted, skipping OCR"));
    EXPECT_EQ(recognizer->calls, calls);
}

// A program whose windows name no process (Tk sets no _NET_WM_PID) and offer no accessibility
// tree: its active window is still the one read.
TEST_F(ScreenOCRCaptureTest, ActiveWindowWithoutAProcessIdIsReadToo) {
    DesktopWindow tk;
    tk.id = 90;
    tk.wmClassInstance = "wish";
    tk.wmClass = "Wish";
    tk.bounds = QRect(400, 100, 320, 240);
    windows.windows.insert(windows.windows.begin(), tk);
    windows.active = 90;
    windows.images[90] = WindowImage{320, 240, QByteArray(320 * 240 * 4, '\x20')};
    recognizer->lines = QStringList{"Tk label"};
    EXPECT_EQ(test::await(ocr->captureText(ActiveApp{"Wish", "Wish", 0, false, PasteRoute::controlV, std::nullopt})), QString("Tk label"));

    // Not in front any more: found among the windows all the same.
    windows.active = 77;
    EXPECT_EQ(test::await(ocr->captureText(ActiveApp{"Wish", "Wish", 0, false, PasteRoute::controlV, std::nullopt})), QString("Tk label"));
    // Another program's window is never read for it.
    EXPECT_FALSE(test::await(ocr->captureText(ActiveApp{"org.telegram.desktop", "Telegram", 0, false, PasteRoute::controlV, std::nullopt})));
}

}  // namespace
