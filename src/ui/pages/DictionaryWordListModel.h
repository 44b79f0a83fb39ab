#pragma once

#include "ui/pages/RowListModel.h"

#include <QString>

#include <optional>
#include <vector>

namespace murvo {

// The words of the dictionary page's grid, in display order. Rows are replaced as a whole;
// when the same words stay in the same order only their data changes, so the cards (and a
// rename typed in one of them) survive.
class DictionaryWordListModel : public RowListModel {
    Q_OBJECT

public:
    enum Role { WordIdRole = Qt::UserRole + 1, WordRole, CategoryRole, CategoryIconRole };

    struct Row {
        qint64 id = 0;  // the stored row's key
        QString word;
        std::optional<QString> category;
        QString categoryIcon;
        friend bool operator==(const Row&, const Row&) = default;
    };

    using RowListModel::RowListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<Row>& rows() const { return rows_; }
    void setRows(std::vector<Row> rows);

    // The texts of the rows, in order (for checks and logs).
    QStringList words() const;

private:
    std::vector<Row> rows_;
};

}  // namespace murvo
