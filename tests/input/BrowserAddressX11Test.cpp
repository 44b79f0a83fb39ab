// The page address of a real browser read through the accessibility bus: Debian's Chromium
// showing a page served on this machine. Its address field and its document lie some eight
// levels below the window, deeper than a shallow search reaches.
#include "input/ActiveApp.h"
#include "input/BrowserURLDetector.h"
#include "platform/SerialExecutor.h"

#include "TestSupport.h"

#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace murvo;
using namespace std::chrono_literals;

namespace {

// Serves one small page with a text field to every request.
class PageServer {
public:
    bool start() {
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                    socket->readAll();
                    const QByteArray body =
                        "<!doctype html><html><head><title>Murvo site page</title></head>"
                        "<body><textarea autofocus rows=5 cols=40></textarea></body></html>";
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
};

template <typename F>
auto onAccessibilityThread(F work) {
    auto future = desktopAccessibility().executor().run(std::move(work));
    test::spinUntil([&] { return future.isFinished(); }, 20s);
    return future.result();
}

TEST(BrowserAddressX11Test, ChromiumPageAddressIsRead) {
    if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs the test desktop (scripts/with-test-desktop)";
    PageServer page;
    ASSERT_TRUE(page.start());
    QTemporaryDir profile;
    QProcess browser;
    browser.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    browser.setStandardOutputFile(QProcess::nullDevice());
    browser.setStandardErrorFile(QProcess::nullDevice());
    // Running as root needs --no-sandbox; the basic password store keeps the keyring out.
    browser.start(QStringLiteral("chromium"),
                  {"--no-sandbox", "--force-renderer-accessibility", "--no-first-run", "--no-default-browser-check",
                   "--password-store=basic", "--disable-gpu", "--disable-dev-shm-usage",
                   "--user-data-dir=" + profile.path(), page.url()});
    ASSERT_TRUE(browser.waitForStarted(10000)) << "chromium (Debian) is missing";
    struct Stop {
        QProcess& p;
        ~Stop() {
            p.terminate();
            if (!p.waitForFinished(5000)) p.kill();
            p.waitForFinished(3000);
        }
    } stop{browser};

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
    std::optional<ActiveApp> app;
    ASSERT_TRUE(test::spinUntil([&] {
        app = currentActiveApp(lookup);
        return app && BrowserURLDetector::chromiumBundleIDs().contains(app->bundleID);
    }, 10s)) << (app ? app->bundleID.toStdString() : "no application");

    const QString bundleID = app->bundleID;
    const std::int32_t pid = app->pid;
    std::optional<QString> address;
    EXPECT_TRUE(test::spinUntil([&] {
        address = onAccessibilityThread([bundleID, pid] { return BrowserURLDetector::browserURL(desktopAccessibility(), bundleID, pid); });
        return address == page.url();
    }, 20s)) << "read " << address.value_or("nothing").toStdString() << " instead of " << page.url().toStdString();
}

}  // namespace
