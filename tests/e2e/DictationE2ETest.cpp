// Dictations through the real program: Right Ctrl typed with XTest, a sentence played into the
// virtual microphone, the stand-in service answering, and the text landing in the field program.
// Each scenario prints the time from the key release to the text in the field.
#include "E2EHarness.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace murvo::e2e {
namespace {

// The files a process has mapped (its libraries among them), one line each.
QString mappedFiles(qint64 pid) {
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly)) return {};
    QStringList files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const int slash = line.indexOf('/');
        if (slash < 0) continue;
        const QString file = QString::fromLocal8Bit(line.mid(slash));
        if (!files.contains(file)) files << file;
    }
    return files.join(QLatin1Char('\n'));
}

class DictationE2ETest : public ::testing::Test {
protected:
    static inline std::unique_ptr<Session> session;
    static inline std::map<QString, SpokenSentence> sentences;
    // The service log's last entry before the scenario.
    qint64 mark = -1;

    static void SetUpTestSuite() { session = std::make_unique<Session>(); }
    static void TearDownTestSuite() {
        session.reset();
        sentences.clear();
    }

    void SetUp() override {
        ASSERT_TRUE(session->start()) << session->problem().toStdString();
        if (!session->signIn()) {
            if (session->problem().startsWith(QLatin1String("not in this build"))) GTEST_SKIP() << session->problem().toStdString();
            FAIL() << session->problem().toStdString();
        }
        // Nothing of an earlier scenario may still be on its way; one that got stuck is cancelled.
        if (!waitUntil([] { return !showsOnScreen(kCapsule); })) {
            keyboard::tap(QStringLiteral("Escape"));
            ASSERT_TRUE(waitUntil([] { return !showsOnScreen(kCapsule); })) << "the capsule is still up\n" << log();
        }
        session->service().dropScripts();
        ASSERT_TRUE(field().set(QString()));
        ASSERT_TRUE(field().focus()) << "focus is on " << focusedWindow().toStdString();
        mark = session->service().lastSequence();
    }

    void TearDown() override {
        // A crash can look like a finished scenario (the capsule is gone, nothing was sent).
        if (session && session->program() && !session->programRunning()) {
            ADD_FAILURE() << "the program did not survive the scenario: " << session->endReport().toStdString();
        }
    }

    static std::string log() { return session ? session->programLog().toStdString() : std::string(); }
    FieldProgram& field() { return session->field(); }
    StandInService& service() { return session->service(); }

    const SpokenSentence& sentence(const QString& text) {
        auto found = sentences.find(text);
        if (found == sentences.end()) {
            QString problem;
            const auto made = speak(text, session->path(QStringLiteral("sentence-%1.wav").arg(sentences.size())), &problem);
            EXPECT_TRUE(made) << problem.toStdString();
            found = sentences.emplace(text, made.value_or(SpokenSentence{})).first;
        }
        return found->second;
    }

    bool capsuleShows() { return waitUntil([] { return showsOnScreen(kCapsule); }); }

    // The program's main window when it shows (the last one so titled), else empty.
    static QString mainWindow() {
        const QStringList windows = visibleWindows(QStringLiteral("Murvo Voice"));
        return windows.isEmpty() ? QString() : windows.last();
    }

    void awaitWarmUp() { awaitDictateWarmUp(service(), mark); }

    void scriptDictation(QJsonObject reply, int delayMs = 0) {
        reply[QStringLiteral("delayMs")] = delayMs;
        service().script(kDictatePath, QJsonArray{reply});
    }

    // While recording: the service's answer to the dictation is set, then the sentence is spoken
    // into the microphone, a moment's silence around it.
    ::testing::AssertionResult say(const SpokenSentence& spoken, QJsonObject reply, int delayMs = 0) {
        awaitWarmUp();
        scriptDictation(std::move(reply), delayMs);
        pause(std::chrono::milliseconds(300));
        if (!playIntoMicrophone(spoken.path)) return ::testing::AssertionFailure() << "could not play " << spoken.path.toStdString();
        pause(std::chrono::milliseconds(300));
        return ::testing::AssertionSuccess();
    }

