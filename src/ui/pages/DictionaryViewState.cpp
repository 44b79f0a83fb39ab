/*
 * Turns the stored dictionary into what the page shows, and the page's gestures into changes.
 * Words are read from the context into allWords_, and rebuild() derives the grid's words, the
 * sidebar's rows and the counts from them, the view model's filter and sort order, the search text
 * and the words just dropped. Changes go through the view model or the category icon store; a save
 * then comes back as a queued reload, so operations seldom touch the rows themselves. While a
 * category is being renamed its reloads are held, and commitPendingCategoryEdit() must end the
 * rename to release them.
 */
#include "ui/pages/DictionaryViewState.h"

#include "data/DictionaryCategories.h"
#include "data/ModelContainer.h"
#include "data/ModelContext.h"
#include "data/SettingsKeys.h"
#include "data/SyncMarker.h"
#include "data/TextSearch.h"
#include "data/UiLocalization.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/UserDefaults.h"
#include "ui/pages/DictionarySortOrder.h"
#include "ui/pages/DictionaryViewModel.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>

namespace murvo {

namespace {

using namespace std::chrono_literals;

MURVO_LOG_CATEGORY(lc, "DictionaryViewState")

constexpr auto kDropHideTime = 500ms;

// What the page says when a change fails (details are in the log).
constexpr char kSaveFailed[] = "變更無法儲存，請再試一次";
constexpr char kWordExists[] = "字典裡已經有這個詞彙";
constexpr char kCategoryExists[] = "已經有這個名稱的分類";

// Undefined and null from QML become none; an empty, non-null text is kept. The difference matters
// for filters, where none means every word and "" means the words without category.
std::optional<QString> optionalText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString();
}

// For a word, none and "" mean the same, so both have to be tested wherever words without category
// are picked out. For a filter they differ: do not use this on one.
bool isUncategorized(const std::optional<QString>& category) { return !category || category->isEmpty(); }

// Any other source becomes "", which matches neither the sidebar row nor the header, so no edit
// field is shown for it.
QString sourceName(const QString& source) {
    return source == QLatin1String("sidebar") || source == QLatin1String("contentHeader") ? source : QString();
}

}  // namespace

DictionaryViewState::DictionaryViewState(DictionaryViewModel& viewModel, ModelContext& context, UserDefaults& defaults,
                                         Clock& clock, SyncMarker& marker, NotificationCenter& center, QObject* parent)
    : QObject(parent),
      viewModel_(viewModel),
      context_(context),
      defaults_(defaults),
      clock_(clock),
      marker_(marker),
      center_(center) {
    // The stored width is used as it is; only a drag clamps it. Nothing usable stored: the default.
    const QString widthKey = QString::fromUtf8(keys::dictionarySidebarWidth);
    if (defaults_.hasStoredValue(widthKey)) {
        const double stored = defaults_.doubleValue(widthKey, kDefaultSidebarWidth);
        // NaN, infinity, zero and negative numbers leave the default of 170. A stored 300 is taken
        // although it is above the maximum of 240.
        if (std::isfinite(stored) && stored > 0) sidebarWidth_ = stored;
    }

    // These four are the view model's inputs to rebuild(). The text typed during a rename is not
    // among them: no row holds it, so typing does not rebuild the rows.
    for (auto signal : {&DictionaryViewModel::filterCategoryChanged, &DictionaryViewModel::sortOrderChanged,
                        &DictionaryViewModel::editingCategoryChanged, &DictionaryViewModel::categoriesChanged}) {
        connect(&viewModel_, signal, this, &DictionaryViewState::rebuild);
    }
    // Gives the general message for any failure the view model reports. An operation that knows a
    // more exact reason sets its own message after the call, replacing this one.
    connect(&viewModel_, &DictionaryViewModel::changeFailed, this,
            [this] { setLastError(uiText(kSaveFailed)); });
    // A context without a container has no save signal to follow; such a page reads again only
    // through load() and the notifications.
    if (ModelContainer* container = context_.container()) {
        connect(container, &ModelContainer::didSave, this, &DictionaryViewState::scheduleReload);
    }
}

