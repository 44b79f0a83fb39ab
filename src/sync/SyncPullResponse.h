#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>
#include <vector>

namespace murvo {

// The service's two sync replies as read by the client. decode() throws DecodingError for a
// reply that lacks a required member, holds null there or a value of another JSON type;
// an optional member reads missing and null alike as no value. Unknown members are ignored.
// Timestamps stay text here.

struct SyncPushResponse {
    bool ok = false;     // not acted on: a 200 reply that decodes is a successful push
    QString serverTime;  // only logged

    static SyncPushResponse decode(const QJsonObject& json);
};

struct SyncDictionaryWordPull {
    QString word;
    std::optional<QString> category;
    bool isDeleted = false;
    QString updatedAt;
    std::optional<QString> createdAt;
};

struct SyncDictionaryCategoryPull {
    QString name;
    std::optional<QString> originalName;
    QString icon;
    bool isDeleted = false;
    QString updatedAt;
};

struct SyncAppBindingPull {
    QString bundleId;
    QString displayName;
};

struct SyncUrlBindingPull {
    QString pattern;
};

struct SyncModePull {
    QString clientId;
    QString name;
    QString customInstructions;
    std::optional<QString> languageCode;
    std::optional<QString> outputLanguage;
    bool isDefault = false;
    bool isEnabled = true;
    qint64 sortOrder = 0;
    std::optional<QString> iconName;
    std::vector<SyncAppBindingPull> appBindings;
    std::vector<SyncUrlBindingPull> urlBindings;
    bool isDeleted = false;
    QString updatedAt;
};

struct SyncPreferencePull {
    QString key;    // a setting's name, possibly followed by ":" and a platform tag
    QString value;  // JSON text
    QString updatedAt;
};

struct SyncPullResponse {
    std::vector<SyncDictionaryWordPull> dictionary;
    std::vector<SyncDictionaryCategoryPull> dictionaryCategories;
    std::vector<SyncModePull> modes;
    std::vector<SyncPreferencePull> preferences;
    QString serverTime;  // opaque: stored and sent back as the next "since"

    static SyncPullResponse decode(const QJsonObject& json);
};

}  // namespace murvo
