/*
 * Fetches a word dictionary over HTTP, checks its JSON strictly and keeps the accepted groups in
 * memory and in a cache file. The constructor seeds cachedGroups_ from that file; until
 * setTransport supplies a valid address and a GET, fetchSystemDictionary only logs a warning. A
 * fetch sends the last entity tag, and only a 200 whose body decodes replaces the groups, then the
 * tag, then writes the file. The file holds the raw reply, so one decoder serves both network and
 * disk.
 */
#include "data/RemoteDictionaryManager.h"

#include "platform/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSaveFile>
#include <QStandardPaths>

#include <QCoro/QCoroFuture>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(logger, "RemoteDictionary")

bool fail(QString* error, const QString& why) {
    // The result is false in every case, so readGroup can report and leave in one statement. The
    // pointer is null when the caller wants no reason, as in the constructor.
    if (error) *error = why;
    return false;
}

// Fills the group as the checks pass, so after a false return it may already hold the category and
// some words; decode then drops it with the whole response. The index only serves the message: a
// number among the words of the third group gives "groups[2].words holds a value that is not a
// string".
bool readGroup(const QJsonValue& value, int index, RemoteDictionaryGroup& group, QString* error) {
    const QString where = QStringLiteral("groups[%1]").arg(index);
    if (!value.isObject()) return fail(error, where + QStringLiteral(" is not an object"));
    const QJsonObject object = value.toObject();
    if (!object.contains(QLatin1String("category"))) return fail(error, where + QStringLiteral(" has no \"category\""));
    if (!object.value(QLatin1String("category")).isString())
        return fail(error, where + QStringLiteral(".category is not a string"));
    if (!object.contains(QLatin1String("words"))) return fail(error, where + QStringLiteral(" has no \"words\""));
    const QJsonValue words = object.value(QLatin1String("words"));
    if (!words.isArray()) return fail(error, where + QStringLiteral(".words is not an array"));
    group.category = object.value(QLatin1String("category")).toString();
    const QJsonArray list = words.toArray();
    group.words.reserve(list.size());
    for (const auto& word : list) {
        if (!word.isString()) return fail(error, where + QStringLiteral(".words holds a value that is not a string"));
        group.words.append(word.toString());
    }
    return true;
}

}  // namespace

std::optional<RemoteDictionaryResponse> RemoteDictionaryResponse::decode(const QByteArray& json, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        fail(error, QStringLiteral("not valid JSON: %1 at offset %2").arg(parseError.errorString()).arg(parseError.offset));
        return std::nullopt;
    }
    if (!document.isObject()) {
        fail(error, QStringLiteral("the reply is not a JSON object"));
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    RemoteDictionaryResponse response;
    if (!object.contains(QLatin1String("version"))) {
        fail(error, QStringLiteral("the reply has no \"version\""));
        return std::nullopt;
    }
    // For 2.5 the two calls below answer 0 and 1, so the reply is refused; for 7 both answer 7 and
    // it passes.
    const QJsonValue version = object.value(QLatin1String("version"));
    // An integer: a whole number that fits 64 bits (toInteger answers its fallback otherwise).
    if (!version.isDouble() || version.toInteger(0) != version.toInteger(1)) {
        fail(error, QStringLiteral("\"version\" is not an integer"));
        return std::nullopt;
    }
    response.version = version.toInteger();
    if (!object.contains(QLatin1String("groups"))) {
        fail(error, QStringLiteral("the reply has no \"groups\""));
        return std::nullopt;
    }
    const QJsonValue groups = object.value(QLatin1String("groups"));
    if (!groups.isArray()) {
        fail(error, QStringLiteral("\"groups\" is not an array"));
        return std::nullopt;
    }
    const QJsonArray list = groups.toArray();
    response.groups.reserve(list.size());
    // One bad group rejects the whole reply, so a partial list is never returned. An empty array
    // passes and gives a response without groups.
    for (int i = 0; i < list.size(); ++i) {
        RemoteDictionaryGroup group;
        if (!readGroup(list.at(i), i, group, error)) return std::nullopt;
        response.groups.push_back(std::move(group));
    }
    return response;
}

// Writes the same keys and types that decode demands, so its output can be read back by decode.
QByteArray RemoteDictionaryResponse::encode() const {
    QJsonArray list;
    for (const auto& group : groups) {
        list.append(QJsonObject{{QStringLiteral("category"), group.category},
                                {QStringLiteral("words"), QJsonArray::fromStringList(group.words)}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("version"), version}, {QStringLiteral("groups"), list}})
        .toJson(QJsonDocument::Compact);
}

std::optional<QByteArray> HttpGetReply::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return std::nullopt;
}

RemoteDictionaryManager& RemoteDictionaryManager::shared() {
    // Lives until exit, like every other shared service.
    static auto* instance = new RemoteDictionaryManager(systemDictionaryCacheURL());
    return *instance;
}

