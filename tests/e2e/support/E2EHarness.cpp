/*
 * Sets up and drives the surroundings an end-to-end scenario needs: a temporary folder tree, a
 * service with scripted replies, a text field window, the program under test and, when asked for,
 * a private D-Bus session bus. Session ties them together: start() brings up whatever is not
 * running yet, startProgram() launches the program and follows its log, and signIn() carries on
 * from there through hotkey, prompt, page and callback. Lasting children are held by ChildProcess,
 * which gathers their output, while short commands such as xdotool go through tool(). Waiting
 * rests on waitUntil(), which polls a condition and keeps Qt's events flowing meanwhile. A Session
 * step that fails returns false and leaves its reason with fail().
 */
#include "E2EHarness.h"

#include "FieldLines.h"

#include "data/SettingsKeys.h"
#include "input/KeyShortcut.h"
#include "platform/KeyboardTap.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>
#include <QTcpServer>
#include <QThread>
#include <QUrl>

#include <csignal>
#include <iostream>
#include <cmath>

namespace murvo::e2e {

// Runs a short command to its end and returns its trimmed standard output. This blocks without
// running the event loop, so signals of other child processes are handled only after it returns.
// An exit code of -1 stands for a command that did not start, overran timeoutMs or crashed;
// exitCode and errors may both be null.
QString tool(const QString& program, const QStringList& arguments, int* exitCode, int timeoutMs, QString* errors) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(5000)) {
        // Nothing ran, so there is no standard error to pass on: errors gets Qt's own description
        // instead.
        if (exitCode) *exitCode = -1;
        if (errors) *errors = process.errorString();
        return {};
    }
    const bool finished = process.waitForFinished(timeoutMs);
    // The process object is local, so an overdue command is killed and waited for here, before the
    // object goes away. What it printed until then is still returned below.
    if (!finished) {
        process.kill();
        process.waitForFinished(2000);
    }
    // The condition groups as (finished and NormalExit), then the choice. A command that exits
    // with 3 gives 3; one killed for overrunning gives -1 even if the kill was already through.
    if (exitCode) *exitCode = finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (errors) *errors = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString programBinary() {
    const QString chosen = qEnvironmentVariable("MURVO_E2E_PROGRAM");
    // A variable that is set but empty counts as unset, so the path compiled in is used.
    return chosen.isEmpty() ? QStringLiteral(MURVO_BINARY) : chosen;
}

QString serviceBinary() {
    const QString chosen = qEnvironmentVariable("MURVO_E2E_SERVICE");
    // Same rule as programBinary(): only a non-empty variable replaces the path compiled in.
    return chosen.isEmpty() ? QStringLiteral(MURVO_SERVICE_BINARY) : chosen;
}

// Polls done until it holds or the time is up. The condition is tested before the deadline is
// looked at, so one that already holds succeeds even with a timeout of zero. It may be called many
// times, so it must stand being repeated.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    QDeadlineTimer deadline(timeout);
    while (!done()) {
        // One last test: the condition may have come true during the sleep that used up the time.
        if (deadline.hasExpired()) return done();
        // QProcess learns of new output and of a child's end through events. Without this call a
        // condition such as !running() would not change while it is being polled.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

// Waits at least the given time, for cases where there is nothing to poll for. Events go on being
// handled, so the output of children is still gathered, which a plain sleep would hold up.
void pause(std::chrono::milliseconds time) {
    QDeadlineTimer deadline(time);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

// --- ChildProcess ----------------------------------------------------------------------------

ChildProcess::ChildProcess(QString name) : name_(std::move(name)) {
    // Output is moved into out_ and err_ as it arrives, as raw bytes. The handlers hold this, so
    // the object has to stay at its address while the process is connected.
    QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { out_ += process_.readAllStandardOutput(); });
    QObject::connect(&process_, &QProcess::readyReadStandardError, [this] { err_ += process_.readAllStandardError(); });
}

// A child that is still starting or running is ended here, with five seconds to go by itself
// before stop() kills it, so it does not outlive its owner.
ChildProcess::~ChildProcess() {
    if (process_.state() != QProcess::NotRunning) stop(std::chrono::seconds(5));
}

// False means that the program could not be started or was still starting when the wait ran out;
// problem() tells the two apart. The environment is set first because QProcess hands it over at
// the start.
bool ChildProcess::start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment) {
    process_.setProcessEnvironment(environment);
    process_.start(program, arguments);
    // A loaded two-core machine can take a while to map a sanitizer build.
    return process_.waitForStarted(30000);
}

// Empty when nothing went wrong, since QProcess reports UnknownError as long as no error has
// occurred. Starting is tested first because a start that takes too long is neither a crash nor an
// end. Each text ends with a line break, so launchAgain() can put the program's output straight
// after it.
QString ChildProcess::problem() const {
    if (process_.state() == QProcess::Starting) return QStringLiteral("still starting after 30 s\n");
    if (process_.error() == QProcess::UnknownError) return {};
    // On Unix, Qt gives the signal's number as the exit code of a crashed process: a segmentation
    // fault reads "ended by signal 11".
    if (process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::CrashExit) {
        return QStringLiteral("ended by signal %1 (%2)\n").arg(process_.exitCode()).arg(process_.errorString());
    }
    return process_.errorString() + QLatin1Char('\n');
}

bool ChildProcess::running() const { return process_.state() != QProcess::NotRunning; }

qint64 ChildProcess::pid() const { return process_.processId(); }

// Takes what QProcess has buffered but not yet announced by a signal. Reading empties the buffer,
// so the handlers set in the constructor and this method do not add the same bytes twice.
void ChildProcess::collect() {
    out_ += process_.readAllStandardOutput();
    err_ += process_.readAllStandardError();
}

// Returns everything printed since the start, not just what is new. The bytes are decoded afresh
// on each call, so a UTF-8 character that arrived split over two reads still comes out whole. The
// cast lets const callers such as FieldProgram::events() see the latest output.
QString ChildProcess::out() const {
    const_cast<ChildProcess*>(this)->collect();
    return QString::fromUtf8(out_);
}

QString ChildProcess::err() const {
    const_cast<ChildProcess*>(this)->collect();
    return QString::fromUtf8(err_);
}

// Searches the whole error output gathered so far, so a text printed before this call satisfies it
// at once. To wait for a repeated message, count its occurrences as
// chooseSilentInputFromTrayMenu() does.
bool ChildProcess::waitForErr(const QString& text, std::chrono::milliseconds timeout) {
    return waitUntil([&] { return err().contains(text); }, timeout);
}

// QProcess only queues the bytes; the wait pushes them into the child's standard input without
// relying on a later turn of the event loop.
void ChildProcess::write(const QByteArray& data) {
    process_.write(data);
    process_.waitForBytesWritten(2000);
}

