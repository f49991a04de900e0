#pragma once

#include <QObject>
#include <QVariantList>
#include <QVariantMap>

// The selection of a multi-select list view: the checked row ids in checking order, each with
// the data map given when it was checked. Stored by id, not by row, so it survives scrolling,
// delegate recycling and model resets. Ids are compared in one normalised form (sameId), which
// the view uses as well: a number is its value, whatever its type, and equals the string that
// spells it, so 5, 5.0 and "5" name one row. Selections are a handful of rows: lookups are
// linear. GUI thread only.
class MultiSelectListViewController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int checkedCount READ checkedCount NOTIFY checkedCountChanged)

public:
    explicit MultiSelectListViewController(QObject *parent = nullptr);

    int checkedCount() const;

    // Checking appends an id not yet checked with its data (an id already checked keeps its
    // place and first data); checkedCountChanged is emitted either way. Unchecking removes the
    // id with its data and emits only when the id was checked.
    Q_INVOKABLE void checkedChanged(const QVariant &index, bool checked,
                                    const QVariantMap &data = QVariantMap());
    Q_INVOKABLE bool isChecked(const QVariant &index) const;
    // The position of the id in checking order, -1 when it is not checked.
    Q_INVOKABLE int indexOf(const QVariant &index) const;
    // The ids as they were checked, in checking order.
    Q_INVOKABLE QVariantList checkedIndexes() const;
    Q_INVOKABLE QVariantList checkedData() const;
    // Empties the selection and emits checkedCountChanged(0), also when it was empty.
    Q_INVOKABLE void clearCheckedIndexes();
    // Whether two ids name the same row.
    Q_INVOKABLE bool sameId(const QVariant &first, const QVariant &second) const;

signals:
    void checkedCountChanged(int checkedCount);

private:
    QVariantList m_checkedIndexes;
    // The ids in their compared form, parallel to m_checkedIndexes.
    QVariantList m_checkedKeys;
    QVariantList m_checkedData;
};
