/*
 * Decides at launch whether this process becomes the running instance or passes its URLs to one
 * that already runs. start() takes a lock file, then tries the socket: an answer leads to
 * forward(), silence leads to clearing the old socket file and listening. From then on accept()
 * serves later launches, gathering each request until parseSingleInstanceRequest() finds its end,
 * and emits the URLs. start() blocks the calling thread, whereas accept() needs a running event
 * loop.
 */
#include "app/SingleInstance.h"

#include "platform/Log.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

#include <sys/socket.h>
#include <unistd.h>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "SingleInstance")

// More than any list of URLs a launch can carry; a peer that sends more is cut off.
constexpr qsizetype kMaxRequestBytes = 64 * 1024;
constexpr int kRequestTimeoutMs = 5000;

// Asks the kernel who is at the other end instead of relying on anything the peer sends. If the
// query fails, the peer counts as a stranger.
bool peerIsThisUser(const QLocalSocket& socket) {
    struct ucred credentials {};
    socklen_t length = sizeof(credentials);
    const auto fd = static_cast<int>(socket.socketDescriptor());
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) return false;
    return credentials.uid == ::geteuid();
}

}  // namespace

std::optional<QStringList> parseSingleInstanceRequest(const QByteArray& buffer) {
    // `end` marks where the URL lines stop. For "a\n\nb" the blank line is found at 1 and `end`
    // becomes 2, so "a\n" is split and "b" is ignored. A buffer that starts with a line break is a
    // complete request without URLs: it gives an empty list, not nullopt.
    qsizetype end = -1;
    if (buffer.startsWith('\n')) {
        end = 0;
    } else {
        end = buffer.indexOf("\n\n");
        if (end >= 0) end += 1;
    }
    if (end < 0) return std::nullopt;
    QStringList urls;
    for (const QByteArray& line : buffer.left(end).split('\n')) {
        if (!line.isEmpty()) urls << QString::fromUtf8(line);
    }
    return urls;
}

SingleInstance::SingleInstance(QString socketPath, QString version, QObject* parent)
    : QObject(parent), socketPath_(std::move(socketPath)), version_(std::move(version)) {}

SingleInstance::~SingleInstance() { stopListening(); }

void SingleInstance::stopListening() {
    // Makes repeated calls harmless, such as the destructor's after an explicit stop.
    if (!server_) return;
    server_->close();  // removes the socket file
    delete server_;
    server_ = nullptr;
}

QString SingleInstance::defaultSocketPath() {
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty()) return {};
    return runtime + QStringLiteral("/ai.murvo.app.socket");
}

SingleInstance::Outcome SingleInstance::start(const QStringList& urls, std::chrono::milliseconds timeout) {
    if (socketPath_.isEmpty()) {
        error_ = QStringLiteral("no runtime folder for the instance socket");
        return Outcome::Unavailable;
    }
    // Two launches at the same moment must not both decide they are the first.
    QLockFile lock(socketPath_ + QStringLiteral(".lock"));
    // Held until start() returns, so probing, removing the old file and listening form one step
    // among launches that get the lock. The timeout applies to each wait separately, so start()
    // can take several times its length.
    const bool locked = lock.tryLock(static_cast<int>(timeout.count()));
    if (!locked) qCWarning(lc()) << "Instance lock not taken; going on without it";

    QLocalSocket probe;
    probe.connectToServer(socketPath_);
    if (probe.waitForConnected(static_cast<int>(timeout.count()))) return forward(probe, urls, timeout);

    // Nobody answers: any socket file left is from an instance that has ended.
    QLocalServer::removeServer(socketPath_);
    server_ = new QLocalServer(this);
    // Must come before listen(), which creates the socket with these access rights.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath_)) {
        error_ = server_->errorString();
        delete server_;
        server_ = nullptr;
        return Outcome::Unavailable;
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
    return Outcome::Primary;
}

SingleInstance::Outcome SingleInstance::forward(QLocalSocket& socket, const QStringList& urls,
                                                std::chrono::milliseconds timeout) {
    QByteArray request;
    for (const auto& url : urls) {
        // The encoded form has no line breaks or spaces, so one URL is one line.
        const QByteArray encoded = QUrl(url).toEncoded();
        // A URL that encodes to nothing is skipped, since its blank line would end the request
        // early and lose the URLs after it.
        if (!encoded.isEmpty()) request += encoded + '\n';
    }
    request += '\n';
    socket.write(request);
    const int waitMs = static_cast<int>(timeout.count());
    if (!socket.waitForBytesWritten(waitMs)) {
        error_ = socket.errorString();
        return Outcome::ForwardFailed;
    }
    QByteArray answer;
    // The answer may come in pieces, so reading goes on until a whole line is there. Each piece
    // starts a new wait.
    while (!answer.contains('\n')) {
        if (!socket.waitForReadyRead(waitMs)) {
            error_ = QStringLiteral("the running instance did not answer: %1").arg(socket.errorString());
            return Outcome::ForwardFailed;
        }
        answer += socket.readAll();
    }
    const QByteArray line = answer.left(answer.indexOf('\n'));
    // The space matters: "ok" and "ok 1.2" pass, "okay" does not.
    if (line != "ok" && !line.startsWith("ok ")) {
        error_ = QStringLiteral("the running instance refused the request");
        return Outcome::ForwardFailed;
    }
    // Skips "ok" and the space: "ok 1.2" gives "1.2", and a bare "ok" gives an empty version. The
    // cut limits what is kept to 64 characters.
    runningVersion_ = QString::fromUtf8(line.mid(3)).trimmed().left(64);
    return Outcome::Forwarded;
}

void SingleInstance::accept() {
    // One signal can stand for several waiting connections, so the queue is emptied.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!peerIsThisUser(*socket)) {
            qCWarning(lc()) << "Refused a connection from another user";
            socket->abort();
            continue;
        }
        // Limits how long a silent or slow peer can hold a connection. With the socket as context,
        // the timer dies with it.
        QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
        struct Request {
            QByteArray data;
            bool answered = false;
        };
        // Shared with the handler below, so the bytes gathered so far last from one readyRead to
        // the next.
        auto request = std::make_shared<Request>();
        connect(socket, &QLocalSocket::readyRead, this, [this, socket, request] {
            // Once answered, further bytes are read and thrown away, so one connection emits its
            // URLs at most once.
            if (request->answered) {
                socket->readAll();
                return;
            }
            request->data += socket->readAll();
            // Checked before parsing: 65,536 bytes still pass, one more drops the request even if
            // it is complete.
            if (request->data.size() > kMaxRequestBytes) {
                qCWarning(lc()) << "Dropped an oversized request from another launch";
                socket->abort();
                return;
            }
            const auto urls = parseSingleInstanceRequest(request->data);
            if (!urls) return;
            request->answered = true;
            // The answer goes out before the signal below, so the other launch need not wait while
            // the URLs are handled.
            socket->write(version_.isEmpty() ? QByteArray("ok\n") : "ok " + version_.toUtf8() + '\n');
            socket->flush();
            socket->disconnectFromServer();
            qCInfo(lc()) << "Another launch handed over" << urls->size() << "URL(s)";
            emit urlsReceived(*urls);
        });
    }
}

}  // namespace murvo
