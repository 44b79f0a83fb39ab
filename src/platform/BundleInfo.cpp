/*
 * Builds one JSON object from compiled-in values overlaid with an optional file, and caches it for
 * the process. bundleInfo() loads it on first use and hands out copies, and the identifier and
 * version getters read through it. infoMutex() guards both the cache and the path override, so
 * loadInfo() must run with it held.
 */
#include "platform/BundleInfo.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

#include <mutex>

#ifndef MURVO_VERSION
#define MURVO_VERSION "0.0.0"
#endif

namespace murvo {

namespace {

std::mutex& infoMutex() {
    static std::mutex mutex;
    return mutex;
}

std::optional<QJsonObject>& cachedInfo() {
    static std::optional<QJsonObject> info;
    return info;
}

std::optional<QString>& pathOverride() {
    static std::optional<QString> path;
    return path;
}

// Returns an empty object when the file can't be opened or isn't a JSON object, which leaves the
// compiled-in values in force.
QJsonObject readInfoFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        qCWarning(logCategory("BundleInfo")) << "Ignoring" << path << "- not a JSON object:" << error.errorString();
        return {};
    }
    return document.object();
}

QJsonObject loadInfo() {
    QJsonObject info{
        {QStringLiteral("CFBundleIdentifier"), QStringLiteral("ai.murvo.app")},
        {QStringLiteral("CFBundleShortVersionString"), QStringLiteral(MURVO_VERSION)},
    };
    QString path;
    // An override counts even when empty: path then stays empty and no file is read. The installed
    // places are searched only without one, and need a QCoreApplication to give the directory.
    if (pathOverride()) {
        path = *pathOverride();
    } else if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        for (const QString& candidate : {dir + QStringLiteral("/Info.json"), dir + QStringLiteral("/../share/murvo/Info.json")}) {
            if (QFile::exists(candidate)) {
                path = candidate;
                break;
            }
        }
    }
    if (!path.isEmpty()) {
        const QJsonObject installed = readInfoFile(path);
        // insert() replaces equal keys: a file holding only a version "2.1" changes that and keeps
        // the compiled-in identifier.
        for (auto it = installed.begin(); it != installed.end(); ++it) info.insert(it.key(), it.value());
    }
    return info;
}

}  // namespace

QJsonObject bundleInfo() {
    std::lock_guard lock(infoMutex());
    if (!cachedInfo()) cachedInfo() = loadInfo();
    return *cachedInfo();
}

QString bundleIdentifier() {
    const QJsonValue value = bundleInfo().value(QStringLiteral("CFBundleIdentifier"));
    // The file may have replaced the default with an empty text or another type, hence the second
    // fallback.
    if (value.isString() && !value.toString().isEmpty()) return value.toString();
    return QStringLiteral("ai.murvo.app");
}

std::optional<QString> bundleShortVersion() {
    const QJsonValue value = bundleInfo().value(QStringLiteral("CFBundleShortVersionString"));
    if (value.isString()) return value.toString();
    return std::nullopt;
}

void setBundleInfoPathForTesting(const QString& path) {
    std::lock_guard lock(infoMutex());
    pathOverride() = path;
    cachedInfo().reset();
}

}  // namespace murvo
