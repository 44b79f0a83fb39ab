#pragma once

#include <QUrl>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace murvo::test {

// One request as it arrived on the wire (header names as sent, body bytes untouched).
struct RecordedRequest {
    std::string method;
    std::string path;    // without the query
    std::string target;  // path and query as sent
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    std::optional<std::string> header(const std::string& name) const;
    // Every header name, lower-cased.
    std::vector<std::string> headerNames() const;
};

// What the server answers to one request.
struct ScriptedReply {
    int status = 200;
    std::string body = "{}";
    std::string contentType = "application/json";
    // Holds the reply back this long (interrupted when the server stops).
    std::chrono::milliseconds delay{0};
    // When above zero: the body goes out in `chunks` pieces, this long apart.
    std::chrono::milliseconds chunkInterval{0};
    int chunks = 1;
};

// A loopback HTTP server for the few client tests the stand-in service cannot serve: it keeps
// the raw bytes of every request (the service logs multipart forms as parts) and can send a
// reply in pieces spread over time. It answers the replies scripted per path, in order, then
// 200 "{}". Every other client test runs against the stand-in service.
class RecordingServer {
public:
    RecordingServer();
    ~RecordingServer();
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    // "http://127.0.0.1:<port>"
    QUrl baseUrl() const;
    int port() const { return port_; }

    // Queues `reply` for the next request to `path` ("/api/v1/polish").
    void reply(const std::string& path, ScriptedReply reply);
    std::vector<RecordedRequest> requests() const;
    std::vector<RecordedRequest> requestsTo(const std::string& path) const;
    void clear();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

// A loopback port on which nothing listens.
int unusedLoopbackPort();

}  // namespace murvo::test
