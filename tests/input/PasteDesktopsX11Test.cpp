// Pasting on the desktops users run: a clipboard manager (CopyQ) and a watcher that read every
// new clipboard at the worst moments, a clipboard owner that never answers one of its formats,
// and keyboard layouts whose V is elsewhere or in a second group. The text must land in a real
// Qt text field and the user's clipboard must come back.
#include "input/ActiveApp.h"
#include "input/ClipboardInserter.h"
#include "platform/Log.h"
#include "platform/linux/X11ClipboardReader.h"

#include "KeyFieldProgram.h"
#include "TestSupport.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <iostream>
#include <mutex>
#include <thread>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(15000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Another X client that reads CLIPBOARD a few milliseconds after every change of its owner,
// and once more whenever asked (right after the paste chord).
class ClipboardWatcher {
public:
    ClipboardWatcher() {
        thread_ = std::thread([this] {
            Display* display = XOpenDisplay(nullptr);
            if (!display) return;
            const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
            Window owner = XGetSelectionOwner(display, clipboard);
            while (!stop_) {
                const Window now = XGetSelectionOwner(display, clipboard);
                const bool changed = now != owner;
                owner = now;
                if (changed) std::this_thread::sleep_for(3ms);
                if (changed || readNow_.exchange(false)) record(readClipboardSelection(200ms, 400ms));
                std::this_thread::sleep_for(2ms);
            }
            XCloseDisplay(display);
        });
    }
    ~ClipboardWatcher() {
        stop_ = true;
        thread_.join();
    }
    void readNow() { readNow_ = true; }
    QStringList seen() {
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    void record(const ClipboardRead& read) {
        std::lock_guard lock(mutex_);
        for (const auto& [type, data] : read.snapshot.entries) {
            if (type == "text/plain") seen_ << QString::fromUtf8(data);
        }
    }

    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> readNow_{false};
    std::mutex mutex_;
    QStringList seen_;
};

// A clipboard owner that offers text and one more format, and never answers that one.
class StubbornOwner {
public:
    explicit StubbornOwner(QByteArray text) : text_(std::move(text)) {
        thread_ = std::thread([this] { serve(); });
    }
    ~StubbornOwner() {
        stop_ = true;
        thread_.join();
    }
    bool owning() const { return owning_; }

private:
    void serve() {
        Display* display = XOpenDisplay(nullptr);
        if (!display) return;
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
        const Atom targets = XInternAtom(display, "TARGETS", False);
        const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
        const Atom never = XInternAtom(display, "image/x-never-answered", False);
        XSetSelectionOwner(display, clipboard, window, CurrentTime);
        XSync(display, False);
        owning_ = XGetSelectionOwner(display, clipboard) == window;
        while (!stop_) {
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type == SelectionClear) owning_ = false;
                if (event.type != SelectionRequest) continue;
                const XSelectionRequestEvent& request = event.xselectionrequest;
                XSelectionEvent reply{};
                reply.type = SelectionNotify;
                reply.requestor = request.requestor;
                reply.selection = request.selection;
                reply.target = request.target;
                reply.time = request.time;
                reply.property = request.property;
                if (request.target == targets) {
                    const long offered[] = {static_cast<long>(targets), static_cast<long>(utf8), static_cast<long>(never)};
                    XChangeProperty(display, request.requestor, request.property, XA_ATOM, 32, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(offered), 3);
                } else if (request.target == utf8) {
                    XChangeProperty(display, request.requestor, request.property, utf8, 8, PropModeReplace,
                                    reinterpret_cast<const unsigned char*>(text_.constData()), int(text_.size()));
                } else if (request.target == never) {
                    continue;  // never answered
                } else {
                    reply.property = None;
                }
                XSendEvent(display, request.requestor, False, 0, reinterpret_cast<XEvent*>(&reply));
                XFlush(display);
            }
            std::this_thread::sleep_for(2ms);
        }
        XDestroyWindow(display, window);
        XCloseDisplay(display);
    }

    QByteArray text_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> owning_{false};
};

