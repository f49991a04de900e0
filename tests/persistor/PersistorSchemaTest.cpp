#include "MessageTable.h"
#include "SqliteOracle.h"

#include "persistor/Persistor.h"
#include "persistor/QProtobufPersistObject.h"
#include "persistor/SqlUtils.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QCryptographicHash>
#include <QTemporaryDir>
#include <QTest>

using namespace dwel::persistor;

Q_DECLARE_METATYPE(QList<Field>)
Q_DECLARE_METATYPE(QList<IndexedColumn>)

// The tables and indexes persistors create and the statements they write, read back from the
// database file by Python's sqlite3 module.
class PersistorSchemaTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void messageTable();
    void declarations_data();
    void declarations();
    void writeStatementTexts();
    void upsertLeavesUnchangedRowsAlone();
    void storedColumnsAndHash();
    void sameDeclarationTwiceAndCopies();
    void failedSetUp_data();
    void failedSetUp();
    void addColumn();
    void removeTableAndIndexes();
    void fieldTypes_data();
    void fieldTypes();
    void fieldLookup();

private:
    QSharedPointer<Persistor> create(const QString &table, const QList<Field> &fields,
                                     const QList<IndexedColumn> &indexes = {},
                                     const QString &constraints = {});

    QTemporaryDir m_dir;
    QString m_path;
    PersistorDatabasePtr m_database;
};

void PersistorSchemaTest::init()
{
    QVERIFY(m_dir.isValid());
    m_path = MessageTable::databasePath(m_dir.path());
    m_database = PersistorDatabase::createDatabase(m_path);
}

void PersistorSchemaTest::cleanup()
{
    m_database.reset();
}

QSharedPointer<Persistor> PersistorSchemaTest::create(const QString &table,
                                                      const QList<Field> &fields,
                                                      const QList<IndexedColumn> &indexes,
                                                      const QString &constraints)
{
    return QSharedPointer<Persistor>::create(table, m_database, table, QString(), fields,
                                             QProtobufPersistObject::builder<Proto::Message>(),
                                             constraints, indexes);
}

void PersistorSchemaTest::messageTable()
{
    const QSharedPointer<Persistor> persistor = MessageTable::create(m_database);
    QVERIFY(persistor->isInitialized());
    QCOMPARE(persistor->fieldsCount(), 9);
    QCOMPARE(persistor->getIndexNames(),
             (QList<QString> {QStringLiteral("idx_messages_uniqueKey"),
                              QStringLiteral("idx_messages_time")}));

    const QJsonObject schema = SqliteOracle::schema(m_path, QStringLiteral("messages"));
    QCOMPARE(schema[u"sql"].toString(),
             QStringLiteral("CREATE TABLE messages(messageId INTEGER PRIMARY KEY,time INTEGER,"
                            "remoteMessageId INTEGER,senderPkHash TEXT,status TEXT,text TEXT,"
                            "incoming INTEGER,__object__ BLOB,__hash__ BLOB)"));
    QStringList columns;
    for (const QJsonValue &column : schema[u"columns"].toArray())
        columns << column[u"name"].toString() + u' ' + column[u"type"].toString()
                + (column[u"pk"].toInt() ? QStringLiteral(" pk") : QString());
    QCOMPARE(columns,
             (QStringList {QStringLiteral("messageId INTEGER pk"), QStringLiteral("time INTEGER"),
                           QStringLiteral("remoteMessageId INTEGER"),
                           QStringLiteral("senderPkHash TEXT"), QStringLiteral("status TEXT"),
                           QStringLiteral("text TEXT"), QStringLiteral("incoming INTEGER"),
                           QStringLiteral("__object__ BLOB"), QStringLiteral("__hash__ BLOB")}));

    QMap<QString, QString> indexes;
    for (const QJsonValue &index : schema[u"indexes"].toArray()) {
        indexes.insert(index[u"name"].toString(), index[u"sql"].toString());
        QStringList indexColumns;
        for (const QJsonValue &column : index[u"columns"].toArray())
            indexColumns << column.toString();
        const bool unique = index[u"name"] == QStringLiteral("idx_messages_uniqueKey");
        QCOMPARE(index[u"unique"].toInt(), int(unique));
        const QStringList expected = unique
            ? QStringList {QStringLiteral("remoteMessageId"), QStringLiteral("senderPkHash")}
            : QStringList {QStringLiteral("time")};
        QCOMPARE(indexColumns, expected);
    }
    QCOMPARE(indexes.value(QStringLiteral("idx_messages_uniqueKey")),
             QStringLiteral("CREATE UNIQUE INDEX idx_messages_uniqueKey ON "
                            "messages(remoteMessageId,senderPkHash)"));
    QCOMPARE(indexes.value(QStringLiteral("idx_messages_time")),
             QStringLiteral("CREATE INDEX idx_messages_time ON messages(time)"));
    QCOMPARE(indexes.size(), 2);
}

