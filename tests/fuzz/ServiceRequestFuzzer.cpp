// The stand-in service's request handling, whole: the HTTP request as it arrives (request
// line, headers, multipart or JSON body) through the library's parser to the endpoint's own
// checks. "@TOKEN@" in an input stands for a valid access token, so the endpoints behind
// sign-in are reached too. Requests come from a non-loopback address, so the test-control
// API refuses them (it could otherwise script delays or stop the service).
#include "FuzzInput.h"

#include "MurvoService.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <string>

namespace {

class MemoryStream : public httplib::Stream {
public:
    MemoryStream(std::string input, std::string remote) : input_(std::move(input)), remote_(std::move(remote)) {}

    bool is_readable() const override { return position_ < input_.size(); }
    bool is_writable() const override { return true; }
    ssize_t read(char* ptr, size_t size) override {
        const size_t n = std::min(size, input_.size() - position_);
        std::memcpy(ptr, input_.data() + position_, n);
        position_ += n;
        return static_cast<ssize_t>(n);
    }
    ssize_t write(const char* ptr, size_t size) override {
        output_.append(ptr, size);
        return static_cast<ssize_t>(size);
    }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        ip = remote_;
        port = 40000;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        ip = "127.0.0.1";
        port = 8080;
    }
    socket_t socket() const override { return INVALID_SOCKET; }
    const std::string& output() const { return output_; }

private:
    std::string input_;
    std::string remote_;
    size_t position_ = 0;
    std::string output_;
};

QTemporaryDir* folder = nullptr;
murvo::MurvoService* service = nullptr;
std::string token;

std::string control(const std::string& path, const std::string& body) {
    MemoryStream stream("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
                            "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body,
                        "127.0.0.1");
    service->serve(stream);
    const std::string& reply = stream.output();
    const auto start = reply.find("\r\n\r\n");
    return start == std::string::npos ? std::string() : reply.substr(start + 4);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    murvo::fuzz::quietLogs();
    folder = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/murvo-fuzz-service-XXXXXX"));
    murvo::ServiceOptions options;
    options.dataDir = folder->path().toStdString();
    service = new murvo::MurvoService(options);
    control("/__control/config", R"({"rateLimit":{"requests":1000000000,"windowSeconds":1}})");
    const auto account = QJsonDocument::fromJson(
        QByteArray::fromStdString(control("/__control/accounts", R"({"email":"fuzz@example.com","name":"Fuzz"})")));
    token = account.object().value(QStringLiteral("accessToken")).toString().toStdString();
    if (token.empty()) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    for (size_t at = input.find("@TOKEN@"); at != std::string::npos; at = input.find("@TOKEN@", at + token.size())) {
        input.replace(at, 7, token);
    }
    MemoryStream stream(std::move(input), "192.0.2.1");
    service->serve(stream);
    return 0;
}
