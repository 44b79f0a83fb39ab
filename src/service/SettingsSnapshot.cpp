/*
 * Packs a fixed set of user settings into one header text and caches it. build() does the reading
 * and encoding; current() builds on first need, and refresh() replaces the cache, either directly
 * or through the observer on the defaults. The mutex guards the cache and its flags, because
 * readers and the rebuild may be on different threads.
 */
#include "service/SettingsSnapshot.h"

#include "data/SettingsKeys.h"
#include "platform/UserDefaults.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>

namespace murvo {

SettingsSnapshot::SettingsSnapshot(UserDefaults& defaults) : defaults_(defaults) {}

// The handler captures `this` but is tied to the application object, so Qt would go on calling it
// after this object is gone.
SettingsSnapshot::~SettingsSnapshot() { QObject::disconnect(connection_); }

SettingsSnapshot& SettingsSnapshot::shared() {
    // Never deleted, so requests still running during exit do not meet a destroyed snapshot.
    static SettingsSnapshot* snapshot = new SettingsSnapshot(UserDefaults::standard());
    return *snapshot;
}

QString SettingsSnapshot::build(const UserDefaults& d) {
    auto flag = [&](const char* key) { return d.boolValue(QString::fromLatin1(key), false); };
    // Read as a stored object: only a real Boolean counts.
    auto strictFlag = [&](const char* key, bool fallback) {
        const QVariant v = d.value(QString::fromLatin1(key));
        return v.typeId() == QMetaType::Bool ? v.toBool() : fallback;
    };
    // Numbers are accepted in their text form, so a stored 5 is sent as "5"; an absent value or
    // one of another type gives the fallback.
    auto text = [&](const char* key, const char* fallback) {
        const QVariant v = d.value(QString::fromLatin1(key));
        if (v.typeId() == QMetaType::QString) return v.toString();
        if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Double) return v.toString();
        return QString::fromLatin1(fallback);
    };
    qint64 retention = d.integerValue(QString::fromLatin1(keys::retentionDays), 0);
    // Zero stands for "not set" as well as for a stored 0; both, like negative values, are sent as
    // 30.
    if (retention <= 0) retention = 30;

    const QJsonObject object{
        {QStringLiteral("screenContextEnabled"), flag(keys::screenContextEnabled)},
        {QStringLiteral("alwaysListening"), flag(keys::alwaysListening)},
        {QStringLiteral("showIndicatorMicLabel"), flag(keys::showIndicatorMicLabel)},
        {QStringLiteral("showIndicatorModeLabel"), strictFlag(keys::showIndicatorModeLabel, true)},
        {QStringLiteral("enableSoundEffects"), flag(keys::enableSoundEffects)},
        {QStringLiteral("saveAudioRecording"), strictFlag(keys::saveAudioRecording, true)},
        {QStringLiteral("showInDock"), flag(keys::showInDock)},
        {QStringLiteral("speechLanguage"), text(keys::speechLanguage, "zh-TW")},
        {QStringLiteral("appearanceMode"), text(keys::appearanceMode, "system")},
        {QStringLiteral("polishProvider"), text(keys::polishProvider, "gemini")},
        {QStringLiteral("sttProvider"), text(keys::sttProvider, "openai")},
        {QStringLiteral("systemVolumeMode"), text(keys::systemVolumeMode, "low")},
        {QStringLiteral("retentionDays"), retention},
        {QStringLiteral("onboardingCompleted"), flag(keys::onboardingCompleted)},
    };
    const QByteArray json = QJsonDocument(object).toJson(QJsonDocument::Compact);
    if (json.isEmpty()) return {};
    // Base64 is plain ASCII, so the conversion is exact and text in any language fits in a header.
    return QString::fromLatin1(json.toBase64());
}

QString SettingsSnapshot::current() {
    std::lock_guard lock(lock_);
    // A flag of its own rather than a test for empty text: a build that came out empty counts as
    // done and is not repeated on every request.
    if (!built_) {
        cached_ = build(defaults_);
        built_ = true;
    }
    return cached_;
}

void SettingsSnapshot::refresh() {
    // Built before taking the lock, so a request asking for the cached text does not wait while
    // the defaults are read.
    QString fresh = build(defaults_);
    std::lock_guard lock(lock_);
    cached_ = std::move(fresh);
    built_ = true;
}

void SettingsSnapshot::installObserver() {
    std::lock_guard lock(lock_);
    if (observerInstalled_) return;
    // The application object must exist by now, since it is the receiver whose thread runs the
    // handler: directly when the change is made on that thread, queued when it is made on another.
    observerInstalled_ = true;
    // Rebuilt on the main thread, whichever thread changed the defaults.
    connection_ = QObject::connect(&defaults_, &UserDefaults::changed, QCoreApplication::instance(), [this] { refresh(); },
                                   Qt::AutoConnection);
}

QString currentSettingsSnapshot() { return SettingsSnapshot::shared().current(); }

}  // namespace murvo
