#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <mutex>
#include <optional>

namespace murvo {

// The program's user defaults: registered defaults kept in memory (never written), stored
// values kept in a JSON file that is replaced atomically. Keys are used verbatim, "/" and
// "." included. Values are Booleans, integers, floating-point numbers, texts, data,
// dates, arrays and dictionaries of those; data is stored as {"$data": base64} and dates
// as {"$date": ISO 8601}, so each value reads back with the type it was written with
// (a floating-point value that happens to be whole reads back as an integer, which the
// typed reads below accept).
//
// Thread-safe. changed(key) is emitted on the thread that made the change.
class UserDefaults : public QObject {
    Q_OBJECT
public:
    // Uses `filePath` (created with its folder on the first write).
    explicit UserDefaults(QString filePath, QObject* parent = nullptr);
    // Writes pending changes.
    ~UserDefaults() override;

    // The program's defaults: $XDG_CONFIG_HOME/ai.murvo.app/defaults.json, created on first use.
    static UserDefaults& standard();
    static QString standardFilePath();

    const QString& filePath() const { return filePath_; }

    // Set when the file existed but could not be read; the damaged file was moved aside
    // to damagedFilePath() and the program started with no stored values.
    const QString& loadError() const { return loadError_; }
    const QString& damagedFilePath() const { return damagedFilePath_; }

    void registerDefaults(const QVariantMap& defaults);
    QVariantMap registeredDefaults() const;

    // Stored value, else registered default, else an invalid QVariant.
    QVariant value(const QString& key) const;
    bool hasStoredValue(const QString& key) const;
    // The stored values only, without the registered defaults.
    QVariantMap persistentDomain() const;

    void setValue(const QString& key, const QVariant& value);
    void remove(const QString& key);

    // Typed reads: `fallback` when the key has no value or one of an unusable type.
    bool boolValue(const QString& key, bool fallback = false) const;
    qint64 integerValue(const QString& key, qint64 fallback = 0) const;
    double doubleValue(const QString& key, double fallback = 0.0) const;
    QString stringValue(const QString& key, const QString& fallback = {}) const;
    QByteArray dataValue(const QString& key, const QByteArray& fallback = {}) const;
    QDateTime dateValue(const QString& key, const QDateTime& fallback = {}) const;
    QVariantList arrayValue(const QString& key, const QVariantList& fallback = {}) const;
    QVariantMap dictionaryValue(const QString& key, const QVariantMap& fallback = {}) const;
    std::optional<QString> optionalString(const QString& key) const;

    // Writes pending changes now. Answers false (and logs) when the file cannot be written.
    bool synchronize();

    // The file's format, in memory: what load() and synchronize() read and write. decodeFile
    // answers the stored values, or nullopt with `error` set when the bytes are not a defaults file.
    static std::optional<QVariantMap> decodeFile(const QByteArray& bytes, QString* error = nullptr);
    static QByteArray encodeFile(const QVariantMap& values);

signals:
    void changed(const QString& key);

private:
    void load();
    void scheduleWrite();

    QString filePath_;
    QString loadError_;
    QString damagedFilePath_;
    mutable std::recursive_mutex mutex_;
    QVariantMap registered_;
    QVariantMap stored_;
    bool dirty_ = false;
    bool writeScheduled_ = false;
};

}  // namespace murvo
