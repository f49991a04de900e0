/*
 * Checks what a persistor reads back from one table of twelve messages, written once and only read
 * afterwards. Expected results are either literals worked out from the fixture's id, time and
 * status pattern, or the database's own ordered load, which serves as the reference for the
 * in-memory sort and the keyset conditions. The tests share the persistor and the record vector,
 * so one that wrote to the table or reordered the vector would upset the others.
 */
#include "MessageTable.h"
#include "SqlTrace.h"

#include "persistor/ConditionUtil.h"
#include "persistor/Persistor.h"
#include "persistor/QProtobufPersistObject.h"
#include "support/TestMain.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace dwel::persistor;
using MessageTable::object;

// QTest columns carry values through the meta-type system, so the order lists need a registered
// type. The macro has to stand outside any namespace and before the first addColumn that uses the
// type.
Q_DECLARE_METATYPE(QList<OrderedColumn>)

// Loads by condition, field, id and unique value, counts, the SELECT texts, and the in-memory
// ordering helpers checked against the database's own order.
class ReadsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void limitsAndOffsets_data();
    void limitsAndOffsets();
    void selectText();
    void loadsByKey();
    void counts();
    void compareAndPlace();
    void sortMatchesTheDatabase_data();
    void sortMatchesTheDatabase();
    void keysetConditions_data();
    void keysetConditions();

private:
    // Ids of the matching rows, in the order asked for. The default -1 leaves out the limit or the
    // offset, whereas a limit of 0 yields no rows.
    QList<qint64> load(const Condition &condition, const QList<OrderedColumn> &order,
                       int limit = -1, int offset = -1);

    // Declared first and so destroyed last: the directory goes only after the members that use the
    // file in it.
    QTemporaryDir m_dir;
    PersistorDatabasePtr m_database;
    QSharedPointer<Persistor> m_persistor;
    // The records as persisted, in id order: position 4 holds id 5. Tests pick records by
    // position, so sorting has to work on a copy.
    Persistor::ObjectPtrVector m_records;
};

void ReadsTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_database = PersistorDatabase::createDatabase(m_dir.filePath(QStringLiteral("reads.sqlite")));
    m_persistor = MessageTable::create(m_database);
    // Ids 1 to 12; times repeat in threes so that orderings need their tie-breaker; statuses
    // alternate.
    for (qint64 id = 1; id <= 12; ++id) {
        Proto::Message message = MessageTable::message(id);
        // Integer division: ids 1 to 3 get 1000, 4 to 6 get 1001, 7 to 9 get 1002 and 10 to 12 get
        // 1003.
        message.setTime(1000 + (id - 1) / 3);
        message.setStatus(id % 2 ? QStringLiteral("sent") : QStringLiteral("read"));
        // Runs against the id, from "text 12" for id 1 down to "text 1" for id 12, so an ordering
        // by text cannot pass by following the id.
        message.setText(QStringLiteral("text %1").arg(13 - id));
        m_records.append(object(message));
    }
    QVERIFY(m_persistor->persist(m_records));
}

void ReadsTest::cleanupTestCase()
{
    m_persistor.reset();
    m_database.reset();
}

QList<qint64> ReadsTest::load(const Condition &condition, const QList<OrderedColumn> &order,
                              int limit, int offset)
{
    return MessageTable::ids(m_persistor->load(condition, order, limit, offset));
}

void ReadsTest::limitsAndOffsets_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QList<qint64>>("ids");

    QTest::newRow("all") << -1 << -1 << QList<qint64> {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    QTest::newRow("limit and offset") << 3 << 4 << QList<qint64> {5, 6, 7};
    // SQLite accepts OFFSET only after a LIMIT, so this case needs the LIMIT -1 that selectText
    // expects.
    QTest::newRow("offset without limit") << -1 << 9 << QList<qint64> {10, 11, 12};
    QTest::newRow("limit 0") << 0 << -1 << QList<qint64>();
    QTest::newRow("past the end") << 5 << 20 << QList<qint64>();
}

void ReadsTest::limitsAndOffsets()
{
    QFETCH(int, limit);
    QFETCH(int, offset);
    QFETCH(QList<qint64>, ids);
    QCOMPARE(load({}, {OrderedColumn(QStringLiteral("messageId"))}, limit, offset), ids);
}

