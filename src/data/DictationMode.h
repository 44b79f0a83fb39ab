#pragma once

#include "data/FetchDescriptor.h"
#include "data/PersistentModel.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <vector>

namespace murvo {

class AppBinding;
class URLBinding;

// A named set of instructions for the language model, chosen by application or site
// binding, as the default, or by hand. `id` is unique: saving a new mode with a stored id
// updates that row. Deleting a mode deletes its bindings.
class DictationMode final : public PersistentModel {
public:
    // id = a fresh UUID, createdAt then updatedAt = now, no bindings.
    DictationMode(QString name, QString customInstructions, std::optional<QString> languageCode,
                  std::optional<QString> outputLanguage, bool isDefault, qint64 sortOrder,
                  std::optional<QString> iconName, bool isEnabled = true);

    static const ModelSchema& schema();
    static const ModelSchema* schemaPtr() { return &schema(); }
    const ModelSchema& modelSchema() const override { return schema(); }

    // True when name and instructions are empty once spaces and tabs are trimmed (line
    // breaks count as content) and the mode has no binding.
    bool isBlank() const;

    // No order among the members is kept. A binding joins through its setMode().
    const std::vector<Ptr<AppBinding>>& appBindings() const { return appBindings_; }
    const std::vector<Ptr<URLBinding>>& urlBindings() const { return urlBindings_; }
    // Takes a member out of the collection, which clears its mode.
    void removeAppBinding(const Ptr<AppBinding>& binding);
    void removeURLBinding(const Ptr<URLBinding>& binding);

    struct Key;

    MURVO_STORED_PROPERTY(QUuid, id, setId);
    MURVO_STORED_PROPERTY(QString, name, setName);
    MURVO_STORED_PROPERTY(QString, customInstructions, setCustomInstructions);
    MURVO_STORED_PROPERTY(std::optional<QString>, languageCode, setLanguageCode);
    MURVO_STORED_PROPERTY(std::optional<QString>, outputLanguage, setOutputLanguage);
    MURVO_STORED_PROPERTY(bool, isDefault, setIsDefault);
    MURVO_STORED_PROPERTY(qint64, sortOrder, setSortOrder);
    MURVO_STORED_PROPERTY(QDateTime, createdAt, setCreatedAt);
    MURVO_STORED_PROPERTY(QDateTime, updatedAt, setUpdatedAt);
    MURVO_STORED_PROPERTY(std::optional<QString>, iconName, setIconName);
    MURVO_STORED_PROPERTY(bool, isEnabled, setIsEnabled);

protected:
    void resolveRelationships(ModelContext& context) override;
    std::vector<Ptr<PersistentModel>> cascadeTargets() const override;
    std::vector<Ptr<PersistentModel>> relatedObjects() const override;

private:
    friend class AppBinding;
    friend class URLBinding;
    DictationMode();

    std::vector<Ptr<AppBinding>> appBindings_;
    std::vector<Ptr<URLBinding>> urlBindings_;
    bool bindingsLoaded_ = false;
};

struct DictationMode::Key {
    static constexpr Field<DictationMode, QUuid> id{"id"};
    static constexpr Field<DictationMode, QString> name{"name"};
    static constexpr Field<DictationMode, QString> customInstructions{"customInstructions"};
    static constexpr Field<DictationMode, std::optional<QString>> languageCode{"languageCode"};
    static constexpr Field<DictationMode, std::optional<QString>> outputLanguage{"outputLanguage"};
    static constexpr Field<DictationMode, bool> isDefault{"isDefault"};
    static constexpr Field<DictationMode, qint64> sortOrder{"sortOrder"};
    static constexpr Field<DictationMode, QDateTime> createdAt{"createdAt"};
    static constexpr Field<DictationMode, QDateTime> updatedAt{"updatedAt"};
    static constexpr Field<DictationMode, std::optional<QString>> iconName{"iconName"};
    static constexpr Field<DictationMode, bool> isEnabled{"isEnabled"};
};

}  // namespace murvo