// Defined here because the header only forward-declares Timer, and destroying the unique_ptrs in
// dropResets_ needs the complete type.
DictionaryViewState::~DictionaryViewState() = default;

// May be called each time the page is shown: the observers are registered once, while categories
// and words are read every time.
void DictionaryViewState::load() {
    if (!loaded_) {
        loaded_ = true;
        for (const char* name : {notifications::syncDidComplete, notifications::authStateDidChange}) {
            // A sync may have written words in a context of its own: the words are read again too.
            center_.observe(QString::fromUtf8(name), this, [this](const Notification&) {
                // A full reload also forgets the names added with listCategory() that no word
                // uses, unlike the reload after a save.
                reloadCategories(CategoryReload::full);
                reloadWords();
            });
        }
    }
    viewModel_.loadCategories(context_);
    reloadWords();
}

// MARK: - Words and rows

void DictionaryViewState::scheduleReload() {
    // After the current event: a save often happens inside a card's or a row's own handler,
    // which must not lose its delegate under its feet.
    if (reloadPending_) return;
    // Joins a burst of saves into one reload: moving five words in one drop can signal five saves,
    // but only the first queues a call.
    reloadPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before reading, so that a save signalled during the reload queues another
            // one instead of being lost.
            reloadPending_ = false;
            // A pull saves renamed or new categories without a notification.
            reloadCategories(CategoryReload::keepingListed);
            reloadWords();
        },
        Qt::QueuedConnection);
}

// Covers the categories only; callers read the words separately, even during a rename. If a save
// asks for keepingListed and a sync then asks for full while a rename is open, one full reload
// runs at its end.
void DictionaryViewState::reloadCategories(CategoryReload reload) {
    if (viewModel_.editingCategory()) {
        // Another set of rows would make the edited row anew under the user's typing: the
        // reload waits until the rename ends.
        heldReload_ = std::max(heldReload_, reload);
        return;
    }
    if (reload == CategoryReload::full) viewModel_.loadCategories(context_);
    else if (reload == CategoryReload::keepingListed) viewModel_.reloadCategories(context_);
}

void DictionaryViewState::reloadWords() {
    using Key = DictionaryWord::Key;
    // A failed fetch shows as an empty dictionary.
    allWords_ = context_.fetch<DictionaryWord>({{}, {{Key::createdAt, SortOrder::forward}}, {}, 0}).valueOr({});
    rebuild();
}

