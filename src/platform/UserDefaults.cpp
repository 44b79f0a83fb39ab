/*
 * Keeps settings in two maps, stored values and registered defaults, and mirrors the stored ones
 * to a JSON file. The constructor loads the file through decodeFile(); after that reads come from
 * memory. A change updates stored_, marks it dirty and queues one synchronize(), which encodes a
 * snapshot under mutex_ and writes it after releasing the lock. encode() and decode() must stay a
 * matching pair, since together they define how types survive the trip through JSON.
 */
#include "platform/UserDefaults.h"

#include "platform/Log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "UserDefaults")

constexpr char kDataTag[] = "$data";
// Changing this tag would make dates already on disk read back as one-key dictionaries.
constexpr char kDateTag[] = "$date";

// Answers nullopt for a type the file cannot hold. One such element deep inside a list or
// dictionary makes the whole value fail, so nothing is stored in part.
std::optional<QJsonValue> encode(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool: return QJsonValue(value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return QJsonValue(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return QJsonValue(static_cast<qint64>(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float: return QJsonValue(value.toDouble());
    case QMetaType::QString: return QJsonValue(value.toString());
    case QMetaType::QByteArray:
        return QJsonObject{{kDataTag, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QDateTime:
        // Keeps the instant but not the original zone: 14:00 at +02:00 is written as 12:00 with a
        // Z and reads back as UTC.
        return QJsonObject{{kDateTag, value.toDateTime().toUTC().toString(Qt::ISODateWithMs)}};
    case QMetaType::QStringList:
    // Both list types become a plain JSON array, so a QStringList comes back from the file as a
    // QVariantList.
    case QMetaType::QVariantList: {
        QJsonArray array;
        for (const QVariant& element : value.toList()) {
            auto encoded = encode(element);
            if (!encoded) return std::nullopt;
            array.append(*encoded);
        }
        return array;
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            auto encoded = encode(it.value());
            if (!encoded) return std::nullopt;
            object.insert(it.key(), *encoded);
        }
        return object;
    }
    // A null read from the file inside a list or dictionary is written back as null.
    case QMetaType::Nullptr: return QJsonValue(QJsonValue::Null);
    default: return std::nullopt;
    }
}

// The inverse of encode(), apart from the types JSON merges: integer widths come back as LongLong,
// and hashes as QVariantMap.
QVariant decode(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::Bool: return value.toBool();
    case QJsonValue::Double: return value.toVariant();  // LongLong for whole numbers, else double
    case QJsonValue::String: return value.toString();
    case QJsonValue::Array: {
        QVariantList list;
        for (const QJsonValue& element : value.toArray()) list.append(decode(element));
        return list;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        // The tag counts only as the sole key with a text value. {"$data": "AQI="} gives the bytes
        // 1 and 2, while {"$data": 5} or an object with a second key stays a dictionary.
        if (object.size() == 1 && object.contains(kDataTag) && object.value(kDataTag).isString()) {
            return QByteArray::fromBase64(object.value(kDataTag).toString().toLatin1());
        }
        if (object.size() == 1 && object.contains(kDateTag) && object.value(kDateTag).isString()) {
            return QDateTime::fromString(object.value(kDateTag).toString(), Qt::ISODateWithMs);
        }
        QVariantMap map;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) map.insert(it.key(), decode(it.value()));
        return map;
    }
    // A valid variant holding nullptr, not an invalid one: encode() refuses invalid variants, and
    // the list or dictionary around it could then not be written back.
    case QJsonValue::Null: return QVariant::fromValue(nullptr);
    default: return {};
    }
}

// Bool is left out on purpose of the test: the typed reads handle it in a branch of their own.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

}  // namespace

UserDefaults::UserDefaults(QString filePath, QObject* parent) : QObject(parent), filePath_(std::move(filePath)) {
    load();
    if (auto* app = QCoreApplication::instance()) {
        // Needed besides the destructor because the object from standard() is never deleted, so
        // only this flushes its last changes at quit.
        connect(app, &QCoreApplication::aboutToQuit, this, [this] { synchronize(); });
    }
}

UserDefaults::~UserDefaults() { synchronize(); }

QString UserDefaults::standardFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty()) base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/ai.murvo.app/defaults.json");
}

UserDefaults& UserDefaults::standard() {
    static auto* defaults = new UserDefaults(standardFilePath());  // written at quit, lives until exit
    return *defaults;
}