// Waits for the child to end by itself and does not touch it when time runs out. A result of -1
// can therefore mean still running or crashed.
int ChildProcess::finish(std::chrono::milliseconds timeout) {
    if (!waitUntil([&] { return !running(); }, timeout)) return -1;
    collect();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

// Asks the child to end, waits for the grace period, then kills it. For a child that has already
// ended it only gathers the remaining output and returns the real exit code, which endReport()
// makes use of. A killed or crashed child gives -1.
int ChildProcess::stop(std::chrono::milliseconds grace) {
    if (running()) {
        process_.terminate();
        if (!waitUntil([&] { return !running(); }, grace)) {
            process_.kill();
            process_.waitForFinished(5000);
            collect();
            return -1;
        }
    }
    collect();
    return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
}

// --- StandInService --------------------------------------------------------------------------

StandInService::~StandInService() { stop(); }

// Starts the service again over the same data folder and on the same port, so the address the
// program was given when it started stays right.
bool StandInService::restart(QString* problem) {
    const QString folder = dataFolder_;
    const int port = port_;
    stop();
    return start(folder, problem, port);
}

// The script is expected to exit while the service goes on running: it prints the base address on
// standard output and leaves the process id in the pid file. Both are needed afterwards, the
// address to reach the service and the pid to end it.
bool StandInService::start(const QString& dataFolder, QString* problem, int port) {
    dataFolder_ = dataFolder;
    QDir().mkpath(dataFolder);
    const QString pidFile = dataFolder + QStringLiteral("/service.pid");
    QProcess script;
    auto environment = QProcessEnvironment::systemEnvironment();
    writeSanitizerReportsTo(environment, QStringLiteral("murvo-service"));
    script.setProcessEnvironment(environment);
    script.start(QStringLiteral(MURVO_SOURCE_DIR "/scripts/start-service"),
                 {QStringLiteral("--bin"), serviceBinary(), QStringLiteral("--data"), dataFolder,
                  QStringLiteral("--pid-file"), pidFile, QStringLiteral("--port"), QString::number(port)});
    if (!script.waitForFinished(20000) || script.exitCode() != 0) {
        if (problem) *problem = QStringLiteral("scripts/start-service failed: ") + QString::fromUtf8(script.readAllStandardError());
        QFile file(pidFile);
        if (file.open(QIODevice::ReadOnly)) ::kill(static_cast<pid_t>(file.readAll().trimmed().toLongLong()), SIGTERM);
        return false;
    }
    baseURL_ = QString::fromUtf8(script.readAllStandardOutput()).trimmed();
    // The port is read back from the printed address rather than taken from the argument, so
    // restart() asks for the port really in use.
    port_ = QUrl(baseURL_).port();
    QFile file(pidFile);
    if (file.open(QIODevice::ReadOnly)) pid_ = file.readAll().trimmed().toLongLong();
    if (port_ <= 0 || pid_ <= 0) {
        if (problem) *problem = QStringLiteral("scripts/start-service printed no usable address: ") + baseURL_;
        return false;
    }
    return true;
}

// Points this object at a service that something else started. A pid of 0 marks it as not ours:
// stop() then leaves it alone and control() works as usual.
void StandInService::attach(const QString& baseURL) {
    baseURL_ = baseURL;
    port_ = QUrl(baseURL_).port();
    pid_ = 0;
}

void StandInService::stop() {
    // An attached service has no pid here and is left to whoever started it.
    if (pid_ <= 0) return;
    ::kill(static_cast<pid_t>(pid_), SIGTERM);
    // Signal 0 delivers nothing and only tells whether the process exists. The service was started
    // by a script and is no child of this process, so it is polled for instead of waited for. The
    // poll gives up after five seconds.
    waitUntil([&] { return ::kill(static_cast<pid_t>(pid_), 0) != 0; }, std::chrono::seconds(5));
    pid_ = 0;
}

// With a pid the process itself is probed. Without one a known port is enough and the service is
// not asked, which is why attachLocalService() makes a request of its own after attach().
bool StandInService::running() const {
    if (pid_ > 0) return ::kill(static_cast<pid_t>(pid_), 0) == 0;
    return port_ > 0;
}

// Sends one request to the service on the loopback address. ok becomes true for status 200 alone,
// but the body of another status is still parsed and returned. No reply, or a body that is not a
// JSON object, gives an empty object, so callers that must tell failure from an empty answer have
// to pass ok.
QJsonObject StandInService::control(const char* method, const QString& path, const QJsonObject& body, bool* ok) {
    if (ok) *ok = false;
    httplib::Client client("127.0.0.1", port_);
    client.set_read_timeout(20, 0);
    const std::string target = path.toStdString();
    const std::string payload = QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString();
    const std::string verb = method;
    // The lambda is called on the spot so that result can be set from one of four calls. The body
    // goes along with PUT and POST only, and a verb other than GET, DELETE or PUT is sent as POST.
    auto result = [&] {
        if (verb == "GET") return client.Get(target);
        if (verb == "DELETE") return client.Delete(target);
        if (verb == "PUT") return client.Put(target, payload, "application/json");
        return client.Post(target, payload, "application/json");
    }();
    if (!result) return {};
    if (ok) *ok = result->status == 200;
    return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
}

void StandInService::configure(const QJsonObject& settings) { control("POST", QStringLiteral("/__control/config"), settings); }

void StandInService::script(const QString& path, const QJsonArray& replies, const QString& method) {
    control("POST", QStringLiteral("/__control/script"),
            QJsonObject{{QStringLiteral("path"), path}, {QStringLiteral("method"), method}, {QStringLiteral("replies"), replies}});
}

void StandInService::dropScripts() { control("DELETE", QStringLiteral("/__control/script")); }

// Fetches the logged requests, optionally only those on one path or after a sequence number. A
// negative after and an empty path are left out of the query. With path "/api/v1/me" and after 12
// the target is "/__control/log?after=12&path=/api/v1/me", the slashes being exempt from encoding.
// A failed request looks the same as an empty log.
QJsonArray StandInService::log(const QString& path, qint64 after) {
    QString target = QStringLiteral("/__control/log");
    QStringList query;
    if (after >= 0) query << QStringLiteral("after=%1").arg(after);
    if (!path.isEmpty()) query << QStringLiteral("path=") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
    if (!query.isEmpty()) target += QLatin1Char('?') + query.join(QLatin1Char('&'));
    return control("GET", target).value(QStringLiteral("entries")).toArray();
}

// Gives a mark to pass to log() later, so that only newer requests are looked at. It relies on the
// last entry being the newest. An empty log gives -1, which log() treats as no lower bound, so
// everything logged from then on is found.
qint64 StandInService::lastSequence() {
    const QJsonArray entries = log();
    return entries.isEmpty() ? -1 : entries.last().toObject().value(QStringLiteral("seq")).toInteger(-1);
}

// Builds a scripted reply for one dictation: status 200 with the JSON body inside. An empty
// transcript is replaced by the text in lower case, so "Hello World" gets the transcript "hello
// world", which lets a test tell the raw text from the polished one.
QJsonObject dictated(const QString& text, const char* outcome, const QString& transcript) {
    const QJsonObject body{{QStringLiteral("outcome"), QLatin1String(outcome)},
                           {QStringLiteral("transcript"), transcript.isEmpty() ? text.toLower() : transcript},
                           {QStringLiteral("text"), text},
                           {QStringLiteral("likelyNoSpeech"), false}};
    return QJsonObject{{QStringLiteral("status"), 200}, {QStringLiteral("json"), body}};
}

// Waits for a request on the dictation path, newer than mark, whose entry has no "parts"; entries
// that do have them don't end the wait. After two seconds it returns without a word, so callers
// must not take its return as proof that the request came.
void awaitDictateWarmUp(StandInService& service, qint64 mark) {
    waitUntil([&] {
        for (const auto& entry : service.log(kDictatePath, mark)) {
            if (!entry.toObject().contains(QStringLiteral("parts"))) return true;
        }
        return false;
    }, std::chrono::seconds(2));
}

// --- FieldProgram ----------------------------------------------------------------------------

bool FieldProgram::start(const QProcessEnvironment& environment, QString* problem) {
    // Replacing the pointer destroys an earlier ChildProcess, whose destructor ends that field
    // program.
    process_ = std::make_unique<ChildProcess>(QStringLiteral("field"));
    if (!process_->start(QStringLiteral(MURVO_E2E_FIELD), {}, environment)) {
        if (problem) *problem = QStringLiteral("the field program did not start");
        return false;
    }
    if (!waitUntil([&] { return process_->out().contains(QLatin1String("ready ")); })) {
        if (problem) *problem = QStringLiteral("the field program never reported ready: ") + process_->err();
        return false;
    }
    // From "ready 41943047 5120" section 1 is the window id, "41943047". It is kept as text
    // because xdotool takes and prints ids that way, and focus() compares the two strings.
    const QString line = events().filter(QRegularExpression(QStringLiteral("^ready "))).value(0);
    windowId_ = line.section(QLatin1Char(' '), 1, 1);
    return focus();
}

void FieldProgram::stop() {
    if (process_) process_->stop(std::chrono::seconds(3));
    process_.reset();
}

// Sends one command and waits for its acknowledgement. The output holds every "done" line since
// the start, so they are counted first: after two "set" commands the third has to raise the count
// from 2 to 3. The field acknowledges a command after carrying it out, so lines the command itself
// caused come earlier in events(). The line must hold no raw line break, hence escapedLine() in
// set() and copy().
bool FieldProgram::command(const QString& line) {
    if (!running()) return false;
    const QString command = line.section(QLatin1Char(' '), 0, 0);
    const qsizetype before = events().filter(QStringLiteral("done ") + command).size();
    process_->write((line + QLatin1Char('\n')).toUtf8());
    return waitUntil([&] { return events().filter(QStringLiteral("done ") + command).size() > before; },
                     std::chrono::seconds(5));
}

bool FieldProgram::set(const QString& text) { return command(QStringLiteral("set ") + escapedLine(text)); }

bool FieldProgram::select(int start, int length) { return command(QStringLiteral("select %1 %2").arg(start).arg(length)); }

bool FieldProgram::copy(const QString& text) { return command(QStringLiteral("copy ") + escapedLine(text)); }

// Reads the clipboard as the field program sees it. The event count is taken before the command,
// so an answer to an earlier question is not mistaken for this one. An empty string means an empty
// clipboard; nullopt means that no answer came.
std::optional<QString> FieldProgram::clipboard() {
    const qsizetype from = eventCount();
    if (!command(QStringLiteral("clipboard"))) return std::nullopt;
    for (const QString& line : eventsSince(from)) {
        if (line.startsWith(QLatin1String("clipboard "))) return unescapedLine(line.mid(10));
        if (line == QLatin1String("clipboard")) return QString();
    }
    return std::nullopt;
}

// Activation goes through the window manager, windowfocus sets the input focus directly. The
// results of both commands are ignored: what counts is that the X server then names this window as
// the focused one, within five seconds.
bool FieldProgram::focus() {
    if (!running()) return false;
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId_});
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId_});
    return waitUntil([&] { return focusedWindow() == windowId_; }, std::chrono::seconds(5));
}

