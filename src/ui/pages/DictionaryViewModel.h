#pragma once

#include "data/DictionaryWord.h"
#include "data/ModelContext.h"
#include "data/StoreResult.h"
#include "ui/pages/DictionarySortOrder.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

namespace murvo {

class Clock;
class DictionaryViewState;
class NotificationCenter;
class SyncMarker;
class UserDefaults;

// The state behind the dictionary page and every change it makes to the personal
// dictionary: adding, renaming, moving and deleting words, renaming and deleting
// categories, and the ordered category list of the sidebar and the word cards' menus.
//
// Each change is saved at once in a job context of its own, so a failed save undoes only
// that change (never other pending work): it is then logged and signalled through
// changeFailed(), nothing is marked for sync and the input that asked for it is kept. A
// saved change shows in the page's context and is reported to sync.
//
// Main thread only.
class DictionaryViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString newWord READ newWord WRITE setNewWord NOTIFY newWordChanged)
    Q_PROPERTY(QVariant newWordCategory READ newWordCategoryValue WRITE setNewWordCategoryValue NOTIFY
                   newWordCategoryChanged)
    Q_PROPERTY(bool showAddAlert READ showAddAlert WRITE setShowAddAlert NOTIFY showAddAlertChanged)
    Q_PROPERTY(QVariant filterCategory READ filterCategoryValue WRITE setFilterCategoryValue NOTIFY
                   filterCategoryChanged)
    Q_PROPERTY(QString sortOrder READ sortOrderRaw WRITE setSortOrderRaw NOTIFY sortOrderChanged)
    Q_PROPERTY(QVariant editingCategory READ editingCategoryValue WRITE setEditingCategoryValue NOTIFY
                   editingCategoryChanged)
    Q_PROPERTY(QString editCategoryText READ editCategoryText WRITE setEditCategoryText NOTIFY editCategoryTextChanged)
    Q_PROPERTY(QStringList categories READ categories NOTIFY categoriesChanged)
    // The page's own state and operations (DictionaryViewState); null without a page.
    Q_PROPERTY(QObject* page READ pageObject CONSTANT)