// The longest time the main thread's event loop went without turning, while it runs.
class LagMeter {
public:
    LagMeter() {
        clock_.start();
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.elapsed();
            worst_ = std::max(worst_, now - last_);
            last_ = now;
        });
        timer_.start();
    }
    qint64 worstMs() const { return worst_; }

private:
    QElapsedTimer clock_;
    QTimer timer_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
};

class PasteDesktopsX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs the test desktop (scripts/with-test-desktop)";
        ASSERT_TRUE(field.start()) << "the text-field program did not start";
        focusField();
        tap = createDesktopKeyboardTap();
        ASSERT_TRUE(tap->start([this](const KeyEvent& event) {
            // The program's own V going up: its paste chord has just been posted.
            if (event.ownPost && event.type == KeyEventType::keyUp && event.code == keyCode(9) && onChordPosted) onChordPosted();
            return KeyVerdict::pass;
        }));
        inserter = std::make_unique<ClipboardInserter>(desktopPasteboard(), desktopPrimarySelection(), *tap);
        // Far off: only the field's own read may bring the user's copy back.
        inserter->restoreDeadline = 60s;
    }

    void TearDown() override {
        inserter.reset();
        if (tap) tap->stop();
    }

    void focusField() {
        const QString id = QString::number(field.windowId);
        QProcess::execute(QStringLiteral("xdotool"), {"windowactivate", "--sync", id});
        QProcess::execute(QStringLiteral("xdotool"), {"windowfocus", "--sync", id});
    }

    // Pastes into the field and waits until the field shows it and the user's clipboard is back.
    ::testing::AssertionResult pasteLands(const QString& text) {
        bool inserted = false;
        auto job = Job<void>::start([&](CancellationToken) -> QCoro::Task<void> {
            co_await inserter->insertViaClipboard(text, PasteTarget{field.windowId, PasteRoute::controlV});
            inserted = true;
        });
        if (!test::spinUntil([&] { return inserted; }, 10s)) return ::testing::AssertionFailure() << "never pasted";
        if (!test::spinUntil([&] { return field.text.endsWith(text); }, 5s)) {
            return ::testing::AssertionFailure() << "the field shows \"" << field.text.toStdString() << "\"";
        }
        if (!test::spinUntil([&] { return !inserter->pending().has_value(); }, 5s)) {
            return ::testing::AssertionFailure() << "the user's clipboard never came back";
        }
        return ::testing::AssertionSuccess();
    }

    static QString clipboardText() { return QGuiApplication::clipboard()->text(QClipboard::Clipboard); }

    // Starts a program whose window bears `title`, gives the user a clipboard and a selection of
    // their own, and puts the window in front: its id, or nothing when it never showed.
    QString showInFront(QProcess& process, const QString& program, const QStringList& arguments, const QString& title) {
        process.start(program, arguments);
        QString window;
        if (!test::spinUntil([&] {
                window = run(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^" + title + "$"}).section('\n', 0, 0);
                return !window.isEmpty();
            }, 20s))
            return {};
        if (!field.command("copy the user's copy") || !field.command("primary the user's selection")) return {};
        QProcess::execute(QStringLiteral("xdotool"), {"windowactivate", "--sync", window});
        QProcess::execute(QStringLiteral("xdotool"), {"windowfocus", "--sync", window});
        test::spinUntil([] { return false; }, 500ms);
        return window;
    }

    // Pastes into the window the program sees in front, the way its application takes a paste,
    // and waits until the application has read the text and the user's contents are back.
    ::testing::AssertionResult pasteIntoFront(const QString& window, const QString& text) {
        const auto app = currentActiveApp(AppLookup::desktop());
        if (!app) return ::testing::AssertionFailure() << "no application in front";
        bool inserted = false;
        auto job = Job<void>::start([&](CancellationToken) -> QCoro::Task<void> {
            co_await inserter->insertViaClipboard(text, PasteTarget{window.toULongLong(), app->pasteRoute});
            inserted = true;
        });
        if (!test::spinUntil([&] { return inserted; }, 10s)) return ::testing::AssertionFailure() << "never pasted";
        if (!test::spinUntil([&] { return !inserter->pending().has_value(); }, 5s))
            return ::testing::AssertionFailure() << app->bundleID.toStdString() << " never read the text";
        return ::testing::AssertionSuccess();
    }

    // What a file holds once something is written to it (within 5 s).
    static QString writtenTo(const QString& file) {
        QString written;
        test::spinUntil([&] {
            QFile out(file);
            written = out.open(QIODevice::ReadOnly) ? QString::fromUtf8(out.readAll()) : QString();
            return !written.isEmpty();
        }, 5s);
        return written;
    }

    test::TextFieldProgram field;
    std::unique_ptr<KeyboardTap> tap;
    std::unique_ptr<ClipboardInserter> inserter;
    std::function<void()> onChordPosted;
};

