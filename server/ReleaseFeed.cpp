/*
 * Holds at most one release in memory and serves it over HTTP. The control PUT checks and decodes
 * an upload, then replaces the held release, and DELETE removes it. The two GET routes read it
 * through current(), one for its description and one for its bytes. A mutex guards the value
 * because the server runs handlers on several threads.
 */
#include "ReleaseFeed.h"

#include "MurvoService.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <stdexcept>

namespace murvo {

void ReleaseFeed::offer(Release release) {
    std::lock_guard lock(mutex_);
    release_ = std::move(release);
}

void ReleaseFeed::withdraw() {
    std::lock_guard lock(mutex_);
    release_.reset();
}

// Answers a copy, archive bytes included, so a handler can build its reply after the lock is gone
// while offer() or withdraw() changes the held release.
std::optional<ReleaseFeed::Release> ReleaseFeed::current() const {
    std::lock_guard lock(mutex_);
    return release_;
}

namespace {

const char kFeedPath[] = "/api/v1/releases/linux";
const char kArchivePath[] = "/api/v1/releases/linux/archive";

void replyObject(httplib::Response& res, int status, const QJsonObject& body) {
    res.status = status;
    res.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json");
}

}  // namespace

// The feed names the archive by a path of this service; no token is needed, so a signed-out
// program updates too.
void MurvoService::releaseRoutes() {
    api("GET", kFeedPath, [this](Call& c) {
        const auto release = releases_.current();
        // Having no release is a normal answer here: status 200 with an empty object, where the
        // archive route answers 404.
        if (!release) return replyObject(c.res, 200, QJsonObject{});
        // The size counts the decoded archive bytes, not the base64 text that was uploaded.
        replyObject(c.res, 200,
                    QJsonObject{{QStringLiteral("version"), QString::fromStdString(release->version)},
                                {QStringLiteral("archive"), QString::fromLatin1(kArchivePath)},
                                {QStringLiteral("signature"), QString::fromStdString(release->signature)},
                                {QStringLiteral("size"), qint64(release->archive.size())}});
    });
    api("GET", kArchivePath, [this](Call& c) {
        // This is a fresh snapshot, so the bytes are those held now, even if the feed described an
        // earlier release.
        const auto release = releases_.current();
        if (!release) {
            c.res.status = 404;
            c.res.set_content("no release is offered", "text/plain; charset=utf-8");
            return;
        }
        c.res.status = 200;
        c.res.set_content(release->archive, "application/gzip");
    });
    control("PUT", "/__control/release", [this](const httplib::Request& req, httplib::Response& res) {
        QJsonParseError error{};
        const auto doc = QJsonDocument::fromJson(QByteArray::fromStdString(req.body), &error);
        // Every check throws before offer() is reached, so a refused body leaves the current
        // release in place.
        if (error.error != QJsonParseError::NoError || !doc.isObject()) throw std::invalid_argument("body must be a JSON object");
        const auto o = doc.object();
        const QString version = o.value(QStringLiteral("version")).toString();
        if (version.isEmpty()) throw std::invalid_argument("version must be a non-empty string");
        // Without the abort option Qt skips characters outside the base64 alphabet and would
        // accept a damaged archive.
        const auto archive = QByteArray::fromBase64Encoding(o.value(QStringLiteral("archiveBase64")).toString().toLatin1(),
                                                            QByteArray::AbortOnBase64DecodingErrors);
        if (!archive) throw std::invalid_argument("archiveBase64 must be base64");
        releases_.offer({version.toStdString(), (*archive).toStdString(),
                         o.value(QStringLiteral("signature")).toString().toStdString()});
        replyObject(res, 200, QJsonObject{{QStringLiteral("ok"), true}});
    });
    control("DELETE", "/__control/release", [this](const httplib::Request&, httplib::Response& res) {
        releases_.withdraw();
        replyObject(res, 200, QJsonObject{{QStringLiteral("ok"), true}});
    });
}

}  // namespace murvo
