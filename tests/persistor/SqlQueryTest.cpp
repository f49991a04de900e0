/*
 * Runs SqlQuery against a new in-memory SQLite database for every test, so tests can reuse the
 * table name t and need no particular order. The query tests follow a statement through its life:
 * prepare or prepareCached, bind, exec, step with next, read with value, then run again, close or
 * fail, with errors taken from the query or from captured log lines. The helper tests also turn
 * variants into SQL text and let SQLite read it back, so a literal that merely looks right still
 * fails.
 */
#include "persistor/SqlQuery.h"
#include "persistor/PersistorDatabase.h"
#include "persistor/PersistorLogging.h"
#include "persistor/SqlUtils.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QTest>
#include <QUuid>

#include <cmath>
#include <limits>

using namespace dwel::persistor;

// Statements: binding by type, stepping and resetting, reading values back, failures; and the
// SQL value helpers, with SQLite itself reading back what they write.
class SqlQueryTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls init and cleanup around every test function and also around every data row, so
    // no table or kept statement carries over.
    void init();
    void cleanup();

    void bindings_data();
    void bindings();
    void unknownParameterIsSkipped();
    void bindTraceLogsLengthsNotValues();
    void statementRunsAgainAfterItFinished();
    void rowsComeOneByOne();
    void keptStatementsServeNestedQueries();
    void keptStatementsKeepTheirParameterPositions();
    void onlyTheFirstStatementIsCompiled();
    void failuresAreReportedNotThrown();
    void boundBytesOutliveTheCallersArray();
    void columnValues();

    void literals_data();
    void literals();
    void escapeFieldName_data();
    void escapeFieldName();
    void nullAndEmptyValues_data();
    void nullAndEmptyValues();
    void compareVariants();

private:
    PersistorDatabasePtr m_database;
};

void SqlQueryTest::init()
{
    m_database = PersistorDatabase::createDatabase(QStringLiteral(":memory:"),
                                                   PersistorDatabase::InMemory);
    // prepare fails on a database that is not open, as failuresAreReportedNotThrown shows.
    QVERIFY(m_database->open());
}

void SqlQueryTest::cleanup()
{
    m_database.reset();
}

void SqlQueryTest::bindings_data()
{
    // value is bound with the requested type, where 0 leaves the choice to the value's own type.
    // storage is what typeof reports, and stored is what value() reads back.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("storage");
    QTest::addColumn<QVariant>("stored");

    const QDateTime time = QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC);
    // A null string becomes SQL NULL while an empty one stays text. Merging the two would change
    // which rows IS NULL matches.
    QTest::newRow("null string") << QVariant(QString()) << 0 << "null" << QVariant();
    QTest::newRow("empty string") << QVariant(QStringLiteral("")) << 0 << "text"
                                  << QVariant(QStringLiteral(""));
    QTest::newRow("text") << QVariant(QStringLiteral("héllo ✓")) << 0 << "text"
                          << QVariant(QStringLiteral("héllo ✓"));
    // The NUL sits in the middle, so the binding has to pass a length; read as a C string, the
    // text would end after the a.
    QTest::newRow("text with a NUL") << QVariant(QStringLiteral("a\u0000b")) << 0 << "text"
                                     << QVariant(QStringLiteral("a\u0000b"));
    QTest::newRow("bool") << QVariant(true) << 0 << "integer" << QVariant(qlonglong(1));
    QTest::newRow("int") << QVariant(-7) << 0 << "integer" << QVariant(qlonglong(-7));
    // 4294967295 does not fit a signed 32-bit integer; bound as one, it would come back as -1.
    QTest::newRow("uint") << QVariant(std::numeric_limits<uint>::max()) << 0 << "integer"
                          << QVariant(qlonglong(4294967295LL));
    // The magnitude is 2^53 + 1, which a double cannot hold, so a detour through one would change
    // the last digit.
    QTest::newRow("qlonglong") << QVariant(qlonglong(-9007199254740993LL)) << 0 << "integer"
                               << QVariant(qlonglong(-9007199254740993LL));
    QTest::newRow("double") << QVariant(0.1) << 0 << "real" << QVariant(0.1);
    QTest::newRow("bytes") << QVariant(QByteArray("\x00\x01\xff", 3)) << 0 << "blob"
                           << QVariant(QByteArray("\x00\x01\xff", 3));
    // Zero bytes are still a blob. SQLite binds NULL when it is given a null data pointer, so the
    // length alone is not enough.
    QTest::newRow("empty bytes") << QVariant(QByteArray("")) << 0 << "blob"
                                 << QVariant(QByteArray(""));
    // Stored as milliseconds since the epoch; the trailing 123 shows that they are not cut to
    // seconds.
    QTest::newRow("date and time")
        << QVariant(time) << 0 << "integer" << QVariant(qlonglong(1700000000123LL));
    QTest::newRow("null date and time") << QVariant(QDateTime()) << 0 << "null" << QVariant();
    // From here on the requested type overrules the value's own: "123" is taken as a count of
    // milliseconds, 5 becomes text and "12" a number.
    QTest::newRow("text as date and time")
        << QVariant(QStringLiteral("123")) << int(QMetaType::QDateTime) << "integer"
        << QVariant(qlonglong(123));
    QTest::newRow("number as text")
        << QVariant(5) << int(QMetaType::QString) << "text" << QVariant(QStringLiteral("5"));
    QTest::newRow("text as number") << QVariant(QStringLiteral("12")) << int(QMetaType::Int)
                                    << "integer" << QVariant(qlonglong(12));
}

