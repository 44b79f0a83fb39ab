/*
 * Serves word rows to a Qt view by role and passes each new list to replaceRows(), with the row id
 * as the key that tells rows apart.
 */
#include "ui/pages/DictionaryWordListModel.h"

#include <utility>

namespace murvo {

int DictionaryWordListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant DictionaryWordListModel::data(const QModelIndex& index, int role) const {
    // An index kept from a longer list can still count as valid, so its row is checked against the
    // current size too.
    if (!index.isValid() || index.row() >= static_cast<int>(rows_.size())) return {};
    const Row& row = rows_[static_cast<size_t>(index.row())];
    switch (role) {
    case WordIdRole: return row.id;
    case Qt::DisplayRole:
    case WordRole: return row.word;
    // A word without a category gives an invalid QVariant, which QML can tell from an empty
    // string.
    case CategoryRole: return row.category ? QVariant(*row.category) : QVariant();
    case CategoryIconRole: return row.categoryIcon;
    default: return {};
    }
}

QHash<int, QByteArray> DictionaryWordListModel::roleNames() const {
    return {{WordIdRole, "wordId"}, {WordRole, "word"}, {CategoryRole, "category"}, {CategoryIconRole, "categoryIcon"}};
}

void DictionaryWordListModel::setRows(std::vector<Row> rows) {
    replaceRows(rows_, std::move(rows), [](const Row& row) { return row.id; });
}

QStringList DictionaryWordListModel::words() const {
    QStringList out;
    for (const Row& row : rows_) out << row.word;
    return out;
}

}  // namespace murvo
