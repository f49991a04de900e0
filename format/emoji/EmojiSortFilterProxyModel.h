#pragma once

#include <QHash>
#include <QSortFilterProxyModel>

namespace emoji {

// Puts the categories of an EmojiModel into the selector's fixed order ("Smileys & Emotion"
// first, "Flags" last). A name outside that order, such as the empty name of the header row,
// counts as position 0; rows of equal position keep their source order, so the header stays
// first. Sorts as soon as a source model is set; filters nothing.
class EmojiSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit EmojiSortFilterProxyModel(QObject *parent = nullptr);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    int positionOf(const QModelIndex &index) const;

    QHash<QString, int> m_categoryOrder;
};

} // namespace emoji