    // Dictate requests that carried audio, since the scenario began.
    QJsonArray dictations() {
        QJsonArray withAudio;
        for (const auto& entry : service().log(kDictatePath, mark)) {
            if (entry.toObject().contains(QStringLiteral("parts"))) withAudio.append(entry);
        }
        return withAudio;
    }

    static QString part(const QJsonObject& entry, const QString& name) {
        for (const auto& p : entry.value(QStringLiteral("parts")).toArray()) {
            if (p.toObject().value(QStringLiteral("name")).toString() == name) return p.toObject().value(QStringLiteral("value")).toString();
        }
        return {};
    }

    // Waits for the field to show `expected` and prints how long it took after the key release.
    bool landed(const char* scenario, const QElapsedTimer& sinceRelease, const QString& expected) {
        // A program that died will not insert anything: no need to wait the time out.
        waitUntil([&] { return field().text() == expected || !session->programRunning(); });
        const bool ok = field().text() == expected;
        if (ok) std::cout << "[ latency  ] " << scenario << ": " << sinceRelease.elapsed() << " ms from key release to text in the field\n";
        return ok;
    }
};

TEST_F(DictationE2ETest, HoldToTalkLandsThePolishedTextAndRecordsIt) {
    const SpokenSentence& spoken = sentence(QStringLiteral("This is the hold to talk sentence for the test."));
    const QString polished = QStringLiteral("This is the hold-to-talk sentence for the test.");

    // A key left down by a failed step would start the next scenario by itself.
    struct Held {
        bool down = true;
        void release() {
            if (down) keyboard::up(kHotkey);
            down = false;
        }
        ~Held() { release(); }
    } held;
    // Idle after start, the program holds no text-recognition engine: the first dictation's
    // screen capture loads it, on a worker while the user speaks.
    const bool firstCapture = !session->programLog().contains(QLatin1String("capturing OCR"));
    if (firstCapture) {
        EXPECT_FALSE(session->programLog().contains(QLatin1String("Loading text recognition"))) << log();
        // Nor are the engine's libraries mapped: its module is loaded by that capture.
        const QString maps = mappedFiles(session->programPid());
        ASSERT_FALSE(maps.isEmpty());
        EXPECT_FALSE(maps.contains(QLatin1String("murvo-text-recognition.so"))) << maps.toStdString();
        EXPECT_FALSE(maps.contains(QLatin1String("libtesseract"))) << maps.toStdString();
        EXPECT_FALSE(maps.contains(QLatin1String("liblept"))) << maps.toStdString();
    }
    keyboard::down(kHotkey);
    ASSERT_TRUE(capsuleShows()) << log();
    awaitWarmUp();
    // Slow enough that the capsule is seen processing.
    scriptDictation(dictated(polished, "polished", QStringLiteral("this is the hold to talk sentence for the test")), 1500);
    pause(std::chrono::milliseconds(300));
    ASSERT_TRUE(playIntoMicrophone(spoken.path));
    pause(std::chrono::milliseconds(400));
    // For the record: the capsule as it listens.
    screenshot(QStringLiteral("capsule-recording.png"));
    held.release();
    QElapsedTimer sinceRelease;
    sinceRelease.start();

    EXPECT_FALSE(!showsOnScreen(kCapsule)) << "the capsule did not stay up while processing";
    ASSERT_TRUE(landed("hold to talk", sinceRelease, polished)) << "field: " << field().text().toStdString() << "\n" << log();
    EXPECT_TRUE(waitUntil([] { return !showsOnScreen(kCapsule); })) << "the capsule stayed up";

    // One upload, trimmed to the speech with its padding (150 ms before, 200 ms after).
    const QJsonArray uploads = dictations();
    ASSERT_EQ(uploads.size(), 1);
    const QJsonObject upload = uploads[0].toObject();
    const double seconds = upload.value(QStringLiteral("audioDurationSeconds")).toDouble();
    EXPECT_GT(seconds, spoken.speechSeconds - 0.6) << "speech " << spoken.speechSeconds;
    EXPECT_LT(seconds, spoken.speechSeconds + 0.35 + 0.6) << "speech " << spoken.speechSeconds;
    EXPECT_TRUE(part(upload, QStringLiteral("selection")).isEmpty());

    // The history keeps the record with its audio.
    QString problem;
    std::optional<std::vector<HistoryRecord>> history;
    ASSERT_TRUE(waitUntil([&] {
        history = readHistory(session->storePath(), &problem);
        return history && !history->empty() && history->back().polishedText == polished;
    })) << problem.toStdString();
    EXPECT_EQ(history->back().rawTranscript, "this is the hold to talk sentence for the test");
    EXPECT_GT(history->back().audioBytes, 0);
    EXPECT_GT(history->back().durationSeconds, spoken.speechSeconds - 0.4);

    // The timing event follows the insertion.
    EXPECT_TRUE(waitUntil([&] {
        for (const auto& entry : service().log(QStringLiteral("/api/v1/event"), mark)) {
            if (entry.toObject().value(QStringLiteral("json")).toObject().value(QStringLiteral("eventType")).toString() == "dictation_timing") {
                return true;
            }
        }
        return false;
    })) << "no dictation_timing event";

    if (firstCapture) {
        EXPECT_TRUE(session->programLog().contains(QLatin1String("Loading text recognition"))) << log();
        // Generous: a sanitizer build on a busy machine has taken close to a minute over the load.
        EXPECT_TRUE(waitUntil([] { return session->programLog().contains(QLatin1String("Text recognition ready")); }, std::chrono::seconds(180)))
            << log();
        const QString maps = mappedFiles(session->programPid());
        EXPECT_TRUE(maps.contains(QLatin1String("murvo-text-recognition.so"))) << maps.toStdString();
        EXPECT_TRUE(maps.contains(QLatin1String("libtesseract"))) << maps.toStdString();
    }
}

