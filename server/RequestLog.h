#pragma once

#include <QJsonArray>
#include <QJsonObject>

#include <cstdint>
#include <deque>
#include <mutex>

namespace murvo {

// Every request the service received, newest last, for tests to inspect. Kept in memory only
// (it holds bearer tokens) and served only on loopback. The oldest entries go beyond a cap.
class RequestLog {
public:
    // Stores the entry with a new "seq" member and answers that number.
    std::int64_t append(QJsonObject entry);
    void setReply(std::int64_t seq, int status, bool scripted, const QJsonObject& replyHeaders);
    // Entries with a seq above `after`, optionally only those of one path.
    QJsonArray entries(std::int64_t after, const QString& path) const;
    void clear();

private:
    static constexpr size_t kCap = 5000;
    mutable std::mutex mutex_;
    std::deque<QJsonObject> entries_;
    std::int64_t nextSeq_ = 1;
};

}  // namespace murvo
