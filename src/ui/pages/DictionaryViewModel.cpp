#include "ui/pages/DictionaryViewModel.h"

#include "data/DictionaryCategories.h"
#include "data/DictionaryCategoryMeta.h"
#include "data/DictionaryTerms.h"
#include "data/ModelContainer.h"
#include "data/SyncMarker.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "ui/pages/DictionaryViewState.h"

#include <QSet>

namespace murvo {

namespace {

MURVO_LOG_CATEGORY(lc, "DictionaryViewModel")

using Key = DictionaryWord::Key;

QDateTime now() { return defaultClock().wallNow(); }

bool isTrimmedAway(QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; }

QVariant toVariant(const std::optional<QString>& value) { return value ? QVariant(*value) : QVariant(); }

std::optional<QString> fromVariant(const QVariant& value) {
    if (value.isNull() || !value.isValid()) return std::nullopt;
    return value.toString();
}

// The texts of the words in `category`, as stored; none when the fetch fails.
std::optional<QStringList> wordsInCategory(const QString& category, ModelContext& context) {
    auto words = context.fetch<DictionaryWord>({Key::category == std::optional<QString>(category), {}, {}, 0});
    if (!words) return std::nullopt;
    QStringList texts;
    for (const auto& word : *words) texts << word->word();
    return texts;
}

}  // namespace

DictionaryViewModel::DictionaryViewModel(QObject* parent) : QObject(parent) {}

DictionaryViewModel::DictionaryViewModel(SyncMarker& marker, QObject* parent) : QObject(parent), marker_(&marker) {}

DictionaryViewModel::DictionaryViewModel(ModelContext& context, UserDefaults& defaults, Clock& clock,
                                         SyncMarker& marker, NotificationCenter& center, QObject* parent)
    : QObject(parent), marker_(&marker) {
    page_ = new DictionaryViewState(*this, context, defaults, clock, marker, center, this);
}

DictionaryViewModel::~DictionaryViewModel() {
    // The page state watches this object's signals; it goes first.
    delete page_;
}

QObject* DictionaryViewModel::pageObject() const { return page_; }

void DictionaryViewModel::load() {
    if (page_) page_->load();
}

void DictionaryViewModel::listCategory(const QString& name) {
    if (categories_.contains(name)) return;
    listed_ << name;
    setCategories(categories_ + QStringList{name});
}

SyncMarker& DictionaryViewModel::marker() const { return marker_ ? *marker_ : SyncMarker::shared(); }

QString DictionaryViewModel::trimmed(const QString& text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmedAway(text[start])) ++start;
    while (end > start && isTrimmedAway(text[end - 1])) --end;
    return text.mid(start, end - start);
}

bool DictionaryViewModel::failed(const char* what, const QString& reason) {
    const QString message = QStringLiteral("%1 failed: %2").arg(QLatin1String(what), reason);
    qCWarning(lc()).noquote() << message;
    emit changeFailed(message);
    return false;
}

// MARK: - Categories

QStringList DictionaryViewModel::storedCategories(ModelContext& context) {
    const QStringList used = DictionaryTerms::usedCategories(context);
    const QSet<QString> deleted = deletedCategoryNames(context);
    QStringList result;
    QSet<QString> taken;
    for (const QString& name : visibleBuiltInCategories(context)) {
        if (taken.contains(name)) continue;
        taken.insert(name);
        result << name;
    }
    for (const QString& name : used) {
        if (deleted.contains(name) || taken.contains(name)) continue;
        taken.insert(name);
        result << name;
    }
    return result;
}

void DictionaryViewModel::loadCategories(ModelContext& context) {
    listed_.clear();
    setCategories(storedCategories(context));
}

void DictionaryViewModel::reloadCategories(ModelContext& context) {
    using MetaKey = DictionaryCategoryMeta::Key;
    QStringList result = storedCategories(context);
    QStringList kept;
    for (const QString& name : listed_) {
        if (result.contains(name)) continue;
        // Kept while its record is stored: gone or deleted (here or by a pull), it goes too.
        const auto stored =
            context.fetchCount<DictionaryCategoryMeta>(MetaKey::name == name && MetaKey::isDeleted == false);
        if (stored && *stored > 0) kept << name;
    }
    listed_ = kept;
    // Set once: a list that only goes out and back in would rebuild the sidebar's rows.
    setCategories(result + kept);
}