// CopyQ and a watcher read the dictated text before the field does (the watcher right after
// the chord); neither read may bring the old clipboard back early, and CopyQ keeps neither
// the dictation nor the restored clipboard in its history.
TEST_F(PasteDesktopsX11Test, ClipboardManagersNeitherRestoreEarlyNorKeepTheDictation) {
    QTemporaryDir home;
    QProcess copyq;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    copyq.setProcessEnvironment(environment);
    copyq.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString session = QStringLiteral("--session=murvotest");
    copyq.start(QStringLiteral("copyq"), {session});
    auto copyqCommand = [&](const QStringList& arguments) {
        QProcess client;
        client.setProcessEnvironment(environment);
        client.start(QStringLiteral("copyq"), QStringList{session} + arguments);
        client.waitForFinished(15000);
        return QString::fromUtf8(client.readAllStandardOutput()).trimmed();
    };
    auto history = [&] {
        QStringList items;
        const int count = copyqCommand({"count"}).toInt();
        for (int i = 0; i < count; ++i) items << copyqCommand({"read", QString::number(i)});
        return items;
    };
    ASSERT_TRUE(test::spinUntil([&] { return copyqCommand({"count"}) == "0"; }, 20s)) << "CopyQ did not start";
    // Debian's CopyQ (6.4) skips clipboards with the password-manager hint through this
    // automatic command, as its documentation suggests; CopyQ 8 and later skip them itself.
    copyqCommand({"eval", "setCommands([{name: 'Ignore secrets', automatic: true, remove: true, "
                          "input: 'x-kde-passwordManagerHint', cmd: 'copyq: ignore()'}])"});
    focusField();

    // The user's own copy reaches CopyQ; then its history is emptied, so anything in it
    // afterwards was recorded during the dictation.
    // CopyQ's clipboard monitor starts a moment after its server answers, and takes what it
    // finds then as already seen: copy something new until it records one.
    bool monitoring = false;
    for (int attempt = 0; attempt < 10 && !monitoring; ++attempt) {
        ASSERT_TRUE(field.command(QStringLiteral("copy warming up %1").arg(attempt)));
        monitoring = test::spinUntil([&] { return copyqCommand({"count"}).toInt() > 0; }, 2s);
    }
    ASSERT_TRUE(monitoring) << "CopyQ never recorded a copy";
    ASSERT_TRUE(field.command("copy the user's own copy"));
    ASSERT_TRUE(test::spinUntil([&] { return history().contains("the user's own copy"); }, 10s))
        << "CopyQ never saw an ordinary copy: " << history().join('|').toStdString();
    for (int i = 0; i < 20 && copyqCommand({"count"}).toInt() > 0; ++i) copyqCommand({"remove", "0"});
    ASSERT_TRUE(history().isEmpty());

    ClipboardWatcher watcher;
    onChordPosted = [&] { watcher.readNow(); };
    const QString dictated = QStringLiteral("剪貼簿管理員 managers must not win the race");
    ASSERT_TRUE(field.command("set before: "));
    EXPECT_TRUE(pasteLands(dictated));
    EXPECT_EQ(field.text, "before: " + dictated);
    EXPECT_EQ(clipboardText(), "the user's own copy");
    // Both read the dictation before the restore: their reads did happen.
    EXPECT_TRUE(test::spinUntil([&] { return watcher.seen().contains(dictated); }, 5s))
        << watcher.seen().join('|').toStdString();

    // CopyQ had time to record what it saw. Its automatic command, which drops what carries
    // the hint, runs a script of its own: on a loaded machine it may take longer than that.
    test::spinUntil([] { return false; }, 1500ms);
    QStringList kept;
    test::spinUntil([&] { return !(kept = history()).contains(dictated); }, 10s);
    EXPECT_FALSE(kept.contains(dictated)) << kept.join('|').toStdString();
    EXPECT_FALSE(kept.contains("the user's own copy")) << "the restore was recorded: " << kept.join('|').toStdString();

    copyqCommand({"exit"});
    copyq.waitForFinished(5000);
    if (copyq.state() != QProcess::NotRunning) copyq.kill();
}

