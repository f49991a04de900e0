#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QVariant>

// Mirrors a list model only through its change signals: rows are read when they are announced
// (inserted, reset) and re-read role by role when dataChanged names the roles (every role for an
// empty list). A mirror that differs from a fresh read of the model, or from a model built anew
// over the same query, shows a change that was not announced or announced wrongly.
class ChangeRecorder : public QObject
{
    Q_OBJECT

public:
    using Row = QMap<QByteArray, QVariant>;

    // Roles named in volatileRoles (values that differ on every read) are left out.
    ChangeRecorder(QAbstractItemModel *model, const QSet<QByteArray> &volatileRoles);

    const QList<Row> &rows() const { return m_rows; }
    // Every row of the model as a fresh read gives it, without the volatile roles.
    static QList<Row> readAll(const QAbstractItemModel *model,
                              const QSet<QByteArray> &volatileRoles);
    // Empty when the mirror equals rows, else a description of the first difference.
    QString differenceFrom(const QList<Row> &rows) const;
    // Empty when rows appear in the mirror in the same order (the mirror may hold more).
    QString missingFrom(const QList<Row> &rows) const;

private:
    Row readRow(int row, const QList<int> &roles) const;

    QAbstractItemModel *m_model;
    QSet<QByteArray> m_volatileRoles;
    QList<Row> m_rows;
};
