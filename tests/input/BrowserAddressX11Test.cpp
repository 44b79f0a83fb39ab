// Real browsers read through the accessibility bus: Debian's Chromium and Firefox showing pages
// served on this machine. Chromium's address field and document lie some eight levels below the
// window, deeper than a shallow search reaches; on a long page its focused field lies behind
// thousands of elements. Firefox keeps every loaded tab's page in the window's tree.
#include "input/ActiveApp.h"
#include "input/BrowserURLDetector.h"
#include "input/FocusProbe.h"
#include "platform/Accessibility.h"
#include "platform/SerialExecutor.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <glib.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <algorithm>
#include <vector>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// Serves one page with a text field to every request: a small one, or one with `rows` rows of
// links and buttons before the field.
class PageServer {
public:
    explicit PageServer(int rows = 0, QByteArray title = "Murvo site page") : rows_(rows), title_(std::move(title)) {}
    bool start() {
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    socket->readAll();
                    QByteArray rows;
                    for (int i = 0; i < rows_; ++i) {
                        rows += "<div><a href='#" + QByteArray::number(i) + "'>link " + QByteArray::number(i) +
                                "</a> <span>item</span> <button>go</button></div>";
                    }
                    const QByteArray body = "<!doctype html><html><head><title>" + title_ + "</title></head><body>" +
                                            rows + "<textarea autofocus rows=5 cols=40></textarea></body></html>";
                    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nConnection: close\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    socket->disconnectFromHost();
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return server.listen(QHostAddress::LocalHost);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/form.html").arg(server.serverPort()); }
    QTcpServer server;

private:
    int rows_;
    QByteArray title_;
};

// The address of the peer of a local socket (empty for anything else).
QByteArray unixPeer(int fd) {
    sockaddr_un peer{};
    socklen_t length = sizeof peer;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX) return {};
    // An abstract name starts with a zero byte.
    return QByteArray(peer.sun_path[0] ? peer.sun_path : peer.sun_path + 1);
}

// Bytes waiting unread on this process's connections to the accessibility bus and to the
// applications' own accessibility sockets.
int unreadAccessibilityBytes() {
    int total = 0;
    for (const QString& name : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const int fd = name.toInt();
        if (!unixPeer(fd).contains("at-spi")) continue;
        int waiting = 0;
        if (ioctl(fd, FIONREAD, &waiting) == 0) total += waiting;
    }
    return total;
}

// The applications' own accessibility sockets among what this thread's event loop watches (GLib's
// default context, which Qt runs here as it does in the program). One turn of the loop is run.
QStringList accessibilitySocketsOnTheMainLoop() {
    GMainContext* context = g_main_context_default();
    if (!g_main_context_acquire(context)) return {QStringLiteral("(the loop belongs to another thread)")};
    gint priority = 0;
    g_main_context_prepare(context, &priority);
    std::vector<GPollFD> fds(256);
    gint timeout = 0;
    const gint count = std::min<gint>(g_main_context_query(context, priority, &timeout, fds.data(), gint(fds.size())),
                                      gint(fds.size()));
    if (g_main_context_check(context, priority, fds.data(), count)) g_main_context_dispatch(context);
    g_main_context_release(context);
    QStringList sockets;
    for (gint i = 0; i < count; ++i) {
        const QByteArray peer = unixPeer(fds[i].fd);
        if (peer.contains("at-spi2-socket")) sockets << QString::fromLocal8Bit(peer);
    }
    return sockets;
}

template <typename F>
auto onAccessibilityThread(F work) {
    auto future = desktopAccessibility().executor().run(std::move(work));
    test::spinUntil([&] { return future.isFinished(); }, 20s);
    return future.result();
}