// The user's clipboard belongs to a program that never answers one of its formats: the
// dictation still lands, the main thread keeps turning, and the text part comes back.
TEST_F(PasteDesktopsX11Test, AnOwnerThatNeverAnswersAFormatStallsNothing) {
    StubbornOwner owner("the stubborn owner's text");
    ASSERT_TRUE(test::spinUntil([&] { return owner.owning(); }, 5s));
    LogCapture log;
    LagMeter lag;
    const QString dictated = QStringLiteral("lands despite a silent owner");
    ASSERT_TRUE(field.command("set "));
    EXPECT_TRUE(pasteLands(dictated));
    std::cout << "[ lag      ] longest main-thread stall during the paste: " << lag.worstMs() << " ms\n";
    // A blocked main thread would stall for the desktop's whole selection time-out (seconds).
    EXPECT_LT(lag.worstMs(), 1500);
    EXPECT_EQ(clipboardText(), "the stubborn owner's text");
    EXPECT_TRUE(log.contains("image/x-never-answered"));
}

// The terminal emulators from Debian: the newer ones paste the clipboard with Ctrl+Shift+V
// (Ctrl+V would reach the shell as ^V), xterm and rxvt take Ctrl+Shift+V as ^V too and paste
// only PRIMARY, with Shift+Insert. Each is told apart by its window as the program sees it;
// `cat` gets the pasted line once Return follows, and the user's clipboard and selection come
// back.
TEST_F(PasteDesktopsX11Test, TerminalsGetTheTextAndTheClipboardComesBack) {
    struct Case {
        QString program;
        QStringList arguments;
    };
    const QString title = QStringLiteral("murvo x11 terminal");
    for (const Case& c : {Case{"xfce4-terminal", {"--disable-server", "--title=" + title, "-x"}},
                          Case{"xterm", {"-title", title, "-e"}}, Case{"urxvt", {"-title", title, "-e"}}}) {
        SCOPED_TRACE(c.program.toStdString());
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("out.txt"));
        QProcess terminal;
        const QString window = showInFront(terminal, c.program,
                                           c.arguments + QStringList{"sh", "-c", QStringLiteral("cat > '%1'").arg(file)}, title);
        ASSERT_FALSE(window.isEmpty()) << "the terminal did not show";
        const auto app = currentActiveApp(AppLookup::desktop());
        ASSERT_TRUE(app && app->isTerminal);

        const QString dictated = QStringLiteral("echo 終端機 in the terminal");
        EXPECT_TRUE(pasteIntoFront(window, dictated));
        test::spinUntil([] { return false; }, 300ms);
        QProcess::execute(QStringLiteral("xdotool"), {"key", "--window", window, "Return"});
        EXPECT_EQ(writtenTo(file).trimmed(), dictated);
        EXPECT_EQ(clipboardText(), "the user's copy");
        EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection), "the user's selection");
        terminal.kill();
        terminal.waitForFinished(3000);
    }
}

