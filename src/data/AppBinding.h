#pragma once

#include "data/FetchDescriptor.h"
#include "data/PersistentModel.h"

#include <QString>

#include <memory>

namespace murvo {

class DictationMode;

// An application (by bundle identifier) that selects its mode. Setting its mode adds it to that mode's
// collection (and inserts it into the mode's context when it belongs to none yet);
// deleting it takes it out of the collection and leaves the mode alone.
class AppBinding final : public PersistentModel {
public:
    explicit AppBinding(QString bundleID, QString displayName);

    static const ModelSchema& schema();
    static const ModelSchema* schemaPtr() { return &schema(); }
    const ModelSchema& modelSchema() const override { return schema(); }

    Ptr<DictationMode> mode() const { return mode_.lock(); }
    void setMode(const Ptr<DictationMode>& mode);

    struct Key;

    MURVO_STORED_PROPERTY(QString, bundleID, setBundleID);
    MURVO_STORED_PROPERTY(QString, displayName, setDisplayName);

protected:
    void resolveRelationships(ModelContext& context) override;
    std::vector<Ptr<PersistentModel>> relatedObjects() const override;
    void didDelete() override;
    void didUndelete() override;

private:
    AppBinding() = default;
    void link(const Ptr<DictationMode>& mode);

    std::weak_ptr<DictationMode> mode_;
    qint64 modeKey_ = 0;  // the mode's primary key as stored, until linked
};

struct AppBinding::Key {
    static constexpr Field<AppBinding, QString> bundleID{"bundleID"};
    static constexpr Field<AppBinding, QString> displayName{"displayName"};
    static constexpr Field<AppBinding, qint64> mode{"mode"};
};

}  // namespace murvo