TEST_F(DictationE2ETest, TapSpeakTapLandsTheText) {
    const SpokenSentence& spoken = sentence(QStringLiteral("A toggled dictation for the field."));
    const QString polished = QStringLiteral("A toggled dictation for the field.");

    keyboard::tap(kHotkey);
    ASSERT_TRUE(capsuleShows()) << log();
    ASSERT_TRUE(say(spoken, dictated(polished, "polished", QStringLiteral("a toggled dictation for the field"))));
    // Still recording after the first tap was let go.
    EXPECT_FALSE(!showsOnScreen(kCapsule));
    keyboard::tap(kHotkey);
    QElapsedTimer sinceRelease;
    sinceRelease.start();

    ASSERT_TRUE(landed("toggle", sinceRelease, polished)) << "field: " << field().text().toStdString() << "\n" << log();
    EXPECT_EQ(dictations().size(), 1);
}

TEST_F(DictationE2ETest, EscapeWhileRecordingCancelsWithoutSendingAnything) {
    const SpokenSentence& spoken = sentence(QStringLiteral("This dictation is cancelled."));
    ASSERT_TRUE(field().set(QStringLiteral("untouched")));

    keyboard::tap(kHotkey);
    ASSERT_TRUE(capsuleShows()) << log();
    ASSERT_TRUE(playIntoMicrophone(spoken.path));
    keyboard::tap(QStringLiteral("Escape"));
    EXPECT_TRUE(waitUntil([] { return !showsOnScreen(kCapsule); })) << "the capsule stayed up after Esc";
    // Long enough for a request that should not exist to have been sent and answered.
    pause(std::chrono::seconds(3));
    EXPECT_EQ(field().text(), "untouched");
    EXPECT_TRUE(dictations().isEmpty()) << QJsonDocument(dictations()).toJson().toStdString();
    EXPECT_TRUE(service().log(QStringLiteral("/api/v1/transcribe"), mark).isEmpty());
}

