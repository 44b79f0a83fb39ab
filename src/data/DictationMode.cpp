/*
 * Implements a mode and its side of the link to its app and URL bindings. A binding holds the link
 * and the mode keeps a collection of them, so removal here goes through the binding's setMode(). A
 * stored mode starts with empty collections, which resolveRelationships() fills once by fetching
 * the bindings that carry its key.
 */
#include "data/DictationMode.h"

#include "data/AppBinding.h"
#include "data/ModelContext.h"
#include "data/URLBinding.h"
#include "platform/Clock.h"

namespace murvo {

namespace {

// Spaces (every Unicode space separator) and tabs; line breaks are content.
QString trimmedHorizontally(const QString& text) {
    // The category test also covers the no-break space and the ideographic space. A line feed is a
    // control character and stays, so " \n " is trimmed to "\n".
    auto isBlank = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    // For text of blanks only, the first loop runs begin up to end, which leaves an empty result.
    return text.mid(begin, end - begin);
}

}  // namespace

// Used by the schema's factory. bindingsLoaded_ stays false here, so resolveRelationships() will
// fetch the bindings.
DictationMode::DictationMode() { isEnabled_ = true; }

DictationMode::DictationMode(QString name, QString customInstructions, std::optional<QString> languageCode,
                             std::optional<QString> outputLanguage, bool isDefault, qint64 sortOrder,
                             std::optional<QString> iconName, bool isEnabled) {
    id_ = QUuid::createUuid();
    name_ = std::move(name);
    customInstructions_ = std::move(customInstructions);
    languageCode_ = std::move(languageCode);
    outputLanguage_ = std::move(outputLanguage);
    isDefault_ = isDefault;
    sortOrder_ = sortOrder;
    createdAt_ = defaultClock().wallNow();
    updatedAt_ = defaultClock().wallNow();
    iconName_ = std::move(iconName);
    isEnabled_ = isEnabled;
    // A mode just created has no stored bindings, so the later fetch is skipped.
    bindingsLoaded_ = true;
}

// Looks at the collections as they stand and fetches nothing. A name of "\n" alone already makes
// the mode not blank.
bool DictationMode::isBlank() const {
    return trimmedHorizontally(name_).isEmpty() && trimmedHorizontally(customInstructions_).isEmpty() &&
           appBindings_.empty() && urlBindings_.empty();
}

void DictationMode::removeAppBinding(const Ptr<AppBinding>& binding) {
    // A null binding, or one that belongs to another mode, is ignored; without the owner check
    // this call would unlink it from that other mode.
    if (binding && binding->mode().get() == this) binding->setMode(nullptr);
}

void DictationMode::removeURLBinding(const Ptr<URLBinding>& binding) {
    if (binding && binding->mode().get() == this) binding->setMode(nullptr);
}

void DictationMode::resolveRelationships(ModelContext& context) {
    // Without a valid ID there is no key to search by. The flag stays false in that case, so a
    // later call can still load the bindings.
    if (bindingsLoaded_ || !persistentModelID().isValid()) return;
    // Set before the fetches, so a nested call made while they run returns at once.
    bindingsLoaded_ = true;
    // Reading the bindings links each of them to this mode.
    const qint64 key = persistentModelID().primaryKey;
    context.fetch<AppBinding>({AppBinding::Key::mode == key, {}, std::nullopt, 0});
    context.fetch<URLBinding>({URLBinding::Key::mode == key, {}, std::nullopt, 0});
}

// Returns a new list, so the caller can go through it while deletions shrink the two collections.
std::vector<Ptr<PersistentModel>> DictationMode::cascadeTargets() const {
    std::vector<Ptr<PersistentModel>> targets(appBindings_.begin(), appBindings_.end());
    targets.insert(targets.end(), urlBindings_.begin(), urlBindings_.end());
    return targets;
}

std::vector<Ptr<PersistentModel>> DictationMode::relatedObjects() const { return cascadeTargets(); }

const ModelSchema& DictationMode::schema() {
    // The bindings' schemas are passed as function addresses, so building this one does not call
    // theirs. "mode" is the field in AppBinding that holds this mode's key.
    static const ModelSchema schema{
        "DictationMode",
        {
            makeColumn("id", &DictationMode::id_),
            makeColumn("name", &DictationMode::name_),
            makeColumn("customInstructions", &DictationMode::customInstructions_),
            makeColumn("languageCode", &DictationMode::languageCode_),
            makeColumn("outputLanguage", &DictationMode::outputLanguage_),
            makeColumn("isDefault", &DictationMode::isDefault_),
            makeColumn("sortOrder", &DictationMode::sortOrder_),
            makeColumn("createdAt", &DictationMode::createdAt_),
            makeColumn("updatedAt", &DictationMode::updatedAt_),
            makeColumn("iconName", &DictationMode::iconName_),
            makeColumn("isEnabled", &DictationMode::isEnabled_),
        },
        0, nullptr, nullptr, {},
        {{&AppBinding::schemaPtr, "mode"}, {&URLBinding::schemaPtr, "mode"}},
        [] { return Ptr<PersistentModel>(new DictationMode()); },
        0,
    };
    return schema;
}

}  // namespace murvo