// Recomputes all rows from allWords_ without reading the words again. Whatever changes one of its
// inputs has to end up here, or the page keeps showing the old rows.
void DictionaryViewState::rebuild() {
    const auto filter = viewModel_.filterCategory();
    std::vector<Ptr<DictionaryWord>> shown;
    for (const auto& word : allWords_) {
        if (!searchText_.isEmpty()) {
            // A search looks through every category.
            if (!searchContains(word->word(), searchText_)) continue;
        } else if (filter) {
            // With the filter "Work", a word without category is dropped too, since none differs
            // from any name. With the filter "", words whose category is none or "" both stay.
            if (filter->isEmpty() ? !isUncategorized(word->category()) : word->category() != *filter) continue;
        }
        // Applies to searches as well: a word just dropped stays hidden even if its text matches.
        if (droppedWordIds_.contains(word->persistentModelID().primaryKey)) continue;
        shown.push_back(word);
    }
    sortDictionaryWords(shown, viewModel_.sortOrder());

    // Remembers icons for this pass only, so each named category is looked up once however many
    // words it has, and a changed icon is picked up by the next rebuild.
    QHash<QString, QString> icons;
    auto iconOf = [&](const std::optional<QString>& category) {
        if (isUncategorized(category)) return categoryIcon(std::nullopt, context_);
        auto found = icons.find(*category);
        if (found == icons.end()) found = icons.insert(*category, categoryIcon(category, context_));
        return *found;
    };

    std::vector<DictionaryWordListModel::Row> wordRows;
    wordRows.reserve(shown.size());
    for (const auto& word : shown) {
        wordRows.push_back({word->persistentModelID().primaryKey, word->word(), word->category(), iconOf(word->category())});
    }

    // Counted over all words, not the shown ones, so the sidebar's numbers do not move with the
    // search text, the filter or a drop's hiding.
    QHash<QString, int> counts;
    for (const auto& word : allWords_) {
        if (word->category()) ++counts[*word->category()];
    }
    const auto editing = viewModel_.editingCategory();
    std::vector<DictionaryCategoryListModel::Row> categoryRows;
    for (const QString& name : viewModel_.categories()) {
        categoryRows.push_back({name, categoryDisplayName(name), iconOf(name), counts.value(name), filter == name,
                                editing == name && editSource_ == QLatin1String("sidebar")});
    }

    words_.setRows(std::move(wordRows));
    categoryRows_.setRows(std::move(categoryRows));
    // Comes after both setRows() calls because shownCount and contentState read the count of
    // words_; sent earlier, it would make QML read the old number.
    emit derivedChanged();
}

// Searches all words, so one that the filter hides is still found. Returns null when the id is
// gone, for instance after a reload without that word; the operations then do nothing.
Ptr<DictionaryWord> DictionaryViewState::wordWithId(qint64 id) const {
    for (const auto& word : allWords_) {
        if (word->persistentModelID().primaryKey == id) return word;
    }
    return nullptr;
}

// MARK: - Derived values

int DictionaryViewState::uncategorizedCount() const {
    return static_cast<int>(std::count_if(allWords_.begin(), allWords_.end(),
                                          [](const auto& word) { return isUncategorized(word->category()); }));
}

// "empty" depends on all words and "noResults" on the shown ones: with 12 words and a search that
// matches none, the result is "noResults".
QString DictionaryViewState::contentState() const {
    if (allWords_.empty()) return QStringLiteral("empty");
    return words_.count() == 0 ? QStringLiteral("noResults") : QStringLiteral("grid");
}

bool DictionaryViewState::allSelected() const { return !viewModel_.filterCategory(); }

bool DictionaryViewState::uncategorizedSelected() const {
    const auto& filter = viewModel_.filterCategory();
    return filter && filter->isEmpty();
}

bool DictionaryViewState::categorySelected() const {
    const auto& filter = viewModel_.filterCategory();
    return filter && !filter->isEmpty();
}

QString DictionaryViewState::selectedCategoryTitle() const {
    const auto& filter = viewModel_.filterCategory();
    if (!filter) return uiText("全部");
    if (filter->isEmpty()) return uiText("未分類");
    return categoryDisplayName(*filter);
}

QString DictionaryViewState::selectedCategoryIcon() const {
    const auto& filter = viewModel_.filterCategory();
    if (!filter) return QStringLiteral("tray.full");
    if (filter->isEmpty()) return QStringLiteral("tray");
    return categoryIcon(filter, context_);
}

bool DictionaryViewState::isEditingInHeader() const {
    // The test for a selected category comes first because with no filter and no rename both
    // optionals are none and would compare equal.
    return categorySelected() && viewModel_.editingCategory() == viewModel_.filterCategory() &&
           editSource_ == QLatin1String("contentHeader");
}

// Names the category under the same condition by which confirmAddWord() uses it, so the title
// tells where the word will go. Change both together.
QString DictionaryViewState::addWordDialogTitle() const {
    const QString title = uiText("新增單字");
    if (!categorySelected()) return title;
    return title + QStringLiteral(" › ") + categoryDisplayName(*viewModel_.filterCategory());
}