// Editors whose Ctrl+V is no paste: Emacs scrolls on it and yanks the clipboard on Shift+Insert;
// gvim starts a block selection (or a literal) on it and puts PRIMARY on Shift+Insert. The
// dictation lands in the buffer (saved with the editor's keys to be read here), and the user's
// clipboard and selection come back.
TEST_F(PasteDesktopsX11Test, EditorsWhoseCtrlVIsNoPasteGetTheDictation) {
    const QString title = QStringLiteral("murvo x11 editor");
    struct Case {
        QString program;
        QStringList arguments;
        PasteRoute route;
        QStringList save;  // xdotool arguments
    };
    for (const Case& c : {Case{"emacs", {"-Q", "--title", title}, PasteRoute::shiftInsert, {"key", "ctrl+x", "ctrl+s"}},
                          Case{"gvim", {"-f", "-c", "set titlestring=" + QString(title).replace(' ', "\\ ")},
                               PasteRoute::primaryShiftInsert, {"type", "\033:w\n"}}}) {
        SCOPED_TRACE(c.program.toStdString());
        QTemporaryDir folder;
        const QString file = folder.filePath(QStringLiteral("notes.txt"));
        QProcess editor;
        const QString window = showInFront(editor, c.program, c.arguments + QStringList{file}, title);
        ASSERT_FALSE(window.isEmpty()) << "the editor did not show";
        const auto app = currentActiveApp(AppLookup::desktop());
        ASSERT_TRUE(app);
        EXPECT_EQ(app->pasteRoute, c.route);

        const QString dictated = QStringLiteral("編輯器 gets the dictation");
        EXPECT_TRUE(pasteIntoFront(window, dictated));
        EXPECT_EQ(clipboardText(), "the user's copy");
        EXPECT_EQ(QGuiApplication::clipboard()->text(QClipboard::Selection), "the user's selection");
        QProcess::execute(QStringLiteral("xdotool"), QStringList{c.save.first(), "--window", window} + c.save.mid(1));
        EXPECT_EQ(writtenTo(file).trimmed(), dictated);  // both end the file with a newline
        editor.kill();
        editor.waitForFinished(3000);
    }
}

// The paste chord is the key that gives v under the layout and group in use.
TEST_F(PasteDesktopsX11Test, KeyboardLayoutsPasteWithTheirOwnV) {
    const QString before = run(QStringLiteral("setxkbmap"), {"-query"});
    QString layout = QStringLiteral("us");
    for (const QString& line : before.split('\n')) {
        if (line.startsWith("layout:")) layout = line.mid(7).trimmed();
    }
    struct Restore {
        QString layout;
        ~Restore() { run(QStringLiteral("setxkbmap"), {"-layout", layout}); }
    } restore{layout};

    struct Case {
        QString layouts;
        unsigned int group;
    };
    // Russian alone has no V in any group: a key without symbols is lent one for the chord.
    for (const Case& c : {Case{"dvorak", 0}, Case{"us,ru", 1}, Case{"us,ru", 0}, Case{"ru", 0}}) {
        SCOPED_TRACE((c.layouts + " group " + QString::number(c.group)).toStdString());
        run(QStringLiteral("setxkbmap"), {"-layout", c.layouts});
        Display* display = XOpenDisplay(nullptr);
        ASSERT_TRUE(display);
        XkbLockGroup(display, XkbUseCoreKbd, c.group);
        XSync(display, False);
        XkbStateRec state{};
        XkbGetState(display, XkbUseCoreKbd, &state);
        EXPECT_EQ(state.group, c.group);
        XCloseDisplay(display);
        // The field takes the new keymap in.
        test::spinUntil([] { return false; }, 200ms);
        ASSERT_TRUE(field.command("copy the user's copy"));
        ASSERT_TRUE(field.command("set "));
        const QString dictated = QStringLiteral("pasted under ") + c.layouts;
        EXPECT_TRUE(pasteLands(dictated)) << field.combos.join(',').toStdString();
        EXPECT_EQ(field.text, dictated);
    }
    // The lent key gives its keysym back a while after the last chord.
    EXPECT_TRUE(test::spinUntil([] { return run(QStringLiteral("xmodmap"), {"-pke"}).count(QLatin1String(" v V")) == 0; }, 10s))
        << "a key still gives V under the Russian layout alone";
}

}  // namespace
