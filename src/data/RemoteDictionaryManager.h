#pragma once

#include "platform/SerialExecutor.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace murvo {

// One category of the service's system dictionary.
struct RemoteDictionaryGroup {
    QString category;
    QStringList words;  // in the service's order, repeats kept
    friend bool operator==(const RemoteDictionaryGroup&, const RemoteDictionaryGroup&) = default;
};

// The reply of "api/v1/system-dictionary" and the whole content of "system-dictionary.json":
// {"version": integer, "groups": [{"category": text, "words": [text, ...]}, ...]}.
struct RemoteDictionaryResponse {
    qint64 version = 0;
    std::vector<RemoteDictionaryGroup> groups;

    // Strict: every key present with its JSON type, or nothing at all (with `error` saying
    // why). Keys not listed are ignored.
    static std::optional<RemoteDictionaryResponse> decode(const QByteArray& json, QString* error = nullptr);
    QByteArray encode() const;
};

// A plain GET as the service client sends it, and what came back.
struct HttpGetRequest {
    QUrl url;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    std::chrono::milliseconds timeout{0};  // an inactivity limit
};

struct HttpGetReply {
    int status = 0;
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The first header called `name`, letter case ignored.
    std::optional<QByteArray> header(const QByteArray& name) const;
};

// The reply, or the transport failure (no network, time-out, cancelled) in `error`.
struct HttpGetResult {
    std::optional<HttpGetReply> reply;
    QString error;
};

using HttpGetFunction = std::function<QCoro::Task<HttpGetResult>(HttpGetRequest)>;

// Keeps the service's current system dictionary: in memory, mirrored into a cache file that
// is read at construction, refreshed by fetchSystemDictionary() (the launch sequence calls it
// at launch and every refreshInterval). Requests are conditional once a reply of this run
// carried an entity tag. A main-thread object; the cache file is written on a worker thread.
class RemoteDictionaryManager : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds refreshInterval{600};
    static constexpr std::chrono::seconds requestTimeout{15};
    static constexpr char requestPath[] = "api/v1/system-dictionary";

    // The program's instance, created on first use with the default cache file and no
    // transport; the start-up code gives it one with setTransport() before the first refresh.
    static RemoteDictionaryManager& shared();
    // $XDG_DATA_HOME/ai.murvo.app/system-dictionary.json, beside the model store; none when
    // the platform names no data folder.
    static std::optional<QString> systemDictionaryCacheURL();

    // Loads `cacheFilePath` when it holds a valid reply (anything else is ignored silently).
    // Without a path the manager works from memory only.
    explicit RemoteDictionaryManager(std::optional<QString> cacheFilePath, QObject* parent = nullptr);
    ~RemoteDictionaryManager() override;

    // The service base address (the path is appended to it) and the GET to send with.
    void setTransport(QUrl baseURL, HttpGetFunction get);

    // The groups of the last accepted reply or of the cache file; none while no server list
    // is known (readers then use the built-in list). An empty list is a real server list.
    const std::optional<std::vector<RemoteDictionaryGroup>>& cachedGroups() const { return cachedGroups_; }
    // The entity tag of the last accepted reply of this run.
    const std::optional<QString>& lastETag() const { return lastETag_; }
    const std::optional<QString>& cacheFilePath() const { return cacheFilePath_; }

    // Asks the service for the current list. Never fails to the caller: failures are logged
    // and the list in use stays as it was.
    QCoro::Task<void> fetchSystemDictionary();
    // Replaces the cache file atomically with `body`; failures are logged.
    QCoro::Task<void> writeSystemDictionaryCache(const QByteArray& body);

private:
    std::optional<QString> cacheFilePath_;
    std::optional<std::vector<RemoteDictionaryGroup>> cachedGroups_;
    std::optional<QString> lastETag_;
    QUrl baseURL_;
    HttpGetFunction get_;
    SerialExecutor writer_{QStringLiteral("ai.murvo.RemoteDictionary.cache")};
};

}  // namespace murvo