QString DictionaryViewState::sortLabel() const { return menuLabel(viewModel_.sortOrder()); }

QString DictionaryViewState::sortArrow() const {
    const auto order = viewModel_.sortOrder();
    return order == DictionarySortOrder::oldestFirst || order == DictionarySortOrder::nameAZ
               ? QStringLiteral("arrow.up")
               : QStringLiteral("arrow.down");
}

bool DictionaryViewState::sortIsDefault() const { return viewModel_.sortOrder() == DictionarySortOrder::nameAZ; }

QVariantList DictionaryViewState::sortOptions() const {
    QVariantList options;
    for (auto order : allDictionarySortOrders) {
        options << QVariantMap{{QStringLiteral("raw"), rawValue(order)},
                               {QStringLiteral("label"), menuLabel(order)},
                               {QStringLiteral("checked"), order == viewModel_.sortOrder()}};
    }
    return options;
}

QString DictionaryViewState::categoryTitle(const QString& name) const { return categoryDisplayName(name); }

// MARK: - Operations

void DictionaryViewState::selectCategory(const QVariant& filter) {
    commitPendingCategoryEdit();
    viewModel_.setFilterCategory(optionalText(filter));
}

// Ends the rename whatever its outcome, and does nothing when none is open. Other operations call
// it before they change the filter or the edited category.
void DictionaryViewState::commitPendingCategoryEdit() {
    const auto editing = viewModel_.editingCategory();
    if (!editing) return;
    // Cleared before the change, as in the other operations: a failure is signalled during the
    // call, and clearing afterwards would wipe its message.
    setLastError({});
    if (viewModel_.commitCategoryRename(*editing, viewModel_.editCategoryText(), context_) ==
        DictionaryViewModel::CategoryRename::nameTaken) {
        // Refused (it would merge the two categories); the page says why, the old name stays.
        setLastError(uiText(kCategoryExists));
    }
    // Must precede the reload below; with a category still being edited, reloadCategories() would
    // hold the request again.
    viewModel_.setEditingCategory(std::nullopt);
    setEditSource({});
    // Takes the held request and resets it in one step. With none held, the call reads nothing.
    reloadCategories(std::exchange(heldReload_, CategoryReload::none));
}

void DictionaryViewState::startCategoryEdit(const QString& name, const QString& source) {
    // The same category being renamed elsewhere: once that rename is committed, this edit
    // is about the category under its new name.
    QString target = name;
    const bool sameCategory = viewModel_.editingCategory() == name;
    // Read before the commit, since the text is replaced further down. Example: "A" is being
    // renamed to " B " in the sidebar and the header starts an edit of "A". After the commit the
    // list has "B" and no "A", so the edit goes on with "B". If the rename was refused, "A" is
    // still listed and stays the target.
    const QString renamedTo = DictionaryViewModel::trimmed(viewModel_.editCategoryText());
    commitPendingCategoryEdit();
    if (sameCategory && !viewModel_.categories().contains(name) && viewModel_.categories().contains(renamedTo))
        target = renamedTo;
    // The field shows the name the user sees, not a built-in category's stored key.
    viewModel_.setEditCategoryText(categoryDisplayName(target));
    viewModel_.setEditingCategory(target);
    setEditSource(sourceName(source));
}

void DictionaryViewState::deleteCategory(const QString& name) {
    setLastError({});
    viewModel_.deleteCategory(name, context_);
}

void DictionaryViewState::changeCategoryIcon(const QString& symbol, const QString& name) {
    if (symbol.isEmpty() || name.isEmpty()) return;
    setLastError({});
    if (auto status = setCategoryIcon(symbol, name, context_); !status) {
        // The icon stays as it was in the store; say so rather than mark a change that is not there.
        qCWarning(lc()).noquote() << "Changing a category icon failed:" << status.error().message;
        setLastError(uiText(kSaveFailed));
        return;
    }
    // Reached only after the icon was stored, so sync is not told of a change that failed.
    marker_.markCategoryDirty(name);
    ++iconRefreshTrigger_;
    emit iconRefreshTriggerChanged();
    // The view model has no signal for a changed icon, so the rows and the selected category's
    // icon are refreshed from here.
    rebuild();
}