class BrowserAddressX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs the test desktop (scripts/with-test-desktop)";
    }
    void TearDown() override {
        if (browser.state() == QProcess::NotRunning) return;
        browser.terminate();
        if (!browser.waitForFinished(5000)) browser.kill();
        browser.waitForFinished(3000);
    }

    // Chromium showing `page`, in front; its application as the desktop names it.
    void openInChromium(const PageServer& page) {
        browser.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        browser.setStandardOutputFile(QProcess::nullDevice());
        browser.setStandardErrorFile(QProcess::nullDevice());
        // Running as root needs --no-sandbox; the basic password store keeps the keyring out.
        browser.start(QStringLiteral("chromium"),
                      {"--no-sandbox", "--force-renderer-accessibility", "--no-first-run", "--no-default-browser-check",
                       "--password-store=basic", "--disable-gpu", "--disable-dev-shm-usage",
                       "--user-data-dir=" + profile.path(), page.url()});
        ASSERT_TRUE(browser.waitForStarted(10000)) << "chromium (Debian) is missing";

        // The page has loaded once its title shows in the window's.
        ASSERT_TRUE(test::spinUntil([&] {
            QProcess search;
            search.start("xdotool", {"search", "--onlyvisible", "--name", "^Murvo site page"});
            search.waitForFinished(5000);
            window = QString::fromUtf8(search.readAllStandardOutput()).section('\n', 0, 0).trimmed();
            return !window.isEmpty();
        }, 60s)) << "the page never showed";
        QProcess::execute("xdotool", {"windowactivate", "--sync", window});

        const AppLookup lookup = AppLookup::desktop();
        ASSERT_TRUE(test::spinUntil([&] {
            app = currentActiveApp(lookup);
            return app && BrowserURLDetector::chromiumBundleIDs().contains(app->bundleID);
        }, 10s)) << (app ? app->bundleID.toStdString() : "no application");
    }

    // The window whose title starts with `title`, brought to the front.
    ::testing::AssertionResult bringForward(const QString& title) {
        if (!test::spinUntil([&] {
                QProcess search;
                search.start("xdotool", {"search", "--onlyvisible", "--name", "^" + title});
                search.waitForFinished(5000);
                window = QString::fromUtf8(search.readAllStandardOutput()).section('\n', 0, 0).trimmed();
                return !window.isEmpty();
            }, 60s)) {
            return ::testing::AssertionFailure() << "no window shows " << title.toStdString();
        }
        QProcess::execute("xdotool", {"windowactivate", "--sync", window});
        return ::testing::AssertionSuccess();
    }

    // Firefox with a profile of its own, as the user starts it; a second start hands its page to
    // the running one, which opens it in a new tab in front.
    void openInFirefox(const QString& page) {
        QFile prefs(profile.filePath(QStringLiteral("user.js")));
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                    "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                    "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                    "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n");
        prefs.close();
        browser.setStandardOutputFile(QProcess::nullDevice());
        browser.setStandardErrorFile(QProcess::nullDevice());
        browser.start(QStringLiteral("firefox-esr"), {"--profile", profile.path(), page});
        ASSERT_TRUE(browser.waitForStarted(10000)) << "firefox-esr (Debian) is missing";
    }
    void openAnotherTab(const QString& page) {
        QProcess::execute(QStringLiteral("firefox-esr"), {"--profile", profile.path(), "--new-tab", page});
    }

    std::optional<QString> browserURL() {
        const QString bundleID = app->bundleID;
        const std::int32_t pid = app->pid;
        return onAccessibilityThread([bundleID, pid] { return BrowserURLDetector::browserURL(desktopAccessibility(), bundleID, pid); });
    }

    QTemporaryDir profile;
    QProcess browser;
    QString window;
    std::optional<ActiveApp> app;
};

TEST_F(BrowserAddressX11Test, ChromiumPageAddressIsRead) {
    PageServer page;
    ASSERT_TRUE(page.start());
    openInChromium(page);
    if (HasFatalFailure()) return;

    const QString bundleID = app->bundleID;
    const std::int32_t pid = app->pid;
    std::optional<QString> address;
    EXPECT_TRUE(test::spinUntil([&] {
        address = onAccessibilityThread([bundleID, pid] { return BrowserURLDetector::browserURL(desktopAccessibility(), bundleID, pid); });
        return address == page.url();
    }, 20s)) << "read " << address.value_or("nothing").toStdString() << " instead of " << page.url().toStdString();
}

