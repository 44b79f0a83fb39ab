/*
 * Serves the card maps to the grid and turns each new full list into model signals. update()
 * resets the model when the set of ids or the number of cards differs; otherwise it moves rows
 * into place first and then announces changed contents. Rows are replaced or moved only between
 * the matching begin and end calls, which views rely on to keep their own row numbers right.
 */
#include "ui/modes/ModeCardList.h"

#include <QSet>

namespace murvo {

namespace {

QString idOf(const QVariantMap& card) { return card.value(QStringLiteral("modeId")).toString(); }

}  // namespace

int ModeCardList::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ModeCardList::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count()) return {};
    const QVariantMap& card = cards_[static_cast<size_t>(index.row())];
    if (role == CardRole) return card;
    if (role == ModeIdRole) return idOf(card);
    return {};
}

QHash<int, QByteArray> ModeCardList::roleNames() const { return {{CardRole, "cardData"}, {ModeIdRole, "modeId"}}; }

QVariantMap ModeCardList::card(int row) const {
    return row >= 0 && row < count() ? cards_[static_cast<size_t>(row)] : QVariantMap();
}

void ModeCardList::update(std::vector<QVariantMap> cards) {
    QSet<QString> oldIds, newIds;
    for (const auto& card : cards_) oldIds.insert(idOf(card));
    for (const auto& card : cards) newIds.insert(idOf(card));
    if (oldIds != newIds || cards.size() != cards_.size()) {
        beginResetModel();
        cards_ = std::move(cards);
        endResetModel();
        emit countChanged();
        return;
    }
    // Same cards: move each into place, then refresh the contents.
    for (size_t to = 0; to < cards.size(); ++to) {
        const QString id = idOf(cards[to]);
        // Rows before `to` are done, so the search starts here and a move only goes upwards; `to`
        // can then be the destination row as it is, without the extra one Qt needs for a downward
        // move. From A B C to C A B, only C moves, from 2 to 0.
        size_t from = to;
        while (from < cards_.size() && idOf(cards_[from]) != id) ++from;
        if (from == to || from == cards_.size()) continue;
        beginMoveRows({}, static_cast<int>(from), static_cast<int>(from), {}, static_cast<int>(to));
        auto moved = cards_[from];
        cards_.erase(cards_.begin() + static_cast<std::ptrdiff_t>(from));
        cards_.insert(cards_.begin() + static_cast<std::ptrdiff_t>(to), moved);
        endMoveRows();
    }
    for (size_t row = 0; row < cards.size(); ++row) {
        if (cards_[row] == cards[row]) continue;
        cards_[row] = cards[row];
        emit dataChanged(index(static_cast<int>(row)), index(static_cast<int>(row)), {CardRole});
    }
}

}  // namespace murvo