public:
    // Marks go to SyncMarker::shared() as installed when the mark is made.
    explicit DictionaryViewModel(QObject* parent = nullptr);
    explicit DictionaryViewModel(SyncMarker& marker, QObject* parent = nullptr);
    // The dictionary page's model: works on `context` (the main context), keeps the sidebar
    // width in `defaults`, times the page's delays with `clock` and reloads its categories on
    // the notifications of `center`.
    DictionaryViewModel(ModelContext& context, UserDefaults& defaults, Clock& clock, SyncMarker& marker,
                        NotificationCenter& center, QObject* parent = nullptr);
    ~DictionaryViewModel() override;

    DictionaryViewState* page() const { return page_; }
    // The page is shown: reads its categories and words (nothing without a page).
    Q_INVOKABLE void load();

    const QString& newWord() const { return newWord_; }
    void setNewWord(const QString& text);
    // None: the next word gets no category.
    const std::optional<QString>& newWordCategory() const { return newWordCategory_; }
    void setNewWordCategory(const std::optional<QString>& category);
    bool showAddAlert() const { return showAddAlert_; }
    void setShowAddAlert(bool show);
    // None: every word; empty text: the words without category; else one category.
    const std::optional<QString>& filterCategory() const { return filterCategory_; }
    void setFilterCategory(const std::optional<QString>& category);
    DictionarySortOrder sortOrder() const { return sortOrder_; }
    void setSortOrder(DictionarySortOrder order);
    // The category whose label is being renamed inline, and the text typed there.
    const std::optional<QString>& editingCategory() const { return editingCategory_; }
    void setEditingCategory(const std::optional<QString>& category);
    const QString& editCategoryText() const { return editCategoryText_; }
    void setEditCategoryText(const QString& text);
    // Category names in display order; empty until loadCategories().
    const QStringList& categories() const { return categories_; }
    // Lists a category that no word uses yet (a freshly added one) at the end, until the
    // next loadCategories(); a listed name is left where it is.
    void listCategory(const QString& name);

    // The visible built-in categories in their fixed order (under their new names), then
    // the other categories some word uses, in code-point order, each once; categories the
    // user deleted stay out even when a word still names them.
    void loadCategories(ModelContext& context);
    // loadCategories() after a save, which may be a pull's: the categories listed with
    // listCategory() stay listed while their record is stored and not deleted.
    void reloadCategories(ModelContext& context);
    // Adds the trimmed newWord in newWordCategory, then empties both. Blank text adds nothing.
    // A word already stored with that exact text keeps its creation date, its origin and its
    // category, unless newWordCategory names another category: then it moves there.
    void addWord(ModelContext& context);
    // Whether `name` is exactly the stored name or the shown name (a built-in one's in the
    // interface language) of a listed or stored category other than `except`.
    bool hasCategoryNamed(const QString& name, ModelContext& context, const QString& except = {}) const;
    // Gives category `oldName` the trimmed `editText` as its name (its words, its icon, and
    // for a built-in category its place); the filter follows it. The name `oldName` shows
    // as (a built-in one's in the interface language) changes nothing; a name another
    // category has or shows as is refused (changeFailed) and changes nothing.
    enum class CategoryRename { renamed, unchanged, nameTaken, failed };
    CategoryRename commitCategoryRename(const QString& oldName, const QString& editText, ModelContext& context);
    // Removes a category: its words stay, without category; a built-in one stays hidden.
    void deleteCategory(const QString& name, ModelContext& context);
    // Gives a word a category (none: no category).
    void moveWord(const Ptr<DictionaryWord>& word, const std::optional<QString>& category);
    // Gives a word the trimmed new text; refused when another word already has it.
    void renameWord(const Ptr<DictionaryWord>& word, const QString& newText);
    void deleteWord(const Ptr<DictionaryWord>& word, ModelContext& context);

    // Leading and trailing spaces (any space separator) and tabs removed; line breaks kept.
    static QString trimmed(const QString& text);

signals:
    void newWordChanged();
    void newWordCategoryChanged();
    void showAddAlertChanged();
    void filterCategoryChanged();
    void sortOrderChanged();
    void editingCategoryChanged();
    void editCategoryTextChanged();
    void categoriesChanged();
    // A change could not be made or saved; `message` says why (English, as logged).
    void changeFailed(const QString& message);

private:
    QObject* pageObject() const;
    QVariant newWordCategoryValue() const;
    void setNewWordCategoryValue(const QVariant& value);
    QVariant filterCategoryValue() const;
    void setFilterCategoryValue(const QVariant& value);
    QVariant editingCategoryValue() const;
    void setEditingCategoryValue(const QVariant& value);
    QString sortOrderRaw() const { return rawValue(sortOrder_); }
    void setSortOrderRaw(const QString& raw);
    void setCategories(const QStringList& names);
    // What loadCategories() lists.
    static QStringList storedCategories(ModelContext& context);

    bool failed(const char* what, const QString& reason);
    // Runs `edit` on the stored copy of `word` in a job context of its own and saves it; a
    // word in no store is edited in place (job null).
    bool editStoredWord(const Ptr<DictionaryWord>& word, const char* what,
                        const std::function<void(const Ptr<DictionaryWord>&, ModelContext*)>& edit);
    SyncMarker& marker() const;

    SyncMarker* marker_ = nullptr;
    DictionaryViewState* page_ = nullptr;
    QString newWord_;
    std::optional<QString> newWordCategory_;
    bool showAddAlert_ = false;
    std::optional<QString> filterCategory_;
    DictionarySortOrder sortOrder_ = DictionarySortOrder::nameAZ;
    std::optional<QString> editingCategory_;
    QString editCategoryText_;
    QStringList categories_;
    QStringList listed_;  // by listCategory() since the last loadCategories()
};

}  // namespace murvo