// Splits the whole output so far into lines. The closing line break leaves an empty last piece,
// which is dropped; otherwise each count would be one too high and eventsSince() would skip a
// line.
QStringList FieldProgram::events() const {
    if (!process_) return {};
    QStringList lines = process_->out().split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

QStringList FieldProgram::eventsSince(qsizetype from) const { return events().mid(from); }

// The field reports its text after each change, so the newest "text" line is the current content
// and the search runs from the end. A field that has reported no change yet gives an empty string.
QString FieldProgram::text() const {
    const QStringList lines = events();
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (it->startsWith(QLatin1String("text "))) return unescapedLine(it->mid(5));
        if (*it == QLatin1String("text")) return QString();
    }
    return QString();
}

bool FieldProgram::waitForText(const QString& expected, std::chrono::milliseconds timeout) {
    return waitUntil([&] { return text() == expected; }, timeout);
}

// --- keys and windows ------------------------------------------------------------------------

namespace keyboard {

namespace {

// xdotool presses the first key of a modifier's group along with the one asked for (Left Ctrl
// with Right Ctrl), which spoils a hotkey made of one modifier key. That one goes through an
// XTest tap of this process instead.
std::optional<KeyCode> postedAlone(const QString& key) {
    // The same key code that writeDefaults() stores as the dictation hotkey, so a posted Control_R
    // is what the program listens for.
    if (key == QLatin1String("Control_R")) return keycodes::rightCommand;
    return std::nullopt;
}

// Made at the first use and kept for the rest of the process. Its handler lets each event pass, so
// starting the tap only serves to post keys and swallows nothing on the desktop.
KeyboardTap& typist() {
    static const std::unique_ptr<KeyboardTap> tap = [] {
        auto made = createDesktopKeyboardTap();
        made->start([](const KeyEvent&) { return KeyVerdict::pass; });
        return made;
    }();
    return *tap;
}

}  // namespace

// Presses a key and leaves it down until up() is called with the same name. Both ask
// postedAlone(), so a press and its release take the same route.
void down(const QString& key) {
    if (const auto code = postedAlone(key)) return typist().postKey(*code, true);
    tool(QStringLiteral("xdotool"), {QStringLiteral("keydown"), key});
}

void up(const QString& key) {
    if (const auto code = postedAlone(key)) return typist().postKey(*code, false);
    tool(QStringLiteral("xdotool"), {QStringLiteral("keyup"), key});
}
// Held briefly, as a finger does: a press and release in the same instant can be read as a
// release alone by whoever looks up the modifier state when the press is handled.
void tap(const QString& key) {
    down(key);
    pause(std::chrono::milliseconds(80));
    up(key);
}
// The keys go to whichever window has the focus, so the caller must have made sure of it first.
// The delay leaves 30 ms between keystrokes.
void type(const QString& text) {
    tool(QStringLiteral("xdotool"), {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}
}  // namespace keyboard

// xdotool reads the name as a regular expression, so the title is escaped and anchored at both
// ends: "Murvo" does not find "Murvo prompt". Returns one window id per entry, none when nothing
// matches.
QStringList visibleWindows(const QString& title) {
    return tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                            QStringLiteral("^") + QRegularExpression::escape(title) + QStringLiteral("$")})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The first match, or an empty string when there is none.
QString visibleWindow(const QString& title) { return visibleWindows(title).value(0); }

void screenshot(const QString& name) {
    tool(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral(MURVO_E2E_SCREENSHOT_DIR "/") + name});
}

// A window can count as visible to xdotool and yet lie outside the screen, so its centre is tested
// too. On a screen 1280 wide, X=1200 with WIDTH=200 has its centre at 1300 and does not count,
// while X=-50 with the same width has it at 50 and does.
bool showsOnScreen(const QString& title) {
    const QString window = visibleWindow(title);
    if (window.isEmpty()) return false;
    QMap<QString, int> g;
    for (const QString& line : tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
                                   .split(QLatin1Char('\n'))) {
        // The --shell form prints NAME=value lines. A name that is missing, as after a failed
        // query, reads as 0 from the map, and the test for a positive width below then gives
        // false.
        g[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1).toInt();
    }
    const int x = g[QStringLiteral("X")] + g[QStringLiteral("WIDTH")] / 2;
    const int y = g[QStringLiteral("Y")] + g[QStringLiteral("HEIGHT")] / 2;
    const QStringList screen = tool(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")}).split(QLatin1Char(' '));
    return g[QStringLiteral("WIDTH")] > 0 && x >= 0 && y >= 0 && x < screen.value(0).toInt() && y < screen.value(1).toInt();
}

QString focusedWindow() { return tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}); }

// Gives 0 when xdotool prints no number, for example for a window without a known process; 0
// matches no running program's pid.
qint64 windowPid(const QString& window) {
    return tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowpid"), window}).toLongLong();
}

// --- audio -----------------------------------------------------------------------------------

