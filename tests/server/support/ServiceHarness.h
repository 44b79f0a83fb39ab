#pragma once

#include <httplib.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace murvo::test {

// One running murvo-service on a free loopback port, with a fresh data folder, and a client
// for it. restart() keeps the data folder, so persistence can be checked.
class ServiceHarness {
public:
    ServiceHarness();
    ~ServiceHarness();

    void start();
    void stop();
    void restart();

    int port() const { return port_; }
    httplib::Client& http() { return *client_; }

    // Control API helpers.
    struct Account {
        std::string email;
        std::string access;
        std::string refresh;
    };
    Account createAccount(const std::string& email, const std::string& name = {});
    void script(const std::string& path, const QJsonArray& replies, const std::string& method = "*");
    void configure(const QJsonObject& settings);
    QJsonArray log(const std::string& path = {});
    void reset();

    static httplib::Headers bearer(const std::string& token);

private:
    QTemporaryDir dataDir_;
    std::unique_ptr<QProcess> process_;
    std::unique_ptr<httplib::Client> client_;
    int port_ = 0;
};

QJsonObject jsonObject(const std::string& body);
std::string compact(const QJsonObject& object);

}  // namespace murvo::test