std::optional<QString> RemoteDictionaryManager::systemDictionaryCacheURL() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (base.isEmpty()) return std::nullopt;
    return base + QStringLiteral("/ai.murvo.app/system-dictionary.json");
}

RemoteDictionaryManager::RemoteDictionaryManager(std::optional<QString> cacheFilePath, QObject* parent)
    : QObject(parent), cacheFilePath_(std::move(cacheFilePath)) {
    if (!cacheFilePath_) return;
    QFile file(*cacheFilePath_);
    if (!file.open(QIODevice::ReadOnly)) return;
    // Only the groups are restored. No entity tag is kept on disk, so the first fetch of a run is
    // unconditional and asks for the full list.
    if (auto response = RemoteDictionaryResponse::decode(file.readAll())) cachedGroups_ = std::move(response->groups);
}

RemoteDictionaryManager::~RemoteDictionaryManager() = default;

void RemoteDictionaryManager::setTransport(QUrl baseURL, HttpGetFunction get) {
    baseURL_ = std::move(baseURL);
    get_ = std::move(get);
}

QCoro::Task<void> RemoteDictionaryManager::fetchSystemDictionary() {
    if (!get_ || !baseURL_.isValid()) {
        qCWarning(logger()).noquote() << "System dictionary fetch error:" << "no service address";
        co_return;
    }
    HttpGetRequest request;
    request.url = baseURL_;
    QString path = request.url.path();
    // The base address may end in a slash or not: "/v2" and "/v2/" both become
    // "/v2/api/v1/system-dictionary", and an empty path gains its leading slash.
    if (!path.endsWith(u'/')) path += u'/';
    request.url.setPath(path + QLatin1String(requestPath));
    request.timeout = requestTimeout;
    // The tag is set only together with cachedGroups_, so a 304 confirms a list that is already in
    // memory.
    if (lastETag_) request.headers.emplace_back("If-None-Match", lastETag_->toUtf8());

    // The manager can be destroyed while the request is suspended. This guard lives in the
    // coroutine's own frame, so it can be tested afterwards before any member is touched.
    QPointer<RemoteDictionaryManager> self(this);
    auto pending = get_(std::move(request));
    const HttpGetResult result = co_await pending;
    if (!self) co_return;

    if (!result.reply) {
        qCCritical(logger()).noquote() << "System dictionary fetch error:" << result.error;
        co_return;
    }
    const HttpGetReply& reply = *result.reply;
    // A 304 has no body to decode, so it has to leave before the status and JSON checks; the
    // groups and the tag stay as they are.
    if (reply.status == 304) {
        qCDebug(logger()) << "System dictionary unchanged (304)";
        co_return;
    }
    if (reply.status != 200) {
        qCCritical(logger()).noquote() << QStringLiteral("System dictionary fetch failed: HTTP %1").arg(reply.status);
        co_return;
    }
    QString error;
    // Decoded into a local first, so a malformed body leaves the list in use untouched.
    auto response = RemoteDictionaryResponse::decode(reply.body, &error);
    if (!response) {
        qCCritical(logger()).noquote() << "System dictionary fetch error:" << error;
        co_return;
    }
    // Copied, not moved, because the log line at the end still reads the size of response->groups.
    cachedGroups_ = response->groups;
    const auto etag = reply.header("ETag");
    // A reply without a tag clears the old one. If kept, it would describe an earlier list, and a
    // 304 for it would confirm the wrong content.
    lastETag_ = etag ? std::optional<QString>(QString::fromUtf8(*etag)) : std::nullopt;
    // The bytes belong to result in this frame and outlast the wait. After it only locals are
    // read, so the guard needs no second test.
    co_await writeSystemDictionaryCache(reply.body);
    qCInfo(logger()).noquote() << QStringLiteral("System dictionary updated: v%1, %2 groups")
                                      .arg(response->version)
                                      .arg(response->groups.size());
}

QCoro::Task<void> RemoteDictionaryManager::writeSystemDictionaryCache(const QByteArray& body) {
    if (!cacheFilePath_) co_return;
    // `body` is copied here, before the first suspension, so the caller's bytes may go.
    auto written = writer_.run([path = *cacheFilePath_, body] {
        // This part runs on the worker and uses only its captured copies, no member of the
        // manager.
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            qCCritical(logger()).noquote() << "Failed to cache system dictionary:"
                                           << QStringLiteral("could not create the folder %1").arg(folder);
            return;
        }
        // Written beside the old file and renamed over it, so no reader sees half a file.
        QSaveFile file(path);
        // The tests run in order and stop at the first failure, so a short write never reaches
        // commit. QSaveFile then discards its temporary file and the previous cache stays in
        // place.
        if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit()) {
            qCCritical(logger()).noquote() << "Failed to cache system dictionary:" << file.errorString();
        }
    });
    co_await written;
}

}  // namespace murvo