bool DictionaryViewModel::hasCategoryNamed(const QString& name, ModelContext& context, const QString& except) const {
    // The list as shown (with the categories listed but not used yet) and the store, which
    // may be ahead of a list held during a rename.
    for (const QStringList& names : {categories_, storedCategories(context)}) {
        for (const QString& category : names) {
            if (category == except) continue;
            if (name == category || name == categoryDisplayName(category)) return true;
        }
    }
    return false;
}

DictionaryViewModel::CategoryRename DictionaryViewModel::commitCategoryRename(const QString& oldName, const QString& editText,
                                                                             ModelContext& context) {
    const QString newName = trimmed(editText);
    // The field starts with the name shown: a built-in category left as it shows is no
    // rename (it would turn into a custom category under its translated name).
    if (newName.isEmpty() || newName == oldName || newName == categoryDisplayName(oldName)) return CategoryRename::unchanged;
    // Taking another category's name would merge the two and drop the record of this one.
    if (hasCategoryNamed(newName, context, oldName)) {
        failed("Renaming a category", QStringLiteral("another category already has that name"));
        return CategoryRename::nameTaken;
    }
    const auto moved = wordsInCategory(oldName, context);
    if (!moved) {
        failed("Renaming a category", QStringLiteral("the dictionary could not be read"));
        return CategoryRename::failed;
    }
    if (auto status = renameDictionaryCategory(oldName, newName, context); !status) {
        failed("Renaming a category", status.error().message);
        return CategoryRename::failed;
    }
    for (const QString& text : *moved) marker().markWordDirty(text);
    marker().markCategoryDirty(newName);
    if (filterCategory_ == oldName) setFilterCategory(newName);
    loadCategories(context);
    return CategoryRename::renamed;
}

void DictionaryViewModel::deleteCategory(const QString& name, ModelContext& context) {
    const auto cleared = wordsInCategory(name, context);
    if (!cleared) {
        failed("Deleting a category", QStringLiteral("the dictionary could not be read"));
        return;
    }
    if (auto status = deleteDictionaryCategory(name, context); !status) {
        failed("Deleting a category", status.error().message);
        return;
    }
    for (const QString& text : *cleared) marker().markWordDirty(text);
    marker().markCategoryDeleted(name);
    loadCategories(context);
}

// MARK: - Words

bool DictionaryViewModel::editStoredWord(const Ptr<DictionaryWord>& word, const char* what,
                                         const std::function<void(const Ptr<DictionaryWord>&, ModelContext*)>& edit) {
    if (!word || word->isDeletedFromStore()) return failed(what, QStringLiteral("the word no longer exists"));
    ModelContext* own = word->modelContext();
    if (!own) {
        // A word in no store: changed in memory only, there is nothing to save.
        edit(word, nullptr);
        return true;
    }
    if (!own->container()) return failed(what, QStringLiteral("the word belongs to no model store"));
    if (!word->persistentModelID().isValid()) {
        // Not stored yet: its own context saves it first, so the job can work on its row.
        if (auto status = own->save(); !status) return failed(what, status.error().message);
    }
    auto job = own->container()->makeJobContext();
    auto copy = job->model<DictionaryWord>(word->persistentModelID());
    if (!copy) return failed(what, QStringLiteral("the word no longer exists"));
    edit(copy, job.get());
    if (auto status = job->save(); !status) {
        job->rollback();
        return failed(what, status.error().message);
    }
    return true;
}

void DictionaryViewModel::addWord(ModelContext& context) {
    const QString text = trimmed(newWord_);
    if (text.isEmpty()) return;
    if (!context.container()) {
        failed("Adding a word", QStringLiteral("the context belongs to no model store"));
        return;
    }
    auto job = context.container()->makeJobContext();
    // The text is the word's identity: inserting it again would replace the stored row and
    // lose its creation date, its category and how it came in.
    auto stored = job->fetch<DictionaryWord>({Key::word == text, {}, 1, 0});
    if (!stored) {
        failed("Adding a word", stored.error().message);
        return;
    }
    bool changed = true;
    if (stored->empty()) {
        job->insert(std::make_shared<DictionaryWord>(text, newWordCategory_, false));
    } else {
        // Already there: only a category the user chose for it moves it, as a move would.
        const Ptr<DictionaryWord>& existing = stored->front();
        changed = newWordCategory_ && !newWordCategory_->isEmpty() && existing->category() != newWordCategory_;
        if (changed) {
            existing->setCategory(newWordCategory_);
            existing->setUpdatedAt(now());
        }
    }
    if (changed) {
        if (auto status = job->save(); !status) {
            // The typed word stays in the field, so nothing the user typed is lost.
            job->rollback();
            failed("Adding a word", status.error().message);
            return;
        }
    }
    setNewWord(QString());
    setNewWordCategory(std::nullopt);
    if (changed) marker().markWordDirty(text);
}