// Pins the exact SQL, spacing included. The trace reports the text before bindings are filled in,
// hence :messageId_binding0 where the condition holds 3. An additional statement from one of the
// three calls would add an event and fail the comparison.
void ReadsTest::selectText()
{
    SqlTrace trace(m_database.data());
    m_persistor->load({}, {OrderedColumn(QStringLiteral("time"), OrderedColumn::Desc)}, 20);
    m_persistor->loadField(QStringLiteral("status"),
                           ConditionUtil::make(QStringLiteral("messageId"), 3, ConditionUtil::Less),
                           {OrderedColumn(QStringLiteral("time"), OrderedColumn::Desc),
                            OrderedColumn(QStringLiteral("messageId"))},
                           -1, 2);
    m_persistor->loadCount({});
    QCOMPARE(trace.events(),
             (QStringList {QStringLiteral("SELECT __object__ FROM messages ORDER BY time DESC  "
                                          "LIMIT 20;"),
                           QStringLiteral("SELECT status FROM messages WHERE ( messageId < "
                                          ":messageId_binding0 ) ORDER BY time DESC ,messageId "
                                          "ASC  LIMIT -1 OFFSET 2;"),
                           QStringLiteral("SELECT COUNT(*) FROM messages;")}));
}

void ReadsTest::loadsByKey()
{
    QCOMPARE(MessageTable::record(m_persistor->loadById(7)), MessageTable::record(m_records.at(6)));
    QVERIFY(!m_persistor->loadById(99));
    QCOMPARE(
        MessageTable::record(m_persistor->loadByUnique(QStringLiteral("remoteMessageId"), 1004))
            .messageId(),
        4);
    QCOMPARE(m_persistor->loadId(
                 ConditionUtil::make(QStringLiteral("messageId"), 3, ConditionUtil::LessOrEqual),
                 {OrderedColumn(QStringLiteral("messageId"), OrderedColumn::Desc)}),
             (QList<QString> {QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")}));
    // Of the ids with status read, 2, 4, 6, 8, 10 and 12, the limit keeps the first two.
    QCOMPARE(MessageTable::ids(
                 m_persistor->loadByField(QStringLiteral("status"), QStringLiteral("read"),
                                          {OrderedColumn(QStringLiteral("messageId"))}, 2)),
             (QList<qint64> {2, 4}));
    QCOMPARE(m_persistor->loadField(
                 QStringLiteral("time"),
                 ConditionUtil::make(QStringLiteral("messageId"), 1, ConditionUtil::Equal)),
             QList<QVariant> {QVariant(qlonglong(1000))});
}

void ReadsTest::counts()
{
    QCOMPARE(m_persistor->loadCount({}), 12);
    QCOMPARE(m_persistor->loadCount(ConditionUtil::make(
                 QStringLiteral("status"), QStringLiteral("sent"), ConditionUtil::Equal)),
             6);
}

void ReadsTest::compareAndPlace()
{
    const QList<OrderedColumn> newestFirst {
        OrderedColumn(QStringLiteral("time"), OrderedColumn::Desc),
        OrderedColumn(QStringLiteral("messageId"))};
    const Persistor::ObjectPtr older = m_records.at(0); // time 1000
    const Persistor::ObjectPtr newer = m_records.at(5); // time 1001
    const Persistor::ObjectPtr sameTime = m_records.at(4); // time 1001, smaller id
    // A negative result means that the first record comes earlier in the given order. With time
    // descending that is the newer one.
    QVERIFY(m_persistor->compareObjectsByOrder(newer, older, newestFirst) < 0);
    // Equal times fall through to the next column: both have 1001, so id 5 comes before id 6.
    QVERIFY(m_persistor->compareObjectsByOrder(sameTime, newer, newestFirst) < 0);
    QCOMPARE(m_persistor->compareObjectsByOrder(newer, older, {}), 0);
    // A single field is compared ascending: 1000 against 1001 gives -1, although newestFirst puts
    // these two the other way round.
    QCOMPARE(m_persistor->compareObjectsByField(older, newer, QStringLiteral("time")), -1);

    const QList<OrderedColumn> byId {OrderedColumn(QStringLiteral("messageId"))};
    const Persistor::ObjectPtrVector three {m_records.at(0), m_records.at(1), m_records.at(2)};
    // The result is the position of an equal record or, without one, the place where it would be
    // inserted: id 2 is found at 1, id 9 belongs at the end, 3, and id 0 at the front.
    QCOMPARE(m_persistor->indexInRecords(three, object(2), byId), 1);
    QCOMPARE(m_persistor->indexInRecords(three, object(9), byId), 3);
    QCOMPARE(m_persistor->indexInRecords(three, object(0), byId), 0);
    QCOMPARE(m_persistor->indexInRecords({}, object(2), byId), 0);
}

void ReadsTest::sortMatchesTheDatabase_data()
{
    // Each order ends in messageId, which is unique here. Without it, records with equal times
    // could come back in any sequence and the comparison with the database would depend on chance.
    QTest::addColumn<QList<OrderedColumn>>("order");
    QTest::newRow("time descending, id ascending")
        << QList<OrderedColumn> {OrderedColumn(QStringLiteral("time"), OrderedColumn::Desc),
                                 OrderedColumn(QStringLiteral("messageId"))};
    QTest::newRow("status, then time descending, then id descending")
        << QList<OrderedColumn> {OrderedColumn(QStringLiteral("status")),
                                 OrderedColumn(QStringLiteral("time"), OrderedColumn::Desc),
                                 OrderedColumn(QStringLiteral("messageId"), OrderedColumn::Desc)};
    // Strings, not numbers: "text 1", "text 10", "text 11", "text 12", then "text 2", which is ids
    // 12, 3, 2, 1, 11. The in-memory comparison has to agree with SQLite on this.
    QTest::newRow("text") << QList<OrderedColumn> {OrderedColumn(QStringLiteral("text")),
                                                   OrderedColumn(QStringLiteral("messageId"))};
}

void ReadsTest::sortMatchesTheDatabase()
{
    QFETCH(QList<OrderedColumn>, order);
    Persistor::ObjectPtrVector shuffled = m_records;
    std::reverse(shuffled.begin(), shuffled.end());
    // The sort starts from ids 7, 6, 5, 4, 3, 2, 1, 12, 11, 10, 9, 8, which is none of the tested
    // orders.
    std::rotate(shuffled.begin(), shuffled.begin() + 5, shuffled.end());
    m_persistor->sortRecords(shuffled, order);
    QCOMPARE(MessageTable::ids(shuffled), load({}, order));

    // Every record goes back where it was found.
    for (int i = 0; i < shuffled.size(); ++i)
        QCOMPARE(m_persistor->indexInRecords(shuffled, shuffled.at(i), order), i);
}

void ReadsTest::keysetConditions_data()
{
    QTest::addColumn<QList<OrderedColumn>>("order");
    QTest::addColumn<int>("pivot"); // position of the record in m_records
    QTest::addColumn<bool>("inclusive");
    QTest::addColumn<bool>("reversed");

    const QList<OrderedColumn> one {OrderedColumn(QStringLiteral("messageId"))};
    // Gives ids 10, 11, 12, 7, 8, 9, 4, 5, 6, 1, 2, 3. Position 4 is id 5, inside the group with
    // time 1001, so only the second column decides that 4 lies before it and 6 after it.
    const QList<OrderedColumn> two {OrderedColumn(QStringLiteral("time"), OrderedColumn::Desc),
                                    OrderedColumn(QStringLiteral("messageId"))};
    // Mixed directions give ids 2, 6, 4, 8, 12, 10, 3, 1, 5, 9, 7, 11. Position 7 is id 8, so 2, 6
    // and 4 lie before it.
    const QList<OrderedColumn> three {
        OrderedColumn(QStringLiteral("status")), OrderedColumn(QStringLiteral("time")),
        OrderedColumn(QStringLiteral("messageId"), OrderedColumn::Desc)};
    for (const bool inclusive : {false, true}) {
        for (const bool reversed : {false, true}) {
            const QString suffix
                = QStringLiteral("%1%2").arg(inclusive ? QStringLiteral(", inclusive") : QString(),
                                             reversed ? QStringLiteral(", reversed") : QString());
            QTest::addRow("one column%s", qPrintable(suffix)) << one << 4 << inclusive << reversed;
            QTest::addRow("two columns%s", qPrintable(suffix)) << two << 4 << inclusive << reversed;
            QTest::addRow("three columns%s", qPrintable(suffix))
                << three << 7 << inclusive << reversed;
        }
    }
}

void ReadsTest::keysetConditions()
{
    QFETCH(QList<OrderedColumn>, order);
    QFETCH(int, pivot);
    QFETCH(bool, inclusive);
    QFETCH(bool, reversed);

    // The expected rows: those after (or before) the pivot in the database's own order.
    const QList<qint64> ordered = load({}, order);
    const qint64 pivotId = MessageTable::record(m_records.at(pivot)).messageId();
    const qsizetype at = ordered.indexOf(pivotId);
    // With two columns, id 5 stands at index 7: forward gives 6, 1, 2, 3, and inclusive puts 5 in
    // front. Reversed gives the seven ids before it, and inclusive puts 5 at the end.
    QList<qint64> expected
        = reversed ? ordered.mid(0, inclusive ? at + 1 : at) : ordered.mid(inclusive ? at : at + 1);

    // Matches all twelve rows, so the keyset part alone decides what is loaded.
    const Condition every
        = ConditionUtil::make(QStringLiteral("messageId"), 0, ConditionUtil::Greater);
    // reversed picks the other side of the pivot but does not turn the rows round: the load below
    // uses the same order either way.
    const Condition keyset = m_persistor->makeConditionByOrderedColumns(m_records.at(pivot), every,
                                                                        order, inclusive, reversed);
    QCOMPARE(load(keyset, order), expected);
    // toString collects the values to bind; an empty map would mean that the condition carries no
    // parameters.
    QMap<QString, QVariant> bindings;
    keyset.toString(&bindings);
    QVERIFY(!bindings.isEmpty());
}

VORLANE_TEST_MAIN(ReadsTest)
#include "ReadsTest.moc"
