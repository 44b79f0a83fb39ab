// Measures key release → text in the field on the test desktop, the way the e2e scenarios run
// the program: the stand-in service, the program signed in, the field program in front, Right
// Ctrl held with XTest for each dictation while a spoken sentence plays into the virtual
// microphone. The program is started again once signed in, left idle for a while, and then
// dictated into: the first dictation after start is printed apart from the rest. The field has
// read a clipboard once before, so that its own first paste is not counted as the program's.
//   murvo_e2e_bench [DICTATIONS [SECONDS [IDLE_SECONDS]]]   defaults 10, 5 and 5
// Run it inside scripts/with-test-desktop; MURVO_E2E_PROGRAM and MURVO_E2E_SERVICE choose the
// program and the service (scripts/bench-e2e names the release build's); MURVO_BENCH_PROGRAM_LOG
// a file the program's log is written to at the end.
#include "E2EHarness.h"

#include "platform/Log.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <vector>

namespace murvo::e2e {
namespace {

struct Sample {
    qint64 releaseToText = -1;
    qint64 stopToRequest = -1;
    qint64 service = -1;
    qint64 replyToPaste = -1;
    qint64 pasteToText = -1;
};

// Finer than waitUntil's turns: the time the field reports its text is the figure measured.
bool watchUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    while (!done()) {
        if (deadline.hasExpired()) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(500);
    }
    return true;
}

int fail(const QString& why) {
    std::cerr << "bench-e2e: " << why.toStdString() << '\n';
    return 1;
}

qint64 median(std::vector<qint64> values) {
    values.erase(std::remove(values.begin(), values.end(), -1), values.end());
    if (values.empty()) return -1;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void print(const char* label, const Sample& s) {
    std::printf("%-14s %8lld %14lld %8lld %15lld %14lld\n", label, static_cast<long long>(s.releaseToText),
                static_cast<long long>(s.stopToRequest), static_cast<long long>(s.service),
                static_cast<long long>(s.replyToPaste), static_cast<long long>(s.pasteToText));
    std::fflush(stdout);
}

class Bench {
public:
    int run(int dictations, int seconds, int idleSeconds) {
        if (!session_.start()) return fail(session_.problem());
        if (!session_.signIn()) return fail(session_.problem());
        QString problem;
        const auto spoken = speak(QStringLiteral("This sentence is spoken into the microphone for the measurement."),
                                  session_.path(QStringLiteral("bench.wav")), &problem);
        if (!spoken) return fail(problem);
        sentence_ = spoken->path;
        if (!readyFieldClipboard()) return fail(problem_);

        // A fresh start, signed in from the keyring, then left alone.
        session_.stopProgram();
        if (!session_.startProgram()) return fail(session_.problem());
        pause(std::chrono::seconds(idleSeconds));

        std::printf("bench-e2e: %d s dictations, the program idle %d s after start before the first\n", seconds, idleSeconds);
        std::printf("%-14s %8s %14s %8s %15s %14s   (ms)\n", "dictation", "release→text", "stop→request", "service",
                    "reply→paste", "paste→text");
        Sample first;
        if (!dictate(seconds, first)) return fail(problem_);
        print("first", first);
        std::vector<Sample> rest;
        for (int i = 0; i < dictations; ++i) {
            Sample sample;
            if (!dictate(seconds, sample)) return fail(problem_);
            rest.push_back(sample);
            print(QStringLiteral("%1").arg(i + 1).toUtf8().constData(), sample);
        }
        auto column = [&](qint64 Sample::*member) {
            std::vector<qint64> values;
            for (const Sample& s : rest) values.push_back(s.*member);
            return median(values);
        };
        const Sample medians{column(&Sample::releaseToText), column(&Sample::stopToRequest), column(&Sample::service),
                             column(&Sample::replyToPaste), column(&Sample::pasteToText)};
        print("median", medians);
        std::printf("bench-e2e: first dictation after start %lld ms, median of the next %d: %lld ms\n",
                    static_cast<long long>(first.releaseToText), dictations, static_cast<long long>(medians.releaseToText));
        keepLog();
        session_.stopProgram();
        return 0;
    }

private:
    // The field reads another program's clipboard once before anything is measured: a target's
    // own first paste (its clipboard window, its first selection request) is not the program's
    // time, and would otherwise count in the first dictation's paste → text.
    bool readyFieldClipboard() {
        FieldProgram owner;
        QString why;
        if (!owner.start(QProcessEnvironment::systemEnvironment(), &why)) return problem(why);
        const QString copied = QStringLiteral("bench");
        const bool copiedAndRead = owner.copy(copied) && session_.field().clipboard() == copied;
        owner.stop();
        if (!copiedAndRead) return problem(QStringLiteral("the field could not read another program's clipboard"));
        return session_.field().focus() || problem(QStringLiteral("the field cannot be brought back to the front"));
    }

    // MURVO_BENCH_PROGRAM_LOG names a file for the program's log, to see where the time went.
    void keepLog() {
        const QString path = qEnvironmentVariable("MURVO_BENCH_PROGRAM_LOG");
        if (path.isEmpty()) return;
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(session_.programLog().toUtf8());
    }

    bool problem(const QString& why) {
        keepLog();
        problem_ = why + QStringLiteral("\n--- program log ---\n") + session_.programLog().right(6000);
        return false;
    }

    bool dictate(int seconds, Sample& sample) {
        FieldProgram& field = session_.field();
        if (!waitUntil([] { return !showsOnScreen(kCapsule); })) return problem(QStringLiteral("the capsule is still up"));
        if (!field.set(QString()) || !field.focus()) return problem(QStringLiteral("the field cannot be readied"));
        const qsizetype logBefore = session_.programLog().size();

        QElapsedTimer held;
        held.start();
        keyboard::down(kHotkey);
        if (!waitUntil([] { return showsOnScreen(kCapsule); })) {
            keyboard::up(kHotkey);
            return problem(QStringLiteral("no capsule for the key press"));
        }
        playIntoMicrophone(sentence_);
        watchUntil([&] { return held.elapsed() >= seconds * 1000; }, std::chrono::seconds(seconds + 1));
        keyboard::up(kHotkey);
        QElapsedTimer sinceRelease;
        sinceRelease.start();
        if (!watchUntil([&] { return !field.text().isEmpty(); }, kWait)) return problem(QStringLiteral("no text reached the field"));
        sample.releaseToText = sinceRelease.elapsed();
        const QDateTime textAt = QDateTime::currentDateTime();

        // The program's own split of the same dictation.
        static const QRegularExpression line(QStringLiteral(
            "\\[DictationTiming\\] stopToRequestMs=(-?\\d+) serviceMs=(-?\\d+) replyToPasteMs=(-?\\d+) pastePostedAt=(\\S+)"));
        QRegularExpressionMatch match;
        waitUntil([&] {
            match = line.match(session_.programLog().mid(logBefore));
            return match.hasMatch();
        }, std::chrono::seconds(5));
        if (match.hasMatch()) {
            sample.stopToRequest = match.captured(1).toLongLong();
            sample.service = match.captured(2).toLongLong();
            sample.replyToPaste = match.captured(3).toLongLong();
            const QDateTime posted = QDateTime::fromString(match.captured(4), Qt::ISODateWithMs);
            if (posted.isValid()) sample.pasteToText = posted.msecsTo(textAt);
        }
        return true;
    }

    Session session_;
    QString sentence_;
    QString problem_;
};

}  // namespace
}  // namespace murvo::e2e

int main(int argc, char** argv) {
    murvo::installLogFormat();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int dictations = args.value(1, QStringLiteral("10")).toInt();
    const int seconds = args.value(2, QStringLiteral("5")).toInt();
    const int idle = args.value(3, QStringLiteral("5")).toInt();
    if (dictations < 1 || seconds < 1 || idle < 0) {
        std::cerr << "usage: murvo_e2e_bench [DICTATIONS [SECONDS [IDLE_SECONDS]]]\n";
        return 2;
    }
    murvo::e2e::Bench bench;
    return bench.run(dictations, seconds, idle);
}
