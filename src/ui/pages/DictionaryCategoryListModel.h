#pragma once

#include "ui/pages/RowListModel.h"

#include <QString>

#include <vector>

namespace murvo {

// The category rows of the dictionary page's sidebar, in the view model's category order,
// with what each row shows. The same names in the same order only change data, so a row
// being renamed in place keeps its field.
class DictionaryCategoryListModel : public RowListModel {
    Q_OBJECT

public:
    enum Role { NameRole = Qt::UserRole + 1, TitleRole, IconRole, CountRole, SelectedRole, EditingRole };

    struct Row {
        QString name;   // as stored
        QString title;  // in the interface language
        QString icon;
        int count = 0;
        bool selected = false;
        bool editing = false;
        friend bool operator==(const Row&, const Row&) = default;
    };

    using RowListModel::RowListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<Row>& rows() const { return rows_; }
    void setRows(std::vector<Row> rows);

private:
    std::vector<Row> rows_;
};

}  // namespace murvo