namespace {

// Each frame holds one value per channel, so sample i belongs to frame i / channels.
struct Wave {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;  // interleaved, -1…1
};

// Walks the chunks of a RIFF file and returns the samples of its first data chunk. Only 16-bit
// samples are taken; another width, a different kind of file or a missing data chunk gives
// nullopt.
std::optional<Wave> readWave(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") return std::nullopt;
    // WAV numbers are little-endian: the bytes 34 12 (hex) give 0x1234. The cast to quint8 keeps a
    // byte of 0x80 or more from being widened as a negative number. Neither reader checks bounds,
    // so the loop must make sure that the bytes are there.
    auto u16 = [&](qsizetype at) { return quint16(quint8(bytes[at]) | quint8(bytes[at + 1]) << 8); };
    auto u32 = [&](qsizetype at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    Wave wave;
    int bits = 0;
    qsizetype at = 12;
    // A chunk starts with four bytes of id and four of length, so at least eight must remain
    // before either is read.
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        // espeak-ng writes its streamed WAV with a placeholder length: take what is there.
        const qsizetype size = std::min<qsizetype>(u32(at + 4), bytes.size() - at - 8);
        // The body starts at at + 8, so these fields lie 2, 4 and 14 bytes into it. The last ends
        // at byte 16, the least size accepted.
        if (id == "fmt " && size >= 16) {
            wave.channels = u16(at + 10);
            wave.rate = static_cast<int>(u32(at + 12));
            bits = u16(at + 22);
        } else if (id == "data") {
            // bits and channels are still 0 if no format chunk came before, so data that cannot be
            // interpreted is refused here.
            if (bits != 16 || wave.channels <= 0) return std::nullopt;
            // i + 1 must still lie inside the chunk, so an odd byte at the end of a cut-off file
            // is left out.
            for (qsizetype i = at + 8; i + 1 < at + 8 + size; i += 2) {
                // The cast restores the sign: 0x4000 becomes 0.5 and 0x8000 becomes -1.0.
                wave.samples.push_back(static_cast<qint16>(u16(i)) / 32768.0f);
            }
            return wave;
        }
        // RIFF pads chunks to an even length without counting the pad byte: a chunk of size 5
        // moves on by 8 + 5 + 1 = 14 bytes.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

}  // namespace

// Has a sentence spoken into a WAV file at path and measures it, both the whole file and the part
// between the first and last audible frame. The exit code is checked along with the file, so a
// readable file left at that path by an earlier run does not hide a failure.
std::optional<SpokenSentence> speak(const QString& text, const QString& path, QString* problem) {
    int status = 0;
    tool(QStringLiteral("espeak-ng"), {QStringLiteral("-v"), QStringLiteral("en-us"), QStringLiteral("-s"), QStringLiteral("150"),
                                       QStringLiteral("-w"), path, text},
         &status, 20000);
    const auto wave = readWave(path);
    if (status != 0 || !wave || wave->rate <= 0 || wave->samples.empty()) {
        if (problem) *problem = QStringLiteral("espeak-ng made no usable WAV file (exit %1)").arg(status);
        return std::nullopt;
    }
    const auto frames = static_cast<qsizetype>(wave->samples.size()) / wave->channels;
    qsizetype first = -1;
    qsizetype last = -1;
    // A sample above 0.02 in any channel counts as sound; the limit leaves out the near-silence at
    // both ends. At 22050 Hz, a file of 44100 frames with sound from frame 2205 to 39689 lasts 2.0
    // s and has (39689 - 2205 + 1) / 22050 = 1.7 s of speech.
    for (qsizetype i = 0; i < static_cast<qsizetype>(wave->samples.size()); ++i) {
        if (std::fabs(wave->samples[static_cast<size_t>(i)]) > 0.02f) {
            if (first < 0) first = i / wave->channels;
            last = i / wave->channels;
        }
    }
    if (first < 0) {
        if (problem) *problem = QStringLiteral("espeak-ng's WAV file is silent");
        return std::nullopt;
    }
    SpokenSentence sentence;
    sentence.path = path;
    sentence.fileSeconds = double(frames) / wave->rate;
    sentence.speechSeconds = double(last - first + 1) / wave->rate;
    return sentence;
}

// Plays the file into the sink "micsink" and returns when playback has ended. A file that takes
// longer than 30 seconds is cut off and counts as failed. Program output that arrives meanwhile is
// gathered afterwards.
bool playIntoMicrophone(const QString& path) {
    int status = 0;
    tool(QStringLiteral("paplay"), {QStringLiteral("--latency-msec=20"), QStringLiteral("--device=micsink"), path}, &status, 30000);
    return status == 0;
}

// Records from the source "testmic" while the file plays into the sink, and returns the loudest
// sample heard. That checks the way from playback to microphone without the program. A silent
// recording gives 0, which is not the same as nullopt for a recorder or player that failed.
std::optional<double> peakHeardWhilePlaying(const QString& path, QString* problem) {
    QProcess recorder;
    recorder.start(QStringLiteral("parec"), {QStringLiteral("--device=testmic"), QStringLiteral("--format=float32le"),
                                             QStringLiteral("--channels=1"), QStringLiteral("--rate=48000"),
                                             QStringLiteral("--latency-msec=10"), QStringLiteral("--raw")});
    if (!recorder.waitForStarted(5000)) {
        if (problem) *problem = QStringLiteral("parec did not start");
        return std::nullopt;
    }
    // Gives the recorder time to be listening before the sound starts; the pause after playback
    // lets the tail come through.
    pause(std::chrono::milliseconds(300));
    const bool played = playIntoMicrophone(path);
    pause(std::chrono::milliseconds(300));
    recorder.terminate();
    recorder.waitForFinished(5000);
    const QByteArray raw = recorder.readAllStandardOutput();
    // Looked at only now so that the recorder has been ended in either case.
    if (!played) {
        if (problem) *problem = QStringLiteral("paplay could not play into the virtual microphone");
        return std::nullopt;
    }
    double peak = 0;
    const auto* samples = reinterpret_cast<const float*>(raw.constData());
    // Raw mono float32 is four bytes a sample; the whole-number division drops an incomplete
    // sample at the end.
    for (qsizetype i = 0; i < raw.size() / qsizetype(sizeof(float)); ++i) peak = std::max(peak, double(std::fabs(samples[i])));
    return peak;
}

// --- history ---------------------------------------------------------------------------------

std::optional<std::vector<HistoryRecord>> readHistory(const QString& storePath, QString* problem) {
    sqlite3* db = nullptr;
    const QByteArray uri = QUrl::fromLocalFile(storePath).toEncoded() + "?mode=ro";
    if (sqlite3_open_v2(uri.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails: the message is read from
        // it first, and then it has to be closed all the same.
        if (problem) *problem = QStringLiteral("cannot open the store: ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return std::nullopt;
    }
    // The program may be writing at this moment; a locked store is retried for up to five seconds
    // instead of failing at once.
    sqlite3_busy_timeout(db, 5000);
    // The left join keeps dictations that have no audio row, and these get a length of 0. Ordering
    // by pk after the timestamp gives records of the same time a fixed order.
    const char* query =
        "SELECT r.pk, r.rawTranscript, r.polishedText, r.durationSeconds, IFNULL(r.sourceApp, ''), "
        "IFNULL(length(a.audioData), 0), r.failureReason, IFNULL(length(a.sttData), 0) "
        "FROM DictationRecord r LEFT JOIN DictationRecordAudio a ON a.record = r.pk "
        "ORDER BY r.timestamp, r.pk";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, query, -1, &statement, nullptr) != SQLITE_OK) {
        if (problem) *problem = QStringLiteral("cannot read the history: ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        return std::nullopt;
    }
    std::vector<HistoryRecord> records;
    auto text = [&](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
    };
    while (sqlite3_step(statement) == SQLITE_ROW) {
        HistoryRecord record;
        record.key = sqlite3_column_int64(statement, 0);
        record.rawTranscript = text(1);
        record.polishedText = text(2);
        record.durationSeconds = sqlite3_column_double(statement, 3);
        record.sourceApp = text(4);
        record.audioBytes = sqlite3_column_int64(statement, 5);
        // A SQL null leaves the field at its initial value, so a dictation without a failure is
        // not given an empty reason.
        if (sqlite3_column_type(statement, 6) != SQLITE_NULL) record.failureReason = text(6);
        record.sttBytes = sqlite3_column_int64(statement, 7);
        records.push_back(record);
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return records;
}

// Looks for messages the program logs in place of a part it was built without, and returns the
// first one found. The sign-in steps test this in their waits, so they end early with a clear
// reason instead of running into the timeout.
std::optional<QString> missingPart(const QString& programLog) {
    static const char* const placeholders[] = {
        "the pipeline is not built yet",
        "this build has no account manager yet",
        "Hotkey monitor asked to start; this build has none yet",
    };
    for (const char* line : placeholders) {
        if (programLog.contains(QLatin1String(line))) return QString::fromLatin1(line);
    }
    return std::nullopt;
}

// --- Session ---------------------------------------------------------------------------------

Session::Session(Launch launch) : launch_(launch) { folder_.setAutoRemove(true); }

// The program goes first, while the field, service and bus it uses are still there. stopProgram()
// also checks its sanitizer reports, which would be skipped if the process were just killed.
Session::~Session() {
    stopProgram();
    field_.stop();
    service_.stop();
    if (bus_) bus_->stop();
}

// Returns false so that a caller can record the reason and leave in one statement. A later failure
// replaces the earlier reason.
bool Session::fail(const QString& why) {
    problem_ = why;
    return false;
}

// The environment for the program, for second launches and for xdg-mime. Sharing it matters: a
// second launch has to see the same runtime folder as the first to find it, and xdg-mime has to
// write into this session's folders. It reads localPort_, the service's address and
// accessibilityBus_, so start() must have set those before.
QProcessEnvironment Session::programEnvironment() const {
    auto env = QProcessEnvironment::systemEnvironment();
    // Reports go to files, which the run checks whatever the program's exit status.
    writeSanitizerReportsTo(env, QStringLiteral("murvo"));
    // Read before XDG_RUNTIME_DIR is replaced below, because the sound server's socket lies in the
    // desktop's own folder: /run/user/1000 gives "unix:/run/user/1000/pulse/native".
    const QString runtime = env.value(QStringLiteral("XDG_RUNTIME_DIR"));
    // The program keeps its socket, store and settings in folders of its own; the sound server
    // stays the test desktop's.
    if (!runtime.isEmpty() && !env.contains(QStringLiteral("PULSE_SERVER"))) {
        env.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + runtime + QStringLiteral("/pulse/native"));
    }
    for (const QString& cookie : {env.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/pulse/cookie"),
                                  env.value(QStringLiteral("HOME")) + QStringLiteral("/.config/pulse/cookie")}) {
        if (!env.contains(QStringLiteral("PULSE_COOKIE")) && QFile::exists(cookie)) env.insert(QStringLiteral("PULSE_COOKIE"), cookie);
    }
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), path(QStringLiteral("state")));
    // A platform plugin chosen for the test process must not carry over to the program, which has
    // to show real windows.
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Only a program from the build tree is told which service to use. In the other modes an
    // inherited address is removed, so the program falls back on its local service.
    if (launch_ == Launch::BuildTree) env.insert(QStringLiteral("MURVO_API_BASE_URL"), service_.baseURL());
    else env.remove(QStringLiteral("MURVO_API_BASE_URL"));
    env.remove(QStringLiteral("MURVO_LOCAL_SERVICE_PORT"));
    if (launch_ == Launch::RunScript) {
        // A clean home folder; scripts/run builds the program in the tests' own build.
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("MURVO_BUILD_DIR"), QStringLiteral(MURVO_BUILD_DIR));
        env.insert(QStringLiteral("MURVO_LOCAL_SERVICE_PORT"), QString::number(localPort_));
        env.insert(QStringLiteral("MURVO_E2E_BROWSER_EMAIL"), QString::fromLatin1(accountEmail));
    }
    if (keyring_ != Keyring::file) {
        // The address startOwnBus() listens on. The SECRET_ variables are taken out below, since
        // one left over from the test's environment could send the tokens to a file instead of the
        // keyring on this bus.
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + path(QStringLiteral("bus/socket")));
        if (!accessibilityBus_.isEmpty()) env.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), accessibilityBus_);
        for (const char* name : {"SECRET_BACKEND", "SECRET_FILE_TEST_PATH", "SECRET_FILE_TEST_PASSWORD"}) {
            env.remove(QString::fromLatin1(name));
        }
    } else {
        // Tokens go to an encrypted file of this session instead of the desktop's keyring.
        env.insert(QStringLiteral("SECRET_BACKEND"), QStringLiteral("file"));
        env.insert(QStringLiteral("SECRET_FILE_TEST_PATH"), path(QStringLiteral("keyring/murvo.keyring")));
        env.insert(QStringLiteral("SECRET_FILE_TEST_PASSWORD"), QStringLiteral("e2e-keyring"));
    }
    // The "browser" that sign-in opens: a recording xdg-open, or with scripts/run the desktop's
    // own xdg-open and the test browser it is set up to use.
    if (launch_ != Launch::RunScript) {
        // This session's folder comes first in the search path, so the script from writeBrowser()
        // is found before the desktop's xdg-open.
        env.insert(QStringLiteral("PATH"), path(QStringLiteral("bin")) + QLatin1Char(':') + env.value(QStringLiteral("PATH")));
    }
    env.insert(QStringLiteral("MURVO_E2E_OPENED_PAGES"), path(QStringLiteral("opened-pages")));
    // Inserted last, so a scenario's own variables win over everything set above.
    env.insert(programVariables_);
    return env;
}

