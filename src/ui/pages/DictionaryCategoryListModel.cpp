#include "ui/pages/DictionaryCategoryListModel.h"

#include <algorithm>

namespace murvo {

int DictionaryCategoryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant DictionaryCategoryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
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
    const bool sameNames = rows.size() == rows_.size() &&
                           std::equal(rows.begin(), rows.end(), rows_.begin(),
                                      [](const Row& a, const Row& b) { return a.name == b.name; });
    if (sameNames) {
        if (rows == rows_) return;
        rows_ = std::move(rows);
        emit dataChanged(index(0), index(count() - 1));
        return;
    }
    const int before = count();
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
    if (before != count()) emit countChanged();
}

}  // namespace murvo
