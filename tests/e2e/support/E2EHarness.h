#pragma once

#include "TestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace murvo::e2e {

// Generous: these waits end as soon as what they wait for happens.
inline constexpr std::chrono::milliseconds kWait = std::chrono::seconds(15);

// The program and the service the scenarios run: the build's own, or the ones named by
// MURVO_E2E_PROGRAM and MURVO_E2E_SERVICE (the measuring script runs the release build's).
QString programBinary();
QString serviceBinary();

// Runs a tool to its end (at most `timeoutMs`) and answers its standard output, trimmed.
QString tool(const QString& program, const QStringList& arguments, int* exitCode = nullptr, int timeoutMs = 10000,
             QString* errors = nullptr);

// Runs the event loop until `done` answers true or the time is up; answers done().
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = kWait);
// Runs the event loop for a while.
void pause(std::chrono::milliseconds time);

// A helper program started by the test, with everything it writes kept.
class ChildProcess {
public:
    explicit ChildProcess(QString name);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool start(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment);
    bool running() const;
    qint64 pid() const;
    // Why it did not start or how it ended badly; empty when nothing went wrong.
    QString problem() const;
    // Standard output and error so far.
    QString out() const;
    QString err() const;
    bool waitForErr(const QString& text, std::chrono::milliseconds timeout = kWait);
    // SIGTERM, then SIGKILL after a while; answers the exit code, or -1 for a crash or a kill.
    int stop(std::chrono::milliseconds grace = std::chrono::seconds(10));
    void write(const QByteArray& data);
    // Runs to its end (at most `timeout`); answers the exit code or -1.
    int finish(std::chrono::milliseconds timeout = kWait);
    const QString& name() const { return name_; }

private:
    void collect();

    QString name_;
    QProcess process_;
    QByteArray out_;
    QByteArray err_;
};

// The stand-in Murvo service with a data folder of its own, started through scripts/start-service.
class StandInService {
public:
    ~StandInService();
    // On a free port, or on `port` when given.
    bool start(const QString& dataFolder, QString* problem, int port = 0);
    // Stops it and starts it again on the same port with the same data (its accounts and
    // tokens stay; its scripts and settings go).
    bool restart(QString* problem);
    // Uses a service someone else started (and stops).
    void attach(const QString& baseURL);
    void stop();
    bool running() const;
    const QString& baseURL() const { return baseURL_; }

    // The control API. Answers the reply's JSON (empty on failure, with `ok` false).
    QJsonObject control(const char* method, const QString& path, const QJsonObject& body = {}, bool* ok = nullptr);
    void configure(const QJsonObject& settings);
    // Queues replies for the following requests of `path` (method "POST" unless given).
    void script(const QString& path, const QJsonArray& replies, const QString& method = QStringLiteral("POST"));
    void dropScripts();
    // The request log, oldest first; entries after sequence number `after` only when given.
    QJsonArray log(const QString& path = {}, qint64 after = -1);
    // The sequence number of the newest entry (-1 when the log is empty).
    qint64 lastSequence();

private:
    QString baseURL_;
    QString dataFolder_;
    int port_ = 0;
    qint64 pid_ = 0;
};

// The dictation key these runs press, the capsule's window title and the dictation endpoint.
inline const QString kHotkey = QStringLiteral("Control_R");
inline const QString kCapsule = QStringLiteral("Murvo capsule");
// The capsule's prompt card (the copy notice among others).
inline const QString kPrompt = QStringLiteral("Murvo prompt");
inline const QString kDictatePath = QStringLiteral("/api/v1/dictate");

// A scripted reply of the service to a dictation that heard `transcript` (the text in lower
// case when not given) and gives back `text`.
QJsonObject dictated(const QString& text, const char* outcome = "polished", const QString& transcript = {});
// Waits a little for the dictation's connection warm-up (a dictate request without audio) logged
// after `mark`, so that a reply scripted afterwards goes to the dictation itself. It may be
// left out when a warm-up was sent moments ago, so this waits two seconds at most.
void awaitDictateWarmUp(StandInService& service, qint64 mark);