void PersistorSchemaTest::declarations_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QList<Field>>("fields");
    QTest::addColumn<QList<IndexedColumn>>("indexes");
    QTest::addColumn<QString>("constraints");
    QTest::addColumn<QString>("tableSql");
    QTest::addColumn<QStringList>("indexSql"); // by name, "name: sql"

    const Field key(QStringLiteral("id"), QMetaType::LongLong, Field::PrimaryKey);
    QTest::newRow("only a key") << "t" << QList<Field> {key} << QList<IndexedColumn>() << ""
                                << "CREATE TABLE t(id INTEGER PRIMARY KEY,__object__ BLOB,"
                                   "__hash__ BLOB)"
                                << QStringList();
    QTest::newRow("own object column")
        << "t"
        << QList<Field> {key, Field(QStringLiteral("data"), QMetaType::QByteArray, Field::Object)}
        << QList<IndexedColumn>() << ""
        << "CREATE TABLE t(id INTEGER PRIMARY KEY,data BLOB,__hash__ BLOB)" << QStringList();
    QTest::newRow("unique and indexed")
        << "t"
        << QList<Field> {key,
                         Field(QStringLiteral("code"), QMetaType::QString,
                               Field::Flags(Field::Index) | Field::Unique)}
        << QList<IndexedColumn>() << ""
        << "CREATE TABLE t(id INTEGER PRIMARY KEY,code TEXT,__object__ BLOB,__hash__ BLOB)"
        << QStringList {QStringLiteral("idx_t_code: CREATE UNIQUE INDEX idx_t_code ON t(code)")};
    QTest::newRow("unique alone")
        << "t"
        << QList<Field> {key, Field(QStringLiteral("code"), QMetaType::QString, Field::Unique)}
        << QList<IndexedColumn>() << ""
        << "CREATE TABLE t(id INTEGER PRIMARY KEY,code TEXT UNIQUE,__object__ BLOB,__hash__ BLOB)"
        << QStringList {QStringLiteral("sqlite_autoindex_t_1: ")};
    QTest::newRow("defaults and constraints")
        << "t"
        << QList<Field> {key,
                         Field(QStringLiteral("n"), QMetaType::Int, {}, QStringLiteral("NOT NULL"),
                               3),
                         Field(QStringLiteral("s"), QMetaType::QString, {}, {},
                               QStringLiteral("it's")),
                         Field(QStringLiteral("r"), QMetaType::Double, {}, {}, 0.5)}
        << QList<IndexedColumn>() << "CHECK (id > 0)"
        << "CREATE TABLE t(id INTEGER PRIMARY KEY,n INTEGER DEFAULT 3 NOT NULL,s TEXT DEFAULT "
           "'it''s',r REAL DEFAULT 0.5,__object__ BLOB,__hash__ BLOB,CHECK (id > 0))"
        << QStringList();
    QTest::newRow("descending index column")
        << "t" << QList<Field> {key, Field(QStringLiteral("time"), QMetaType::LongLong)}
        << QList<IndexedColumn> {IndexedColumn(
               {OrderedColumn(QStringLiteral("time"), OrderedColumn::Desc),
                OrderedColumn(QStringLiteral("id"))},
               QStringLiteral("byTime"))}
        << ""
        << "CREATE TABLE t(id INTEGER PRIMARY KEY,time INTEGER,__object__ BLOB,__hash__ BLOB)"
        << QStringList {
               QStringLiteral("idx_t_byTime: CREATE INDEX idx_t_byTime ON t(time DESC,id)")};
    QTest::newRow("names become identifiers")
        << "my-table"
        << QList<Field> {key,
                         Field(QStringLiteral("sender name"), QMetaType::QString, Field::Index)}
        << QList<IndexedColumn>() << ""
        << "CREATE TABLE my_table(id INTEGER PRIMARY KEY,sender_name TEXT,__object__ BLOB,"
           "__hash__ BLOB)"
        << QStringList {QStringLiteral("idx_my_table_sender_name: CREATE INDEX "
                                       "idx_my_table_sender_name ON my_table(sender_name)")};
}

