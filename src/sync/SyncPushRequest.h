#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace murvo {

// The body of a push: the local changes the service should learn. Each record's only
// behaviour is its JSON form. An absent value is either left out or written as null, fixed
// per member; an absent list and an empty one stay distinct.

struct SyncDictionaryWordPush {
    QString word;
    std::optional<QString> category;  // null when none
    QString updatedAt;

    QJsonObject toJson() const;
};

struct SyncDictionaryCategoryPush {
    QString name;
    std::optional<QString> originalName;  // null when none
    QString icon;
    QString updatedAt;

    QJsonObject toJson() const;
};

struct SyncDictionaryPush {
    std::optional<std::vector<SyncDictionaryWordPush>> upsert;
    std::optional<std::vector<QString>> deleted;  // "delete" on the wire
    std::optional<std::vector<SyncDictionaryCategoryPush>> categories;
    std::optional<std::vector<QString>> deleteCategories;

    QJsonObject toJson() const;
};

struct SyncAppBindingPush {
    QString bundleId;
    QString displayName;

    QJsonObject toJson() const;
};

struct SyncUrlBindingPush {
    QString pattern;

    QJsonObject toJson() const;
};

struct SyncModePush {
    QString clientId;  // upper-case hyphenated UUID
    QString name;
    QString customInstructions;
    QString languageCode;
    std::optional<QString> outputLanguage;  // left out when none
    bool isDefault = false;
    bool isEnabled = true;
    qint64 sortOrder = 0;
    QString iconName;
    std::vector<SyncAppBindingPush> appBindings;
    std::vector<SyncUrlBindingPush> urlBindings;
    QString updatedAt;

    QJsonObject toJson() const;
};

struct SyncModesPush {
    std::optional<std::vector<SyncModePush>> upsert;
    std::optional<std::vector<QString>> deleted;  // "delete" on the wire

    QJsonObject toJson() const;
};

struct SyncPreferencePush {
    QString key;
    QString value;  // the setting's value as JSON text
    QString updatedAt;

    QJsonObject toJson() const;
};

struct SyncPushRequest {
    std::optional<SyncDictionaryPush> dictionary;
    std::optional<SyncModesPush> modes;
    std::optional<std::vector<SyncPreferencePush>> preferences;

    QJsonObject toJson() const;
    // Nothing to send: every part absent or made only of absent or empty lists.
    bool isEmpty() const;
};

}  // namespace murvo
