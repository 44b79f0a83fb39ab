// The desktop's sound server failing under the real program: the microphone taken away in the
// middle of a dictation (the test sound server's virtual microphone unloaded), and the whole
// sound server restarted while the program is idle. What was recorded is kept and sent, the
// capsule says why the recording ended, and the next dictation records again.
//
// The test desktop's PulseAudio serves every scenario of this executable: each fault here is
// undone (the same virtual microphone, by the same name, as the default input) even when the
// scenario fails.
#include "E2EHarness.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <algorithm>

namespace murvo::e2e {
namespace {

using namespace std::chrono_literals;

const QString kMicrophone = QStringLiteral("testmic");

// This desktop's sound server (others may run beside it).
qint64 serverPid() {
    QFile file(qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/pulse/pid"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

QString pactl(const QStringList& arguments, int* status = nullptr) {
    return tool(QStringLiteral("pactl"), arguments, status, 10000);
}

bool microphoneThere() {
    const QStringList sources = pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sources")}).split(QLatin1Char('\n'));
    for (const QString& line : sources) {
        if (line.section(QLatin1Char('\t'), 1, 1) == kMicrophone) return true;
    }
    return false;
}

bool serverAnswers() {
    int status = -1;
    pactl({QStringLiteral("info")}, &status);
    return status == 0;
}

// The module that makes the virtual microphone (the test desktop's module-remap-source).
QString microphoneModule() {
    for (const QString& line : pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")}).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("module-remap-source")) && line.contains(QLatin1String("source_name=") + kMicrophone)) {
            return line.section(QLatin1Char('\t'), 0, 0);
        }
    }
    return {};
}

// Puts the test desktop's sound back as scripts/start-pulseaudio left it: the server running,
// the virtual microphone loaded and the default input.
bool restoreSound(QString* problem) {
    if (!serverAnswers()) {
        QProcess start;
        start.start(QStringLiteral(MURVO_SOURCE_DIR "/scripts/start-pulseaudio"), {});
        if (!start.waitForFinished(60000) || start.exitCode() != 0) {
            *problem = QStringLiteral("the sound server did not start again: ") + QString::fromUtf8(start.readAllStandardError());
            return false;
        }
    }
    if (!microphoneThere()) {
        int status = -1;
        pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"), QStringLiteral("source_name=") + kMicrophone,
               QStringLiteral("master=micsink.monitor"), QStringLiteral("channels=1")},
              &status);
        if (status != 0 || !waitUntil(microphoneThere, 5s)) {
            *problem = QStringLiteral("the virtual microphone did not come back");
            return false;
        }
    }
    int status = -1;
    pactl({QStringLiteral("set-default-source"), kMicrophone}, &status);
    if (status != 0) {
        *problem = QStringLiteral("the virtual microphone is not the default input again");
        return false;
    }
    return true;
}

// Whatever a scenario broke is mended when it ends, failed or not.
struct SoundRestorer {
    ~SoundRestorer() {
        QString problem;
        if (!restoreSound(&problem)) ADD_FAILURE() << "the test desktop's sound is not restored: " << problem.toStdString();
    }
};

class SoundServerFaultE2ETest : public ::testing::Test {
protected:
    static inline std::unique_ptr<Session> session;
    static inline std::optional<SpokenSentence> spoken;

    static void SetUpTestSuite() { session = std::make_unique<Session>(); }
    static void TearDownTestSuite() {
        if (session) session->stopProgram();
        session.reset();
        spoken.reset();
    }

    static std::string log() { return session ? session->programLog().right(5000).toStdString() : std::string(); }
    StandInService& service() { return session->service(); }
    FieldProgram& field() { return session->field(); }

    void ready() {
        ASSERT_TRUE(session->start()) << session->problem().toStdString();
        ASSERT_TRUE(session->signIn()) << session->problem().toStdString();
        if (!spoken) {
            QString problem;
            spoken = speak(QStringLiteral("These words were spoken before the microphone went away."),
                           session->path(QStringLiteral("sound-fault.wav")), &problem);
            ASSERT_TRUE(spoken) << problem.toStdString();
        }
        if (!waitUntil([] { return !showsOnScreen(kCapsule); })) keyboard::tap(QStringLiteral("Escape"));
        ASSERT_TRUE(waitUntil([] { return !showsOnScreen(kCapsule); })) << "the capsule is still up\n" << log();
        ASSERT_TRUE(field().set(QString()));
        ASSERT_TRUE(field().focus()) << "focus is on " << focusedWindow().toStdString();
    }

    // Starts a dictation, lets its warm-up through and scripts the dictation's reply; answers
    // the log's mark before it.
    qint64 startDictation(const QString& replyText) {
        const qint64 mark = service().lastSequence();
        keyboard::tap(kHotkey);
        EXPECT_TRUE(waitUntil([] { return showsOnScreen(kCapsule); })) << log();
        awaitDictateWarmUp(service(), mark);
        service().script(kDictatePath, QJsonArray{dictated(replyText)});
        pause(300ms);
        return mark;
    }