void SqlQueryTest::bindings()
{
    QFETCH(QVariant, value);
    QFETCH(int, type);
    QFETCH(QString, storage);
    QFETCH(QVariant, stored);

    SqlQuery query(m_database);
    // A name used twice in one statement is a single parameter in SQLite, so one bindValue fills
    // both places.
    QVERIFY(query.prepare(QStringLiteral("SELECT typeof(:v), :v;")));
    query.bindValue(QStringLiteral(":v"), value, QMetaType::Type(type));
    QVERIFY(query.exec());
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), storage);
    QCOMPARE(query.value(1), stored);
}

void SqlQueryTest::unknownParameterIsSkipped()
{
    SqlQuery query(m_database);
    QVERIFY(query.prepare(QStringLiteral("SELECT :v;")));
    query.bindValue(QStringLiteral(":v"), 1);
    // Bind positions start at 1, which leaves 0 to mean that the statement has no such name.
    query.bindValue(QStringLiteral(":x"), 5);
    QCOMPARE(query.getBindPosition(QStringLiteral(":x")), 0);
    QCOMPARE(query.getBindPosition(QStringLiteral(":v")), 1);

    // An unsupported type leaves the parameter as it was.
    LogCapture log;
    // Binding takes no unsigned 64-bit value, although variantToString can write one as a literal.
    query.bindValue(QStringLiteral(":v"), QVariant(qulonglong(5)));
    QVERIFY(log.contains(QStringLiteral("Unsupported QVariant type:")));
    QVERIFY(query.exec() && query.next());
    QCOMPARE(query.value(0), QVariant(qlonglong(1)));
}

