/*
 * Runs the service binary as a child process and talks to it over loopback HTTP. A start waits for
 * the service to write its port to a file and only then builds the client; a stop drops both
 * process and client, so requests are possible only between the two. createAccount(), script(),
 * configure() and log() throw when no answer or another status than 200 arrives, so a test whose
 * preparation failed does not go on.
 */
#include "ServiceHarness.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonDocument>
#include <QThread>

#include <stdexcept>

namespace murvo::test {

ServiceHarness::ServiceHarness() { start(); }

ServiceHarness::~ServiceHarness() { stop(); }

void ServiceHarness::start() {
    const QString portFile = dataDir_.filePath(QStringLiteral("port"));
    // The data folder outlives a restart, so a port file of the previous run would end the wait
    // below with the old port.
    QFile::remove(portFile);
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Appending keeps the output of the run before a restart.
    process_->setStandardOutputFile(dataDir_.filePath(QStringLiteral("service.log")), QIODevice::Append);
    process_->start(QStringLiteral(MURVO_SERVICE_BINARY),
                    {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--port-file"), portFile,
                     QStringLiteral("--data"), dataDir_.filePath(QStringLiteral("data"))});
    if (!process_->waitForStarted(10000)) throw std::runtime_error("murvo-service did not start");
    QDeadlineTimer deadline(20000);
    // The wait also ends when the process has exited, so a crash at start-up is reported at once
    // and not after 20 s.
    while (!QFile::exists(portFile)) {
        if (deadline.hasExpired() || process_->state() == QProcess::NotRunning) {
            throw std::runtime_error("murvo-service did not announce its port");
        }
        QThread::msleep(10);
    }
    QFile file(portFile);
    file.open(QIODevice::ReadOnly);
    port_ = file.readAll().trimmed().toInt();
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_read_timeout(30, 0);
}

// Does nothing when already stopped, so the destructor may follow an explicit stop(). A service
// that has not ended 10 s after terminate() is killed, which QProcess reports as a crash exit, so
// the checks below fail the running test.
void ServiceHarness::stop() {
    if (!process_) return;
    process_->terminate();
    if (!process_->waitForFinished(10000)) {
        process_->kill();
        process_->waitForFinished(5000);
    }
    EXPECT_EQ(process_->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process_->exitCode(), 0);
    process_.reset();
    client_.reset();
}

// References from http() end here, because the client is replaced; the port may differ too.
void ServiceHarness::restart() {
    stop();
    start();
}

httplib::Headers ServiceHarness::bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

ServiceHarness::Account ServiceHarness::createAccount(const std::string& email, const std::string& name) {
    const auto res = http().Post("/__control/accounts",
                                 compact(QJsonObject{{"email", QString::fromStdString(email)},
                                                     {"name", QString::fromStdString(name)}}),
                                 "application/json");
    if (!res || res->status != 200) throw std::runtime_error("account creation failed");
    const auto o = jsonObject(res->body);
    return {email, o.value("accessToken").toString().toStdString(), o.value("refreshToken").toString().toStdString()};
}

void ServiceHarness::script(const std::string& path, const QJsonArray& replies, const std::string& method) {
    const auto res = http().Post("/__control/script",
                                 compact(QJsonObject{{"path", QString::fromStdString(path)},
                                                     {"method", QString::fromStdString(method)},
                                                     {"replies", replies}}),
                                 "application/json");
    if (!res || res->status != 200) throw std::runtime_error("scripting failed");
}

void ServiceHarness::configure(const QJsonObject& settings) {
    const auto res = http().Post("/__control/config", compact(settings), "application/json");
    if (!res || res->status != 200) throw std::runtime_error("configuration failed");
}

QJsonArray ServiceHarness::log(const std::string& path) {
    httplib::Params params;
    if (!path.empty()) params.emplace("path", path);
    const auto res = http().Get("/__control/log", params, httplib::Headers{});
    if (!res || res->status != 200) throw std::runtime_error("log read failed");
    return jsonObject(res->body).value("entries").toArray();
}

void ServiceHarness::reset() {
    http().Delete("/__control/script");
    http().Delete("/__control/log");
    // configure() throws on a failed request, so a service that no longer answers stops the test
    // here.
    configure(QJsonObject{{"dictateAvailable", true},
                          {"minimumAppVersion", QJsonValue()},
                          {"autoSignInEmail", QJsonValue()},
                          {"rateLimit", QJsonObject{{"requests", 600}, {"windowSeconds", 60}}}});
}

// Text that is not a JSON object gives an empty object, so later lookups find undefined values.
QJsonObject jsonObject(const std::string& body) {
    return QJsonDocument::fromJson(QByteArray::fromStdString(body)).object();
}

std::string compact(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace murvo::test
