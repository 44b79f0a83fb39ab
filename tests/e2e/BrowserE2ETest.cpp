// A dictation into a real browser: Debian's Chromium showing a page served on this machine, with
// the account holding a mode bound to that page's host. The program reads the page's address over
// the accessibility bus, dictates with that mode, and the text lands in the page's text field.
#include "E2EHarness.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUuid>

#include <gtest/gtest.h>

#include <iostream>

namespace murvo::e2e {
namespace {

const QString kPageTitle = QStringLiteral("Murvo site page");
// Carried by the mode's instructions into the dictate request: nothing else sends it.
const QString kModeMark = QStringLiteral("murvo-site-mode-7f3a: answer as a site reply");

// Serves the page, and takes what the page posts back: the text field's content after each change.
class PageServer {
public:
    bool start() {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
        return server_.listen(QHostAddress::LocalHost);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/form.html").arg(server_.serverPort()); }
    // The field's content as the page last posted it.
    const QString& typed() const { return typed_; }
    int pagesServed() const { return served_; }

private:
    void read(QTcpSocket* socket) {
        QByteArray& buffer = pending_[socket];
        buffer += socket->readAll();
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = buffer.left(end);
        qsizetype length = 0;
        for (const QByteArray& line : head.split('\n')) {
            if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
        }
        if (buffer.size() < end + 4 + length) return;
        const QByteArray body = buffer.mid(end + 4, length);
        pending_.remove(socket);
        if (head.startsWith("POST /typed")) {
            typed_ = QString::fromUtf8(body);
            reply(socket, "text/plain", "ok");
            return;
        }
        ++served_;
        // The field has the focus as the page opens and tells the server each change.
        reply(socket, "text/html; charset=utf-8",
              "<!doctype html><html><head><meta charset=utf-8><title>" + kPageTitle.toUtf8() +
                  "</title></head><body><textarea id=f autofocus rows=6 cols=50></textarea><script>"
                  "const f = document.getElementById('f');"
                  "f.focus();"
                  "f.addEventListener('input', () => fetch('/typed', {method: 'POST', body: f.value}));"
                  "</script></body></html>");
    }
    static void reply(QTcpSocket* socket, const QByteArray& type, const QByteArray& body) {
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nCache-Control: no-store\r\nConnection: close\r\n" +
                      "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QTcpServer server_;
    QHash<QTcpSocket*, QByteArray> pending_;
    QString typed_;
    int served_ = 0;
};

class BrowserE2ETest : public ::testing::Test {
protected:
    static inline std::unique_ptr<Session> session;

    static void SetUpTestSuite() { session = std::make_unique<Session>(); }
    static void TearDownTestSuite() { session.reset(); }

    void TearDown() override {
        if (session && session->program() && !session->programRunning()) {
            ADD_FAILURE() << "the program did not survive the scenario: " << session->endReport().toStdString();
        }
    }

    static std::string log() { return session ? session->programLog().toStdString() : std::string(); }

    // Puts a mode bound to `host` into the account on the service, as another installation's
    // sync would have; the program pulls it when it signs in.
    static ::testing::AssertionResult addSiteModeToAccount(const QString& host) {
        bool ok = false;
        const QJsonObject account = session->service().control(
            "POST", QStringLiteral("/__control/accounts"), QJsonObject{{QStringLiteral("email"), QString::fromLatin1(Session::accountEmail)}}, &ok);
        const QString token = account.value(QStringLiteral("accessToken")).toString();
        if (!ok || token.isEmpty()) return ::testing::AssertionFailure() << "no token for the account";
        const QJsonObject mode{
            {QStringLiteral("clientId"), QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()},
            {QStringLiteral("name"), QStringLiteral("本機網站")},
            {QStringLiteral("customInstructions"), kModeMark},
            {QStringLiteral("languageCode"), QStringLiteral("en")},
            {QStringLiteral("outputLanguage"), QJsonValue()},
            {QStringLiteral("isDefault"), false},
            {QStringLiteral("isEnabled"), true},
            {QStringLiteral("sortOrder"), 0},
            {QStringLiteral("iconName"), QStringLiteral("globe")},
            {QStringLiteral("appBindings"), QJsonArray{}},
            {QStringLiteral("urlBindings"), QJsonArray{QJsonObject{{QStringLiteral("pattern"), host}}}},
            {QStringLiteral("updatedAt"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        };
        const QByteArray body =
            QJsonDocument(QJsonObject{{QStringLiteral("modes"), QJsonObject{{QStringLiteral("upsert"), QJsonArray{mode}}}}}).toJson();
        QString errors;
        int status = -1;
        const QString answer = tool(QStringLiteral("curl"),
                                    {QStringLiteral("-sS"), QStringLiteral("-w"), QStringLiteral("\n%{http_code}"), QStringLiteral("-X"),
                                     QStringLiteral("POST"), QStringLiteral("-H"), QStringLiteral("Authorization: Bearer ") + token,
                                     QStringLiteral("-H"), QStringLiteral("Content-Type: application/json"), QStringLiteral("--data-binary"),
                                     QString::fromUtf8(body), QUrl(session->service().baseURL()).resolved(QUrl(QStringLiteral("api/v1/sync/push"))).toString()},
                                    &status, 10000, &errors);
        if (status != 0 || !answer.endsWith(QLatin1String("200"))) {
            return ::testing::AssertionFailure() << "the push was refused: " << answer.toStdString() << errors.toStdString();
        }
        return ::testing::AssertionSuccess();
    }
};

// The page at http://127.0.0.1:PORT, a mode bound to 127.0.0.1: the dictate request carries that
// mode's instructions and the dictated text reaches the page's field.
TEST_F(BrowserE2ETest, DictationIntoAPageUsesTheModeBoundToItsHost) {
    ASSERT_TRUE(session->start()) << session->problem().toStdString();
    ASSERT_TRUE(addSiteModeToAccount(QStringLiteral("127.0.0.1")));
    ASSERT_TRUE(session->signIn()) << session->problem().toStdString();
    ASSERT_TRUE(waitUntil([] { return session->programLog().contains(QLatin1String("[SyncManager] pull OK")); })) << log();
    if (!waitUntil([] { return !showsOnScreen(kCapsule); })) keyboard::tap(QStringLiteral("Escape"));

    PageServer page;
    ASSERT_TRUE(page.start());
    QTemporaryDir profile;
    ChildProcess browser(QStringLiteral("chromium"));
    // As root Chromium needs --no-sandbox; the basic password store keeps the keyring out; the
    // accessibility tree is built without waiting for an assistive tool to ask.
    ASSERT_TRUE(browser.start(QStringLiteral("chromium"),
                              {QStringLiteral("--no-sandbox"), QStringLiteral("--force-renderer-accessibility"),
                               QStringLiteral("--no-first-run"), QStringLiteral("--no-default-browser-check"),
                               QStringLiteral("--password-store=basic"), QStringLiteral("--disable-gpu"),
                               QStringLiteral("--disable-dev-shm-usage"), QStringLiteral("--user-data-dir=") + profile.path(),
                               page.url()},
                              session->programEnvironment()))
        << "chromium (Debian's, installed by scripts/install-deps): " << browser.problem().toStdString();

    // The page has loaded once its title shows in the window's.
    QString window;
    ASSERT_TRUE(waitUntil([&] {
        window = tool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                                  QStringLiteral("^") + kPageTitle})
                     .section(QLatin1Char('\n'), 0, 0);
        return !window.isEmpty();
    }, std::chrono::seconds(60)))
        << "the page never showed\n" << browser.err().toStdString();
    tool(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    ASSERT_TRUE(waitUntil([&] { return focusedWindow() == window; }, std::chrono::seconds(5)));
    // The field takes keys: a letter typed now reaches the server.
    keyboard::type(QStringLiteral("a"));
    ASSERT_TRUE(waitUntil([&] { return page.typed() == QLatin1String("a"); })) << "the page's field has no focus";
    keyboard::tap(QStringLiteral("BackSpace"));
    ASSERT_TRUE(waitUntil([&] { return page.typed().isEmpty(); }));

    QString problem;
    const auto spoken = speak(QStringLiteral("Text for a web page."), session->path(QStringLiteral("browser.wav")), &problem);
    ASSERT_TRUE(spoken) << problem.toStdString();
    const QString pageText = QStringLiteral("網頁欄位 text for the page");
    const qint64 mark = session->service().lastSequence();
    const qsizetype logMark = session->programLog().size();
    QElapsedTimer sinceStart;
    sinceStart.start();
    keyboard::tap(kHotkey);
    ASSERT_TRUE(waitUntil([] { return showsOnScreen(kCapsule); })) << "no capsule\n" << log();
    // The warm-up post goes first; the scripted reply is for the dictation itself.
    awaitDictateWarmUp(session->service(), mark);
    session->service().script(kDictatePath, QJsonArray{dictated(pageText, "polished", pageText)});
    pause(std::chrono::milliseconds(300));
    ASSERT_TRUE(playIntoMicrophone(spoken->path));
    // The user goes on speaking until the program has read the page's address: a browser
    // answers its accessibility tree slowly on a loaded machine (on two busy cores it was once
    // not read within 20 s), and a dictation ended before that goes out with the default mode.
    const bool addressRead = waitUntil([&] {
        return session->programLog().indexOf(QLatin1String("[BrowserURLDetector] URL via AX"), logMark) >= 0;
    }, std::chrono::seconds(45));
    std::cout << "[ browser  ] page address " << (addressRead ? "read " : "not read in ") << sinceStart.elapsed()
              << " ms after the dictation began\n";
    EXPECT_TRUE(addressRead) << log();
    pause(std::chrono::milliseconds(300));
    keyboard::tap(kHotkey);

    EXPECT_TRUE(waitUntil([&] { return page.typed() == pageText; }))
        << "the page's field holds \"" << page.typed().toStdString() << "\"\n" << log();

    QJsonObject request;
    for (const auto& entry : session->service().log(kDictatePath, mark)) {
        if (entry.toObject().contains(QStringLiteral("parts"))) request = entry.toObject();
    }
    ASSERT_FALSE(request.isEmpty()) << "no dictate request\n" << log();
    QString messages;
    for (const auto& part : request.value(QStringLiteral("parts")).toArray()) {
        if (part.toObject().value(QStringLiteral("name")).toString() == QLatin1String("messages_full")) {
            messages = part.toObject().value(QStringLiteral("value")).toString();
        }
    }
    EXPECT_TRUE(messages.contains(kModeMark)) << "the dictate request does not carry the site's mode: " << messages.toStdString()
                                               << "\n" << log();
    // What the program read of the page, for the record.
    const QString programLog = session->programLog();
    const qsizetype active = programLog.lastIndexOf(QLatin1String("Active app"));
    if (active >= 0) std::cout << "[ browser  ] " << programLog.mid(active, programLog.indexOf(QLatin1Char('\n'), active) - active).toStdString() << "\n";
    browser.stop(std::chrono::seconds(5));
}

}  // namespace
}  // namespace murvo::e2e