TEST_F(DictationE2ETest, SpokenInstructionRewritesTheSelection) {
    const SpokenSentence& spoken = sentence(QStringLiteral("Make this more formal."));
    ASSERT_TRUE(field().set(QStringLiteral("Please make this sentence formal today")));
    ASSERT_TRUE(field().select(7, 25));  // "make this sentence formal"
    const QString rewritten = QStringLiteral("make this sentence more formal");

    keyboard::tap(kHotkey);
    ASSERT_TRUE(capsuleShows()) << log();
    ASSERT_TRUE(say(spoken, dictated(rewritten, "rewritten", QStringLiteral("make this more formal"))));
    keyboard::tap(kHotkey);
    QElapsedTimer sinceRelease;
    sinceRelease.start();

    ASSERT_TRUE(landed("rewrite", sinceRelease, QStringLiteral("Please make this sentence more formal today")))
        << "field: " << field().text().toStdString() << "\n" << log();
    const QJsonArray uploads = dictations();
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(part(uploads[0].toObject(), QStringLiteral("selection")), "make this sentence formal");
}

TEST_F(DictationE2ETest, ServiceFailureLeavesFieldAndClipboardAsTheyWere) {
    const SpokenSentence& spoken = sentence(QStringLiteral("The service will fail this one."));
    ASSERT_TRUE(field().set(QStringLiteral("keep me")));
    ASSERT_TRUE(field().copy(QStringLiteral("the user's clipboard")));
    ASSERT_TRUE(field().focus());

    keyboard::tap(kHotkey);
    ASSERT_TRUE(capsuleShows()) << log();
    awaitWarmUp();
    service().script(kDictatePath,
                     QJsonArray{QJsonObject{{QStringLiteral("status"), 500},
                                            {QStringLiteral("body"), QStringLiteral("stand-in failure")},
                                            {QStringLiteral("contentType"), QStringLiteral("text/plain")}}});
    pause(std::chrono::milliseconds(300));
    ASSERT_TRUE(playIntoMicrophone(spoken.path));
    keyboard::tap(kHotkey);

    ASSERT_TRUE(waitUntil([&] {
        for (const auto& entry : dictations()) {
            if (entry.toObject().value(QStringLiteral("status")).toInt() == 500) return true;
        }
        return false;
    })) << "the failing request was never sent\n" << log();
    pause(std::chrono::seconds(3));
    EXPECT_EQ(field().text(), "keep me");
    EXPECT_EQ(field().clipboard().value_or(QStringLiteral("<none>")), "the user's clipboard");
    EXPECT_TRUE(session->programLog().contains(QLatin1String("HTTP 500"))) << log();
}

