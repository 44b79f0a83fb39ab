// Dictations through the real program into what users have in front besides a text field:
// terminal emulators from Debian (xfce4-terminal, a VTE terminal, pasting the clipboard with
// Ctrl+Shift+V; xterm, pasting PRIMARY with Shift+Insert) running `cat > FILE`, and a window without any text field, where the text must stay on the
// clipboard with the copy notice instead of vanishing. And at quit, the clipboard the program
// owns goes to the desktop's clipboard manager.
#include "E2EHarness.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace murvo::e2e {
namespace {

// A clipboard manager as freedesktop describes it: it owns CLIPBOARD_MANAGER and, asked to
// SAVE_TARGETS by a program that quits, fetches the clipboard's text from that program.
class ClipboardManager {
public:
    ClipboardManager() {
        thread_ = std::thread([this] { serve(); });
    }
    ~ClipboardManager() {
        stop_ = true;
        thread_.join();
    }
    bool running() const { return owning_; }
    std::optional<QString> saved() {
        std::lock_guard lock(mutex_);
        return saved_;
    }

private:
    void serve() {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return;
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        const Atom manager = XInternAtom(display, "CLIPBOARD_MANAGER", False);
        const Atom saveTargets = XInternAtom(display, "SAVE_TARGETS", False);
        const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
        const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        const Atom kept = XInternAtom(display, "MURVO_TEST_KEPT", False);
        XSetSelectionOwner(display, manager, window, CurrentTime);
        XSync(display, False);
        owning_ = XGetSelectionOwner(display, manager) == window;
        std::optional<XSelectionRequestEvent> asked;
        while (!stop_) {
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == SelectionRequest && event.xselectionrequest.selection == manager) {
                    if (event.xselectionrequest.target != saveTargets) continue;
                    asked = event.xselectionrequest;
                    // Take the text from the program that is quitting; it answers while it waits.
                    XConvertSelection(display, clipboard, utf8, kept, window, CurrentTime);
                    XFlush(display);
                } else if (event.type == SelectionNotify && event.xselection.requestor == window && asked) {
                    if (event.xselection.property != None) {
                        Atom type;
                        int format;
                        unsigned long count, after;
                        unsigned char* data = nullptr;
                        XGetWindowProperty(display, window, kept, 0, 1 << 20, True, AnyPropertyType, &type, &format, &count,
                                           &after, &data);
                        std::lock_guard lock(mutex_);
                        saved_ = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(count));
                        if (data) XFree(data);
                    }
                    XSelectionEvent reply{};
                    reply.type = SelectionNotify;
                    reply.requestor = asked->requestor;
                    reply.selection = asked->selection;
                    reply.target = asked->target;
                    reply.property = asked->property;
                    reply.time = asked->time;
                    XSendEvent(display, asked->requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
                    XFlush(display);
                    asked.reset();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> owning_{false};
    std::mutex mutex_;
    std::optional<QString> saved_;
};


class DesktopPasteE2ETest : public ::testing::Test {
protected:
    static inline std::unique_ptr<Session> session;
    static inline std::optional<SpokenSentence> spoken;

    static void SetUpTestSuite() { session = std::make_unique<Session>(); }
    static void TearDownTestSuite() {
        session.reset();
        spoken.reset();
    }

    void SetUp() override {
        ASSERT_TRUE(session->start()) << session->problem().toStdString();
        if (!session->signIn()) {
            if (session->problem().startsWith(QLatin1String("not in this build"))) GTEST_SKIP() << session->problem().toStdString();
            FAIL() << session->problem().toStdString();
        }
        if (!waitUntil([] { return !showsOnScreen(kCapsule) && !showsOnScreen(kPrompt); })) {
            keyboard::tap(QStringLiteral("Escape"));
            ASSERT_TRUE(waitUntil([] { return !showsOnScreen(kCapsule); })) << "the capsule is still up\n" << log();
        }
        session->service().dropScripts();
        if (!spoken) {
            QString problem;
            spoken = speak(QStringLiteral("Text for another kind of window."), session->path(QStringLiteral("desktop.wav")), &problem);
            ASSERT_TRUE(spoken) << problem.toStdString();
        }
    }

    void TearDown() override {
        if (session && session->program() && !session->programRunning() && !stoppedOnPurpose) {
            ADD_FAILURE() << "the program did not survive the scenario: " << session->endReport().toStdString();
        }
    }

    bool stoppedOnPurpose = false;

    static std::string log() { return session ? session->programLog().toStdString() : std::string(); }

    // Brings a window of another program to the front by its title.
    static QString bringForward(const QString& title) {
        QString window;
        if (!waitUntil([&] { return !(window = visibleWindow(title)).isEmpty(); })) return {};
        tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
        tool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), window});
        if (!waitUntil([&] { return focusedWindow() == window; }, std::chrono::seconds(5))) return {};
        return window;
    }

    // One tap-speak-tap dictation whose reply is `text`, into whatever has the focus.
    ::testing::AssertionResult dictate(const QString& text) {
        const qint64 mark = session->service().lastSequence();
        keyboard::tap(kHotkey);
        if (!waitUntil([] { return showsOnScreen(kCapsule); })) return ::testing::AssertionFailure() << "no capsule\n" << log();
        awaitDictateWarmUp(session->service(), mark);
        session->service().script(kDictatePath, QJsonArray{dictated(text, "polished", text)});
        pause(std::chrono::milliseconds(300));
        if (!playIntoMicrophone(spoken->path)) return ::testing::AssertionFailure() << "could not play the speech";
        pause(std::chrono::milliseconds(300));
        keyboard::tap(kHotkey);
        return ::testing::AssertionSuccess();
    }
};