// Behind some 4,500 elements the focused field is still found while this thread runs its event
// loop. The browser answers over a connection of its own, which that loop must not read, and what
// it sends unasked is read as it comes.
TEST_F(BrowserAddressX11Test, OnALongPageTheFocusedFieldIsFoundOverTheBrowsersOwnConnection) {
    PageServer page(1500);
    ASSERT_TRUE(page.start());
    openInChromium(page);
    if (HasFatalFailure()) return;

    const std::int32_t pid = app->pid;
    Accessibility& ax = desktopAccessibility();
    const auto focusedRole = [&ax, pid] {
        return onAccessibilityThread([&ax, pid]() -> std::optional<QString> {
            const auto element = ax.focusedElement(pid);
            return element ? ax.role(*element) : std::nullopt;
        });
    };
    std::optional<QString> role;
    ASSERT_TRUE(test::spinUntil([&] {
        role = focusedRole();
        return FocusProbe::isTextRole(role);
    }, 30s)) << "found " << role.value_or("nothing").toStdString();
    // The browser's own connection is read by the accessibility thread alone.
    EXPECT_EQ(accessibilitySocketsOnTheMainLoop().join(' ').toStdString(), "");

    // What the browser and the bus send while nobody asks (a reload rebuilds the page's whole
    // tree) is read as it comes, not left for the next query.
    QProcess::execute("xdotool", {"key", "--window", window, "F5"});
    test::spinUntil([] { return false; }, 2s);
    EXPECT_TRUE(test::spinUntil([] { return unreadAccessibilityBytes() == 0; }, 10s))
        << unreadAccessibilityBytes() << " bytes unread";
}

// Firefox with three tabs: a page of this machine's left loaded behind, another in front, then
// a file. The site is the shown tab's, wherever the focus is (the page's field, the address
// bar); a file in front names no site, though the tabs behind it are web pages.
TEST_F(BrowserAddressX11Test, FirefoxNamesTheShownTabsSiteOnly) {
    PageServer behind(0, "Murvo tab behind");
    PageServer front(0, "Murvo tab in front");
    ASSERT_TRUE(behind.start() && front.start());
    openInFirefox(behind.url());
    if (HasFatalFailure()) return;
    ASSERT_TRUE(bringForward("Murvo tab behind"));
    const AppLookup lookup = AppLookup::desktop();
    ASSERT_TRUE(test::spinUntil([&] {
        app = currentActiveApp(lookup);
        return app && BrowserURLDetector::firefoxBundleIDs().contains(app->bundleID);
    }, 10s)) << (app ? app->bundleID.toStdString() : "no application");
    std::optional<QString> address;
    ASSERT_TRUE(test::spinUntil([&] { return (address = browserURL()) == behind.url(); }, 30s))
        << "read " << address.value_or("nothing").toStdString() << " instead of " << behind.url().toStdString();

    openAnotherTab(front.url());
    ASSERT_TRUE(bringForward("Murvo tab in front"));
    EXPECT_TRUE(test::spinUntil([&] { return (address = browserURL()) == front.url(); }, 20s))
        << "with the focus in the page: " << address.value_or("nothing").toStdString();
    // The address bar takes the focus: the page is found through the window.
    QProcess::execute("xdotool", {"key", "--window", window, "ctrl+l"});
    EXPECT_TRUE(test::spinUntil([&] { return (address = browserURL()) == front.url(); }, 20s))
        << "with the focus in the address bar: " << address.value_or("nothing").toStdString();

    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("notes.html")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<!doctype html><html><head><title>Murvo local file</title></head><body>"
               "<textarea autofocus rows=5 cols=40></textarea></body></html>");
    file.close();
    openAnotherTab(QUrl::fromLocalFile(file.fileName()).toString());
    ASSERT_TRUE(bringForward("Murvo local file"));
    Accessibility& ax = desktopAccessibility();
    const std::int32_t pid = app->pid;
    ASSERT_TRUE(test::spinUntil([&] {
        return onAccessibilityThread([&ax, pid] {
            const auto element = ax.focusedElement(pid);
            return element && FocusProbe::isTextRole(ax.role(*element)) && FocusProbe::findWebArea(ax, *element).has_value();
        });
    }, 20s)) << "the file's field never took the focus";
    EXPECT_EQ(browserURL(), std::nullopt);
}

}  // namespace
