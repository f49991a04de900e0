/*
 * Sorts category rows by a fixed table of positions instead of by their text. Setting a source
 * model triggers the sort on column 0, which calls lessThan() for pairs of source rows, and that
 * compares the positions looked up from each row's category name.
 */
#include "format/emoji/EmojiSortFilterProxyModel.h"

#include "format/emoji/EmojiModel.h"

namespace emoji {

EmojiSortFilterProxyModel::EmojiSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent), m_categoryOrder {{QStringLiteral("Smileys & Emotion"), 0},
                                                      {QStringLiteral("People & Body"), 1},
                                                      {QStringLiteral("Animals & Nature"), 2},
                                                      {QStringLiteral("Food & Drink"), 3},
                                                      {QStringLiteral("Activities"), 4},
                                                      {QStringLiteral("Travel & Places"), 5},
                                                      {QStringLiteral("Objects"), 6},
                                                      {QStringLiteral("Symbols"), 7},
                                                      {QStringLiteral("Flags"), 8}}
{
    // A proxy keeps source order until sort() is called. Once it has a sort column, its default
    // dynamic sorting also places categories that are inserted again after a search.
    connect(this, &QSortFilterProxyModel::sourceModelChanged, this,
            [this] { sort(0, Qt::AscendingOrder); });
}

bool EmojiSortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return positionOf(left) < positionOf(right);
}

// "Objects" gives 6 and "Flags" 8, so "Objects" sorts first. The header shares 0 with "Smileys &
// Emotion" and precedes it only through its source row.
int EmojiSortFilterProxyModel::positionOf(const QModelIndex &index) const
{
    return m_categoryOrder.value(index.data(EmojiModel::CategoryNameRole).toString(), 0);
}

} // namespace emoji