void DictionaryViewModel::moveWord(const Ptr<DictionaryWord>& word, const std::optional<QString>& category) {
    const bool moved = editStoredWord(word, "Moving a word", [&](const Ptr<DictionaryWord>& stored, ModelContext*) {
        stored->setCategory(category);
        stored->setUpdatedAt(now());
    });
    if (moved) marker().markWordDirty(word->word());
}

void DictionaryViewModel::renameWord(const Ptr<DictionaryWord>& word, const QString& newText) {
    if (!word) return;
    const QString text = trimmed(newText);
    const QString oldText = word->word();
    if (text.isEmpty() || text == oldText) return;
    if (ModelContext* own = word->modelContext()) {
        // The text is the word's identity: taking another word's text would merge the two.
        auto clash = own->fetchCount<DictionaryWord>(Key::word == text);
        if (!clash) {
            failed("Renaming a word", clash.error().message);
            return;
        }
        if (*clash > 0) {
            failed("Renaming a word", QStringLiteral("the dictionary already has that word"));
            return;
        }
    }
    const bool renamed = editStoredWord(word, "Renaming a word", [&](const Ptr<DictionaryWord>& stored, ModelContext*) {
        stored->setWord(text);
        stored->setUpdatedAt(now());
    });
    if (!renamed) return;
    // The old text goes as a deletion, or the next pull would bring it back beside the new one.
    marker().markWordDeleted(oldText);
    marker().markWordDirty(text);
}

void DictionaryViewModel::deleteWord(const Ptr<DictionaryWord>& word, ModelContext& context) {
    if (!word) return;
    const QString text = word->word();
    if (!word->modelContext()) {
        marker().markWordDeleted(text);
        return;
    }
    Q_UNUSED(context);
    const bool deleted = editStoredWord(word, "Deleting a word", [](const Ptr<DictionaryWord>& stored, ModelContext* job) {
        job->remove(stored);
    });
    if (deleted) marker().markWordDeleted(text);
}

// MARK: - Fields

void DictionaryViewModel::setNewWord(const QString& text) {
    if (newWord_ == text) return;
    newWord_ = text;
    emit newWordChanged();
}

void DictionaryViewModel::setNewWordCategory(const std::optional<QString>& category) {
    if (newWordCategory_ == category) return;
    newWordCategory_ = category;
    emit newWordCategoryChanged();
}

void DictionaryViewModel::setShowAddAlert(bool show) {
    if (showAddAlert_ == show) return;
    showAddAlert_ = show;
    emit showAddAlertChanged();
}

void DictionaryViewModel::setFilterCategory(const std::optional<QString>& category) {
    if (filterCategory_ == category) return;
    filterCategory_ = category;
    emit filterCategoryChanged();
}

void DictionaryViewModel::setSortOrder(DictionarySortOrder order) {
    if (sortOrder_ == order) return;
    sortOrder_ = order;
    emit sortOrderChanged();
}

void DictionaryViewModel::setEditingCategory(const std::optional<QString>& category) {
    if (editingCategory_ == category) return;
    editingCategory_ = category;
    emit editingCategoryChanged();
}

void DictionaryViewModel::setEditCategoryText(const QString& text) {
    if (editCategoryText_ == text) return;
    editCategoryText_ = text;
    emit editCategoryTextChanged();
}

void DictionaryViewModel::setCategories(const QStringList& names) {
    if (categories_ == names) return;
    categories_ = names;
    emit categoriesChanged();
}

QVariant DictionaryViewModel::newWordCategoryValue() const { return toVariant(newWordCategory_); }
void DictionaryViewModel::setNewWordCategoryValue(const QVariant& value) { setNewWordCategory(fromVariant(value)); }
QVariant DictionaryViewModel::filterCategoryValue() const { return toVariant(filterCategory_); }
void DictionaryViewModel::setFilterCategoryValue(const QVariant& value) { setFilterCategory(fromVariant(value)); }
QVariant DictionaryViewModel::editingCategoryValue() const { return toVariant(editingCategory_); }
void DictionaryViewModel::setEditingCategoryValue(const QVariant& value) { setEditingCategory(fromVariant(value)); }

void DictionaryViewModel::setSortOrderRaw(const QString& raw) {
    // Unknown texts leave the order as it is.
    if (auto order = dictionarySortOrderFromRaw(raw)) setSortOrder(*order);
}

}  // namespace murvo
