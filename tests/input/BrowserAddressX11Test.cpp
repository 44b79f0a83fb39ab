// A real browser read through the accessibility bus: Debian's Chromium showing a page served on
// this machine. Its address field and its document lie some eight levels below the window,
// deeper than a shallow search reaches; on a long page its focused field lies behind thousands
// of elements.
#include "input/ActiveApp.h"
#include "input/BrowserURLDetector.h"
#include "input/FocusProbe.h"
#include "platform/Accessibility.h"
#include "platform/SerialExecutor.h"

#include "TestSupport.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <glib.h>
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
    explicit PageServer(int rows = 0) : rows_(rows) {}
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
                    const QByteArray body = "<!doctype html><html><head><title>Murvo site page</title></head><body>" +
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
};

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
        sockaddr_un peer{};
        socklen_t length = sizeof peer;
        if (getpeername(fds[i].fd, reinterpret_cast<sockaddr*>(&peer), &length) != 0 || peer.sun_family != AF_UNIX) continue;
        // An abstract name starts with a zero byte.
        const QByteArray path(peer.sun_path[0] ? peer.sun_path : peer.sun_path + 1);
        if (path.contains("at-spi2-socket")) sockets << QString::fromLocal8Bit(path);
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
        QString window;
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

    QTemporaryDir profile;
    QProcess browser;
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

// Behind some 4,500 elements the focused field is still found, each time, while this thread runs
// its event loop; the browser answers over a connection of its own, which that loop must not read.
TEST_F(BrowserAddressX11Test, OnALongPageTheFocusedFieldIsFoundEveryTime) {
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
    int found = 0;
    for (int i = 0; i < 20; ++i) {
        if (FocusProbe::isTextRole(focusedRole())) ++found;
    }
    EXPECT_EQ(found, 20);
    // The browser's own connection is read by the accessibility thread alone.
    EXPECT_EQ(accessibilitySocketsOnTheMainLoop().join(' ').toStdString(), "");
}

}  // namespace