// Fails on a syntax error and also on valid JSON whose root is not an object, such as a list.
// Nulls are dropped at the top level only: {"a": null, "b": [null]} gives just b, whose list still
// holds its null.
std::optional<QVariantMap> UserDefaults::decodeFile(const QByteArray& bytes, QString* error) {
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error == QJsonParseError::NoError && document.isObject()) {
        QVariantMap values;
        const QJsonObject object = document.object();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            // A key stored as null has no value.
            if (!it.value().isNull()) values.insert(it.key(), decode(it.value()));
        }
        return values;
    }
    if (error) {
        *error = parseError.error != QJsonParseError::NoError
                     ? QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset)
                     : QStringLiteral("not a JSON object");
    }
    return std::nullopt;
}

QByteArray UserDefaults::encodeFile(const QVariantMap& values) {
    QJsonObject object;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // A value that cannot be encoded is left out, and the others are still written.
        if (auto encoded = encode(it.value())) object.insert(it.key(), *encoded);
    }
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

// Called from the constructor only, before the object can be shared, so it takes no lock.
void UserDefaults::load() {
    QFile file(filePath_);
    // A missing file is the normal first start: loadError_ stays empty.
    if (!file.exists()) return;
    if (!file.open(QIODevice::ReadOnly)) {
        loadError_ = QStringLiteral("cannot read %1: %2").arg(filePath_, file.errorString());
        qCCritical(lc()) << "User defaults unreadable:" << loadError_;
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    // Empty files land in the damaged branch too, since no bytes at all are a parse error.
    if (auto values = decodeFile(bytes, &loadError_)) {
        stored_ = std::move(*values);
        return;
    }
    // Keep the damaged file for inspection rather than overwriting it with the next write.
    damagedFilePath_ = filePath_ + QStringLiteral(".damaged-") +
                       QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
    // On failure the path is cleared, so a non-empty damagedFilePath() means the file was moved.
    if (!QFile::rename(filePath_, damagedFilePath_)) {
        qCCritical(lc()) << "Could not move the damaged user defaults aside:" << filePath_;
        damagedFilePath_.clear();
    }
    qCCritical(lc()).noquote() << "User defaults file is damaged (" + loadError_ + "); moved to" << damagedFilePath_
                               << "and starting with no stored values";
}

void UserDefaults::registerDefaults(const QVariantMap& defaults) {
    std::lock_guard lock(mutex_);
    // Merges into earlier registrations, with the newer value winning for a repeated key. Neither
    // changed() nor a write follows, as these values never reach the file.
    for (auto it = defaults.cbegin(); it != defaults.cend(); ++it) registered_.insert(it.key(), it.value());
}

QVariantMap UserDefaults::registeredDefaults() const {
    std::lock_guard lock(mutex_);
    return registered_;
}

QVariant UserDefaults::value(const QString& key) const {
    std::lock_guard lock(mutex_);
    // Presence decides, not content: a stored false or empty text still hides the registered
    // default.
    auto it = stored_.constFind(key);
    if (it != stored_.cend()) return it.value();
    return registered_.value(key);
}

bool UserDefaults::hasStoredValue(const QString& key) const {
    std::lock_guard lock(mutex_);
    return stored_.contains(key);
}

QVariantMap UserDefaults::persistentDomain() const {
    std::lock_guard lock(mutex_);
    return stored_;
}

// Setting an invalid variant is the same as remove(). Otherwise the value is checked, stored under
// the lock and then announced.
void UserDefaults::setValue(const QString& key, const QVariant& value) {
    if (!value.isValid()) {
        remove(key);
        return;
    }
    // Only the success of the encoding matters here; the result is thrown away and synchronize()
    // encodes again.
    if (!encode(value)) {
        qCWarning(lc()) << "Refusing to store a value of unsupported type" << value.typeName() << "under" << key;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        auto it = stored_.constFind(key);
        // The type is compared as well because QVariant treats an integer 1 and a double 1.0 as
        // equal. A true repeat causes no write and no signal. The registered default is not
        // consulted, so storing a value equal to it still stores it.
        if (it != stored_.cend() && it.value() == value && it.value().typeId() == value.typeId()) return;
        stored_.insert(key, value);
        dirty_ = true;
    }
    // Runs after the lock is released, as does the signal, so slots do not hold up other threads
    // that read.
    scheduleWrite();
    emit changed(key);
}

void UserDefaults::remove(const QString& key) {
    {
        std::lock_guard lock(mutex_);
        // Only the stored value goes, so value() falls back to the registered default afterwards.
        // A key without a stored value changes nothing and emits nothing.
        if (stored_.remove(key) == 0) return;
        dirty_ = true;
    }
    scheduleWrite();
    emit changed(key);
}

void UserDefaults::scheduleWrite() {
    {
        std::lock_guard lock(mutex_);
        // synchronize() clears this flag, so ten changes in a row queue a single write.
        if (writeScheduled_) return;
        writeScheduled_ = true;
    }
    // Several changes in one step are written together on the next turn of this object's loop.
    if (QCoreApplication::instance() && thread()->eventDispatcher()) {
        // Runs on the thread this object lives in, whichever thread made the change.
        QMetaObject::invokeMethod(this, [this] { synchronize(); }, Qt::QueuedConnection);
    } else {
        // With no event loop to deliver a queued call, the write happens at once on the calling
        // thread.
        synchronize();
    }
}

bool UserDefaults::synchronize() {
    QByteArray bytes;
    {
        std::lock_guard lock(mutex_);
        // Cleared even when nothing is dirty; otherwise later changes would take a write to be
        // pending and never queue one.
        writeScheduled_ = false;
        if (!dirty_) return true;
        bytes = encodeFile(stored_);
        // Cleared together with taking the snapshot, before the slow write: a change made during
        // the write sets it again and is not lost.
        dirty_ = false;
    }
    QDir().mkpath(QFileInfo(filePath_).absolutePath());
    // The bytes go to a temporary file that replaces the real one in commit(), so a failed write
    // leaves the previous file whole.
    QSaveFile file(filePath_);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        qCCritical(lc()) << "Could not write the user defaults to" << filePath_ << ":" << file.errorString();
        std::lock_guard lock(mutex_);
        // Marks the values as unsaved again, so the next change, explicit call or quit tries once
        // more.
        dirty_ = true;
        return false;
    }
    return true;
}

