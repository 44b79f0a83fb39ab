/*
 * Turns JSON descriptions of replies into ScriptedReply values and hands them out first in, first
 * out. fromJson() validates a description, add() queues the results under a method and path, and
 * take() removes one for a matching request. pending() reports what is still queued without
 * consuming it. The queues share one mutex.
 */
#include "ReplyScript.h"

#include <QJsonDocument>

namespace murvo {

ScriptedReply ScriptedReply::fromJson(const QJsonObject& o) {
    ScriptedReply reply;
    if (o.contains(QStringLiteral("status"))) {
        // The default of -1 makes a status that is not a whole number fail the range check below.
        const int status = o.value(QStringLiteral("status")).toInt(-1);
        if (status < 100 || status > 599) throw ScriptError("status must be an HTTP status between 100 and 599");
        reply.status = status;
    }
    // Only one body source is used: "json" wins over "bodyBase64", which wins over "body". Each
    // leaves a fitting content type, with "json" keeping the default.
    if (o.contains(QStringLiteral("json"))) {
        const auto v = o.value(QStringLiteral("json"));
        reply.body = v.isObject() ? QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact).toStdString()
                                  : QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact).toStdString();
        if (!v.isObject() && !v.isArray()) throw ScriptError("json must be an object or an array");
    } else if (o.contains(QStringLiteral("bodyBase64"))) {
        reply.body = QByteArray::fromBase64(o.value(QStringLiteral("bodyBase64")).toString().toLatin1()).toStdString();
        reply.contentType = "application/octet-stream";
    } else if (o.contains(QStringLiteral("body"))) {
        if (!o.value(QStringLiteral("body")).isString()) throw ScriptError("body must be a string");
        reply.body = o.value(QStringLiteral("body")).toString().toStdString();
        reply.contentType = "text/plain; charset=utf-8";
    }
    // Read after the body so that an explicit type replaces the one the body form chose.
    if (o.contains(QStringLiteral("contentType"))) {
        reply.contentType = o.value(QStringLiteral("contentType")).toString().toStdString();
    }
    const auto headers = o.value(QStringLiteral("headers")).toObject();
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        reply.headers.emplace_back(it.key().toStdString(), it.value().toString().toStdString());
    }
    reply.delayMs = o.value(QStringLiteral("delayMs")).toInt(0);
    // The upper limit is ten minutes. A delay that is not a whole number reads as 0 and passes.
    if (reply.delayMs < 0 || reply.delayMs > 600000) throw ScriptError("delayMs must be between 0 and 600000");
    if (o.contains(QStringLiteral("dropAfterBytes"))) {
        const int drop = o.value(QStringLiteral("dropAfterBytes")).toInt(-1);
        if (drop < 0) throw ScriptError("dropAfterBytes must be a whole number of bytes");
        // The cut applies to a scripted body, and without a status the request gets its usual
        // answer instead.
        if (!reply.status) throw ScriptError("dropAfterBytes needs a status");
        reply.dropAfterBytes = drop;
    }
    return reply;
}

// A summary for listing, not the inverse of fromJson(): the body appears only as its size, and the
// headers and content type are left out.
QJsonObject ScriptedReply::toJson() const {
    QJsonObject o;
    if (status) o[QStringLiteral("status")] = *status;
    o[QStringLiteral("delayMs")] = delayMs;
    o[QStringLiteral("bodySize")] = static_cast<qint64>(body.size());
    if (dropAfterBytes) o[QStringLiteral("dropAfterBytes")] = *dropAfterBytes;
    return o;
}

// For example, "api/x" becomes "/api/x" and an empty path becomes "/".
std::string ReplyScript::normalisePath(const std::string& path) {
    return path.empty() || path[0] != '/' ? "/" + path : path;
}

void ReplyScript::add(const std::string& method, const std::string& path, std::vector<ScriptedReply> replies) {
    std::lock_guard lock(mutex_);
    // Replies join the end of an existing queue. An empty list still creates the key, which
    // pending() then shows with no replies.
    auto& queue = queues_[{method, normalisePath(path)}];
    for (auto& r : replies) queue.push_back(std::move(r));
}

// The path is looked up as given, so it must already begin with "/" to match what add() stored.
std::optional<ScriptedReply> ReplyScript::take(const std::string& method, const std::string& path) {
    std::lock_guard lock(mutex_);
    // The exact method goes before "*". With one reply queued for GET and one for "*", the first
    // GET takes its own and the second takes the wildcard's.
    for (const auto& key : {std::pair{method, path}, std::pair{std::string("*"), path}}) {
        auto it = queues_.find(key);
        if (it == queues_.end() || it->second.empty()) continue;
        auto reply = std::move(it->second.front());
        it->second.pop_front();
        // Dropping a drained queue keeps it out of pending().
        if (it->second.empty()) queues_.erase(it);
        return reply;
    }
    return std::nullopt;
}

QJsonArray ReplyScript::pending() const {
    std::lock_guard lock(mutex_);
    QJsonArray out;
    for (const auto& [key, queue] : queues_) {
        QJsonArray replies;
        for (const auto& r : queue) replies.append(r.toJson());
        out.append(QJsonObject{{QStringLiteral("method"), QString::fromStdString(key.first)},
                               {QStringLiteral("path"), QString::fromStdString(key.second)},
                               {QStringLiteral("replies"), replies}});
    }
    return out;
}

void ReplyScript::clear() {
    std::lock_guard lock(mutex_);
    queues_.clear();
}

}  // namespace murvo