// Writes the settings the scenarios count on into the folder XDG_CONFIG_HOME points to.
// startProgram() calls this before each launch, so these keys have the same values again even if
// an earlier program changed them.
bool Session::writeDefaults() {
    UserDefaults defaults(path(QStringLiteral("config/ai.murvo.app/defaults.json")));
    KeyShortcut hotkey;
    hotkey.keyCode = keycodes::rightCommand;  // Right Ctrl on this desktop
    defaults.setValue(QString::fromLatin1(murvo::keys::globalHotkeyShortcut), hotkey.toJson());
    // Onboarding done, as it is stored once the user finished it.
    defaults.setValue(QString::fromLatin1(murvo::keys::onboardingCompleted), true);
    // The history keeps each dictation's audio (as it does unless the user turns it off).
    defaults.setValue(QString::fromLatin1(murvo::keys::saveAudioRecording), true);
    // The interface in its own language, whatever the test desktop's locale: the scenarios find
    // buttons by their texts. (A defaults file that exists counts as an earlier install, whose
    // speech language is pinned from the locale.)
    defaults.setValue(QString::fromLatin1(murvo::keys::speechLanguage), QStringLiteral("zh-TW"));
    return defaults.synchronize();
}

// Makes the test browser the handler of web links for this session alone. The entry goes into
// data/applications because XDG_DATA_HOME points to data, and xdg-mime runs with the program's
// environment, so the desktop user's own choice of browser is not touched.
bool Session::registerTestBrowser() {
    const QString apps = path(QStringLiteral("data/applications"));
    QDir().mkpath(apps);
    QFile entry(apps + QStringLiteral("/murvo-e2e-browser.desktop"));
    if (!entry.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    entry.write("[Desktop Entry]\nType=Application\nName=E2E Browser\nExec=" MURVO_E2E_BROWSER
                " %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;\nNoDisplay=true\n");
    // Closed before xdg-mime runs, so that the entry is complete on disk when it is looked up.
    entry.close();
    QProcess mime;
    mime.setProcessEnvironment(programEnvironment());
    mime.start(QStringLiteral("xdg-mime"), {QStringLiteral("default"), QStringLiteral("murvo-e2e-browser.desktop"),
                                            QStringLiteral("x-scheme-handler/http"), QStringLiteral("x-scheme-handler/https")});
    return mime.waitForFinished(20000) && mime.exitStatus() == QProcess::NormalExit && mime.exitCode() == 0;
}

// Prepares what opens web pages for the program. With scripts/run that is the registered test
// browser; otherwise it is a small xdg-open that adds its first argument as a line to the file
// openedPages() reads.
bool Session::writeBrowser() {
    if (launch_ == Launch::RunScript) return registerTestBrowser();
    const QString bin = path(QStringLiteral("bin"));
    QDir().mkpath(bin);
    QFile script(bin + QStringLiteral("/xdg-open"));
    if (!script.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // Notes the page; the test plays the browser.
    script.write("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"$MURVO_E2E_OPENED_PAGES\"\n");
    script.close();
    // Without the execute permission the search through PATH would pass the script over and reach
    // the desktop's own xdg-open.
    return script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The pages opened in this session, oldest first. The file is not emptied between launches, so
// callers compare counts instead of expecting an empty list; a missing file means none yet.
QStringList Session::openedPages() const {
    QFile file(path(QStringLiteral("opened-pages")));
    if (!file.open(QIODevice::ReadOnly)) return {};
    QStringList pages = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return pages;
}

// Without a keyring of its own, a bus with no service folders: nothing can be started on it by
// name, the desktop's keyring daemon included. With one, the desktop's services start on it.
bool Session::startOwnBus() {
    // A bus that is up is kept when start() brings back a program that ended, along with whatever
    // was started on it.
    if (bus_ && bus_->running()) return true;
    QDir().mkpath(path(QStringLiteral("bus")));
    QFile config(path(QStringLiteral("bus/session.conf")));
    if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate)) return fail(QStringLiteral("cannot write the bus configuration"));
    config.write(QStringLiteral(
                     "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                     " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                     "<busconfig><type>session</type><listen>unix:path=%1</listen><auth>EXTERNAL</auth>\n"
                     "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                     "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>%2</busconfig>\n")
                     .arg(path(QStringLiteral("bus/socket")),
                          keyring_ == Keyring::own ? QStringLiteral("<standard_session_servicedirs/>") : QString())
                     .toUtf8());
    config.close();
    // What the bus starts (the keyring daemon, its prompter on this desktop's screen) keeps its
    // files in this session's folders.
    QProcessEnvironment busEnvironment = QProcessEnvironment::systemEnvironment();
    busEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("keyring")));
    busEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
    bus_ = std::make_unique<ChildProcess>(QStringLiteral("dbus-daemon"));
    // With --nofork the daemon stays the very process started here, so ChildProcess can watch it
    // and end it.
    if (!bus_->start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork")},
                     busEnvironment)) {
        return fail(QStringLiteral("dbus-daemon did not start: ") + bus_->problem());
    }
    // The process runs before it listens. The appearance of its socket shows that the program can
    // connect.
    if (!waitUntil([&] { return QFile::exists(path(QStringLiteral("bus/socket"))); })) {
        return fail(QStringLiteral("the program's bus did not come up: ") + bus_->err());
    }
    // The program's accessibility reads (libatspi) stay on the desktop's accessibility bus.
    const QString reply = tool(QStringLiteral("dbus-send"), {QStringLiteral("--session"), QStringLiteral("--dest=org.a11y.Bus"),
                                                             QStringLiteral("--print-reply"), QStringLiteral("/org/a11y/bus"),
                                                             QStringLiteral("org.a11y.Bus.GetAddress")});
    // The reply holds the address in double quotes, so the piece between the first two is taken:
    // string "unix:path=/tmp/at" gives unix:path=/tmp/at. Without a reply this is empty and
    // programEnvironment() leaves the variable as it is.
    accessibilityBus_ = reply.section(QLatin1Char('"'), 1, 1);
    return true;
}

