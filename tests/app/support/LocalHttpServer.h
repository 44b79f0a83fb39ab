/*
 * Serves one request per connection on the Qt event loop, so nothing is answered unless the test
 * keeps that loop running. Bytes gather in a buffer until a request is complete; it is then
 * recorded, answered and the connection closed. Replies are looked up when a request arrives, so a
 * test may set or replace them until then.
 */
#pragma once

// A loopback HTTP server for the shell's tests: answers GET and POST with the body set for a
// path (404 otherwise) and keeps every request it got.

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

namespace murvo::test {

class LocalHttpServer {
public:
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray headers;
        QByteArray body;
    };

    LocalHttpServer() {
        // No port is named, so the system picks a free one, which port() reports.
        server_.listen(QHostAddress::LocalHost);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection()) serve(socket);
        });
    }

    quint16 port() const { return server_.serverPort(); }
    QString url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(path); }

    void answer(const QByteArray& path, const QByteArray& body, int status = 200) { replies_[path] = {status, body}; }
    const std::vector<Request>& requests() const { return requests_; }
    QStringList paths() const {
        QStringList list;
        for (const Request& r : requests_) list << QString::fromUtf8(r.path);
        return list;
    }

private:
    void serve(QTcpSocket* socket) {
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            *buffer += socket->readAll();
            const qsizetype headerEnd = buffer->indexOf("\r\n\r\n");
            if (headerEnd < 0) return;
            const QByteArray head = buffer->left(headerEnd);
            qsizetype length = 0;
            for (const QByteArray& line : head.split('\n')) {
                // The prefix is 15 characters long. Splitting at '\n' leaves a '\r' at the end,
                // which trimmed removes. Without this header the length stays 0.
                if (line.toLower().startsWith("content-length:")) length = line.mid(15).trimmed().toLongLong();
            }
            // Waits for the rest of the body: a 60-byte head with a Content-Length of 5 needs 60 +
            // 4 + 5 = 69 bytes.
            if (buffer->size() < headerEnd + 4 + length) return;
            const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
            Request request{first.value(0), first.value(1), head, buffer->mid(headerEnd + 4, length)};
            requests_.push_back(request);
            buffer->clear();
            const auto reply = replies_.value(request.path, {404, QByteArray("not here")});
            socket->write("HTTP/1.1 " + QByteArray::number(reply.first) + " X\r\nContent-Length: " +
                          QByteArray::number(reply.second.size()) + "\r\nConnection: close\r\n\r\n" + reply.second);
            // Pending data is still written before the socket closes, and disconnected then
            // deletes it.
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
    QMap<QByteArray, std::pair<int, QByteArray>> replies_;
    std::vector<Request> requests_;
};

}  // namespace murvo::test