void SqlQueryTest::bindTraceLogsLengthsNotValues()
{
    QVERIFY(!LC_BIND().isDebugEnabled());
    QVERIFY(LC_BIND().isInfoEnabled());

    QLoggingCategory::setFilterRules(QStringLiteral("dwel.persistor.bind.debug=true"));
    LogCapture log;
    SqlQuery query(m_database);
    QVERIFY(query.prepare(QStringLiteral("SELECT :text, :other;")));
    query.bindValues({{QStringLiteral(":text"), QStringLiteral("top secret words")},
                      {QStringLiteral(":unknown"), QStringLiteral("another secret")}});
    // Filter rules hold for the whole process. They are cleared before the log is checked, because
    // a failing QVERIFY returns at once and would leave the debug output on for later tests.
    QLoggingCategory::setFilterRules(QString());

    // "top secret words" has 16 characters and "another secret" has 14. Name, type and length are
    // logged for known and unknown parameters alike, the value for neither.
    QVERIFY(log.contains(QStringLiteral(":text QString(16)")));
    QVERIFY(log.contains(QStringLiteral("bind: Skip unknown :unknown QString(14)")));
    QVERIFY(!log.contains(QStringLiteral("secret")));
}

void SqlQueryTest::statementRunsAgainAfterItFinished()
{
    QVERIFY(m_database->exec("CREATE TABLE t(a);"));
    SqlQuery insert(m_database);
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO t VALUES (:a);")));
    insert.bindValue(QStringLiteral(":a"), 1);
    QVERIFY(insert.exec());
    QCOMPARE(insert.changedRows(), 1);
    // The caller does not reset first. SQLite refuses to bind on a statement that was stepped and
    // not reset, so SqlQuery has to see to that itself.
    insert.bindValue(QStringLiteral(":a"), 2);
    QVERIFY(insert.exec());
    // No new binding: the finished statement is reset and runs again.
    QVERIFY(insert.exec());
    QCOMPARE(insert.lastInsertId(), QVariant(qlonglong(3)));
    // reset() rewinds the statement but keeps its bindings, so the fourth row is a 2 again.
    insert.reset();
    QVERIFY(insert.exec());

    // This constructor also runs the statement, so next() can follow directly.
    SqlQuery rows(QStringLiteral("SELECT group_concat(a) FROM t;"), m_database);
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toString(), QStringLiteral("1,2,2,2"));
}

void SqlQueryTest::rowsComeOneByOne()
{
    QVERIFY(m_database->exec("CREATE TABLE t(a); INSERT INTO t VALUES (1), (2), (3);"));
    // A statement that was prepared but not yet run reports an error; the one below, already run
    // by its constructor, does not.
    SqlQuery unstepped(m_database);
    QVERIFY(unstepped.prepare(QStringLiteral("SELECT a FROM t;")));
    QVERIFY(unstepped.hasError());

    SqlQuery query(QStringLiteral("SELECT a FROM t ORDER BY a;"), m_database);
    QVERIFY(!query.hasError());
    QList<qlonglong> values;
    while (query.next())
        values.append(query.value(0).toLongLong());
    QCOMPARE(values, (QList<qlonglong> {1, 2, 3}));
    // After the last row next() stays false and value() is invalid, although SQLite itself may
    // restart a finished statement that is stepped again.
    QVERIFY(!query.next());
    QVERIFY(!query.value(0).isValid());

    // Running it again starts from the first row.
    QVERIFY(query.exec());
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toLongLong(), 1);
}

