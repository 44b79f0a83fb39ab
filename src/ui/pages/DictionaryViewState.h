#pragma once

#include "data/DictionaryWord.h"
#include "ui/pages/DictionaryCategoryListModel.h"
#include "ui/pages/DictionaryWordListModel.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace murvo {

class Clock;
class DictionaryViewModel;
class ModelContext;
class NotificationCenter;
class SyncMarker;
class Timer;
class UserDefaults;

// The dictionary page's own state beside its view model: the search text, where a category
// is being renamed, the add-category row, the sidebar width, the words hidden right after a
// drop; the grid's words and the sidebar's rows derived from the store; and the operations
// the sidebar, the word area and the header call. Everything the QML shows is decided here.
//
// Main thread only. Lives as long as its view model (which owns it).
class DictionaryViewState : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    // "", "sidebar" or "contentHeader".
    Q_PROPERTY(QString editSource READ editSource NOTIFY editSourceChanged)
    Q_PROPERTY(bool isAddingCategory READ isAddingCategory WRITE setIsAddingCategory NOTIFY isAddingCategoryChanged)
    Q_PROPERTY(QString newCategoryName READ newCategoryName WRITE setNewCategoryName NOTIFY newCategoryNameChanged)
    Q_PROPERTY(QString newCategoryIcon READ newCategoryIcon WRITE setNewCategoryIcon NOTIFY newCategoryIconChanged)
    Q_PROPERTY(bool iconPopoverOpen READ iconPopoverOpen WRITE setIconPopoverOpen NOTIFY iconPopoverOpenChanged)
    Q_PROPERTY(bool newCategoryIconPopoverOpen READ newCategoryIconPopoverOpen WRITE setNewCategoryIconPopoverOpen
                   NOTIFY newCategoryIconPopoverOpenChanged)
    Q_PROPERTY(int iconRefreshTrigger READ iconRefreshTrigger NOTIFY iconRefreshTriggerChanged)
    Q_PROPERTY(double sidebarWidth READ sidebarWidth NOTIFY sidebarWidthChanged)
    Q_PROPERTY(QObject* words READ wordsObject CONSTANT)
    Q_PROPERTY(QObject* categoryRows READ categoryRowsObject CONSTANT)
    // Derived values; one signal for all of them.
    Q_PROPERTY(int totalCount READ totalCount NOTIFY derivedChanged)
    Q_PROPERTY(int uncategorizedCount READ uncategorizedCount NOTIFY derivedChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY derivedChanged)
    // "empty" (no word at all), "noResults" or "grid".
    Q_PROPERTY(QString contentState READ contentState NOTIFY derivedChanged)
    Q_PROPERTY(bool allSelected READ allSelected NOTIFY derivedChanged)
    Q_PROPERTY(bool uncategorizedSelected READ uncategorizedSelected NOTIFY derivedChanged)
    // The filter is one category (not all words, not the uncategorised ones).
    Q_PROPERTY(bool categorySelected READ categorySelected NOTIFY derivedChanged)
    Q_PROPERTY(QString selectedCategoryTitle READ selectedCategoryTitle NOTIFY derivedChanged)
    Q_PROPERTY(QString selectedCategoryIcon READ selectedCategoryIcon NOTIFY derivedChanged)
    Q_PROPERTY(bool isEditingInHeader READ isEditingInHeader NOTIFY derivedChanged)
    Q_PROPERTY(QString addWordDialogTitle READ addWordDialogTitle NOTIFY derivedChanged)
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY derivedChanged)
    Q_PROPERTY(QString sortArrow READ sortArrow NOTIFY derivedChanged)
    Q_PROPERTY(bool sortIsDefault READ sortIsDefault NOTIFY derivedChanged)
    // [{raw, label, checked}] in menu order.
    Q_PROPERTY(QVariantList sortOptions READ sortOptions NOTIFY derivedChanged)
    // Why the last change could not be made, in the interface language; empty once another
    // change is asked for.
    Q_PROPERTY(QString lastError READ lastError NOTIFY lastErrorChanged)

