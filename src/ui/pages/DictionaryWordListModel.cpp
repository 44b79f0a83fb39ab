#include "ui/pages/DictionaryWordListModel.h"

#include <algorithm>

namespace murvo {

int DictionaryWordListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant DictionaryWordListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const Row& row = rows_[static_cast<size_t>(index.row())];
    switch (role) {
    case WordIdRole: return row.id;
    case Qt::DisplayRole:
    case WordRole: return row.word;
    case CategoryRole: return row.category ? QVariant(*row.category) : QVariant();
    case CategoryIconRole: return row.categoryIcon;
    default: return {};
    }
}

QHash<int, QByteArray> DictionaryWordListModel::roleNames() const {
    return {{WordIdRole, "wordId"}, {WordRole, "word"}, {CategoryRole, "category"}, {CategoryIconRole, "categoryIcon"}};
}

void DictionaryWordListModel::setRows(std::vector<Row> rows) {
    const bool sameIds = rows.size() == rows_.size() &&
                         std::equal(rows.begin(), rows.end(), rows_.begin(),
                                    [](const Row& a, const Row& b) { return a.id == b.id; });
    if (sameIds) {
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

QStringList DictionaryWordListModel::words() const {
    QStringList out;
    for (const Row& row : rows_) out << row.word;
    return out;
}

}  // namespace murvo