// The text-field program the dictations land in.
class FieldProgram {
public:
    bool start(const QProcessEnvironment& environment, QString* problem);
    bool running() const { return process_ && process_->running(); }
    void stop();
    const QString& windowId() const { return windowId_; }
    qint64 pid() const { return process_ ? process_->pid() : 0; }

    // Commands; each waits for its acknowledgement.
    bool set(const QString& text);
    bool select(int start, int length);
    bool copy(const QString& text);
    std::optional<QString> clipboard();
    // Brings the field to the front and gives it the keyboard.
    bool focus();

    // The field's text as last reported.
    QString text() const;
    // Every report line so far ("text …", "key …", …), and how many there are.
    QStringList events() const;
    qsizetype eventCount() const { return events().size(); }
    // Report lines from index `from` on.
    QStringList eventsSince(qsizetype from) const;
    bool waitForText(const QString& expected, std::chrono::milliseconds timeout = kWait);

private:
    bool command(const QString& line);

    std::unique_ptr<ChildProcess> process_;
    QString windowId_;
};

// XTest keys, as a user's keyboard would give them.
namespace keyboard {
void down(const QString& key);
void up(const QString& key);
void tap(const QString& key);
void type(const QString& text);
}  // namespace keyboard

// The visible windows whose title is exactly `title`, oldest first.
QStringList visibleWindows(const QString& title);
// The first of them, or empty.
QString visibleWindow(const QString& title);
// Whether a window with exactly this title is mapped with its centre on the screen (a panel
// put away may stay mapped, moved off the screen or see-through).
bool showsOnScreen(const QString& title);
QString focusedWindow();
qint64 windowPid(const QString& window);
// Keeps the whole screen as `name` in the scenarios' screenshot folder.
void screenshot(const QString& name);

// A sentence spoken by espeak-ng into a WAV file.
struct SpokenSentence {
    QString path;
    double fileSeconds = 0;
    // From the first to the last clearly audible sample.
    double speechSeconds = 0;
};
std::optional<SpokenSentence> speak(const QString& text, const QString& path, QString* problem);
// Plays a WAV file into the virtual microphone and waits until it has been played.
bool playIntoMicrophone(const QString& path);
// Records the virtual microphone while `path` is played into it; answers the peak level (0…1).
std::optional<double> peakHeardWhilePlaying(const QString& path, QString* problem);

// One row of the program's history, read from its store without writing to it.
struct HistoryRecord {
    qint64 key = 0;
    QString rawTranscript;
    QString polishedText;
    double durationSeconds = 0;
    QString sourceApp;
    qint64 audioBytes = 0;
    qint64 sttBytes = 0;
    // Set on a dictation kept after its processing failed (or never ended).
    std::optional<QString> failureReason;
};
std::optional<std::vector<HistoryRecord>> readHistory(const QString& storePath, QString* problem);

using test::sanitizerReports;
using test::writeSanitizerReportsTo;

// Lines the program logs while a part of it is still a stand-in, not the real thing: seeing
// one means the scenario cannot run in this build yet.
std::optional<QString> missingPart(const QString& programLog);

// The whole arrangement: the stand-in service, the program from the build tree with folders of
// its own (user defaults with the dictation hotkey on Right Ctrl, a file keyring, a browser that
// hands the sign-in page's callback to a second launch), and the field program in front.
class Session {
public:
    enum class Launch {
        BuildTree,  // the program and the service from the sanitizer build, started here
        // scripts/run on this build, from a clean home folder with the desktop's own xdg-open
        // and a test browser as its http handler; the program starts the service on a port of
        // this session's own
        RunScript,
        // the program from the build tree with no service address and no service running: it
        // starts the service at its built-in address itself
        Direct,
    };
    explicit Session(Launch launch = Launch::BuildTree);
    ~Session();

