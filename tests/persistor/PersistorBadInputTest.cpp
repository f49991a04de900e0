#include "MessageTable.h"
#include "SqliteOracle.h"

#include "persistor/ConditionUtil.h"
#include "persistor/Persistor.h"
#include "persistor/SqlUtils.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace dwel::persistor;
using MessageTable::object;

// What cannot be stored or read gives a false or empty result and a log line, never a crash, and
// leaves what is stored as it was.
class PersistorBadInputTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void corruptObject();
    void missingTable();
    void readOnlyDatabase_data();
    void readOnlyDatabase();

private:
    QTemporaryDir m_dir;
    QString m_path;
    PersistorDatabasePtr m_database;
    QSharedPointer<Persistor> m_persistor;
};

void PersistorBadInputTest::init()
{
    QVERIFY(m_dir.isValid());
    m_path = MessageTable::databasePath(m_dir.path());
    m_database = PersistorDatabase::createDatabase(m_path);
    m_persistor = MessageTable::create(m_database);
    QVERIFY(m_persistor->persist({object(1), object(2), object(3)}));
}

void PersistorBadInputTest::cleanup()
{
    m_persistor.reset();
    m_database.reset();
}

void PersistorBadInputTest::corruptObject()
{
    // A row whose object does not decode, with the hash of those bytes.
    const QByteArray garbage("\x08\xff\xff", 3);
    SqliteOracle::query(
        m_path,
        QStringLiteral("UPDATE messages SET __object__ = ?, __hash__ = ? WHERE "
                       "messageId = 2;"),
        QVariantList {garbage, QCryptographicHash::hash(garbage, QCryptographicHash::Md5)});
    {
        LogCapture log;
        QVERIFY(!m_persistor->loadById(2));
        QVERIFY(log.contains(QStringLiteral("Failed to parse a stored Proto::Message")));
        QCOMPARE(MessageTable::ids(m_persistor->load()), (QList<qint64> {1, 3}));
        QVERIFY(
            log.contains(QStringLiteral("Skipped a row of messages whose object does not decode")));
        QCOMPARE(m_persistor->loadCount(), 3);
    }
    // Persisting the record again repairs the row.
    QVERIFY(m_persistor->persist({object(2)}));
    QCOMPARE(MessageTable::record(m_persistor->loadById(2)), MessageTable::message(2));
}

void PersistorBadInputTest::missingTable()
{
    SqliteOracle::query(m_path, QStringLiteral("DROP TABLE messages;"));
    const Condition early
        = ConditionUtil::make(QStringLiteral("messageId"), 2, ConditionUtil::LessOrEqual);
    LogCapture log;
    QVERIFY(!m_persistor->persist({object(4)}));
    QVERIFY(log.contains(QStringLiteral("persist Error:(1) no such table: messages")));
    QVERIFY(m_persistor->load().isEmpty());
    QVERIFY(!m_persistor->loadById(1));
    QVERIFY(log.contains(QStringLiteral("loadField Error:(1) no such table: messages")));
    QCOMPARE(m_persistor->loadCount(), 0);
    QVERIFY(log.contains(QStringLiteral("loadCount Error:")));
    QVERIFY(!m_persistor->remove(early));
    QVERIFY(!m_persistor->remove({object(1)}));
    QVERIFY(log.contains(QStringLiteral("remove Error:")));
    QVERIFY(!m_persistor->removeAll());
    QVERIFY(!m_persistor->replaceById(object(5), 1));
    QVERIFY(log.contains(QStringLiteral("replaceById Error:")));
    QVERIFY(!m_persistor->replace({object(6)}));
    QCOMPARE(m_database->transactionDepth(), 0);
}

void PersistorBadInputTest::readOnlyDatabase_data()
{
    QTest::addColumn<bool>("readOnlyFile");
    QTest::newRow("read-only connection") << false;
    QTest::newRow("read-only file") << true;
}

void PersistorBadInputTest::readOnlyDatabase()
{
    QFETCH(bool, readOnlyFile);
    m_persistor.reset();
    m_database.reset();
    if (readOnlyFile) {
        if (geteuid() == 0)
            QSKIP("file permissions do not bind the super-user");
        QVERIFY(QFile::setPermissions(m_path, QFile::ReadOwner));
    }
    const PersistorDatabasePtr database = PersistorDatabase::createDatabase(
        m_path, readOnlyFile ? PersistorDatabase::NoFlags : PersistorDatabase::ReadOnly);
    const QSharedPointer<Persistor> persistor = MessageTable::create(database);
    QVERIFY(persistor->isInitialized());

    LogCapture log;
    QVERIFY(!persistor->persist({object(4)}));
    QVERIFY(!persistor->persist({object(1, QStringLiteral("changed"))}));
    QVERIFY(log.contains(QStringLiteral("attempt to write a readonly database")));
    QVERIFY(!persistor->removeById(1));
    QVERIFY(!persistor->removeAll());
    QVERIFY(!persistor->replaceById(object(1, QStringLiteral("changed")), 1));
    QCOMPARE(database->transactionDepth(), 0);

    // Reads go on, and nothing stored changed.
    QCOMPARE(MessageTable::ids(persistor->load()), (QList<qint64> {1, 2, 3}));
    QCOMPARE(MessageTable::record(persistor->loadById(1)), MessageTable::message(1));
    const QJsonArray rows
        = SqliteOracle::rows(m_path, QStringLiteral("messages"), QStringLiteral("messageId"));
    QCOMPARE(rows.size(), 3);
}

VORLANE_TEST_MAIN(PersistorBadInputTest)
#include "PersistorBadInputTest.moc"