void PersistorSchemaTest::declarations()
{
    QFETCH(QString, table);
    QFETCH(QList<Field>, fields);
    QFETCH(QList<IndexedColumn>, indexes);
    QFETCH(QString, constraints);
    QFETCH(QString, tableSql);
    QFETCH(QStringList, indexSql);

    const QSharedPointer<Persistor> persistor = create(table, fields, indexes, constraints);
    QVERIFY(persistor->isInitialized());
    const QJsonObject schema = SqliteOracle::schema(m_path, persistor->tableName());
    QCOMPARE(schema[u"sql"].toString(), tableSql);
    QStringList actual;
    for (const QJsonValue &index : schema[u"indexes"].toArray())
        actual << index[u"name"].toString() + QStringLiteral(": ") + index[u"sql"].toString();
    QCOMPARE(actual, indexSql);
}

void PersistorSchemaTest::writeStatementTexts()
{
    const QSharedPointer<Persistor> persistor
        = create(QStringLiteral("T"),
                 {Field(QStringLiteral("k"), QMetaType::LongLong, Field::PrimaryKey),
                  Field(QStringLiteral("a"), QMetaType::QString)});
    QCOMPARE(persistor->getInsertSql(),
             QStringLiteral("INSERT INTO T(k,a,__object__,__hash__) VALUES "
                            "(:k,:a,:__object__,:__hash__);"));
    QCOMPARE(persistor->getUpsertSql(),
             QStringLiteral("INSERT INTO T(k,a,__object__,__hash__) VALUES "
                            "(:k,:a,:__object__,:__hash__) ON CONFLICT(k) DO UPDATE SET "
                            "a=:a,__object__=:__object__,__hash__=:__hash__ WHERE k=:__id__ AND "
                            "__hash__!=:__hash__;"));
    QCOMPARE(persistor->getUpdateSql(true, false),
             QStringLiteral("UPDATE T SET k=:k,a=:a,__object__=:__object__,__hash__=:__hash__ "
                            "WHERE k=:__id__ AND __hash__!=:__hash__;"));
}

void PersistorSchemaTest::upsertLeavesUnchangedRowsAlone()
{
    const QSharedPointer<Persistor> persistor
        = create(QStringLiteral("T"),
                 {Field(QStringLiteral("k"), QMetaType::LongLong, Field::PrimaryKey),
                  Field(QStringLiteral("a"), QMetaType::QString)});
    const QString upsert = persistor->getUpsertSql();
    auto run = [&](const QString &a, const QByteArray &object) {
        const QVariantMap params {{QStringLiteral("k"), 1},
                                  {QStringLiteral("__id__"), 1},
                                  {QStringLiteral("a"), a},
                                  {QStringLiteral("__object__"), object},
                                  {QStringLiteral("__hash__"),
                                   QCryptographicHash::hash(object, QCryptographicHash::Md5)}};
        return SqliteOracle::query(m_path, upsert, params)[u"changes"].toInt();
    };
    QCOMPARE(run(QStringLiteral("first"), "one"), 1);
    QCOMPARE(run(QStringLiteral("ignored"), "one"), 0);
    QCOMPARE(run(QStringLiteral("second"), "two"), 1);
    const QJsonArray rows = SqliteOracle::rows(m_path, QStringLiteral("T"), QStringLiteral("k"));
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows.first()[u"a"].toString(), QStringLiteral("second"));
    QVERIFY(rows.first()[u"hashMatches"].toBool());
}

