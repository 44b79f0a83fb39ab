#pragma once

#include <QAbstractListModel>
#include <QVariantMap>

#include <vector>

namespace murvo {

// The cards of the modes page, one row per shown mode, as the grid's model. Rows keep their
// delegates when modes only move, so a card being dragged keeps its gesture and the others
// slide to their new places.
class ModeCardList : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { CardRole = Qt::UserRole + 1, ModeIdRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return static_cast<int>(cards_.size()); }

    // Each card is a map with at least "modeId".
    void update(std::vector<QVariantMap> cards);
    const std::vector<QVariantMap>& cards() const { return cards_; }
    Q_INVOKABLE QVariantMap card(int row) const;

signals:
    void countChanged();

private:
    std::vector<QVariantMap> cards_;
};

}  // namespace murvo
