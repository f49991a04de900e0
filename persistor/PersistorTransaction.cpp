#include "persistor/PersistorTransaction.h"

#include "persistor/PersistorDatabase.h"

namespace dwel::persistor {

PersistorTransaction::PersistorTransaction(PersistorDatabase *database) : m_database(database) { }

PersistorTransaction::~PersistorTransaction()
{
    if (!m_finished && m_database)
        m_database->endWriteTransaction(this, false);
}

void PersistorTransaction::addChange(const std::function<void()> &change)
{
    m_changes.append(change);
}

void PersistorTransaction::dropChangesAfter(int count)
{
    if (count >= 0 && count < m_changes.size())
        m_changes.resize(count);
}

void PersistorTransaction::emitChanges()
{
    const QList<std::function<void()>> changes = std::exchange(m_changes, {});
    for (const std::function<void()> &change : changes)
        change();
}

void PersistorTransaction::clearChanges()
{
    m_changes.clear();
}

} // namespace dwel::persistor
