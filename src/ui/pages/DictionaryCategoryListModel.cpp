/*
 * Serves the category rows to Qt views: roleNames() gives the names that delegates bind to, data()
 * picks one field by role, and setRows() is the one place where the rows change.
 */
#include "ui/pages/DictionaryCategoryListModel.h"

#include <utility>

namespace murvo {

int DictionaryCategoryListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is itself a row, and rows in a flat list have no children.
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant DictionaryCategoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const Row& row = rows_[static_cast<size_t>(index.row())];
    switch (role) {
    case NameRole: return row.name;
    case Qt::DisplayRole:
    case TitleRole: return row.title;
    case IconRole: return row.icon;
    case CountRole: return row.count;
    case SelectedRole: return row.selected;
    case EditingRole: return row.editing;
    default: return {};
    }
}

QHash<int, QByteArray> DictionaryCategoryListModel::roleNames() const {
    return {{NameRole, "name"},         {TitleRole, "title"},        {IconRole, "icon"},
            {CountRole, "wordCount"},   {SelectedRole, "selected"},  {EditingRole, "editing"}};
}

void DictionaryCategoryListModel::setRows(std::vector<Row> rows) {
    // The stored name is the row's key because the title depends on the interface language.
    replaceRows(rows_, std::move(rows), [](const Row& row) { return row.name; });
}

}  // namespace murvo