void DictionaryViewState::changeSelectedCategoryIcon(const QString& symbol) {
    const auto& filter = viewModel_.filterCategory();
    // The filter "" arrives as an empty name, which changeCategoryIcon() ignores; words without
    // category have no icon to change.
    if (filter) changeCategoryIcon(symbol, *filter);
}

void DictionaryViewState::dropWords(const QStringList& texts, const QVariant& category) {
    setLastError({});
    const bool filtering = viewModel_.filterCategory().has_value();
    const auto target = optionalText(category);
    bool hidden = false;
    for (const QString& text : texts) {
        // With two words of the same text the older one wins (the list is oldest first).
        auto found = std::find_if(allWords_.begin(), allWords_.end(), [&](const auto& w) { return w->word() == text; });
        if (found == allWords_.end()) continue;
        const Ptr<DictionaryWord> word = *found;
        if (filtering) {
            // Hides the word at once, before the queued reload brings its new category. A word
            // dropped on the category it already has, or whose move fails, disappears too and
            // returns with the timer.
            droppedWordIds_.insert(word->persistentModelID().primaryKey);
            hidden = true;
        }
        viewModel_.moveWord(word, target);
    }
    // Without a filter a moved word stays in the grid, so nothing is hidden and no timer is
    // needed; the reload after the save updates it.
    if (!hidden) return;
    rebuild();
    // Finished timers are removed at the next drop rather than in their own callback, which would
    // destroy a timer while it is running. Active ones are kept so that their reset still happens.
    std::erase_if(dropResets_, [](const auto& timer) { return !timer->isActive(); });
    dropResets_.push_back(clock_.singleShot(kDropHideTime, [this] {
        droppedWordIds_.clear();
        rebuild();
    }));
}

// The add row is emptied and closed in every case: name taken, name added or name blank. A blank
// name leaves lastError as it is, so should closing the field end its editing a second time, the
// message of a refusal survives.
void DictionaryViewState::commitNewCategory() {
    const QString name = DictionaryViewModel::trimmed(newCategoryName_);
    if (!name.isEmpty() && viewModel_.hasCategoryNamed(name, context_)) {
        // Two rows of one name could not be told apart; nothing is added and the page says why.
        setLastError(uiText(kCategoryExists));
    } else if (!name.isEmpty()) {
        setLastError({});
        // Must follow the check above, which also looks at listed names and would find this one
        // taken. Listing is what makes the category visible, as no word uses it yet.
        viewModel_.listCategory(name);
        if (auto status = setCategoryIcon(newCategoryIcon_, name, context_); !status) {
            qCWarning(lc()).noquote() << "Saving the new category's icon failed:" << status.error().message;
            setLastError(uiText(kSaveFailed));
        }
        marker_.markCategoryDirty(name);
    }
    setNewCategoryName({});
    setNewCategoryIcon(QStringLiteral("folder"));
    setIsAddingCategory(false);
}

void DictionaryViewState::openAddWordDialog() { viewModel_.setShowAddAlert(true); }

void DictionaryViewState::confirmAddWord() {
    setLastError({});
    // With all words or the words without category selected, newWordCategory is left as it was and
    // decides where the word goes.
    if (categorySelected()) viewModel_.setNewWordCategory(viewModel_.filterCategory());
    viewModel_.addWord(context_);
    viewModel_.setShowAddAlert(false);
}

void DictionaryViewState::cancelAddWord() {
    viewModel_.setNewWord({});
    viewModel_.setShowAddAlert(false);
}

