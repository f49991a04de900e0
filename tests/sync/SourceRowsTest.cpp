// The main device's rows as the import reads them: each storage type of SQLite through every
// reading (text, its UTF-8 in place, integer, the strict integer with and without NULL, boolean,
// bytes, NULL), and the statements that do not read: a missing column, a statement that does not
// prepare and one that fails at its step.
#include "sync/SourceRows.h"

#include "support/TestMain.h"

#include <QTest>

using dwel::persistor::PersistorDatabase;
using vorlane::SourceRows;

namespace {

// A connection to a fresh in-memory database, as the import opens its source.
dwel::persistor::PersistorDatabasePtr openSource()
{
    auto db = PersistorDatabase::createDatabase(
        QStringLiteral(":memory:"),
        PersistorDatabase::Flags(PersistorDatabase::InMemory) | PersistorDatabase::OneThread);
    // A failed open gives null, which each test checks with QVERIFY before it uses the connection.
    return db->open() ? db : nullptr;
}

} // namespace

class SourceRowsTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs readsEachStorageType() once for each row here. A row streams its values in the
    // order of the addColumn calls, while QFETCH and QTEST find them by column name, so a new
    // column needs a value at the same place in every row.
    void readsEachStorageType_data()
    {
        // An SQL expression rather than a value: it is pasted into the INSERT, so SQLite evaluates
        // it and its result sets the storage type.
        QTest::addColumn<QString>("literal");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("integer");
        // readInteger: whether it reads, and as what.
        QTest::addColumn<bool>("reads");
        // Compared only where "reads" is true; the 0 in the refused rows is a filler.
        QTest::addColumn<qint64>("read");
        QTest::addColumn<bool>("boolean");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("null");

        QTest::newRow("integer") << "42"
                                 << "42" << 42LL << true << 42LL << true << QByteArray("42")
                                 << false;
        QTest::newRow("zero") << "0"
                              << "0" << 0LL << true << 0LL << false << QByteArray("0") << false;
        QTest::newRow("negative") << "-7"
                                  << "-7" << -7LL << true << -7LL << true << QByteArray("-7")
                                  << false;
        // Too large for 32 bits, so a reading that narrowed the value on its way would show here.
        QTest::newRow("far time") << "253402300799000"
                                  << "253402300799000" << 253402300799000LL << true
                                  << 253402300799000LL << true << QByteArray("253402300799000")
                                  << false;
        // A real without a fraction passes the strict reading too. Its text is "5", not the "5.0"
        // of the literal.
        QTest::newRow("whole real")
            << "5.0"
            << "5" << 5LL << true << 5LL << true << QByteArray("5") << false;
        // The lenient reading rounds 2.5 to 3, while the strict one refuses it because the
        // fraction would be lost. As a boolean it is true, being other than zero.
        QTest::newRow("fraction") << "2.5"
                                  << "2.5" << 3LL << false << 0LL << true << QByteArray("2.5")
                                  << false;
        // integer() converts a real as QVariant does; only readInteger() refuses it.
        QTest::newRow("huge real") << "1e300"
                                   << "1e+300" << QVariant(1e300).toLongLong() << false << 0LL
                                   << true << QByteArray("1e+300") << false;
        QTest::newRow("digits as text")
            << "'123'"
            << "123" << 123LL << true << 123LL << true << QByteArray("123") << false;
        // The lenient integer turns text that is no number into 0, the same as a real zero; only
        // the strict reading tells the two apart.
        QTest::newRow("words") << "'abc'"
                               << "abc" << 0LL << false << 0LL << true << QByteArray("abc")
                               << false;
        // Text and bytes are as empty as those of the NULL row. What differs is isNull(), false
        // here, and the strict reading, which refuses empty text but takes NULL as 0.
        QTest::newRow("empty text") << "''"
                                    << "" << 0LL << false << 0LL << false << QByteArray() << false;
        QTest::newRow("letters beyond ASCII")
            << "'Grüße ✓'" << QString::fromUtf8("Grüße ✓") << 0LL << false << 0LL << true
            << QByteArray("Grüße ✓") << false;
        // SQLite builds the NUL with char(0). The expected values pass the length 3, since without
        // it they would end at the NUL and be just "a".
        QTest::newRow("text holding NUL")
            << "'a' || char(0) || 'b'" << QString::fromUtf8("a\0b", 3) << 0LL << false << 0LL
            << true << QByteArray("a\0b", 3) << false;
        QTest::newRow("bytes") << "x'6869'"
                               << "hi" << 0LL << false << 0LL << true << QByteArray("hi") << false;
        // The strict reading accepts NULL as 0 by default and refuses it when its third argument
        // is false.
        QTest::newRow("NULL") << "NULL" << QString() << 0LL << true << 0LL << false << QByteArray()
                              << true;
    }

    void readsEachStorageType()
    {
        QFETCH(QString, literal);
        const auto db = openSource();
        QVERIFY(db);
        // The column v has no declared type, so SQLite converts nothing on insert: 5.0 stays a
        // real and '123' stays text.
        QVERIFY(db->execStr(QStringLiteral("CREATE TABLE Values_(v); INSERT INTO Values_ "
                                           "VALUES (%1);")
                                .arg(literal)));
        // The %1 is filled from the column list; the other tests write their columns out in the
        // SQL.
        SourceRows rows(db, QStringLiteral("SELECT %1 FROM Values_;"), {QStringLiteral("v")});
        QVERIFY(rows.ok());
        QVERIFY(rows.next());
        const QString column = QStringLiteral("v");
        QTEST(rows.text(column), "text");
        // The same text, read in place where SQLite holds one.
        QCOMPARE(QString::fromUtf8(rows.utf8(column)), rows.text(column));
        QTEST(rows.integer(column), "integer");
        // Starts at a value that no row expects, so that a reading which returns true without
        // storing anything fails, even where 0 is expected.
        qint64 read = -1;
        QFETCH(bool, reads);
        QFETCH(bool, null);
        QCOMPARE(rows.readInteger(column, &read), reads);
        if (reads)
            QTEST(read, "read");
        // With NULL refused, only the NULL row changes its answer: there reads is true and null is
        // true, which gives false. For 42 it stays true && !false, which is true.
        QCOMPARE(rows.readInteger(column, &read, false), reads && !null);
        QTEST(rows.boolean(column), "boolean");
        QTEST(rows.bytes(column), "bytes");
        QCOMPARE(rows.isNull(column), null);
        // The table holds one row. Running out of rows makes next() false but leaves ok() true,
        // which is how a caller tells the end from a failure.
        QVERIFY(!rows.next());
        QVERIFY(rows.ok());
    }

    void readsColumnsByNameAndAlias()
    {
        const auto db = openSource();
        QVERIFY(db);
        // B has no row for id 2, so the LEFT JOIN gives NULL as b_kind in the second row.
        QVERIFY(db->execStr(QStringLiteral("CREATE TABLE A(id, name); CREATE TABLE B(id, kind);"
                                           "INSERT INTO A VALUES (1, 'one'), (2, 'two');"
                                           "INSERT INTO B VALUES (1, 'first');")));
        SourceRows rows(db,
                        QStringLiteral("SELECT a.id, a.name, b.kind AS b_kind FROM A AS a "
                                       "LEFT JOIN B AS b ON b.id = a.id ORDER BY a.id;"),
                        {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("b_kind")});
        QVERIFY(rows.ok());
        QStringList read;
        while (rows.next())
            read << QStringLiteral("%1 %2 %3")
                        .arg(rows.integer(QStringLiteral("id")))
                        .arg(rows.text(QStringLiteral("name")),
                             rows.text(QStringLiteral("b_kind")));
        // The NULL b_kind reads as empty text, hence the space at the end of "2 two ".
        QCOMPARE(read, QStringList({QStringLiteral("1 one first"), QStringLiteral("2 two ")}));
        // A name the statement does not give reads as NULL.
        QVERIFY(rows.isNull(QStringLiteral("absent")));
    }

    void statementsThatDoNotRead_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("warning");
        QTest::newRow("missing column") << "SELECT id FROM T;"
                                        << "importDatabase missing column \"name\" of \"T\"";
        // This one fails while it is being prepared; the (1) is SQLite's general error code.
        QTest::newRow("no such table") << "SELECT id, name FROM Absent;"
                                       << "importDatabase query failed on \"Absent\" \"(1) no "
                                          "such table: Absent\"";
        // The subtraction gives the smallest 64-bit integer, whose absolute value does not fit in
        // 64 bits. SQLite finds that out only when it runs abs(), so the statement prepares and
        // then fails.
        QTest::newRow("fails at its step")
            << "SELECT abs(-9223372036854775807 - 1) AS id, 'x' AS name FROM T;"
            << "importDatabase reading failed on \"T\" \"(1) integer overflow\"";
    }

    void statementsThatDoNotRead()
    {
        QFETCH(QString, sql);
        QFETCH(QString, warning);
        const auto db = openSource();
        QVERIFY(db);
        QVERIFY(db->execStr(QStringLiteral("CREATE TABLE T(id); INSERT INTO T VALUES (1);")));
        // Has to come before the constructor, which may already warn. Qt Test fails the test if
        // the expected message does not arrive, so the wording is checked as well.
        QTest::ignoreMessage(QtWarningMsg, qPrintable(warning));
        SourceRows rows(db, sql, {QStringLiteral("id"), QStringLiteral("name")});
        // next() is called before ok() is checked, because the overflow shows only once a row is
        // asked for.
        QVERIFY(!rows.next());
        QVERIFY(!rows.ok());
        // A failure is final: asking again gives no row.
        QVERIFY(!rows.next());
    }
};

VORLANE_TEST_MAIN(SourceRowsTest)
#include "SourceRowsTest.moc"