TEST_F(DesktopPasteE2ETest, TextLandsInATerminalAndTheClipboardComesBack) {
    struct Case {
        QString program;
        QStringList arguments;
    };
    const QString title = QStringLiteral("murvo terminal");
    for (const Case& c : {Case{"xfce4-terminal", {"--disable-server", "--title=" + title, "--hide-menubar", "-x"}},
                          Case{"xterm", {"-title", title, "-e"}}}) {
        SCOPED_TRACE(c.program.toStdString());
        ASSERT_TRUE(session->field().copy(QStringLiteral("the user's clipboard")));
        const QString file = session->path(c.program + QStringLiteral("-out.txt"));
        ChildProcess terminal(c.program);
        ASSERT_TRUE(terminal.start(c.program, c.arguments + QStringList{"sh", "-c", QStringLiteral("cat > '%1'").arg(file)},
                                   session->programEnvironment()))
            << terminal.problem().toStdString();
        // The terminal sets its title once it runs; the command then reads its input.
        ASSERT_FALSE(bringForward(title).isEmpty()) << terminal.err().toStdString();

        const QString dictated = QStringLiteral("echo 終端機 terminal paste");
        ASSERT_TRUE(dictate(dictated));
        // `cat` gets its line once Return is typed after the pasted text.
        ASSERT_TRUE(waitUntil([&] { return !showsOnScreen(kCapsule); })) << log();
        pause(std::chrono::milliseconds(300));
        keyboard::tap(QStringLiteral("Return"));
        QString written;
        EXPECT_TRUE(waitUntil([&] {
            QFile out(file);
            written = out.open(QIODevice::ReadOnly) ? QString::fromUtf8(out.readAll()) : QString();
            return written.contains(dictated);
        })) << "the file holds \"" << written.toStdString() << "\"\n" << log();
        // Not ^V for the shell: nothing before the text.
        EXPECT_EQ(written.trimmed(), dictated);
        EXPECT_TRUE(waitUntil([&] { return session->field().clipboard() == QStringLiteral("the user's clipboard"); }))
            << "clipboard: " << session->field().clipboard().value_or(QStringLiteral("<none>")).toStdString();
        terminal.stop(std::chrono::seconds(3));
    }
}

TEST_F(DesktopPasteE2ETest, WithoutATextFieldTheTextStaysOnTheClipboardWithTheNotice) {
    ASSERT_TRUE(session->field().copy(QStringLiteral("the user's older clipboard")));
    // A window of plain buttons and a label: nothing in it takes a paste.
    ChildProcess message(QStringLiteral("xmessage"));
    ASSERT_TRUE(message.start(QStringLiteral("xmessage"),
                              {QStringLiteral("-title"), QStringLiteral("murvo no field"), QStringLiteral("no text field here")},
                              session->programEnvironment()))
        << message.problem().toStdString();
    ASSERT_FALSE(bringForward(QStringLiteral("murvo no field")).isEmpty());

    const QString dictated = QStringLiteral("沒有欄位也不會遺失 nothing is lost");
    ASSERT_TRUE(dictate(dictated));
    EXPECT_TRUE(waitUntil([] { return showsOnScreen(kPrompt); })) << "no copy notice\n" << log();
    EXPECT_EQ(session->field().clipboard().value_or(QStringLiteral("<none>")), dictated);
    // Still there a while later: nothing puts the old clipboard back behind the notice.
    pause(std::chrono::seconds(1));
    EXPECT_EQ(session->field().clipboard().value_or(QStringLiteral("<none>")), dictated);
    // Put the notice away for the next scenario.
    tool(QStringLiteral(MURVO_E2E_PRESS), {QString::number(session->programPid()), QStringLiteral("關閉"), QStringLiteral("5")});
    message.stop(std::chrono::seconds(3));
}

// Last: it ends the program.
TEST_F(DesktopPasteE2ETest, AtQuitTheClipboardManagerKeepsTheUsersClipboard) {
    FieldProgram& field = session->field();
    ASSERT_TRUE(field.set(QString()));
    ASSERT_TRUE(field.copy(QStringLiteral("the user's kept clipboard")));
    ASSERT_TRUE(field.focus());
    const QString dictated = QStringLiteral("before quitting");
    ASSERT_TRUE(dictate(dictated));
    ASSERT_TRUE(field.waitForText(dictated)) << field.text().toStdString() << "\n" << log();
    // The program owns the restored clipboard now.
    ASSERT_TRUE(waitUntil([&] { return field.clipboard() == QStringLiteral("the user's kept clipboard"); }));

    ClipboardManager manager;
    ASSERT_TRUE(waitUntil([&] { return manager.running(); }, std::chrono::seconds(5)));
    stoppedOnPurpose = true;
    session->stopProgram();
    EXPECT_TRUE(waitUntil([&] { return manager.saved().has_value(); }, std::chrono::seconds(5)))
        << "the program never handed its clipboard over\n" << log();
    EXPECT_EQ(manager.saved().value_or(QStringLiteral("<none>")), "the user's kept clipboard");
}

}  // namespace
}  // namespace murvo::e2e
