#pragma once

#include "Sqlite.h"

#include <QJsonObject>

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace murvo {

// A push or pull that does not have the expected form; the message says which member.
class SyncInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Each account's synchronised words, categories, modes and preferences, in their own SQLite file.
// Every change gets a server stamp (ISO 8601 with milliseconds, strictly increasing), which is
// also the "serverTime" handed out; a pull returns the rows changed after its "since" stamp.
// A pushed record older than the stored one (by "updatedAt") is ignored. Thread-safe.
class SyncStore {
public:
    explicit SyncStore(const std::string& path);

    // Checks the push record strictly, applies it in one transaction and answers the reply.
    QJsonObject push(const std::string& email, const QJsonObject& body);
    QJsonObject pull(const std::string& email, const std::optional<std::string>& since);

private:
    std::string nextStamp();

    std::mutex mutex_;
    Sqlite db_;
    std::string lastStamp_;
};

}  // namespace murvo
