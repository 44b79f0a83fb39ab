#pragma once

#include "data/DictionaryCategoryMeta.h"
#include "data/ModelContext.h"
#include "data/StoreResult.h"
#include "data/UiLocalization.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace murvo {

// Dictionary categories. A category is the `category` text of dictionary words, plus the
// six built-in categories that are always offered; what the user changed about one (an
// icon, a new name for a built-in category, a deletion) lives in its DictionaryCategoryMeta
// record. Names compare exactly (no trimming, no case folding).
//
// The primitives below run on the main thread with the main context. Only
// setCategoryIcon() saves; the others leave their changes for the caller to save, and the
// two page-level operations at the end do the whole change and save it. None of them
// makes a sync mark.

// Fixed icons outside the built-in table.
inline constexpr char kUncategorizedIcon[] = "tray";
inline constexpr char kDefaultCategoryIcon[] = "folder";

// The built-in table's icon for `name`, or none when it is not a built-in name.
std::optional<QString> builtInCategoryIcon(const QString& name);

// A built-in name in the interface language; any other name unchanged.
QString categoryDisplayName(const QString& name);
QString categoryDisplayName(const QString& name, const LocalizationBundle& bundle);

// The icon of a category: "tray" without a name, else the icon of its record unless
// deleted, else its built-in icon, else "folder".
QString categoryIcon(const std::optional<QString>& name, ModelContext& context);

// Names of the categories the user deleted.
QSet<QString> deletedCategoryNames(ModelContext& context);

// The built-in categories to show, in table order: each under its new name if renamed,
// left out if deleted.
QStringList visibleBuiltInCategories(ModelContext& context);

// A built-in name, or a name that took a built-in category's place (its record has an
// original name).
bool isBuiltInCategory(const QString& name, ModelContext& context);

// Gives the record of `oldName`, if any, the new name. Another record already holding the
// new name is replaced by it, so the two never collide in the store.
void renameCategoryMeta(const QString& oldName, const QString& newName, ModelContext& context);

// Records a rename: the record of `oldName` takes the new name, or else a record
// (newName, originalName oldName, built-in icon or "folder") is made; a record already
// holding the new name takes those values instead of a second record being made.
void renameCategory(const QString& oldName, const QString& newName, ModelContext& context);

// Sets a category's icon (making a record for it if needed) and saves the context.
StoreStatus setCategoryIcon(const QString& icon, const QString& name, ModelContext& context);

// Back to the default icon (built-in icon of the name or of its original name, else
// "folder"); nothing happens for a name without record.
void resetCategoryIcon(const QString& name, ModelContext& context);

// Marks a category deleted: its record (given its own name as original name if it had
// none) or a new tombstone record.
void markCategoryDeleted(const QString& name, ModelContext& context);

// What the dictionary page does to rename a category: moves its words, renames its record
// and, for a built-in category, records the rename; then saves. Done in a job context of
// its own, so on failure nothing of it is kept and nothing else pending is discarded. An
// empty new name is refused; renaming to the same name does nothing.
StoreStatus renameDictionaryCategory(const QString& oldName, const QString& newName, ModelContext& context);

// What the dictionary page does to delete a category: clears it from its words, resets
// its icon and, for a built-in category, marks it deleted; then saves, as above.
StoreStatus deleteDictionaryCategory(const QString& name, ModelContext& context);

}  // namespace murvo