    // The dictation requests with audio since `mark`.
    int sentRecordings(qint64 mark) {
        int sent = 0;
        for (const auto& entry : service().log(kDictatePath, mark)) {
            if (entry.toObject().contains(QStringLiteral("parts"))) ++sent;
        }
        return sent;
    }
    // The loudest sample of the recordings sent since `mark`, as the service decoded them: the
    // spoken sentence, not the silence of a microphone that is gone.
    double heardPeak(qint64 mark) {
        double peak = 0;
        for (const auto& entry : service().log(kDictatePath, mark)) {
            for (const auto& part : entry.toObject().value(QStringLiteral("parts")).toArray()) {
                const QJsonObject audio = part.toObject().value(QStringLiteral("audio")).toObject();
                if (audio.value(QStringLiteral("decoded")).toBool()) peak = std::max(peak, audio.value(QStringLiteral("peak")).toDouble());
            }
        }
        return peak;
    }

    std::optional<HistoryRecord> newestRecord() {
        QString problem;
        const auto history = readHistory(session->storePath(), &problem);
        if (!history || history->empty()) return std::nullopt;
        const HistoryRecord* newest = &history->front();
        for (const auto& r : *history) {
            if (r.key > newest->key) newest = &r;
        }
        return *newest;
    }

    // A plain dictation: records from the virtual microphone and lands.
    void dictationLands(const QString& text) {
        const qint64 mark = startDictation(text);
        ASSERT_TRUE(playIntoMicrophone(spoken->path));
        pause(300ms);
        keyboard::tap(kHotkey);
        EXPECT_TRUE(field().waitForText(text, 20s)) << "field: " << field().text().toStdString() << "\n" << log();
        EXPECT_EQ(sentRecordings(mark), 1) << log();
        EXPECT_GT(heardPeak(mark), 0.01) << "the recording holds no speech";
        EXPECT_FALSE(session->programLog().contains(QLatin1String("No audio data captured"))) << log();
    }
};

// Checked after the fault: the recording ended by itself, was sent, landed in the field and is in
// the history with its audio; the capsule said the microphone went away; with the microphone
// back, the next dictation records and lands.
TEST_F(SoundServerFaultE2ETest, MicrophoneRemovedMidRecordingKeepsWhatWasRecorded) {
    ready();
    if (HasFatalFailure()) return;
    SoundRestorer restorer;
    const QString module = microphoneModule();
    ASSERT_FALSE(module.isEmpty()) << "no virtual microphone module:\n"
                                   << pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("modules")}).toStdString();

    const QString kept = QStringLiteral("Kept after the microphone left.");
    const auto previous = newestRecord();
    const qsizetype notices = session->programLog().count(QLatin1String("Capsule notice:"));
    const qint64 mark = startDictation(kept);
    ASSERT_TRUE(playIntoMicrophone(spoken->path));
    // The microphone is taken away while the program still records: no second press.
    int status = -1;
    pactl({QStringLiteral("unload-module"), module}, &status);
    ASSERT_EQ(status, 0);
    ASSERT_FALSE(microphoneThere());

    EXPECT_TRUE(field().waitForText(kept, 20s)) << "field: " << field().text().toStdString() << "\n" << log();
    EXPECT_EQ(sentRecordings(mark), 1) << "the recording was not sent\n" << log();
    EXPECT_GT(heardPeak(mark), 0.01) << "the recording holds no speech";
    EXPECT_TRUE(waitUntil([&] { return session->programLog().count(QLatin1String("Capsule notice:")) > notices; }, 10s)) << log();
    EXPECT_TRUE(session->programLog().contains(QStringLiteral("Capsule notice: 麥克風中斷了，已保留錄到的內容"))) << log();
    std::optional<HistoryRecord> record;
    EXPECT_TRUE(waitUntil([&] {
        record = newestRecord();
        return record && (!previous || record->key > previous->key);
    }, 10s)) << "no history record";
    if (record) {
        EXPECT_GT(record->sttBytes, 0) << "the recording was not kept";
        EXPECT_EQ(record->polishedText, kept);
        EXPECT_FALSE(record->failureReason.has_value());
        // Most of the spoken sentence made it into the recording.
        EXPECT_GT(record->durationSeconds, spoken->speechSeconds * 0.8);
    }

    // The microphone comes back: the next dictation records from it.
    QString problem;
    ASSERT_TRUE(restoreSound(&problem)) << problem.toStdString();
    ASSERT_TRUE(waitUntil([] { return !showsOnScreen(kCapsule); }, 10s)) << log();
    ASSERT_TRUE(field().set(QString()));
    ASSERT_TRUE(field().focus());
    dictationLands(QStringLiteral("The microphone is back."));
}

// Checked after the fault: the sound server killed and started again (as the test desktop
// started it) while the program sat idle; the next dictation records and lands.
TEST_F(SoundServerFaultE2ETest, SoundServerRestartedWhileIdleNextDictationRecords) {
    ready();
    if (HasFatalFailure()) return;
    SoundRestorer restorer;
    const qint64 before = serverPid();
    ASSERT_GT(before, 0);
    tool(QStringLiteral("pulseaudio"), {QStringLiteral("-k")});
    ASSERT_TRUE(waitUntil([] { return !serverAnswers(); }, 10s)) << "the sound server did not stop";
    // A moment without any server, as when it crashes, before it comes back.
    pause(1500ms);
    QString problem;
    ASSERT_TRUE(restoreSound(&problem)) << problem.toStdString();
    EXPECT_NE(serverPid(), before);
    ASSERT_TRUE(session->programRunning()) << session->endReport().toStdString();
    dictationLands(QStringLiteral("Recorded after the sound server came back."));
}

}  // namespace
}  // namespace murvo::e2e
