/*
 * Keeps a copy of a model's rows that is updated from the model's own signals, so that a test can
 * compare it with a fresh read. Inserted rows are read in full and removed ones dropped, while a
 * data change refreshes only the roles it names. A change the model fails to announce therefore
 * stays stale in the copy, and differenceFrom reports it. Volatile roles are left out of both
 * sides, so pass the same set to the constructor and to readAll.
 */
#include "ChangeRecorder.h"

#include <QDebug>

ChangeRecorder::ChangeRecorder(QAbstractItemModel *model, const QSet<QByteArray> &volatileRoles)
    : m_model(model), m_volatileRoles(volatileRoles)
{
    m_rows = readAll(model, volatileRoles);
    connect(model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) {
                // Going upward puts each new row at its final place, because the rows before it
                // are already in.
                for (int row = first; row <= last; ++row)
                    m_rows.insert(row, readRow(row, {}));
            });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex &, int first, int last) {
                m_rows.remove(first, last - first + 1);
            });
    // Moves, layout changes and resets reload everything, which also takes in any change left
    // unannounced until then.
    connect(model, &QAbstractItemModel::rowsMoved, this,
            [this] { m_rows = readAll(m_model, m_volatileRoles); });
    connect(model, &QAbstractItemModel::layoutChanged, this,
            [this] { m_rows = readAll(m_model, m_volatileRoles); });
    connect(model, &QAbstractItemModel::modelReset, this,
            [this] { m_rows = readAll(m_model, m_volatileRoles); });
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight,
                   const QList<int> &roles) {
                for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
                    // A range reaching beyond the mirrored rows is cut off, not treated as an
                    // error.
                    if (row < 0 || row >= m_rows.size())
                        continue;
                    const Row fresh = readRow(row, roles);
                    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it)
                        m_rows[row][it.key()] = it.value();
                }
            });
}

// An empty role list means every role, as in Qt's dataChanged.
ChangeRecorder::Row ChangeRecorder::readRow(int row, const QList<int> &roles) const
{
    Row values;
    const QHash<int, QByteArray> names = m_model->roleNames();
    const QModelIndex index = m_model->index(row, 0);
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (m_volatileRoles.contains(it.value()))
            continue;
        if (!roles.isEmpty() && !roles.contains(it.key()))
            continue;
        values.insert(it.value(), m_model->data(index, it.key()));
    }
    return values;
}

QList<ChangeRecorder::Row> ChangeRecorder::readAll(const QAbstractItemModel *model,
                                                   const QSet<QByteArray> &volatileRoles)
{
    QList<Row> rows;
    const QHash<int, QByteArray> names = model->roleNames();
    for (int row = 0; row < model->rowCount(); ++row) {
        Row values;
        for (auto it = names.cbegin(); it != names.cend(); ++it)
            if (!volatileRoles.contains(it.value()))
                values.insert(it.value(), model->data(model->index(row, 0), it.key()));
        rows.append(values);
    }
    return rows;
}

QString ChangeRecorder::differenceFrom(const QList<Row> &rows) const
{
    if (rows.size() != m_rows.size())
        return QStringLiteral("mirror has %1 rows, expected %2")
            .arg(m_rows.size())
            .arg(rows.size());
    for (int row = 0; row < rows.size(); ++row) {
        // Walks the roles of the expected row; a role missing from the mirror reads as an invalid
        // value.
        for (auto it = rows[row].cbegin(); it != rows[row].cend(); ++it) {
            const QVariant mirrored = m_rows[row].value(it.key());
            if (mirrored != it.value()) {
                QString text;
                QDebug(&text) << "row" << row << it.key() << "mirrored" << mirrored << "expected"
                              << it.value();
                return text;
            }
        }
    }
    return {};
}

// Checks that the rows appear in the mirror in the same order, with extra mirror rows allowed.
// Against a mirror A, B, C, the list A, C passes, while C, A fails at row 1.
QString ChangeRecorder::missingFrom(const QList<Row> &rows) const
{
    int next = 0;
    for (int row = 0; row < rows.size(); ++row) {
        while (next < m_rows.size() && m_rows[next] != rows[row])
            ++next;
        if (next == m_rows.size())
            return QStringLiteral("row %1 of the reload is not in the mirror in order").arg(row);
        // Each mirror row is used up by one match, so equal rows need as many copies.
        ++next;
    }
    return {};
}