// Numbers count as true unless zero, so 0.5 is true. Texts are not interpreted: a stored "true"
// gives the fallback.
bool UserDefaults::boolValue(const QString& key, bool fallback) const {
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    if (isNumber(v)) return v.toDouble() != 0.0;
    return fallback;
}

qint64 UserDefaults::integerValue(const QString& key, qint64 fallback) const {
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1 : 0;
    // The cast cuts towards zero, 2.9 to 2 and -2.9 to -2, whereas QVariant's own toLongLong()
    // would round 2.9 to 3.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return static_cast<qint64>(v.toDouble());
    if (isNumber(v)) return v.toLongLong();
    return fallback;
}

double UserDefaults::doubleValue(const QString& key, double fallback) const {
    const QVariant v = value(key);
    // Accepts integers too, because a stored 2.0 returns from the file as the integer 2.
    if (isNumber(v)) return v.toDouble();
    if (v.typeId() == QMetaType::Bool) return v.toBool() ? 1.0 : 0.0;
    return fallback;
}

QString UserDefaults::stringValue(const QString& key, const QString& fallback) const {
    return optionalString(key).value_or(fallback);
}

// Only real texts count: a stored 42 gives nullopt rather than "42", while an empty text is
// returned as it is.
std::optional<QString> UserDefaults::optionalString(const QString& key) const {
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QString) return v.toString();
    return std::nullopt;
}

QByteArray UserDefaults::dataValue(const QString& key, const QByteArray& fallback) const {
    const QVariant v = value(key);
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray();
    return fallback;
}

QDateTime UserDefaults::dateValue(const QString& key, const QDateTime& fallback) const {
    const QVariant v = value(key);
    // A tagged date whose text does not parse is decoded to an invalid QDateTime, which is treated
    // here like a missing value.
    if (v.typeId() == QMetaType::QDateTime && v.toDateTime().isValid()) return v.toDateTime();
    return fallback;
}

QVariantList UserDefaults::arrayValue(const QString& key, const QVariantList& fallback) const {
    const QVariant v = value(key);
    // Both types occur for the same key: a QStringList as set in this run, a QVariantList once
    // read from the file.
    if (v.typeId() == QMetaType::QVariantList || v.typeId() == QMetaType::QStringList) return v.toList();
    return fallback;
}

QVariantMap UserDefaults::dictionaryValue(const QString& key, const QVariantMap& fallback) const {
    const QVariant v = value(key);
    // Likewise a hash set in this run is a map after the next load.
    if (v.typeId() == QMetaType::QVariantMap || v.typeId() == QMetaType::QVariantHash) return v.toMap();
    return fallback;
}

}  // namespace murvo
