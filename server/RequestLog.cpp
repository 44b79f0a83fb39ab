/*
 * Numbers request entries, stores them in order and later adds the reply to the matching one, all
 * under one mutex.
 */
#include "RequestLog.h"

namespace murvo {

std::int64_t RequestLog::append(QJsonObject entry) {
    std::lock_guard lock(mutex_);
    const std::int64_t seq = nextSeq_++;
    entry[QStringLiteral("seq")] = static_cast<qint64>(seq);
    entries_.push_back(std::move(entry));
    // With a cap of 5000, storing entry 5001 drops entry 1.
    if (entries_.size() > kCap) entries_.pop_front();
    return seq;
}

void RequestLog::setReply(std::int64_t seq, int status, bool scripted, const QJsonObject& replyHeaders) {
    std::lock_guard lock(mutex_);
    // Searches from the newest entry, where a recent request sits. If the entry has been dropped
    // or cleared, nothing is recorded.
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (it->value(QStringLiteral("seq")).toInteger() == seq) {
            (*it)[QStringLiteral("status")] = status;
            (*it)[QStringLiteral("scripted")] = scripted;
            (*it)[QStringLiteral("replyHeaders")] = replyHeaders;
            return;
        }
    }
}

QJsonArray RequestLog::entries(std::int64_t after, const QString& path) const {
    std::lock_guard lock(mutex_);
    QJsonArray out;
    for (const auto& e : entries_) {
        if (e.value(QStringLiteral("seq")).toInteger() <= after) continue;
        if (!path.isEmpty() && e.value(QStringLiteral("path")).toString() != path) continue;
        out.append(e);
    }
    return out;
}

void RequestLog::clear() {
    std::lock_guard lock(mutex_);
    // The counter keeps running, so a late setReply() cannot hit a newer entry and a reader's
    // `after` stays valid.
    entries_.clear();
}

}  // namespace murvo