// Brings up whatever is missing and leaves the rest alone, so it can be called at the start of
// each scenario. The order matters: bus, port and service come before the program because its
// environment names them, and the field comes before it because startProgram() ends by giving the
// field the focus.
bool Session::start() {
    if (!folder_.isValid()) return fail(QStringLiteral("no temporary folder"));
    for (const char* sub : {"runtime", "data", "config", "cache", "state", "keyring", "service", "home"}) {
        QDir().mkpath(path(QString::fromLatin1(sub)));
    }
    // The runtime folder is meant for its owner alone, and programs may refuse one that others can
    // enter.
    QFile::setPermissions(path(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (keyring_ != Keyring::file && !startOwnBus()) return false;
    if (localPort_ == 0) {
        // scripts/run's program gets a free port of its own, so tests running side by side do
        // not share one service; started directly, the program uses its built-in address.
        if (launch_ == Launch::RunScript) {
            // Port 0 lets the system pick a free port. The listener closes at the end of this
            // block, which leaves the port to the program's service.
            QTcpServer free;
            if (!free.listen(QHostAddress::LocalHost, 0)) return fail(QStringLiteral("no free loopback port"));
            localPort_ = free.serverPort();
        } else if (launch_ == Launch::Direct) {
            localPort_ = MURVO_LOCAL_SERVICE_PORT;
        }
    }
    if (launch_ == Launch::BuildTree && !service_.running()) {
        QString why;
        if (!service_.start(path(QStringLiteral("service")), &why)) return fail(why);
        service_.configure(QJsonObject{{QStringLiteral("autoSignInEmail"), QString::fromLatin1(accountEmail)}});
    }
    if (!field_.running()) {
        QString why;
        if (!field_.start(QProcessEnvironment::systemEnvironment(), &why)) return fail(why);
    }
    if (!programRunning()) {
        if (program_) {
            // The program ended under the tests: say how, before starting it again.
            std::cerr << "[ harness  ] " << endReport().toStdString() << "\n";
        }
        // A new process has to show that it is signed in. signInSteps() notices when it restored a
        // saved session.
        signedIn_ = false;
        if (!startProgram()) return false;
    }
    return true;
}

// Describes how the program ended, for the test log. stop() does not end anything at this point:
// it gathers the last output and returns the exit code.
QString Session::endReport() {
    if (!program_) return QStringLiteral("the program was never started");
    if (programRunning()) return QStringLiteral("the program is running");
    const int code = program_->stop();
    const QString log = programLog();
    // A sanitizer's report says most; else the last lines.
    qsizetype from = log.indexOf(QLatin1String("ERROR: AddressSanitizer"));
    if (from < 0) from = log.indexOf(QLatin1String("runtime error:"));
    // Moves back to the start of the line with the report, or to 0 if that is the first line.
    if (from >= 0) from = std::max<qsizetype>(0, log.lastIndexOf(QLatin1Char('\n'), from));
    const QStringList lines = (from >= 0 ? log.mid(from) : log).split(QLatin1Char('\n'));
    // A report is shown from its start, 40 lines at most; without one the last 40 lines are shown.
    // A log of 100 lines starts at line index 60, one of 10 lines at max(0, -30) = 0.
    return QStringLiteral("the program ended (exit %1):\n").arg(code) +
           (from >= 0 ? lines.mid(0, 40) : lines.mid(std::max<qsizetype>(0, lines.size() - 40))).join(QLatin1Char('\n'));
}

bool Session::programRunning() const {
    // programPid_ is 0 before a launch has recorded it and again after stopProgram(), so a program
    // in either state does not count. Signal 0 asks the system as well, since QProcess learns of
    // an end only when events are handled.
    return program_ && program_->running() && programPid_ > 0 && ::kill(static_cast<pid_t>(programPid_), 0) == 0;
}

// Launches the program in the way launch_ names and returns once its log says it has started, its
// service answers where it has one of its own, and the field has the focus again. The defaults and
// the browser come first, as the program may use them from its first moment.
bool Session::startProgram() {
    if (!writeDefaults()) return fail(QStringLiteral("cannot write the program's user defaults"));
    if (!writeBrowser()) return fail(QStringLiteral("cannot write the stand-in browser"));
    if (launch_ == Launch::RunScript) {
        program_ = std::make_unique<ChildProcess>(QStringLiteral("scripts/run"));
        if (!program_->start(QStringLiteral(MURVO_SOURCE_DIR "/scripts/run"), {}, programEnvironment())) {
            return fail(QStringLiteral("scripts/run did not start"));
        }
        // It installs what is missing and brings the build up to date first, then becomes the
        // program.
        if (!waitUntil([&] { return programLog().contains(QLatin1String("Murvo Voice started")) || !program_->running(); },
                       std::chrono::minutes(5)) ||
            !program_->running()) {
            return fail(QStringLiteral("scripts/run's program did not finish starting:\n") + programLog());
        }
        programPid_ = program_->pid();
        if (!attachLocalService()) return false;
    } else if (launch_ == Launch::Direct) {
        program_ = std::make_unique<ChildProcess>(QStringLiteral("murvo"));
        if (!program_->start(programBinary(), {}, programEnvironment())) return fail(QStringLiteral("murvo did not start"));
        programPid_ = program_->pid();
        if (!program_->waitForErr(QStringLiteral("Murvo Voice started"), std::chrono::seconds(30))) {
            return fail(QStringLiteral("murvo did not finish starting:\n") + programLog());
        }
        if (!attachLocalService()) return false;
        // The program's local service exists only from here on, so this setting cannot be made
        // earlier. For a build-tree launch start() has already made it; with scripts/run the test
        // browser fills in the form instead.
        service_.configure(QJsonObject{{QStringLiteral("autoSignInEmail"), QString::fromLatin1(accountEmail)}});
    } else {
        program_ = std::make_unique<ChildProcess>(QStringLiteral("murvo"));
        if (!program_->start(programBinary(), {}, programEnvironment())) return fail(QStringLiteral("murvo did not start"));
        programPid_ = program_->pid();
        if (!program_->waitForErr(QStringLiteral("Murvo Voice started"), std::chrono::seconds(30))) {
            return fail(QStringLiteral("murvo did not finish starting:\n") + programLog());
        }
    }
    // An ordinary launch opens the main window half a second after start; it takes the focus
    // once the window manager maps it, so the field is brought to the front after that.
    if (waitUntil([&] { return programLog().contains(QLatin1String("Main window shown")); }, std::chrono::seconds(20))) {
        waitUntil([&] { return windowPid(focusedWindow()) == programPid_; }, std::chrono::seconds(3));
    }
    // The field is the front window the dictations are for.
    field_.focus();
    return true;
}

// Connects service_ to the service the program started or found by itself. Either of two log lines
// will do, because a service may already be answering on the port.
bool Session::attachLocalService() {
    const QString started = QStringLiteral("Started the local service");
    if (!waitUntil([&] { return programLog().contains(started) || programLog().contains(QLatin1String("The local service answers at")); },
                   std::chrono::seconds(5))) {
        return fail(QStringLiteral("the program neither started nor found its local service:\n") + programLog());
    }
    service_.attach(QStringLiteral("http://127.0.0.1:%1/").arg(localPort_));
    bool answers = false;
    // attach() only notes the address, so one harmless request checks that something answers there
    // before a scenario relies on it.
    service_.control("GET", QStringLiteral("/__control/config"), {}, &answers);
    if (!answers) return fail(QStringLiteral("the local service does not answer at ") + service_.baseURL());
    return true;
}

QStringList Session::localServiceProcesses() const {
    // pgrep -f compares whole command lines. This session's state folder is part of the pattern,
    // so services of tests running side by side are left out.
    return tool(QStringLiteral("pgrep"), {QStringLiteral("-f"), QStringLiteral("murvo-service --data ") + path(QStringLiteral("state"))})
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Ends the program and then looks for sanitizer reports under its pid. The pid is copied first
// because the member is cleared. program_ itself is kept, so its output can still be read after
// the end.
void Session::stopProgram() {
    // The program stops the local service it started as it quits.
    const qint64 pid = programPid_;
    if (program_) program_->stop();
    programPid_ = 0;
    signedIn_ = false;
    // A sanitizer's report fails the scenario even when the program ended with status 0.
    if (pid > 0) {
        const QString reports = sanitizerReports(pid);
        if (!reports.isEmpty()) ADD_FAILURE() << "the program wrote a sanitizer report:\n" << reports.toStdString();
    }
}

// Starts the program a second time beside the running one and waits for it to exit, which is how a
// callback address is handed over. A result of -1 means that it did not start, crashed or was
// still there after 30 seconds; in the last case the local ChildProcess ends it on return. The
// output puts any problem before what the program printed.
int Session::launchAgain(const QStringList& arguments, QString* output) {
    ChildProcess again(QStringLiteral("murvo (second launch)"));
    if (!again.start(programBinary(), arguments, programEnvironment())) {
        if (output) *output = QStringLiteral("could not start: ") + again.problem();
        return -1;
    }
    const int status = again.finish(std::chrono::seconds(30));
    if (output) *output = again.problem() + again.err() + again.out();
    return status;
}

// Finds the tray icon among the program's visible windows by size and place, as it is not looked
// up by title. A window of 24×24 at Y=770 matches; a larger one, or a small one higher up, does
// not. Returns an empty string when there is none.
QString Session::trayIcon() const {
    if (programPid_ <= 0) return {};
    const QString pid = QString::number(programPid_);
    const QStringList windows =
        tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& window : windows) {
        QMap<QString, int> geometry;
        for (const QString& line : tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window})
                                       .split(QLatin1Char('\n'))) {
            geometry[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1).toInt();
        }
        // Icon-sized and docked in the tray along the bottom edge of the 1280×800 screen.
        const int width = geometry[QStringLiteral("WIDTH")];
        const int height = geometry[QStringLiteral("HEIGHT")];
        if (width > 0 && height > 0 && width <= 64 && height <= 64 && geometry[QStringLiteral("Y")] > 740) {
            return window;
        }
    }
    return {};
}