void SqlQueryTest::keptStatementsServeNestedQueries()
{
    QVERIFY(m_database->exec("CREATE TABLE t(a); INSERT INTO t VALUES (1), (2), (3);"));
    const QString sql = QStringLiteral("SELECT a FROM t WHERE a >= :min ORDER BY a;");
    const auto rowsOf = [](SqlQuery &query) {
        QList<qlonglong> values;
        while (query.next())
            values.append(query.value(0).toLongLong());
        return values;
    };

    // outer stops on row 1 with its statement still active. If inner shared that statement, its
    // binding and stepping would move outer, which could then not go on to 2 and 3.
    SqlQuery outer(m_database);
    QVERIFY(outer.prepareCached(sql));
    outer.bindValue(QStringLiteral(":min"), 1);
    QVERIFY(outer.exec());
    QVERIFY(outer.next());
    QCOMPARE(outer.value(0).toLongLong(), 1);
    {
        // The same text while the kept statement is stepping: a statement of its own.
        SqlQuery inner(m_database);
        QVERIFY(inner.prepareCached(sql));
        inner.bindValue(QStringLiteral(":min"), 2);
        QVERIFY(inner.exec());
        QCOMPARE(rowsOf(inner), (QList<qlonglong> {2, 3}));
    }
    QCOMPARE(rowsOf(outer), (QList<qlonglong> {2, 3}));
    // Closing gives the statement back, so that the next query with this text can take it over.
    outer.close();

    // A kept statement comes back reset and without the last query's bindings.
    SqlQuery unbound(m_database);
    QVERIFY(unbound.prepareCached(sql));
    // An unbound :min is NULL, and a >= NULL is not true for any row. A leftover binding of 1
    // would return all three.
    QVERIFY(unbound.exec());
    QCOMPARE(rowsOf(unbound), QList<qlonglong>());

    // Closing the connection finalises what it keeps, also under a live query.
    SqlQuery live(m_database);
    QVERIFY(live.prepareCached(sql));
    live.bindValue(QStringLiteral(":min"), 3);
    QVERIFY(live.exec());
    m_database->close();
    // The query has to notice that its statement is gone, since stepping a finalised statement is
    // undefined behaviour.
    QVERIFY(!live.next());
}

void SqlQueryTest::keptStatementsKeepTheirParameterPositions()
{
    QVERIFY(m_database->exec("CREATE TABLE t(a, b, c);"));
    // Two texts naming the same parameters at other positions, used in turn: each keeps its own.
    const QString abc = QStringLiteral("INSERT INTO t (a, b, c) VALUES (:a, :b, :c);");
    // Here :c is position 1 and :a position 3. Row 2 binds a = 21, b = 22 and c = 23; with the
    // positions of abc it would be stored as 23-22-21.
    const QString cba = QStringLiteral("INSERT INTO t (c, b, a) VALUES (:c, :b, :a);");
    // A failing QVERIFY leaves only the lambda: the test is marked as failed but carries on with
    // the next row. The query ends with each call, which frees the kept statement for the next
    // one.
    const auto insert = [this](const QString &sql, int row) {
        SqlQuery query(m_database);
        QVERIFY(query.prepareCached(sql));
        // Bound in another order than the text names them, with one name it lacks.
        query.bindValue(QStringLiteral(":c"), row * 10 + 3);
        query.bindValue(QStringLiteral(":none"), -1);
        query.bindValue(QStringLiteral(":a"), row * 10 + 1);
        query.bindValue(QStringLiteral(":b"), row * 10 + 2);
        QVERIFY(query.exec());
    };
    for (int row = 1; row <= 4; ++row)
        insert(row % 2 ? abc : cba, row);
    {
        // A statement of its own while the kept one is in use.
        SqlQuery held(m_database);
        QVERIFY(held.prepareCached(abc));
        insert(abc, 5);
    }
    SqlQuery rows(QStringLiteral("SELECT group_concat(a || '-' || b || '-' || c, ' ') FROM t;"),
                  m_database);
    QVERIFY(rows.next());
    QCOMPARE(rows.value(0).toString(),
             QStringLiteral("11-12-13 21-22-23 31-32-33 41-42-43 51-52-53"));
}

void SqlQueryTest::onlyTheFirstStatementIsCompiled()
{
    QVERIFY(m_database->exec("CREATE TABLE t(a);"));
    SqlQuery query(m_database);
    // The DROP is ignored without an error: exec succeeds and t keeps its one row.
    // PersistorDatabase::exec does run several statements, which other tests rely on to create and
    // fill a table in one call.
    QVERIFY(query.exec(QStringLiteral("INSERT INTO t VALUES (1); DROP TABLE t;")));
    QCOMPARE(m_database->execAndGetInt("SELECT COUNT(*) FROM t;"), 1);
}