void PersistorSchemaTest::storedColumnsAndHash()
{
    const QSharedPointer<Persistor> persistor = MessageTable::create(m_database);
    Proto::Message plain = MessageTable::message(1, QStringLiteral("привет 👍 it's"));
    plain.setIncoming(true);
    Proto::Message empty = MessageTable::message(2, QString());
    empty.setStatus(QString());
    QVERIFY(persistor->persist({MessageTable::object(plain), MessageTable::object(empty)}));

    const QJsonArray rows
        = SqliteOracle::rows(m_path, QStringLiteral("messages"), QStringLiteral("messageId"));
    QCOMPARE(rows.size(), 2);
    for (const QJsonValue &row : rows)
        QVERIFY(row[u"hashMatches"].toBool());
    QCOMPARE(SqliteOracle::bytes(rows.at(0)[u"__object__"]), plain.serialize());
    QCOMPARE(rows.at(0)[u"text"].toString(), plain.text());
    QCOMPARE(rows.at(0)[u"incoming"].toInt(), 1);
    QCOMPARE(rows.at(0)[u"time"].toDouble(), double(plain.time()));
    // text is NULL when empty; a null status is stored as the empty text, not as NULL.
    QVERIFY(rows.at(1)[u"text"].isNull());
    QCOMPARE(rows.at(1)[u"status"], QJsonValue(QStringLiteral("")));
    QCOMPARE(rows.at(1)[u"incoming"].toInt(), 0);
}

void PersistorSchemaTest::sameDeclarationTwiceAndCopies()
{
    const QSharedPointer<Persistor> first = MessageTable::create(m_database);
    QVERIFY(first->persist({MessageTable::object(1)}));
    const QSharedPointer<Persistor> second = MessageTable::create(m_database);
    QVERIFY(second->isInitialized());
    QCOMPARE(second->loadCount(), 1);

    const Persistor copy(*first, PersistorDatabase::NoFlags);
    QVERIFY(copy.isInitialized());
    QVERIFY(copy.database() != first->database());
    QCOMPARE(copy.database()->path(), m_path);
    QCOMPARE(copy.fields(), first->fields());
    QCOMPARE(copy.getIndexNames(), first->getIndexNames());

    // A copy on a fresh file creates the table and indexes there.
    const QString other = m_dir.filePath(QStringLiteral("copy.sqlite"));
    const Persistor elsewhere(*first, PersistorDatabase::createDatabase(other));
    QVERIFY(elsewhere.isInitialized());
    QCOMPARE(SqliteOracle::schema(other, QStringLiteral("messages"))[u"indexes"].toArray().size(),
             2);
}

void PersistorSchemaTest::failedSetUp_data()
{
    QTest::addColumn<QList<Field>>("fields");
    QTest::addColumn<QList<IndexedColumn>>("indexes");
    QTest::addColumn<QString>("logLine");

    QTest::newRow("no primary key")
        << QList<Field> {Field(QStringLiteral("a"), QMetaType::QString)} << QList<IndexedColumn>()
        << "prepareFields Error: Primary key not declared";
    QTest::newRow("index without columns")
        << QList<Field> {Field(QStringLiteral("id"), QMetaType::LongLong, Field::PrimaryKey)}
        << QList<IndexedColumn> {IndexedColumn({}, QStringLiteral("empty"))}
        << "createIndex Error:";
}

void PersistorSchemaTest::failedSetUp()
{
    QFETCH(QList<Field>, fields);
    QFETCH(QList<IndexedColumn>, indexes);
    QFETCH(QString, logLine);

    LogCapture log;
    const QSharedPointer<Persistor> persistor = create(QStringLiteral("t"), fields, indexes);
    QVERIFY(!persistor->isInitialized());
    QVERIFY(log.contains(logLine));
    QVERIFY(persistor->load().isEmpty());
    QCOMPARE(persistor->loadCount(), 0);
    QVERIFY(!persistor->persist({MessageTable::object(1)}));
}

