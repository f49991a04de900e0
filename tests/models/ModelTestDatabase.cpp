#include "ModelTestDatabase.h"

#include "persistor/PersistorDatabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

using dwel::persistor::PersistableObjectPtrVector;
using dwel::persistor::Persistor;
using dwel::persistor::PersistorPtr;

ModelTestDatabase::ModelTestDatabase()
{
    if (!m_dir.isValid())
        return;
    m_path = m_dir.filePath(QStringLiteral("models.sqlite"));
    m_db = std::make_unique<DatabaseManager>(m_path);
}

ModelTestDatabase::~ModelTestDatabase() = default;

bool ModelTestDatabase::write(DatabaseManager::PersistorId table,
                              const std::function<bool(const PersistorPtr &)> &write)
{
    Persistor *readable = m_db->persistor(table).data();
    int announcements = 0;
    const auto count = [&announcements] {
        ++announcements;
    };
    QList<QMetaObject::Connection> connections {
        QObject::connect(readable, &Persistor::inserted, count),
        QObject::connect(readable, &Persistor::updated, count),
        QObject::connect(readable, &Persistor::removed, count),
        QObject::connect(readable, &Persistor::cleared, count)};
    const auto transaction = m_db->beginWritableTransaction();
    const bool ok = write(m_db->writablePersistor(table));
    m_db->endWritableTransaction(transaction, ok);
    QDeadlineTimer deadline(10000);
    while (ok && announcements == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    for (const auto &connection : connections)
        QObject::disconnect(connection);
    return ok && announcements > 0;
}

bool ModelTestDatabase::store(DatabaseManager::PersistorId table,
                              const PersistableObjectPtrVector &records)
{
    return write(table, [&](const PersistorPtr &persistor) { return persistor->persist(records); });
}

bool ModelTestDatabase::remove(DatabaseManager::PersistorId table,
                               const PersistableObjectPtrVector &records)
{
    return write(table, [&](const PersistorPtr &persistor) { return persistor->remove(records); });
}

bool ModelTestDatabase::clear(DatabaseManager::PersistorId table)
{
    return write(table, [](const PersistorPtr &persistor) { return persistor->removeAll(); });
}

void ModelTestDatabase::endSuppression()
{
    auto database = m_db->persistor(DatabaseManager::PersistorMessages)->database();
    database->setSuppressChanges(true);
    database->setSuppressChanges(false);
}

bool ModelTestDatabase::isOwnKeyHash(const QString &pkHash) const
{
    return pkHash == kOwnKeyHash;
}

QByteArray ModelTestDatabase::ownKeyHash(bool urlSafe) const
{
    return (urlSafe ? kOwnKeyHash : kOwnKeyHashStandard).toLatin1();
}

QByteArray ModelTestDatabase::syncKeyHash(bool) const
{
    return kSyncKeyHash.toLatin1();
}