TEST_F(DictationE2ETest, TwoQuickDictationsLandInTheOrderTheyWereSpoken) {
    const SpokenSentence& first = sentence(QStringLiteral("First dictation."));
    const SpokenSentence& second = sentence(QStringLiteral("Second dictation."));
    const qsizetype recordings = session->programLog().count(QLatin1String("Recording started"));

    keyboard::tap(kHotkey);
    ASSERT_TRUE(capsuleShows()) << log();
    // The first answer comes last.
    ASSERT_TRUE(say(first, dictated(QStringLiteral("First dictation."), "polished", QStringLiteral("first dictation")), 3000));
    keyboard::tap(kHotkey);
    // The first is still being processed (its answer is held back) while the second is spoken.
    pause(std::chrono::milliseconds(500));
    mark = service().lastSequence();
    keyboard::tap(kHotkey);
    ASSERT_TRUE(waitUntil([&] { return session->programLog().count(QLatin1String("Recording started")) >= recordings + 2; }))
        << log();
    ASSERT_TRUE(say(second, dictated(QStringLiteral("Second dictation."), "polished", QStringLiteral("second dictation"))));
    keyboard::tap(kHotkey);
    QElapsedTimer sinceRelease;
    sinceRelease.start();

    ASSERT_TRUE(waitUntil([&] { return field().text().contains(QLatin1String("Second dictation.")); }, std::chrono::seconds(20)))
        << "field: " << field().text().toStdString() << "\n" << log();
    std::cout << "[ latency  ] two dictations: " << sinceRelease.elapsed() << " ms from the second release to both texts\n";
    const QString text = field().text();
    EXPECT_GE(text.indexOf(QLatin1String("First dictation.")), 0) << text.toStdString();
    EXPECT_LT(text.indexOf(QLatin1String("First dictation.")), text.indexOf(QLatin1String("Second dictation."))) << text.toStdString();
    // The second never showed before the first.
    for (const QString& line : field().events()) {
        if (line.contains(QLatin1String("Second dictation."))) {
            EXPECT_TRUE(line.contains(QLatin1String("First dictation."))) << line.toStdString();
            break;
        }
    }
}

TEST_F(DictationE2ETest, ReturnEndsTheDictationAndIsPressedAfterTheText) {
    const SpokenSentence& spoken = sentence(QStringLiteral("Send this message."));
    const QString polished = QStringLiteral("Send this message.");
    const qsizetype from = field().eventCount();

    keyboard::tap(kHotkey);
    ASSERT_TRUE(capsuleShows()) << log();
    ASSERT_TRUE(say(spoken, dictated(polished, "polished", QStringLiteral("send this message"))));
    keyboard::tap(QStringLiteral("Return"));
    QElapsedTimer sinceRelease;
    sinceRelease.start();

    ASSERT_TRUE(landed("Return", sinceRelease, polished)) << "field: " << field().text().toStdString() << "\n" << log();
    ASSERT_TRUE(waitUntil([&] { return field().eventsSince(from).contains(QStringLiteral("key Return")); }))
        << "no Return after the text\n" << log();
    // The user's own Return was held back: the field saw one, after the text.
    const QStringList events = field().eventsSince(from);
    EXPECT_EQ(events.count(QStringLiteral("key Return")), 1);
    EXPECT_LT(events.indexOf(QStringLiteral("text ") + polished), events.indexOf(QStringLiteral("key Return")));
}

TEST_F(DictationE2ETest, SilentInputFromTheTrayMenuLandsThePolishedTypedText) {
    const QString typed = QStringLiteral("silent input typed by the test");
    // The stand-in's own polish (a scripted reply would go to the connection warm-up, which
    // posts to the same path without a body).
    const QString polished = QStringLiteral("Silent input typed by the test.");

    ASSERT_TRUE(session->silentInput(typed)) << session->problem().toStdString();
    QElapsedTimer sinceRelease;
    sinceRelease.start();

    ASSERT_TRUE(landed("silent input", sinceRelease, polished)) << "field: " << field().text().toStdString() << "\n" << log();
    const QJsonArray requests = service().log(QStringLiteral("/api/v1/polish"), mark);
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_TRUE(QJsonDocument(requests.last().toObject().value(QStringLiteral("json")).toObject())
                    .toJson()
                    .contains(typed.toUtf8()));
    EXPECT_TRUE(dictations().isEmpty());
}