void PersistorSchemaTest::addColumn()
{
    const QSharedPointer<Persistor> persistor = MessageTable::create(m_database);
    LogCapture log;
    QVERIFY(!persistor->addColumn(persistor->field(QStringLiteral("text"))));
    QVERIFY(log.contains(QStringLiteral("addColumn Error:(1) duplicate column name: text")));
    QVERIFY(!persistor->addColumn(Field()));
    QVERIFY(persistor->addColumn(Field(QStringLiteral("groupUuid"), QMetaType::QString),
                                 QStringLiteral("'none'")));
    const QJsonObject schema = SqliteOracle::schema(m_path, QStringLiteral("messages"));
    const QJsonArray columns = schema[u"columns"].toArray();
    QCOMPARE(columns.last()[u"name"].toString(), QStringLiteral("groupUuid"));
    QCOMPARE(columns.last()[u"type"].toString(), QStringLiteral("TEXT"));
    QCOMPARE(columns.last()[u"dflt_value"].toString(), QStringLiteral("'none'"));
}

void PersistorSchemaTest::removeTableAndIndexes()
{
    const QSharedPointer<Persistor> persistor = MessageTable::create(m_database);
    QVERIFY(persistor->persist({MessageTable::object(1)}));
    QVERIFY(persistor->removeTableAndIndexes());
    QVERIFY(!persistor->isInitialized());
    QVERIFY(persistor->load().isEmpty());
    QVERIFY(!persistor->loadById(1));
    QVERIFY(!persistor->removeOldIndexes({QStringLiteral("idx_messages_time")}));
    const QJsonObject schema = SqliteOracle::schema(m_path, QStringLiteral("messages"));
    QVERIFY(schema[u"sql"].isNull());
    QVERIFY(schema[u"indexes"].toArray().isEmpty());
}

void PersistorSchemaTest::fieldTypes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("sqlType");

    QTest::newRow("bool") << int(QMetaType::Bool) << "INTEGER";
    QTest::newRow("int") << int(QMetaType::Int) << "INTEGER";
    QTest::newRow("qlonglong") << int(QMetaType::LongLong) << "INTEGER";
    QTest::newRow("double") << int(QMetaType::Double) << "REAL";
    QTest::newRow("string") << int(QMetaType::QString) << "TEXT";
    QTest::newRow("uuid") << int(QMetaType::QUuid) << "TEXT";
    QTest::newRow("bytes") << int(QMetaType::QByteArray) << "BLOB";
    QTest::newRow("date and time") << int(QMetaType::QDateTime) << "NUMERIC";
    QTest::newRow("long") << int(QMetaType::Long) << "";
}

void PersistorSchemaTest::fieldTypes()
{
    QFETCH(int, type);
    QFETCH(QString, sqlType);
    LogCapture log;
    QCOMPARE(utils::fieldTypeAsString(Field(QStringLiteral("f"), QMetaType::Type(type))), sqlType);
    QCOMPARE(log.contains(QStringLiteral("Unknown field type: f")), sqlType.isEmpty());
}

void PersistorSchemaTest::fieldLookup()
{
    const QSharedPointer<Persistor> persistor
        = create(QStringLiteral("t"),
                 {Field(QStringLiteral("id"), QMetaType::LongLong, Field::PrimaryKey),
                  Field(QStringLiteral("sender name"), QMetaType::QString)});
    QCOMPARE(persistor->field(QStringLiteral("sender name")).escName(),
             QStringLiteral("sender_name"));
    QCOMPARE(persistor->fieldIndex(QStringLiteral("sender name")), 1);
    QVERIFY(persistor->hasField(QStringLiteral("__hash__")));
    QCOMPARE(persistor->objField().name(), QStringLiteral("__object__"));
    QCOMPARE(persistor->hashField().name(), QStringLiteral("__hash__"));
    LogCapture log;
    QCOMPARE(persistor->field(QStringLiteral("nope")).name(), QStringLiteral("id"));
    QVERIFY(log.contains(QStringLiteral("Unknown field: nope")));
    QCOMPARE(persistor->fieldIndex(QStringLiteral("nope")), -1);
}

VORLANE_TEST_MAIN(PersistorSchemaTest)
#include "PersistorSchemaTest.moc"
