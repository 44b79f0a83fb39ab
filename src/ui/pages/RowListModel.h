#pragma once

#include <QAbstractListModel>

#include <algorithm>
#include <utility>
#include <vector>

namespace murvo {

// A list model whose rows are replaced as a whole. When the same rows (by key) stay in the same
// order only their data changes, so views keep their delegates and whatever is being typed in
// one; any other change resets the model.
class RowListModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using QAbstractListModel::QAbstractListModel;

    int count() const { return rowCount(); }

signals:
    void countChanged();

protected:
    // `key(row)` names a row; rows compare with ==.
    template <typename Row, typename Key>
    void replaceRows(std::vector<Row>& rows, std::vector<Row> next, Key key) {
        const bool sameKeys = next.size() == rows.size() &&
                              std::equal(next.begin(), next.end(), rows.begin(),
                                         [&key](const Row& a, const Row& b) { return key(a) == key(b); });
        if (sameKeys) {
            if (next == rows) return;
            rows = std::move(next);
            emit dataChanged(index(0), index(static_cast<int>(rows.size()) - 1));
            return;
        }
        const size_t before = rows.size();
        beginResetModel();
        rows = std::move(next);
        endResetModel();
        if (before != rows.size()) emit countChanged();
    }
};

}  // namespace murvo
