// Writes numbered batches of records, one write transaction each, until it is killed; prints
// "committed <batch>" after each COMMIT. Arguments: database path, first batch, batch size.
#include "MessageTable.h"

#include "persistor/Persistor.h"
#include "persistor/PersistorTransaction.h"

#include <QCoreApplication>

#include <cstdio>

using namespace dwel::persistor;

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4)
        return 2;
    const PersistorDatabasePtr database = PersistorDatabase::createDatabase(arguments.at(1));
    const QSharedPointer<Persistor> persistor = MessageTable::create(database);
    if (!persistor->isInitialized())
        return 3;
    const int size = arguments.at(3).toInt();
    // The loop has no end condition: the process runs until it is killed or a write fails with
    // exit code 4.
    for (int batch = arguments.at(2).toInt();; ++batch) {
        Persistor::ObjectPtrVector records;
        for (int i = 0; i < size; ++i) {
            // With size 300, batch 2 numbers its records 600 to 899, so batches never overlap and
            // a restarted writer can go on from the next batch.
            Proto::Message message = MessageTable::message(qint64(batch) * size + i,
                                                           QStringLiteral("batch %1").arg(batch));
            // The time column carries the batch number, by which the rows are later grouped and
            // counted.
            message.setTime(batch);
            records.append(MessageTable::object(message));
        }
        const QSharedPointer<PersistorTransaction> transaction = database->beginWriteTransaction();
        if (!transaction || !persistor->persist(records))
            return 4;
        database->endWriteTransaction(transaction, true);
        std::printf("committed %d\n", batch);
        // Stdout is a pipe here and therefore buffered; without the flush the parent would wait
        // for lines already printed.
        std::fflush(stdout);
    }
}