public:
    static constexpr double kDefaultSidebarWidth = 170;
    static constexpr double kMinSidebarWidth = 140;
    static constexpr double kMaxSidebarWidth = 240;

    DictionaryViewState(DictionaryViewModel& viewModel, ModelContext& context, UserDefaults& defaults, Clock& clock,
                        SyncMarker& marker, NotificationCenter& center, QObject* parent = nullptr);
    ~DictionaryViewState() override;

    // The page was shown: categories and words are read, and from now on a completed sync, a
    // change of sign-in or a save in the store (a pull's too) reloads the categories, once
    // any rename in progress has ended.
    void load();

    const QString& searchText() const { return searchText_; }
    void setSearchText(const QString& text);
    const QString& editSource() const { return editSource_; }
    bool isAddingCategory() const { return isAddingCategory_; }
    void setIsAddingCategory(bool on);
    const QString& newCategoryName() const { return newCategoryName_; }
    void setNewCategoryName(const QString& name);
    const QString& newCategoryIcon() const { return newCategoryIcon_; }
    void setNewCategoryIcon(const QString& icon);
    bool iconPopoverOpen() const { return iconPopoverOpen_; }
    void setIconPopoverOpen(bool open);
    bool newCategoryIconPopoverOpen() const { return newCategoryIconPopoverOpen_; }
    void setNewCategoryIconPopoverOpen(bool open);
    int iconRefreshTrigger() const { return iconRefreshTrigger_; }
    double sidebarWidth() const { return sidebarWidth_; }

    DictionaryWordListModel& words() { return words_; }
    DictionaryCategoryListModel& categoryRows() { return categoryRows_; }
    int totalCount() const { return static_cast<int>(allWords_.size()); }
    int uncategorizedCount() const;
    int shownCount() const { return words_.count(); }
    QString contentState() const;
    bool allSelected() const;
    bool uncategorizedSelected() const;
    bool categorySelected() const;
    QString selectedCategoryTitle() const;
    QString selectedCategoryIcon() const;
    bool isEditingInHeader() const;
    QString addWordDialogTitle() const;
    QString sortLabel() const;
    QString sortArrow() const;
    bool sortIsDefault() const;
    QVariantList sortOptions() const;
    const QString& lastError() const { return lastError_; }

    // Filter: null = all words, "" = words without category, else a category name. A rename
    // in progress is committed first.
    Q_INVOKABLE void selectCategory(const QVariant& filter);
    Q_INVOKABLE void commitPendingCategoryEdit();
    // source: "sidebar" or "contentHeader".
    Q_INVOKABLE void startCategoryEdit(const QString& name, const QString& source);
    // At once, without a question: its words stay, without category.
    Q_INVOKABLE void deleteCategory(const QString& name);
    Q_INVOKABLE void changeCategoryIcon(const QString& symbol, const QString& name);
    Q_INVOKABLE void changeSelectedCategoryIcon(const QString& symbol);
    // Moves the words with these texts to `category` (null or undefined: no category); texts
    // that are no word's are ignored. With a filter on, the moved words leave the grid at once.
    Q_INVOKABLE void dropWords(const QStringList& texts, const QVariant& category);
    // The add-category field's editing ended.
    Q_INVOKABLE void commitNewCategory();
    Q_INVOKABLE void openAddWordDialog();
    // The dialog's "新增" and "取消".
    Q_INVOKABLE void confirmAddWord();
    Q_INVOKABLE void cancelAddWord();
    Q_INVOKABLE void setSortOrder(const QString& raw);
    // A resize drag wants this width: it is clamped and stored at once.
    Q_INVOKABLE void dragSidebarTo(double width);
    // Word operations by the word's key (wordId of the grid).
    Q_INVOKABLE void renameWord(qint64 wordId, const QString& text);
    Q_INVOKABLE void moveWord(qint64 wordId, const QVariant& category);
    Q_INVOKABLE void deleteWord(qint64 wordId);
    // Category names as the word cards' menus show them.
    Q_INVOKABLE QString categoryTitle(const QString& name) const;

    // Words hidden from the grid right after a drop.
    const QSet<qint64>& droppedWordIds() const { return droppedWordIds_; }

signals:
    void searchTextChanged();
    void editSourceChanged();
    void isAddingCategoryChanged();
    void newCategoryNameChanged();
    void newCategoryIconChanged();
    void iconPopoverOpenChanged();
    void newCategoryIconPopoverOpenChanged();
    void iconRefreshTriggerChanged();
    void sidebarWidthChanged();
    void derivedChanged();
    void lastErrorChanged();

private:
    QObject* wordsObject() { return &words_; }
    QObject* categoryRowsObject() { return &categoryRows_; }
    void setEditSource(const QString& source);
    void setLastError(const QString& message);
    // Reads the words again (the store changed), then rebuilds what shows.
    void reloadWords();
    void scheduleReload();
    // Ordered by how much is read again; a held reload takes the larger of two.
    enum class CategoryReload { none, keepingListed, full };
    // full: DictionaryViewModel::loadCategories(); keepingListed: its reloadCategories().
    // Held while a category is being renamed, then done when the rename ends.
    void reloadCategories(CategoryReload reload);
    void rebuild();
    Ptr<DictionaryWord> wordWithId(qint64 id) const;

    DictionaryViewModel& viewModel_;
    ModelContext& context_;
    UserDefaults& defaults_;
    Clock& clock_;
    SyncMarker& marker_;
    NotificationCenter& center_;

    QString searchText_;
    QString editSource_;
    bool isAddingCategory_ = false;
    QString newCategoryName_;
    QString newCategoryIcon_ = QStringLiteral("folder");
    bool iconPopoverOpen_ = false;
    bool newCategoryIconPopoverOpen_ = false;
    int iconRefreshTrigger_ = 0;
    double sidebarWidth_ = kDefaultSidebarWidth;
    QString lastError_;
    QSet<qint64> droppedWordIds_;
    std::vector<std::unique_ptr<Timer>> dropResets_;

    std::vector<Ptr<DictionaryWord>> allWords_;  // oldest first
    DictionaryWordListModel words_;
    DictionaryCategoryListModel categoryRows_;
    bool loaded_ = false;
    bool reloadPending_ = false;
    CategoryReload heldReload_ = CategoryReload::none;
};

}  // namespace murvo
