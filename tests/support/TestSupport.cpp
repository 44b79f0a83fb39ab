/*
 * Helpers for tests that wait on Qt events, start other programs and look at their windows.
 * Waiting turns the event loop on the calling thread, so timers and coroutines go on meanwhile.
 * Sanitizer reports take two steps that share one folder: writeSanitizerReportsTo prepares the
 * environment before a program starts, and sanitizerReports gathers the files once it has ended.
 * Window handling goes through runTool, which turns every kind of failure into an empty optional.
 */
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

namespace murvo::test {

bool spinUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    while (!done()) {
        // Asks once more after the deadline, so a condition met at the last moment still counts.
        if (deadline.hasExpired()) return done();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // processEvents returns at once when nothing is pending; the pause keeps the loop from
        // taking a whole core.
        QThread::msleep(1);
    }
    return true;
}

void drainEvents() {
    // Several rounds, because handling one event may queue another. The fixed number also ends the
    // call when events keep requeueing themselves.
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents(QEventLoop::AllEvents);
}

namespace {

QString sanitizerReportFolder() {
    const QString shared = qEnvironmentVariable("MURVO_SANITIZER_LOG_DIR");
    const QString folder = shared.isEmpty() ? QDir::tempPath() + QStringLiteral("/murvo-e2e-sanitizer") : shared;
    QDir().mkpath(folder);
    return folder;
}

}  // namespace

void writeSanitizerReportsTo(QProcessEnvironment& env, const QString& program) {
    // The sanitizer runtime adds a dot and the process id to this path, so "app" run as process
    // 4711 writes "app.4711". sanitizerReports relies on that ending.
    const QString logPath = QStringLiteral("log_path=") + sanitizerReportFolder() + QLatin1Char('/') + program;
    auto append = [&](const char* name, const QString& option) {
        const QString key = QString::fromLatin1(name);
        const QString options = env.value(key);
        // Options already set are kept, and the new one is joined on with a colon, the separator
        // the runtimes expect.
        env.insert(key, options.isEmpty() ? option : options + QLatin1Char(':') + option);
    };
    append("ASAN_OPTIONS", logPath);
    append("UBSAN_OPTIONS", logPath);
    // A leak found at exit is judged by its report (see sanitizerReports), not by the exit
    // status, which then says how the program itself ended.
    append("LSAN_OPTIONS", QStringLiteral("exitcode=0"));
}

namespace {

// LeakSanitizer's report of memory allocated by a library that was unloaded before the leak
// check: every frame above the allocator is "<unknown module>", so the leak can be neither
// attributed nor suppressed. Every other report counts.
bool onlyUnattributableLeaks(const QString& report) {
    if (!report.contains(QLatin1String("ERROR: LeakSanitizer")) || report.count(QLatin1String("ERROR: ")) != 1) return false;
    // Every direct leak lies in a library unloaded before the check; what it still points to
    // (the indirect leaks: work its event dispatcher held at exit) is no leak of ours.
    static const QRegularExpression frame(QStringLiteral("^\\s*#([0-9]+) .*$"), QRegularExpression::MultilineOption);
    // The lookahead keeps each "Direct leak" or "Indirect leak" heading at the start of its own
    // section, so the frames of indirect leaks are not judged with the direct ones.
    const QStringList sections = report.split(QRegularExpression(QStringLiteral("\n(?=(Direct|Indirect) leak )")));
    bool sawDirect = false;
    for (const QString& section : sections) {
        if (!section.startsWith(QLatin1String("Direct leak "))) continue;
        sawDirect = true;
        for (auto it = frame.globalMatch(section); it.hasNext();) {
            const auto match = it.next();
            // Frame 0 is the allocator, whose module is known, so it is exempt. One other frame
            // with a known module is enough to make the whole report count.
            if (match.captured(1) != QLatin1String("0") && !match.captured(0).contains(QLatin1String("(<unknown module>)"))) return false;
        }
    }
    return sawDirect;
}

}  // namespace

QString sanitizerReports(qint64 pid) {
    QString reports;
    const QDir folder(sanitizerReportFolder());
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        // A pid of zero or below takes every file. The dot in the ending keeps process 123 from
        // matching a file of process 4123.
        if (pid > 0 && !name.endsWith(QLatin1Char('.') + QString::number(pid))) continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString report = QString::fromUtf8(file.readAll());
        if (onlyUnattributableLeaks(report)) continue;
        reports += QStringLiteral("==== %1\n").arg(name) + report;
    }
    return reports;
}

std::optional<QString> runTool(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.start(program, arguments);
    // Failure to start, timeout, crash and a nonzero exit code all give none, while a successful
    // run without output gives an empty string.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool closeFromTitleBar(const QString& window) {
    const auto info = [](const QStringList& arguments) {
        return runTool(QStringLiteral("xwininfo"), arguments, 10000).value_or(QString());
    };
    const auto number = [](const QString& text, const QString& label) {
        // Takes the first word after the colon: "Width: 410" gives "410". A missing label gives an
        // empty string, which toInt later reads as 0.
        for (const QString& line : text.split(QLatin1Char('\n')))
            if (line.trimmed().startsWith(label)) return line.section(QLatin1Char(':'), 1).trimmed().section(QLatin1Char(' '), 0, 0);
        return QString();
    };
    // The window manager puts the window inside a frame of its own, so the parent's geometry
    // includes the title bar and borders.
    const QString frame = number(info({QStringLiteral("-children"), QStringLiteral("-id"), window}), QStringLiteral("Parent window id"));
    if (frame.isEmpty()) return false;
    const QString own = info({QStringLiteral("-id"), window});
    const QString framed = info({QStringLiteral("-id"), frame});
    const int x = number(own, QStringLiteral("Absolute upper-left X")).toInt();
    const int y = number(own, QStringLiteral("Absolute upper-left Y")).toInt();
    const int fx = number(framed, QStringLiteral("Absolute upper-left X")).toInt();
    const int fy = number(framed, QStringLiteral("Absolute upper-left Y")).toInt();
    const int fw = number(framed, QStringLiteral("Width")).toInt();
    const int border = x - fx;
    // Takes the top border to be as wide as the left one. With the window at (105, 130) in a frame
    // at (100, 100) of width 410, the border is 5 and the title 25, so the click goes to (493,
    // 117), the middle of a square at the bar's right end.
    const int title = y - fy - border;
    // Also catches failed queries, whose zeros would otherwise lead to a click at a meaningless
    // place.
    if (title <= 4) return false;
    // Success means the click was sent, not that the window has closed; the caller has to wait for
    // that.
    return runTool(QStringLiteral("xdotool"),
                   {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(fx + fw - border - title / 2),
                    QString::number(fy + border + title / 2), QStringLiteral("click"), QStringLiteral("1")},
                   10000)
        .has_value();
}

}  // namespace murvo::test