// Signs in once per program process. The failure is remembered by pid, so a program started later
// gets a fresh try, while further scenarios with the same one fail at once.
bool Session::signIn() {
    if (signedIn_) return true;
    // A sign-in that failed is not tried again with the same program: every scenario would
    // wait for it anew.
    if (signInFailedFor_ != 0 && signInFailedFor_ == programPid_ && programRunning()) return false;
    if (!signInSteps()) {
        signInFailedFor_ = programPid_;
        return false;
    }
    signedIn_ = true;
    return true;
}

bool Session::signInSteps() {
    if (!start()) return false;
    // The log position and page count are taken before anything is triggered, so requests and
    // pages of an earlier sign-in are not taken for this one's.
    const qint64 mark = service_.lastSequence();
    const qsizetype pagesBefore = openedPages().size();
    // The stored session is looked for first; until then the hotkey would only wait for it.
    waitUntil([&] {
        const QString log = programLog();
        return log.contains(QLatin1String("No saved session")) || log.contains(QLatin1String("Session restored")) ||
               log.contains(QLatin1String("Keyring read failed")) || missingPart(log);
    }, std::chrono::seconds(10));
    if (const auto missing = missingPart(programLog())) return fail(QStringLiteral("not in this build: ") + *missing);
    // A session kept from an earlier run of the program in this session's folders is signed in,
    // unless the program has signed out since.
    const QString log = programLog();
    // The later of the two messages decides, and a missing one counts as -1. Restored at 500 with
    // no sign-out gives 500 > -1, signed in; a sign-out at 900 makes it false; with neither, -1 >
    // -1 is false and the prompt is used.
    if (log.lastIndexOf(QLatin1String("Session restored")) > log.lastIndexOf(QLatin1String("[AuthManager] Signed out"))) {
        field_.focus();
        return true;
    }
    // Signed out, the dictation hotkey brings the sign-in prompt.
    field_.focus();
    keyboard::tap(kHotkey);
    if (!waitUntil([&] { return showsOnScreen(QStringLiteral("Murvo prompt")) || missingPart(programLog()); })) {
        return fail(QStringLiteral("the hotkey brought no sign-in prompt:\n") + programLog());
    }
    if (const auto missing = missingPart(programLog())) return fail(QStringLiteral("not in this build: ") + *missing);
    // The card's sign-in button, pressed the way an assistive tool would; failing that, clicked
    // where it sits, at the card's bottom right.
    int status = 0;
    QString pressErrors;
    const QString pressed = tool(QStringLiteral(MURVO_E2E_PRESS), {QString::number(programPid_), QStringLiteral("登入"), QStringLiteral("5")},
                                 &status, 15000, &pressErrors);
    // A successful press is not enough: a new page must also have been noted. Otherwise the clicks
    // below are tried, up to three times.
    bool opened = status == 0 && waitUntil([&] { return openedPages().size() > pagesBefore; }, std::chrono::seconds(5));
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        const QString card = visibleWindow(QStringLiteral("Murvo prompt"));
        QMap<QString, int> g;
        for (const QString& line : tool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), card})
                                       .split(QLatin1Char('\n'))) {
            g[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1).toInt();
        }
        // The point lies 40 pixels in from the right edge and 30 up from the bottom: a 400×200
        // card at 800,500 is clicked at 1160,670. The position is read anew for each try, in case
        // the card has moved.
        const int x = g[QStringLiteral("X")] + g[QStringLiteral("WIDTH")] - 40;
        const int y = g[QStringLiteral("Y")] + g[QStringLiteral("HEIGHT")] - 30;
        tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(x), QString::number(y),
                                         QStringLiteral("click"), QStringLiteral("1")});
        opened = waitUntil([&] { return openedPages().size() > pagesBefore; }, std::chrono::seconds(5));
    }
    if (!opened) {
        return fail(QStringLiteral("the prompt's sign-in button opened no page (%1%2):\n").arg(pressed, pressErrors) + programLog());
    }
    if (launch_ != Launch::RunScript) {
        // The browser: the stand-in's sign-in page signs the test account in at once and sends
        // the browser on to the program's callback address.
        const auto callback = followSignInPage(QUrl(openedPages().last()));
        // followSignInPage() has already recorded the reason.
        if (!callback) return false;
        QString output;
        // The address is the only argument, as when a desktop starts the handler of a link. Exit
        // code 0 is taken as handed over; whether the sign-in worked shows in the service's log
        // below.
        if (const int code = launchAgain({*callback}, &output); code != 0) {
            return fail(QStringLiteral("the second launch with the callback ended with %1:\n%2").arg(code).arg(output));
        }
    }
    // With scripts/run, the test browser submits the page's form and hands the callback to the
    // desktop's xdg-open, which starts the handler scripts/run registered.
    // Signed in: the program fetched the profile with its new token.
    const bool landed = waitUntil([&] {
        // Only requests after mark are looked at. Status 200 together with a bearer token shows
        // that the program holds a token and that the service accepted it.
        for (const auto& entry : service_.log(QStringLiteral("/api/v1/me"), mark)) {
            const auto o = entry.toObject();
            if (o.value(QStringLiteral("status")).toInt() == 200 &&
                o.value(QStringLiteral("headers")).toObject().value(QStringLiteral("authorization")).toString().startsWith(QLatin1String("Bearer "))) {
                return true;
            }
        }
        return false;
    });
    if (!landed) return fail(QStringLiteral("sign-in did not land (no profile request with the token):\n") + programLog());
    // The prompt goes away once the sign-in is through.
    waitUntil([&] { return !showsOnScreen(QStringLiteral("Murvo prompt")); }, std::chrono::seconds(5));
    field_.focus();
    return true;
}