// The main window the start opened, with dictations made while it was open, is closed: what the
// windows read in is handed back, and the next dictation shows its capsule and lands as before.
TEST_F(DictationE2ETest, ADictationAfterTheMainWindowClosesLandsAsBefore) {
    const SpokenSentence& spoken = sentence(QStringLiteral("After the window closed."));
    const QString polished = QStringLiteral("After the window closed.");
    const QString window = mainWindow();
    ASSERT_FALSE(window.isEmpty()) << "the main window is not open\n" << log();
    // In front first, as the user would bring it, so the click reaches its title bar.
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    const qsizetype logBefore = session->programLog().size();
    ASSERT_TRUE(test::closeFromTitleBar(window)) << log();
    ASSERT_TRUE(waitUntil([&] { return session->programLog().indexOf(QLatin1String("Handed back"), logBefore) >= 0; }))
        << log();
    ASSERT_TRUE(field().focus()) << "focus is on " << focusedWindow().toStdString();

    keyboard::tap(kHotkey);
    ASSERT_TRUE(capsuleShows()) << log();
    ASSERT_TRUE(say(spoken, dictated(polished, "polished", QStringLiteral("after the window closed"))));
    keyboard::tap(kHotkey);
    QElapsedTimer sinceRelease;
    sinceRelease.start();
    ASSERT_TRUE(landed("after the window closed", sinceRelease, polished)) << "field: " << field().text().toStdString() << "\n" << log();
    EXPECT_EQ(dictations().size(), 1);
}

// The user dictates into a field of the program's own window (its dictionary search here): the
// text lands there, the program reads it there through the accessibility bus as it does any
// application's, and the user's clipboard comes back without a copy notice. Behind the window is
// a terminal that pastes with Shift+Insert from PRIMARY: neither its way of pasting nor its mode
// is the program's. (Runs last: the main window stays open.)
TEST_F(DictationE2ETest, TextLandsInTheProgramsOwnFieldWithoutANotice) {
    const SpokenSentence& spoken = sentence(QStringLiteral("Search for this word."));
    ASSERT_TRUE(field().copy(QStringLiteral("the user's clipboard")));
    const QString behind = QStringLiteral("murvo terminal behind");
    ChildProcess terminal(QStringLiteral("xterm"));
    ASSERT_TRUE(terminal.start(QStringLiteral("xterm"), {QStringLiteral("-title"), behind, QStringLiteral("-e"),
                                                         QStringLiteral("cat")},
                               session->programEnvironment()))
        << terminal.problem().toStdString();
    ASSERT_TRUE(waitUntil([&] { return !visibleWindows(behind).isEmpty(); }));
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), visibleWindows(behind).value(0)});
    ASSERT_EQ(session->launchAgain({}), 0);
    const QString pid = QString::number(session->programPid());
    // The main window in front with the keyboard, as after the user clicks it.
    QString window;
    ASSERT_TRUE(waitUntil([&] { return !(window = mainWindow()).isEmpty(); })) << log();
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == window; }, std::chrono::seconds(5)));
    for (const QString& name : {QStringLiteral("字典"), QStringLiteral("搜尋詞彙")}) {
        int status = 0;
        QString errors;
        tool(QStringLiteral(MURVO_E2E_PRESS), {pid, name, QStringLiteral("15")}, &status, 20000, &errors);
        ASSERT_EQ(status, 0) << name.toStdString() << ": " << errors.toStdString() << log();
        pause(std::chrono::milliseconds(500));
    }
    const qsizetype logBefore = session->programLog().size();
    keyboard::tap(kHotkey);
    ASSERT_TRUE(capsuleShows()) << log();
    ASSERT_TRUE(say(spoken, dictated(QStringLiteral("search word"), "polished", QStringLiteral("search for this word"))));
    keyboard::tap(kHotkey);

    EXPECT_TRUE(waitUntil([&] { return session->programLog().indexOf(QLatin1String("Paste landing check: landed"), logBefore) >= 0; }))
        << log();
    EXPECT_TRUE(waitUntil([&] { return field().clipboard() == QStringLiteral("the user's clipboard"); }))
        << "clipboard: " << field().clipboard().value_or(QStringLiteral("<none>")).toStdString();
    EXPECT_FALSE(showsOnScreen(kPrompt)) << "a copy notice showed\n" << log();
}

}  // namespace
}  // namespace murvo::e2e
