#include "MessageTable.h"

#include "persistor/Persistor.h"
#include "persistor/PersistorTransaction.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace dwel::persistor;
using MessageTable::object;

// Two connections to one file in WAL mode, as the local database keeps them: a reader and a
// writer.
class ConnectionsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readerProceedsWhileTheWriterHoldsItsTransaction();
    void secondWriterGetsNoTransaction();

private:
    QTemporaryDir m_dir;
    PersistorDatabasePtr m_writerDatabase;
    PersistorDatabasePtr m_readerDatabase;
    QSharedPointer<Persistor> m_writer;
    QSharedPointer<Persistor> m_reader;
};

void ConnectionsTest::init()
{
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction())
                                        + QStringLiteral(".sqlite"));
    m_writerDatabase = PersistorDatabase::createDatabase(path);
    m_writer = MessageTable::create(m_writerDatabase);
    m_readerDatabase
        = PersistorDatabase::createDatabase(m_writerDatabase, PersistorDatabase::NoFlags);
    m_reader = QSharedPointer<Persistor>::create(*m_writer, m_readerDatabase);
    QVERIFY(m_writer->isInitialized());
    QVERIFY(m_reader->isInitialized());
    QVERIFY(m_writer->persist({object(1)}));
}

void ConnectionsTest::cleanup()
{
    m_reader.reset();
    m_writer.reset();
    m_readerDatabase.reset();
    m_writerDatabase.reset();
}

void ConnectionsTest::readerProceedsWhileTheWriterHoldsItsTransaction()
{
    QSignalSpy inserted(m_writer.data(), &Persistor::inserted);
    const QSharedPointer<PersistorTransaction> transaction
        = m_writerDatabase->beginWriteTransaction();
    QVERIFY(transaction);
    QVERIFY(m_writer->persist({object(2)}));
    QVERIFY(m_writer->persist({object(1, QStringLiteral("edited"))}));

    // The reader neither sees the uncommitted rows nor waits for the write lock: on the same
    // thread as the writer it would wait in vain and fail with "database is locked".
    LogCapture log;
    QCOMPARE(MessageTable::ids(m_reader->load()), QList<qint64> {1});
    QCOMPARE(MessageTable::record(m_reader->loadById(1)).text(), QStringLiteral("hello"));
    QCOMPARE(m_reader->loadCount(), 1);
    QVERIFY(!log.contains(QStringLiteral("Error")));
    QCOMPARE(inserted.count(), 0);

    m_writerDatabase->endWriteTransaction(transaction, true);
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(MessageTable::ids(m_reader->load()), (QList<qint64> {1, 2}));
    QCOMPARE(MessageTable::record(m_reader->loadById(1)).text(), QStringLiteral("edited"));
}

void ConnectionsTest::secondWriterGetsNoTransaction()
{
    const QSharedPointer<PersistorTransaction> transaction
        = m_writerDatabase->beginWriteTransaction();
    QVERIFY(transaction);

    // The other connection waits out its busy time-out for the write lock, then gives up.
    LogCapture log;
    const QSharedPointer<PersistorTransaction> refused = m_readerDatabase->beginWriteTransaction();
    QVERIFY(!refused);
    QCOMPARE(m_readerDatabase->transactionDepth(), 0);
    QVERIFY(log.contains(QStringLiteral("Failed to begin a write transaction")));
    QVERIFY(log.contains(QStringLiteral("database is locked")));
    // A write of its own cannot begin either, and says so.
    QSignalSpy refusedInsert(m_reader.data(), &Persistor::inserted);
    QVERIFY(!m_reader->persist({object(3)}));
    QCOMPARE(refusedInsert.count(), 0);
    QCOMPARE(m_readerDatabase->transactionDepth(), 0);
    m_writerDatabase->endWriteTransaction(transaction, true);

    // Nothing of the refused attempt lingers: the reader connection writes normally afterwards.
    QSignalSpy inserted(m_reader.data(), &Persistor::inserted);
    QVERIFY(m_reader->persist({object(3)}));
    QCOMPARE(inserted.count(), 1);
    QCOMPARE(m_writer->loadCount(), 2);
}

VORLANE_TEST_MAIN(ConnectionsTest)
#include "ConnectionsTest.moc"