// Plays the browser: follows the redirects by hand and returns the first address that leaves the
// service, which is the program's callback. A reply that is not a 302 with a Location ends it with
// a recorded failure.
std::optional<QString> Session::followSignInPage(const QUrl& page) {
    // The stand-in's sign-in page signs the test account in at once and sends the browser on.
    // After a sign-out the program opens the page through the service's session clearing, which
    // first sends the browser on to the page itself: the service's own addresses are followed.
    httplib::Client client("127.0.0.1", page.port());
    // The client must not follow redirects itself: the last one leads to an address that is not
    // http, and it has to be handed back instead of loaded.
    client.set_follow_location(false);
    QUrl next = page;
    for (int hop = 0; hop < 4; ++hop) {
        const std::string target = next.path(QUrl::FullyEncoded).toStdString() +
                                   (next.hasQuery() ? "?" + next.query(QUrl::FullyEncoded).toStdString() : std::string());
        const auto reply = client.Get(target);
        if (!reply || reply->status != 302 || !reply->has_header("Location")) {
            fail(QStringLiteral("the sign-in page did not lead to the callback (status %1)").arg(reply ? reply->status : -1));
            return std::nullopt;
        }
        const QString location = QString::fromStdString(reply->get_header_value("Location"));
        const QUrl resolved = next.resolved(QUrl(location));
        // A relative Location such as "/next" resolves to the same scheme, host and port and is
        // followed. An address that differs in one of them is returned exactly as the service sent
        // it, not in QUrl's spelling.
        if (resolved.scheme() != QLatin1String("http") || resolved.host() != page.host() || resolved.port() != page.port()) return location;
        next = resolved;
    }
    fail(QStringLiteral("the sign-in page sent the browser round in circles"));
    return std::nullopt;
}

// Opens the tray menu and picks its first entry with the keyboard. True means that the menu opened
// and the keys were sent, not that the entry took effect; silentInput() checks that.
bool Session::chooseSilentInputFromTrayMenu() {
    field_.focus();
    const QString icon = trayIcon();
    if (icon.isEmpty()) return fail(QStringLiteral("no tray icon to open the menu from"));
    // The log keeps the messages of earlier openings, so a rise in their number is what shows that
    // this click worked.
    const qsizetype menus = programLog().count(QLatin1String("Status menu opened"));
    tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--window"), icon, QStringLiteral("5"),
                                     QStringLiteral("5"), QStringLiteral("click"), QStringLiteral("1")});
    if (!waitUntil([&] { return programLog().count(QLatin1String("Status menu opened")) > menus; })) {
        return fail(QStringLiteral("the tray icon opened no menu:\n") + programLog());
    }
    // The menu takes the keyboard; its first entry that can be chosen is silent input.
    pause(std::chrono::milliseconds(300));
    keyboard::tap(QStringLiteral("Down"));
    keyboard::tap(QStringLiteral("Return"));
    return true;
}

// Goes through one silent input: menu, capsule, typing and Return. True means that the text was
// typed and confirmed; whether it reached the field is for the caller to check. Each wait also
// guards the keys that follow, which would land in another window if sent too early.
bool Session::silentInput(const QString& typed) {
    const auto placeholder = [&] {
        return programLog().contains(QLatin1String("Silent input asked for: the pipeline is not built yet")) ||
               programLog().contains(QLatin1String("Silent input is not available in this build"));
    };
    // On a busy machine the menu may not hold the keyboard yet when its entry is chosen: the keys
    // then went elsewhere and the menu is still open. It is closed and chosen from once more.
    bool shown = false;
    for (int attempt = 0; attempt < 2 && !shown; ++attempt) {
        // Closes a menu left open by the first try; without this the next click on the icon would
        // meet an open menu.
        if (attempt > 0) keyboard::tap(QStringLiteral("Escape"));
        if (!chooseSilentInputFromTrayMenu()) return false;
        shown = waitUntil([&] { return showsOnScreen(kCapsule) || placeholder(); },
                          attempt == 0 ? std::chrono::milliseconds(5000) : kWait);
    }
    // The wait above also ends on the placeholder message, so this is tested first to name the
    // real reason.
    if (placeholder()) return fail(QStringLiteral("not in this build: silent input"));
    if (!shown) return fail(QStringLiteral("silent input showed no capsule:\n") + programLog());
    // The capsule's typing field takes the keys.
    if (!waitUntil([&] { return windowPid(focusedWindow()) == programPid_; })) {
        return fail(QStringLiteral("the capsule's typing field never got the keyboard (focus on %1):\n").arg(focusedWindow()) + programLog());
    }
    // Holding the keyboard makes it a managed window for a moment; it is still no entry of its
    // own in the taskbar.
    const QString states = tool(QStringLiteral("xprop"), {QStringLiteral("-id"), focusedWindow(), QStringLiteral("_NET_WM_STATE")});
    if (!states.contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")))
        return fail(QStringLiteral("the capsule holding the keyboard would show in the taskbar: ") + states);
    keyboard::type(typed);
    // Leaves time for the last characters to be taken in before Return confirms them.
    pause(std::chrono::milliseconds(200));
    keyboard::tap(QStringLiteral("Return"));
    return true;
}

}  // namespace murvo::e2e