void DictionaryViewState::setSortOrder(const QString& raw) {
    // An unknown raw value changes nothing.
    if (auto order = dictionarySortOrderFromRaw(raw)) viewModel_.setSortOrder(*order);
}

void DictionaryViewState::dragSidebarTo(double width) {
    // NaN would pass through the clamp, as every comparison with it is false, and then be stored.
    if (!std::isfinite(width)) return;
    const double clamped = std::clamp(width, kMinSidebarWidth, kMaxSidebarWidth);
    // Written even when the width stays the same, so a drag that ends at the default of 170 still
    // stores it. Example: 300 is stored as 240 and 90 as 140.
    defaults_.setValue(QString::fromUtf8(keys::dictionarySidebarWidth), clamped);
    if (sidebarWidth_ == clamped) return;
    sidebarWidth_ = clamped;
    emit sidebarWidthChanged();
}

void DictionaryViewState::renameWord(qint64 wordId, const QString& text) {
    setLastError({});
    auto word = wordWithId(wordId);
    if (!word) return;
    const QString wanted = DictionaryViewModel::trimmed(text);
    // Checked here as well as in the view model, whose refusal would show only the general
    // message. The word itself is left out, so confirming its own text is no conflict. The
    // comparison is exact: "apple" and "Apple" are two words.
    const bool taken = std::any_of(allWords_.begin(), allWords_.end(), [&](const auto& other) {
        return other != word && other->word() == wanted;
    });
    if (taken) {
        // Refused (the text is the word's identity); the page says why instead of silently keeping the old text.
        setLastError(uiText(kWordExists));
        return;
    }
    viewModel_.renameWord(word, text);
}

void DictionaryViewState::moveWord(qint64 wordId, const QVariant& category) {
    setLastError({});
    if (auto word = wordWithId(wordId)) viewModel_.moveWord(word, optionalText(category));
}

void DictionaryViewState::deleteWord(qint64 wordId) {
    setLastError({});
    if (auto word = wordWithId(wordId)) viewModel_.deleteWord(word, context_);
}

// MARK: - Fields

void DictionaryViewState::setSearchText(const QString& text) {
    if (searchText_ == text) return;
    searchText_ = text;
    emit searchTextChanged();
    // The search text belongs to the page, so no view model signal would bring the rows up to
    // date.
    rebuild();
}

void DictionaryViewState::setEditSource(const QString& source) {
    if (editSource_ == source) return;
    editSource_ = source;
    emit editSourceChanged();
    // The sidebar rows and isEditingInHeader depend on the source, so moving an edit between
    // sidebar and header needs a rebuild.
    rebuild();
}

void DictionaryViewState::setIsAddingCategory(bool on) {
    if (isAddingCategory_ == on) return;
    isAddingCategory_ = on;
    emit isAddingCategoryChanged();
}

void DictionaryViewState::setNewCategoryName(const QString& name) {
    if (newCategoryName_ == name) return;
    newCategoryName_ = name;
    emit newCategoryNameChanged();
}

void DictionaryViewState::setNewCategoryIcon(const QString& icon) {
    if (newCategoryIcon_ == icon) return;
    newCategoryIcon_ = icon;
    emit newCategoryIconChanged();
}

void DictionaryViewState::setIconPopoverOpen(bool open) {
    if (iconPopoverOpen_ == open) return;
    iconPopoverOpen_ = open;
    emit iconPopoverOpenChanged();
}

void DictionaryViewState::setNewCategoryIconPopoverOpen(bool open) {
    if (newCategoryIconPopoverOpen_ == open) return;
    newCategoryIconPopoverOpen_ = open;
    emit newCategoryIconPopoverOpenChanged();
}

void DictionaryViewState::setLastError(const QString& message) {
    // Repeating a message sends no signal. Operations clear it first, so the same failure twice in
    // a row is still announced twice.
    if (lastError_ == message) return;
    lastError_ = message;
    emit lastErrorChanged();
}

}  // namespace murvo
