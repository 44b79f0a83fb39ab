/*
 * Keeps a binding and its mode pointing at each other. The binding holds a weak pointer plus the
 * mode's primary key, while the mode's urlBindings_ list holds the binding. Changes of mode go
 * through link(), which updates both sides, whether they come from setMode(), from resolving a
 * stored key or from an undelete. The schema reads and writes the relationship as a nullable key.
 */
#include "data/URLBinding.h"

#include "data/DictationMode.h"
#include "data/ModelContext.h"

#include <algorithm>

namespace murvo {

URLBinding::URLBinding(QString pattern) {
    pattern_ = std::move(pattern);
}

// Needs the binding to be owned by a shared_ptr already, because shared_from_this() supplies the
// entry for the mode's list. A null mode only detaches: the old list loses the entry and modeKey_
// becomes 0.
void URLBinding::link(const Ptr<DictationMode>& mode) {
    auto self = std::static_pointer_cast<URLBinding>(shared_from_this());
    auto old = mode_.lock();
    if (old && old != mode) {
        auto& members = old->urlBindings_;
        members.erase(std::remove(members.begin(), members.end(), self), members.end());
    }
    mode_ = mode;
    modeKey_ = mode ? mode->persistentModelID().primaryKey : 0;
    // A deleted binding remembers its mode but stays out of the list. The search keeps a repeated
    // link from adding it twice.
    if (mode && !isDeletedFromStore()) {
        auto& members = mode->urlBindings_;
        if (std::find(members.begin(), members.end(), self) == members.end()) members.push_back(self);
    }
}

void URLBinding::setMode(const Ptr<DictationMode>& mode) {
    // The same mode counts as unchanged only while its key equals modeKey_; if the key has changed
    // since the last link, the binding is linked and marked changed again.
    if (mode_.lock() == mode && (!mode || mode->persistentModelID().primaryKey == modeKey_)) return;
    link(mode);
    didChange();
    if (mode && mode->modelContext() && !modelContext()) mode->modelContext()->insert(shared_from_this());
}

void URLBinding::resolveRelationships(ModelContext& context) {
    link(modeKey_ > 0 ? context.model<DictationMode>({QStringLiteral("DictationMode"), modeKey_}) : nullptr);
}

std::vector<Ptr<PersistentModel>> URLBinding::relatedObjects() const {
    if (auto mode = mode_.lock()) return {mode};
    return {};
}

void URLBinding::didDelete() {
    if (auto mode = mode_.lock()) {
        auto& members = mode->urlBindings_;
        // Compares raw pointers and leaves mode_ set, which is what lets didUndelete() put the
        // binding back.
        members.erase(std::remove_if(members.begin(), members.end(), [this](const auto& p) { return p.get() == this; }),
                      members.end());
    }
}

void URLBinding::didUndelete() { link(mode_.lock()); }

const ModelSchema& URLBinding::schema() {
    static const ModelSchema schema{
        "URLBinding",
        {
            makeColumn("pattern", &URLBinding::pattern_),
            ModelColumn{
                "mode",
                [](const PersistentModel& object) {
                    const auto& binding = static_cast<const URLBinding&>(object);
                    auto mode = binding.mode_.lock();
                    // The live mode's key takes precedence, since modeKey_ is only a copy made at
                    // the last link. Keys of 0 or below are stored as null.
                    const qint64 key = mode ? mode->persistentModelID().primaryKey : binding.modeKey_;
                    return key > 0 ? QVariant::fromValue<qint64>(key) : QVariant();
                },
                [](PersistentModel& object, const QVariant& value) {
                    // Only the key is set here; mode() stays as it was until
                    // resolveRelationships() looks the object up.
                    static_cast<URLBinding&>(object).modeKey_ = value.isNull() ? 0 : value.toLongLong();
                },
            },
        },
        -1, nullptr, nullptr, {}, {},
        [] { return Ptr<PersistentModel>(new URLBinding()); },
        1,
        &DictationMode::schemaPtr,
        "mode",
    };
    return schema;
}

}  // namespace murvo
