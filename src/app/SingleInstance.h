#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace murvo {

// The URLs of one hand-over request, which ends at its empty line; nullopt while the
// request is still incomplete.
std::optional<QStringList> parseSingleInstanceRequest(const QByteArray& buffer);

// Keeps the program to one running instance per user. A later launch hands its opened
// URLs (its program arguments) to the running instance over a local socket in
// $XDG_RUNTIME_DIR that only the user can reach, and then exits.
//
// The exchange is one request per connection: each URL in its encoded form on a line of
// its own, then an empty line; the running instance answers "ok", a space and its version
// (older instances answer "ok" alone) on one line, and closes.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        // This process is the running instance and now listens for later launches.
        Primary,
        // A running instance took the URLs; this process should exit.
        Forwarded,
        // A running instance exists but did not take the URLs.
        ForwardFailed,
        // No socket could be set up; this process runs alone without the hand-over.
        Unavailable,
    };

    // `socketPath` is the socket's full path; its folder must exist.
    // `version` is told to later launches.
    explicit SingleInstance(QString socketPath, QString version = {}, QObject* parent = nullptr);
    ~SingleInstance() override;

    // "$XDG_RUNTIME_DIR/ai.murvo.app.socket", or empty without a usable runtime folder.
    static QString defaultSocketPath();

    // Hands `urls` to the running instance, or becomes the running instance.
    Outcome start(const QStringList& urls, std::chrono::milliseconds timeout = std::chrono::seconds(5));

    const QString& errorString() const { return error_; }
    // After Forwarded: the running instance's version (empty when it did not say).
    const QString& runningVersion() const { return runningVersion_; }

    // The program is ending: later launches no longer reach it and start on their own.
    void stopListening();

signals:
    // A later launch's URLs, in their order; empty when it was started without any.
    void urlsReceived(const QStringList& urls);

private:
    Outcome forward(QLocalSocket& socket, const QStringList& urls, std::chrono::milliseconds timeout);
    void accept();

    QString socketPath_;
    QString version_;
    QString error_;
    QString runningVersion_;
    QLocalServer* server_ = nullptr;
};

}  // namespace murvo
