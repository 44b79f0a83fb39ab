#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace murvo {

// One reply a test asked for. Without a status the request is only delayed and then answered
// as usual, which is how "401, then the real reply" or "slow, then normal" are scripted.
struct ScriptedReply {
    std::optional<int> status;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs = 0;
    // When set, the connection is closed after this many bytes of the body, with the whole
    // body's length announced: a reply dropped part-way.
    std::optional<int> dropAfterBytes;

    // Reads {"status", "body" | "json" | "bodyBase64", "contentType", "headers", "delayMs",
    // "dropAfterBytes"}.
    static ScriptedReply fromJson(const QJsonObject& o);
    QJsonObject toJson() const;
};

// Replies queued per method and path; each request of that path takes the next one.
class ReplyScript {
public:
    // `method` may be "*" for any method; `path` is normalised to begin with "/".
    void add(const std::string& method, const std::string& path, std::vector<ScriptedReply> replies);
    std::optional<ScriptedReply> take(const std::string& method, const std::string& path);
    QJsonArray pending() const;
    void clear();

    static std::string normalisePath(const std::string& path);

private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::deque<ScriptedReply>> queues_;
};

class ScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace murvo
