#pragma once

#include "data/FetchDescriptor.h"
#include "data/PersistentModel.h"

#include <QString>

#include <memory>

namespace murvo {

class DictationMode;

// A site host pattern that selects its mode. Setting its mode adds it to that mode's
// collection (and inserts it into the mode's context when it belongs to none yet);
// deleting it takes it out of the collection and leaves the mode alone.
class URLBinding final : public PersistentModel {
public:
    explicit URLBinding(QString pattern);

    static const ModelSchema& schema();
    static const ModelSchema* schemaPtr() { return &schema(); }
    const ModelSchema& modelSchema() const override { return schema(); }

    Ptr<DictationMode> mode() const { return mode_.lock(); }
    void setMode(const Ptr<DictationMode>& mode);

    struct Key;

    MURVO_STORED_PROPERTY(QString, pattern, setPattern);

protected:
    void resolveRelationships(ModelContext& context) override;
    std::vector<Ptr<PersistentModel>> relatedObjects() const override;
    void didDelete() override;
    void didUndelete() override;

private:
    URLBinding() = default;
    void link(const Ptr<DictationMode>& mode);

    std::weak_ptr<DictationMode> mode_;
    qint64 modeKey_ = 0;  // the mode's primary key as stored, until linked
};

struct URLBinding::Key {
    static constexpr Field<URLBinding, QString> pattern{"pattern"};
    static constexpr Field<URLBinding, qint64> mode{"mode"};
};

}  // namespace murvo