void SqlQueryTest::failuresAreReportedNotThrown()
{
    LogCapture log;
    SqlQuery query(m_database);
    // The missing table already makes prepare fail, with code 1, SQLITE_ERROR. The query has no
    // statement afterwards, so the calls that follow must do nothing and return false, an invalid
    // value or 0.
    QVERIFY(!query.prepare(QStringLiteral("SELECT a FROM missing;")));
    QCOMPARE(query.error().code(), 1);
    QVERIFY(query.error().message().contains(QStringLiteral("no such table: missing")));
    query.bindValue(1, 5);
    query.bindValue(QStringLiteral(":a"), 5);
    QVERIFY(!query.exec());
    QVERIFY(!query.next());
    QVERIFY(!query.value(0).isValid());
    QCOMPARE(query.getColumnCount(), 0);
    // The error from prepare is still held after the failed calls; execVerbose logs it behind the
    // given prefix.
    QVERIFY(!query.execVerbose(QString(), QStringLiteral("step Error:")));
    QVERIFY(log.contains(QStringLiteral("step Error:(1) no such table: missing")));

    QVERIFY(m_database->exec("CREATE TABLE t(a UNIQUE); INSERT INTO t VALUES (1);"));
    // The same query object can be prepared again after a failure.
    QVERIFY(query.prepare(QStringLiteral("INSERT INTO t VALUES (?);")));
    query.bindValue(1, 1);
    // The duplicate 1 compiles and binds without trouble; the UNIQUE column rejects it only when
    // the statement runs, and no row changes.
    QVERIFY(!query.exec());
    QVERIFY(query.hasError());
    QCOMPARE(query.error().code(), 19); // SQLITE_CONSTRAINT
    QCOMPARE(query.changedRows(), 0);
    query.bindValue(7, 1); // no such position
    QVERIFY(log.contains(QStringLiteral("Failed to bind position 7")));

    // Constructed but never opened, so prepare logs the SQL and returns false.
    PersistorDatabase closed(QStringLiteral(":memory:"), PersistorDatabase::InMemory);
    SqlQuery onClosed(&closed);
    QVERIFY(!onClosed.prepare(QStringLiteral("SELECT 1;")));
    QVERIFY(log.contains(QStringLiteral("Invalid database to query: SELECT 1;")));
    QVERIFY(!onClosed.exec());
}

void SqlQueryTest::boundBytesOutliveTheCallersArray()
{
    QVERIFY(m_database->exec("CREATE TABLE t(b BLOB);"));
    SqlQuery insert(m_database);
    QVERIFY(insert.prepare(QStringLiteral("INSERT INTO t VALUES (:b);")));
    {
        QByteArray bytes(4096, 'x');
        bytes[0] = 'a';
        // The temporary variant shares its data with bytes and is gone after this line, so the
        // query must keep a reference or a copy of its own until exec.
        insert.bindValue(QStringLiteral(":b"), QVariant(bytes));
        bytes.fill('z'); // the caller's copy detaches; the bound bytes stay
    }
    QVERIFY(insert.exec());
    SqlQuery read(QStringLiteral("SELECT b FROM t;"), m_database);
    QVERIFY(read.next());
    const QByteArray stored = read.value(QStringLiteral("b")).toByteArray();
    QCOMPARE(stored.size(), 4096);
    QCOMPARE(stored.at(0), 'a');
    // One a and 4095 x make up the 4096 bytes; a single z would lower the count.
    QCOMPARE(stored.count('x'), 4095);
}