    // Before start(): the program gets a session bus of its own on which no Secret Service is
    // there or can be started (the accessibility bus stays the desktop's), and no file keyring.
    void withoutSecretService() { keyring_ = Keyring::none; }
    // Before start(): the program gets a session bus of its own on which the desktop's keyring
    // daemon and its password prompter start on demand, keeping their keyrings in this session's
    // folders: there is no keyring yet, so the first save asks on screen to make one.
    void withKeyringOfItsOwn() { keyring_ = Keyring::own; }

    // Starts what is not running. Answers false with the reason in problem().
    bool start();
    bool startProgram();
    void stopProgram();
    // Signs in through the stand-in's sign-in page: the dictation hotkey while signed out brings
    // the sign-in prompt, its button opens the page in the "browser", whose callback URL goes to
    // a second launch of the program.
    bool signIn();
    bool signedIn() const { return signedIn_; }
    // The program signed itself out (its session ended): the next signIn() goes through the prompt.
    void noteSignedOut() { signedIn_ = false; }
    // Extra variables for the program's environment, from its next start on.
    void setProgramVariable(const QString& name, const QString& value) { programVariables_.insert(name, value); }
    // Opens the tray icon's menu with a click and chooses its first entry that can be chosen,
    // silent input, with the keyboard.
    bool chooseSilentInputFromTrayMenu();
    // Silent input from the tray menu, then `typed` and Return in the capsule.
    bool silentInput(const QString& typed);
    // The browser's part of signing in: opens the sign-in page and answers the address the
    // stand-in sends the browser on to (the program's callback), or nothing.
    std::optional<QString> followSignInPage(const QUrl& page);

    const QString& problem() const { return problem_; }
    QString path(const QString& name) const { return folder_.filePath(name); }
    QString storePath() const { return path(QStringLiteral("data/ai.murvo.app/murvo.store")); }
    QProcessEnvironment programEnvironment() const;

    StandInService& service() { return service_; }
    FieldProgram& field() { return field_; }
    ChildProcess* program() { return program_.get(); }
    // The program's process id (with scripts/run, the program the script started).
    qint64 programPid() const { return programPid_; }
    bool programRunning() const;
    // How the program ended (a sanitizer's report, or its last lines), once it has ended.
    QString endReport();
    QString programLog() const { return program_ ? program_->err() + program_->out() : QString(); }
    // Runs the program again with these arguments, as the desktop's URL handler would.
    int launchAgain(const QStringList& arguments, QString* output = nullptr);

    // The local service's port for this session's program (Direct and RunScript).
    int localServicePort() const { return localPort_; }
    // Ids of the murvo-service processes running with this session's state folder.
    QStringList localServiceProcesses() const;

    // The tray icon's window in the dock, or empty.
    QString trayIcon() const;
    // The URLs the program asked the browser to open, oldest first.
    QStringList openedPages() const;

    static constexpr const char* accountEmail = "e2e@murvo.test";

private:
    bool fail(const QString& why);
    bool writeDefaults();
    bool writeBrowser();
    // The test browser as the session desktop's default for http and https links.
    bool registerTestBrowser();
    bool signInSteps();
    // Waits until the program has its local service and attaches to it.
    bool attachLocalService();
    // The program's own session bus, with the desktop's services when the keyring is its own.
    bool startOwnBus();

    Launch launch_;
    // The local service's port the program is told to use (RunScript), else its built-in one.
    int localPort_ = 0;
    qint64 programPid_ = 0;
    QTemporaryDir folder_;
    StandInService service_;
    FieldProgram field_;
    std::unique_ptr<ChildProcess> program_;
    enum class Keyring { file, none, own } keyring_ = Keyring::file;
    std::unique_ptr<ChildProcess> bus_;  // the program's own session bus
    QString accessibilityBus_;
    QString problem_;
    bool signedIn_ = false;
    qint64 signInFailedFor_ = 0;  // the program whose sign-in failed
    QProcessEnvironment programVariables_;
};

}  // namespace murvo::e2e