void SqlQueryTest::columnValues()
{
    SqlQuery query(QStringLiteral("SELECT 1 AS i, 2.5 AS r, 'x' AS t, x'00ff' AS b, x'' AS e, "
                                  "NULL AS n;"),
                   m_database);
    QVERIFY(query.next());
    QCOMPARE(query.getColumnCount(), 6);
    QCOMPARE(query.value(QStringLiteral("i")), QVariant(qlonglong(1)));
    QCOMPARE(query.value(QStringLiteral("r")), QVariant(2.5));
    QCOMPARE(query.value(QStringLiteral("t")), QVariant(QStringLiteral("x")));
    QCOMPARE(query.value(QStringLiteral("b")), QVariant(QByteArray("\x00\xff", 2)));
    // SQLite hands out a null pointer for a zero-length blob, yet the array must not be null,
    // while SQL NULL gives an invalid variant. isNull needs its own check because a null and an
    // empty QByteArray compare equal.
    const QVariant empty = query.value(QStringLiteral("e"));
    QCOMPARE(empty.typeId(), int(QMetaType::QByteArray));
    QVERIFY(!empty.toByteArray().isNull());
    QVERIFY(!query.value(QStringLiteral("n")).isValid());
    QCOMPARE(query.getColumnIndex(QStringLiteral("missing")), -1);
    QVERIFY(!query.value(QStringLiteral("missing")).isValid());
    // Columns count from 0, so 5 is the last one and 6 lies just past the end.
    QVERIFY(!query.value(6).isValid());
    QCOMPARE(query.getColumnName(2), QStringLiteral("t"));
    QCOMPARE(query.getColumnName(9), QString());
}

void SqlQueryTest::literals_data()
{
    // literal is the exact text expected, readBack what SQLite makes of it. The types may differ:
    // a bool returns as an integer and a date as text.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QVariant>("readBack");

    QTest::newRow("text") << QVariant(QStringLiteral("it's")) << "'it''s'"
                          << QVariant(QStringLiteral("it's"));
    QTest::newRow("bytes") << QVariant(QByteArray("\x01\xab", 2)) << "x'01ab'"
                           << QVariant(QByteArray("\x01\xab", 2));
    QTest::newRow("true") << QVariant(true) << "1" << QVariant(qlonglong(1));
    QTest::newRow("int") << QVariant(-12) << "-12" << QVariant(qlonglong(-12));
    // 2^64 - 1 exceeds SQLite's signed 64-bit integers, so the literal is read as a real and
    // rounded.
    QTest::newRow("ulonglong") << QVariant(qulonglong(18446744073709551615ULL))
                               << "18446744073709551615" << QVariant(1.8446744073709552e19);
    // Getting the same double back takes 17 significant digits here; a shortened 0.3 would be a
    // different value.
    QTest::newRow("double keeps every digit")
        << QVariant(0.1 + 0.2) << "0.30000000000000004" << QVariant(0.1 + 0.2);
    QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << "'2024-02-29'"
                          << QVariant(QStringLiteral("2024-02-29"));
    QTest::newRow("time") << QVariant(QTime(7, 8, 9)) << "'07:08:09'"
                          << QVariant(QStringLiteral("07:08:09"));
    // A literal writes date and time as text, whereas bindValue stores milliseconds since the
    // epoch. The two do not compare equal in SQL, so they cannot be mixed in one column.
    QTest::newRow("date and time")
        << QVariant(QDateTime(QDate(2024, 2, 29), QTime(7, 8, 9))) << "'2024-02-29 07:08:09'"
        << QVariant(QStringLiteral("2024-02-29 07:08:09"));
    const QUuid uuid(QStringLiteral("{6f1c2d3e-4a5b-4c6d-8e9f-000000000001}"));
    QTest::newRow("uuid") << QVariant(uuid) << "'{6f1c2d3e-4a5b-4c6d-8e9f-000000000001}'"
                          << QVariant(uuid.toString());
    QTest::newRow("char") << QVariant::fromValue('\'') << "''''" << QVariant(QStringLiteral("'"));
    // An invalid variant has no literal, and the test stops before building a SELECT without an
    // expression.
    QTest::newRow("invalid") << QVariant() << "" << QVariant();
}

void SqlQueryTest::literals()
{
    QFETCH(QVariant, value);
    QFETCH(QString, literal);
    QFETCH(QVariant, readBack);

    QCOMPARE(utils::variantToString(value), literal);
    if (literal.isEmpty())
        return;
    SqlQuery query(QStringLiteral("SELECT %1;").arg(literal), m_database);
    QVERIFY2(query.next(), qPrintable(query.error().toString()));
    QCOMPARE(query.value(0), readBack);
}

void SqlQueryTest::escapeFieldName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("escaped");

    // Each character other than an ASCII letter, digit or underscore becomes one underscore, so
    // the length stays the same: the 17 characters of the DROP TABLE row give 17 again.
    QTest::newRow("plain") << "chat_id2"
                           << "chat_id2";
    QTest::newRow("hyphen and dot") << "chat-id.x"
                                    << "chat_id_x";
    QTest::newRow("space and quote") << "a b\"c"
                                     << "a_b_c";
    QTest::newRow("non-ASCII letter") << "zähler"
                                      << "z_hler";
    QTest::newRow("injection") << "x; DROP TABLE t--"
                               << "x__DROP_TABLE_t__";
    QTest::newRow("empty") << ""
                           << "";
}

void SqlQueryTest::escapeFieldName()
{
    QFETCH(QString, name);
    QFETCH(QString, escaped);
    QCOMPARE(utils::escapeFieldName(name), escaped);
    // makeBindName puts a colon in front of a name that has already been escaped.
    QCOMPARE(utils::makeBindName(escaped), u':' + escaped);
}

void SqlQueryTest::nullAndEmptyValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<bool>("isEmpty");

    // The one case here that is null without being empty; the other null values are both.
    QTest::newRow("invalid") << QVariant() << true << false;
    QTest::newRow("null string") << QVariant(QString()) << true << true;
    QTest::newRow("empty string") << QVariant(QStringLiteral("")) << false << true;
    QTest::newRow("string") << QVariant(QStringLiteral("a")) << false << false;
    QTest::newRow("null bytes") << QVariant(QByteArray()) << true << true;
    // Zero and false are empty but not null, so a caller that skips empty values also skips these.
    QTest::newRow("zero") << QVariant(0) << false << true;
    QTest::newRow("zero long long") << QVariant(qlonglong(0)) << false << true;
    QTest::newRow("false") << QVariant(false) << false << true;
    QTest::newRow("zero double") << QVariant(0.0) << false << true;
    QTest::newRow("one") << QVariant(1) << false << false;
    QTest::newRow("null uuid") << QVariant(QUuid()) << true << true;
    QTest::newRow("invalid date") << QVariant(QDate()) << true << true;
    QTest::newRow("zero character") << QVariant::fromValue(char(0)) << false << true;
}

void SqlQueryTest::nullAndEmptyValues()
{
    QFETCH(QVariant, value);
    QFETCH(bool, isNull);
    QFETCH(bool, isEmpty);
    QCOMPARE(utils::isVariantNull(value), isNull);
    QCOMPARE(utils::isVariantEmpty(value), isEmpty);
}

void SqlQueryTest::compareVariants()
{
    QCOMPARE(utils::compareVariants(1, 2), -1);
    // Numbers of different types are compared by value, so a long long 2 equals an int 2.
    QCOMPARE(utils::compareVariants(qlonglong(2), 2), 0);
    QCOMPARE(utils::compareVariants(QStringLiteral("b"), QStringLiteral("a")), 1);
    // Values that cannot be ordered count as greater, both ways round.
    QCOMPARE(utils::compareVariants(QVariant(), 1), 1);
    QCOMPARE(utils::compareVariants(1, QVariant()), 1);
    // NaN has no order even against a number. A result of 1 therefore does not prove that the
    // first value is larger, and swapping the arguments need not flip the sign.
    QCOMPARE(utils::compareVariants(std::nan(""), 1.0), 1);
}

VORLANE_TEST_MAIN(SqlQueryTest)
#include "SqlQueryTest.moc"
