/*
 * Tests a full-text index attached to a message persistor: how its entries follow writes, and what
 * searches return. init() opens a file per test and data row and connects m_index to m_persistor,
 * so ordinary persist and remove calls keep the index up to date. Searches go through searchIds(),
 * which turns typed text into a condition for load(), or straight to the index; oracleIds() runs
 * raw full-text queries on the same file from outside as an independent answer. Some tests change
 * the file behind the persistor's back or plant triggers that make single statements fail.
 */
#include "MessageTable.h"
#include "SqliteOracle.h"

#include "persistor/FtsTable.h"
#include "persistor/Persistor.h"
#include "persistor/PersistorFilter.h"
#include "persistor/QProtobufPersistObject.h"

#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace dwel::persistor;
using namespace Qt::StringLiterals;

namespace {

// Sets the three fields the index covers. Links come before the file name, so a record with only a
// file name passes {} for the links.
Proto::Message message(qint64 id, const QString &text, const QString &links = {},
                       const QString &fileName = {})
{
    Proto::Message record = MessageTable::message(id, text);
    record.setLinks(links);
    record.setAttachmentFileName(fileName);
    return record;
}

// The searches ask for no order, so ids are sorted before they are compared.
QList<qint64> sorted(QList<qint64> ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

// The full-text index: its tables as SQLite holds them, read by Python's sqlite3 on the same
// file, its upkeep by the persistor's writes, and searches with what users type.
class FtsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void uninitializedIndexRefusesEverything_data();
    void uninitializedIndexRefusesEverything();
    void tablesAndEscapedColumns();
    void entriesFollowWrites();
    void movingTextBetweenFieldsReindexes();
    void entriesWithoutPersistor();
    void removeAllAndReregister();
    void syncRemovesEntriesOfDeletedRows();
    void search_data();
    void search();
    void searchedFieldsAreSanitisedAndRestricted();
    void searchTextIsNotLogged();
    void highlight();
    void failedRowRemovalKeepsEntries();
    void failedIndexWriteIsReported();
    void filteredWritesKeepBaseIndex();
    void matchFollowsWritesOfEveryConnection_data();
    void matchFollowsWritesOfEveryConnection();

private:
    QList<qint64> searchIds(const QString &query, const QList<QString> &fields = {});
    // The ids of the persistor's entries matching ftsQuery, by Python's sqlite3 on the file.
    QList<qint64> oracleIds(const QString &ftsQuery);
    QJsonArray relRows();

    QTemporaryDir m_dir;
    QString m_path;
    PersistorDatabasePtr m_database;
    QSharedPointer<Persistor> m_persistor;
    QSharedPointer<FtsTable> m_index;
};

void FtsTest::initTestCase()
{
    // Debug output is off for the whole run; searchTextIsNotLogged() turns it on for its own
    // searches and off again.
    QLoggingCategory::setFilterRules(u"dwel.persistor*.debug=false"_s);
}

void FtsTest::init()
{
    QVERIFY(m_dir.isValid());
    // The data tag is part of the name, so the many rows of search() each start with an empty
    // database.
    m_path = m_dir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + u'-'
                            + QString::number(qHash(QString::fromUtf8(QTest::currentDataTag())))
                            + u".sqlite"_s);
    m_database = PersistorDatabase::createDatabase(m_path);
    m_persistor = MessageTable::create(m_database);
    // The index needs the persistor's id field to link an entry to its row, which is why the
    // persistor is created first.
    m_index = QSharedPointer<FtsTable>::create(
        m_database, u"messages_fts"_s, m_persistor->idField(),
        QList<QString> {u"text"_s, u"attachmentFileName"_s, u"links"_s}, u"tokenize=unicode61"_s);
    QVERIFY(m_index->isInitialized());
    m_persistor->setFtsTable(m_index);
}

void FtsTest::cleanup()
{
    m_index.reset();
    m_persistor.reset();
    m_database.reset();
}

// Blank text or an unknown field gives an invalid condition. That has to end here as no result,
// because load() without a condition returns the whole table.
QList<qint64> FtsTest::searchIds(const QString &query, const QList<QString> &fields)
{
    const Condition condition = m_persistor->makeMatchCondition(query, fields);
    if (!condition.isValid())
        return {};
    return sorted(MessageTable::ids(m_persistor->load(condition)));
}

// Follows an entry from the full-text table over messages_fts_rel, which holds the object id, to
// messages_fts_prs, which names the persistor it belongs to. The name has to be tested because one
// index can hold entries of several persistors.
QList<qint64> FtsTest::oracleIds(const QString &ftsQuery)
{
    const QJsonObject answer = SqliteOracle::query(
        m_path,
        u"SELECT r.obj_id FROM messages_fts f JOIN messages_fts_rel r ON r.fts_id = f.rowid "
        "JOIN messages_fts_prs p ON p.rowid = r.prs_id WHERE messages_fts MATCH ? AND "
        "p.name = ? ORDER BY r.obj_id"_s,
        QVariantList {ftsQuery, m_persistor->name()});
    QList<qint64> ids;
    for (const QJsonValue &row : answer.value(u"rows"_s).toArray())
        ids.append(row.toArray().at(0).toInteger());
    return ids;
}

// The tests address these columns by position: 0 entry id, 1 persistor id, 2 object id, 3 hash, 4
// time. Keep the order when changing the query.
QJsonArray FtsTest::relRows()
{
    return SqliteOracle::query(m_path,
                               u"SELECT fts_id, prs_id, obj_id, hash, time FROM "
                               "messages_fts_rel ORDER BY obj_id"_s)
        .value(u"rows"_s)
        .toArray();
}

// Each row breaks exactly one of the three things the index needs: a name, a valid id field and at
// least one field to index.
void FtsTest::uninitializedIndexRefusesEverything_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("validIdField");
    QTest::addColumn<QList<QString>>("fields");
    QTest::newRow("empty name") << QString() << true << QList<QString> {u"text"_s};
    QTest::newRow("invalid id field") << u"idx"_s << false << QList<QString> {u"text"_s};
    QTest::newRow("no fields") << u"idx"_s << true << QList<QString> {};
}

void FtsTest::uninitializedIndexRefusesEverything()
{
    QFETCH(QString, name);
    QFETCH(bool, validIdField);
    QFETCH(QList<QString>, fields);
    // A default-constructed Field stands for the invalid id field.
    FtsTable index(m_database, name, validIdField ? m_persistor->idField() : Field(), fields, {});
    QVERIFY(!index.isInitialized());
    const auto objects = Persistor::ObjectPtrVector {MessageTable::object(1)};
    QVERIFY(!index.persist(objects, m_persistor.data(), false));
    QVERIFY(!index.remove(objects, m_persistor.data()));
    QVERIFY(!index.removeOutdated(0, m_persistor.data()));
    // Searches have no boolean to return, so they refuse with an empty list and an invalid
    // condition.
    QVERIFY(index.match(u"hello"_s, m_persistor.data()).isEmpty());
    QVERIFY(!index.makeMatchCondition(u"hello"_s, m_persistor.data(), {}).isValid());
}

void FtsTest::tablesAndEscapedColumns()
{
    // A second index in the same database, with an empty options argument. The schema below shows
    // that unicode61 is then used as the tokenizer.
    FtsTable index(m_database, u"odd_fts"_s, m_persistor->idField(),
                   {u"text"_s, u"sender.pk-hash"_s}, {});
    QVERIFY(index.isInitialized());
    const QJsonObject schema = SqliteOracle::schema(m_path, u"odd_fts"_s);
    // The dot and the hyphen of sender.pk-hash each become an underscore, since neither can stand
    // in a bare column name.
    QCOMPARE(schema.value(u"sql"_s).toString(),
             u"CREATE VIRTUAL TABLE odd_fts USING fts5 (text, sender_pk_hash, "
             "tokenize=unicode61)"_s);
    const QJsonObject rel = SqliteOracle::schema(m_path, u"odd_fts_rel"_s);
    QStringList indexes;
    for (const QJsonValue &entry : rel.value(u"indexes"_s).toArray())
        indexes.append(entry.toObject().value(u"name"_s).toString());
    indexes.sort();
    QCOMPARE(indexes, (QStringList {u"idx_odd_fts_rel_obj_id"_s, u"idx_odd_fts_rel_time"_s}));
    // An empty list is a success with nothing to do, also without a persistor.
    QVERIFY(index.persist({}, nullptr, false));
    QVERIFY(index.remove(QList<QVariant> {}, nullptr));
    // The values are still read under the names as given.
    QVERIFY(index.persist({MessageTable::object(message(1, u"alpha"_s))}, nullptr, false));
    QCOMPARE(SqliteOracle::query(m_path, u"SELECT sender_pk_hash FROM odd_fts"_s)
                 .value(u"rows"_s)
                 .toArray()
                 .size(),
             1);
}

void FtsTest::entriesFollowWrites()
{
    QVERIFY(m_persistor->persist({MessageTable::object(message(1, u"first words"_s)),
                                  MessageTable::object(message(2, u"second"_s))}));
    QJsonArray rows = relRows();
    QCOMPARE(rows.size(), 2);
    // Kept as the baseline: the later steps compare entry id, hash and time of record 1 with these
    // values.
    const QJsonArray first = rows.at(0).toArray();
    QCOMPARE(first.at(1).toInteger(), m_index->persistorId(m_persistor.data()));
    QVERIFY(m_index->persistorId(m_persistor.data()) > 0);
    // The stored hash must equal one computed anew from an equal record, because that comparison
    // decides whether an entry is still current.
    QCOMPARE(SqliteOracle::bytes(first.at(3)),
             m_index->hash(MessageTable::object(message(1, u"first words"_s)), m_persistor.data()));

    // Unchanged with updateTime false: nothing written; true: only the time moves.
    const auto same
        = Persistor::ObjectPtrVector {MessageTable::object(message(1, u"first words"_s))};
    // The times are compared with "greater than", so the clock has to move before the next write.
    QTest::qWait(5);
    QVERIFY(m_index->persist(same, m_persistor.data(), false));
    QCOMPARE(relRows().at(0).toArray().at(4), first.at(4));
    QVERIFY(m_index->persist(same, m_persistor.data(), true));
    QVERIFY(relRows().at(0).toArray().at(4).toInteger() > first.at(4).toInteger());
    // Refreshing the time keeps the same entry; nothing was deleted and inserted again.
    QCOMPARE(relRows().at(0).toArray().at(0), first.at(0));

    // A changed text keeps the entry id, with a new hash.
    QVERIFY(m_persistor->persist({MessageTable::object(message(1, u"changed"_s))}));
    QCOMPARE(relRows().at(0).toArray().at(0), first.at(0));
    QVERIFY(relRows().at(0).toArray().at(3) != first.at(3));
    QCOMPARE(searchIds(u"changed"_s), QList<qint64> {1});
    // The old word must be gone as well. An entry that was only added to would still match it.
    QCOMPARE(searchIds(u"first"_s), QList<qint64> {});

    // Replacement moves the entry to the new id; removal drops it.
    QVERIFY(m_persistor->replaceById(MessageTable::object(message(7, u"seventh"_s)), 2));
    QCOMPARE(searchIds(u"seventh"_s), QList<qint64> {7});
    // Asked of the file directly, so an entry left behind for the replaced row 2 would show even
    // if the join with the message rows hid it.
    QCOMPARE(oracleIds(u"\"second\""_s), QList<qint64> {});
    QVERIFY(m_persistor->removeById(7));
    QCOMPARE(relRows().size(), 1);
    QCOMPARE(oracleIds(u"\"seventh\""_s), QList<qint64> {});
}

void FtsTest::movingTextBetweenFieldsReindexes()
{
    // The text "ab" with links "c" and the text "a" with links "bc" join to the same string. A
    // hash over the bare concatenation would be equal for both, and the second write would be
    // skipped as unchanged.
    QVERIFY(m_persistor->persist({MessageTable::object(message(1, u"ab"_s, u"c"_s))}));
    QCOMPARE(searchIds(u"ab"_s, {u"text"_s}), QList<qint64> {1});
    // The fields joined read the same, "abc"; the index must still follow the move.
    QVERIFY(m_persistor->persist({MessageTable::object(message(1, u"a"_s, u"bc"_s))}));
    QCOMPARE(searchIds(u"ab"_s, {u"text"_s}), QList<qint64> {});
    QCOMPARE(searchIds(u"bc"_s, {u"links"_s}), QList<qint64> {1});
}

void FtsTest::entriesWithoutPersistor()
{
    QVERIFY(m_index->persist({MessageTable::object(message(3, u"loose"_s))}, nullptr, false));
    // Entries written without a persistor carry -1 in place of a persistor id.
    QCOMPARE(relRows().at(0).toArray().at(1).toInteger(), -1);
    QCOMPARE(m_index->match(u"loose"_s, nullptr).size(), 1);
    Persistor other(m_database, u"others"_s, {}, MessageTable::fields(),
                    QProtobufPersistObject::builder<Proto::Message>());
    // A persistor that has never written to the index has the id 0. It must not see the entries
    // stored under -1.
    QCOMPARE(m_index->persistorId(&other), 0);
    QVERIFY(m_index->match(u"loose"_s, &other).isEmpty());
}

void FtsTest::removeAllAndReregister()
{
    QVERIFY(m_persistor->persist(
        {MessageTable::object(message(1, u"one"_s)), MessageTable::object(message(2, u"two"_s))}));
    QVERIFY(m_persistor->removeAll());
    QCOMPARE(relRows().size(), 0);
    // Clearing also deletes the persistor's registration, so its id falls back to 0 until the next
    // write registers it again.
    QCOMPARE(SqliteOracle::query(m_path, u"SELECT name FROM messages_fts_prs"_s)
                 .value(u"rows"_s)
                 .toArray()
                 .size(),
             0);
    QCOMPARE(m_index->persistorId(m_persistor.data()), 0);
    QVERIFY(m_persistor->persist({MessageTable::object(message(3, u"three"_s))}));
    QVERIFY(m_index->persistorId(m_persistor.data()) > 0);
    QCOMPARE(searchIds(u"three"_s), QList<qint64> {3});
}

void FtsTest::syncRemovesEntriesOfDeletedRows()
{
    QVERIFY(m_persistor->persist({MessageTable::object(message(1, u"kept"_s)),
                                  MessageTable::object(message(2, u"gone"_s))}));
    // Behind the index's back, by another client; and a row the index never saw.
    SqliteOracle::query(m_path, u"DELETE FROM messages WHERE messageId = 2"_s);
    // Writes to the same table but has no index attached, so row 5 is stored without an entry.
    Persistor plain(m_database, u"messages"_s, {}, MessageTable::fields(),
                    QProtobufPersistObject::builder<Proto::Message>());
    QVERIFY(plain.persist({MessageTable::object(message(5, u"unindexed"_s))}));
    // Makes sure the stale entry of row 2 really exists before the sync; otherwise its absence
    // afterwards would prove nothing.
    QCOMPARE(oracleIds(u"\"gone\""_s), QList<qint64> {2});
    // Works in both directions: it drops the entry of the deleted row 2, adds one for row 5 and
    // leaves row 1 searchable.
    QVERIFY(m_persistor->syncFtsTable());
    QCOMPARE(oracleIds(u"\"gone\""_s), QList<qint64> {});
    QCOMPARE(searchIds(u"unindexed"_s), QList<qint64> {5});
    QCOMPARE(searchIds(u"kept"_s), QList<qint64> {1});
}

// Each query is what a user types; the expected ids are checked against the same query, quoted
// the way the index promises, run by Python's sqlite3 on the file.
void FtsTest::search_data()
{
    QTest::addColumn<QString>("query");
    // The quoted form expected for the typed text. It is empty where the text holds no word and
    // there is nothing to run.
    QTest::addColumn<QString>("ftsQuery");
    QTest::addColumn<QList<qint64>>("ids");

    QTest::newRow("prefix") << u"hel"_s << u"\"hel\"*"_s << QList<qint64> {1, 2};
    // The double space does not create an empty term. Both words must match, which leaves record
    // 1.
    QTest::newRow("several terms")
        << u"hello  wor"_s << u"\"hello\" \"wor\"*"_s << QList<qint64> {1};
    // Only the last word is a prefix: a word typed before it is whole.
    QTest::newRow("earlier word whole")
        << u"hel there"_s << u"\"hel\" \"there\"*"_s << QList<qint64> {};
    QTest::newRow("last word a prefix")
        << u"hello the"_s << u"\"hello\" \"the\"*"_s << QList<qint64> {2};
    // Found in the attachment name: the tokenizer splits report.pdf at the dot.
    QTest::newRow("other field") << u"report"_s << u"\"report\"*"_s << QList<qint64> {4};
    QTest::newRow("case") << u"HELLO"_s << u"\"HELLO\"*"_s << QList<qint64> {1, 2};
    QTest::newRow("cyrillic") << u"прив"_s << u"\"прив\"*"_s << QList<qint64> {3};
    QTest::newRow("arabic") << u"مرحبا"_s << u"\"مرحبا\"*"_s << QList<qint64> {5};
    QTest::newRow("empty") << QString() << QString() << QList<qint64> {};
    QTest::newRow("blank") << u"  \t "_s << QString() << QList<qint64> {};
    // Inside a quoted term a quote is written twice, so one typed quote becomes four. It contains
    // no word to look for and matches nothing.
    QTest::newRow("lone quote") << u"\""_s << u"\"\"\"\"*"_s << QList<qint64> {};
    // Typed quotes do not form a phrase. The text is split at the space, and each quote stays with
    // its word, where the tokenizer ignores it.
    QTest::newRow("quoted phrase")
        << u"\"hello world\""_s << u"\"\"\"hello\" \"world\"\"\"*"_s << QList<qint64> {1};
    QTest::newRow("parenthesis") << u"(hello"_s << u"\"(hello\"*"_s << QList<qint64> {1, 2};
    // Quoting turns the operators into ordinary words. No record contains them, so nothing is
    // found.
    QTest::newRow("operators are words")
        << u"hello AND OR NOT NEAR"_s << u"\"hello\" \"AND\" \"OR\" \"NOT\" \"NEAR\"*"_s
        << QList<qint64> {};
    // Quoted, this is the phrase "links secret", which is the text of record 6, and not a search
    // in the links column.
    QTest::newRow("column prefix is text")
        << u"links:secret"_s << u"\"links:secret\"*"_s << QList<qint64> {6};
    // The tokenizer drops the special characters, which leaves the prefix hel.
    QTest::newRow("star and caret") << u"*^hel-"_s << u"\"*^hel-\"*"_s << QList<qint64> {1, 2};
}

void FtsTest::search()
{
    QFETCH(QString, query);
    QFETCH(QString, ftsQuery);
    QFETCH(QList<qint64>, ids);
    QVERIFY(m_persistor->persist({
        MessageTable::object(message(1, u"Hello world"_s)),
        MessageTable::object(message(2, u"hello there"_s)),
        MessageTable::object(message(3, u"привет мир"_s)),
        MessageTable::object(message(4, u"see attachment"_s, {}, u"report.pdf"_s)),
        MessageTable::object(message(5, u"مرحبا بكم"_s)),
        MessageTable::object(message(6, u"links secret"_s, u"https://example.org/secret"_s)),
    }));
    LogCapture log;
    QCOMPARE(searchIds(query), ids);
    QList<qint64> matched;
    // The direct match has to name the same objects as the search through a condition.
    for (const FtsTable::MatchResult &result : m_index->match(query, m_persistor.data()))
        matched.append(result.objectId.toLongLong());
    QCOMPARE(sorted(matched), ids);
    // A query that SQLite rejects could pass for one without matches, so the log is checked for
    // errors as well.
    QVERIFY2(log.messages(QtCriticalMsg, u"dwel.persistor"_s).isEmpty(),
             qPrintable(log.lines().join(u'\n')));
    if (!ftsQuery.isEmpty())
        QCOMPARE(oracleIds(ftsQuery), ids);
}

void FtsTest::searchedFieldsAreSanitisedAndRestricted()
{
    QVERIFY(m_persistor->persist(
        {MessageTable::object(message(1, u"plain"_s, u"https://example.org/secret"_s))}));
    QCOMPARE(searchIds(u"secret"_s), QList<qint64> {1});
    // The word occurs only in the links, so restricting the search to text must hide it.
    QCOMPARE(searchIds(u"secret"_s, {u"text"_s}), QList<qint64> {});
    // Column syntax typed into the query must not widen the search beyond the given fields.
    QCOMPARE(searchIds(u"links : secret"_s, {u"text"_s}), QList<qint64> {});
    QCOMPARE(searchIds(u"{links} : secret"_s, {u"text"_s}), QList<qint64> {});
    QCOMPARE(searchIds(u"secret"_s, {u"links"_s}), QList<qint64> {1});
    LogCapture log;
    // Field names are checked against the indexed ones. Even rowid, which SQLite would accept as a
    // column, is refused, and the empty error log shows that no faulty statement was run.
    QVERIFY(!m_persistor->makeMatchCondition(u"plain"_s, {u"text) OR 1=1 --"_s}).isValid());
    QVERIFY(!m_persistor->makeMatchCondition(u"plain"_s, {u"rowid"_s}).isValid());
    QVERIFY(log.messages(QtCriticalMsg, u"dwel.persistor"_s).isEmpty());
}

void FtsTest::searchTextIsNotLogged()
{
    QVERIFY(m_persistor->persist({MessageTable::object(message(1, u"zanzibar"_s))}));
    // Debug output has to be on here, since that is where statements would show the searched text.
    QLoggingCategory::setFilterRules(u"dwel.persistor*.debug=true"_s);
    LogCapture log;
    QCOMPARE(searchIds(u"zanzi"_s), QList<qint64> {1});
    QCOMPARE(m_index->match(u"zanzi"_s, m_persistor.data()).size(), 1);
    QCOMPARE(m_index->matchHighlight(u"zanzi"_s, u"<"_s, u">"_s, {}, m_persistor.data()).size(), 1);
    QLoggingCategory::setFilterRules(u"dwel.persistor*.debug=false"_s);
    // Proves that something was logged at all; with an empty log the next check would pass without
    // testing anything.
    QVERIFY(!log.lines().isEmpty());
    QVERIFY2(!log.contains(u"zanzi"_s), qPrintable(log.lines().join(u'\n')));
}

void FtsTest::highlight()
{
    QVERIFY(m_persistor->persist({MessageTable::object(message(1, u"red apple"_s)),
                                  MessageTable::object(message(2, u"green apple"_s))}));
    // An empty id list means all matches. The marks contain single quotes, which would break a
    // statement that they were pasted into unescaped.
    const QList<FtsTable::MatchResult> all
        = m_index->matchHighlight(u"apple"_s, u"'["_s, u"]'"_s, {}, m_persistor.data());
    QCOMPARE(all.size(), 2);
    // With ids given, only the matches of those objects are returned.
    const QList<FtsTable::MatchResult> one
        = m_index->matchHighlight(u"apple"_s, u"'["_s, u"]'"_s, {u"2"_s}, m_persistor.data());
    QCOMPARE(one.size(), 1);
    QCOMPARE(one.first().text, u"green '[apple]'"_s);
    QCOMPARE(one.first().objectId.toLongLong(), 2);
    // An id is compared as a value. This one equals no object id, so the result is empty instead
    // of every match.
    QVERIFY(m_index->matchHighlight(u"apple"_s, {}, {}, {u"2) OR (1=1"_s}, m_persistor.data())
                .isEmpty());
    // Marks are text, placeholders included.
    const QList<FtsTable::MatchResult> marked
        = m_index->matchHighlight(u"apple"_s, u"%1<"_s, u">%2"_s, {u"1"_s}, m_persistor.data());
    QCOMPARE(marked.size(), 1);
    QCOMPARE(marked.first().text, u"red %1<apple>%2"_s);
}

void FtsTest::failedRowRemovalKeepsEntries()
{
    QVERIFY(m_persistor->persist({MessageTable::object(message(1, u"stays"_s))}));
    // The trigger aborts each deletion of a message row, while the index tables stay writable.
    // Entries removed in spite of the failure would make the row unsearchable.
    SqliteOracle::query(m_path,
                        u"CREATE TRIGGER keep BEFORE DELETE ON messages BEGIN "
                        "SELECT RAISE(ABORT, 'kept'); END"_s);
    LogCapture log;
    // All three ways to remove must report the failure.
    QVERIFY(!m_persistor->removeById(1));
    QVERIFY(!m_persistor->remove({MessageTable::object(1)}));
    QVERIFY(!m_persistor->removeAll());
    QCOMPARE(searchIds(u"stays"_s), QList<qint64> {1});
    QCOMPARE(oracleIds(u"\"stays\""_s), QList<qint64> {1});
}

void FtsTest::failedIndexWriteIsReported()
{
    // Only the link between entry and row is refused here, so the message row itself can still be
    // written.
    SqliteOracle::query(m_path,
                        u"CREATE TRIGGER refuse BEFORE INSERT ON messages_fts_rel BEGIN "
                        "SELECT RAISE(ABORT, 'refused'); END"_s);
    LogCapture log;
    // False does not mean that nothing was stored: the row is there and only its index entry is
    // missing.
    QVERIFY(!m_persistor->persist({MessageTable::object(message(1, u"unindexed"_s))}));
    QVERIFY(log.contains(u"full-text index"_s));
    // The row itself is stored; a rebuild indexes it once the index accepts entries again.
    QCOMPARE(m_persistor->loadCount(), 1);
    SqliteOracle::query(m_path, u"DROP TRIGGER refuse"_s);
    // The sync finds the row without an entry and indexes it, so the record need not be written
    // again.
    QVERIFY(m_persistor->syncFtsTable());
    QCOMPARE(searchIds(u"unindexed"_s), QList<qint64> {1});
}

void FtsTest::filteredWritesKeepBaseIndex()
{
    PersistorFilter filter(m_persistor);
    filter.setFilterCondition(Condition(u"status"_s, u"="_s, u"read"_s, Condition::Bind));
    Proto::Message read = message(1, u"read one"_s);
    read.setStatus(u"read"_s);
    // Written through the filter, yet the entry lands in the index of the base persistor, which
    // finds it below.
    QVERIFY(filter.persist({MessageTable::object(read)}));
    QVERIFY(m_persistor->persist({MessageTable::object(message(2, u"sent one"_s))}));
    QCOMPARE(searchIds(u"one"_s), (QList<qint64> {1, 2}));
    // The word matches both rows, and the filter's own condition then narrows the result to row 1.
    QCOMPARE(sorted(MessageTable::ids(filter.load(filter.makeMatchCondition(u"one"_s)))),
             QList<qint64> {1});
    QVERIFY(filter.removeAll());
    QCOMPARE(m_persistor->loadCount(), 1);
    // Clearing through the filter removes the entry of row 1 along with the row and must leave
    // that of row 2.
    QCOMPARE(oracleIds(u"\"one\""_s), QList<qint64> {2});
}

void FtsTest::matchFollowsWritesOfEveryConnection_data()
{
    // Few matches are listed before the rows are read; many are tested row by row against
    // matching rowids that later statements reuse while nothing is written. Those are read from
    // the highest entry down, as far as a test needs: the newest rows first found among the first
    // read, or, indexed the other way round, below them.
    QTest::addColumn<int>("matches");
    QTest::addColumn<bool>("newestIndexedFirst");
    QTest::newRow("few") << 6 << false;
    QTest::newRow("many") << 5200 << false;
    QTest::newRow("many, newest indexed first") << 5200 << true;
}

// The same condition, kept as a model keeps its filter, sees what this connection and another
// one write after it was made, and agrees with SQLite's own MATCH.
void FtsTest::matchFollowsWritesOfEveryConnection()
{
    // The ids 1 to matches contain the searched word and the next three do not. With 6 matches,
    // rows 7 to 9 are newer but must be passed over.
    QFETCH(int, matches);
    QFETCH(bool, newestIndexedFirst);
    Persistor::ObjectPtrVector records;
    for (int id = 1; id <= matches; ++id)
        records.append(MessageTable::object(message(id, u"common word %1"_s.arg(id))));
    for (int id = matches + 1; id <= matches + 3; ++id)
        records.append(MessageTable::object(message(id, u"other"_s)));
    // Changes only the order in which entries are created, not the ids, so the newest messages end
    // up with the oldest entries.
    if (newestIndexedFirst)
        std::reverse(records.begin(), records.end());
    // One transaction around the whole load spares a commit per write, which matters with
    // thousands of rows.
    QVERIFY(m_database->transaction());
    QVERIFY(m_persistor->persist(records));
    QVERIFY(m_database->commit());

    // Made once and reused until the end of the test. The later results are right only if it is
    // evaluated anew on each load.
    const Condition condition = m_persistor->makeMatchCondition(u"comm"_s);
    QVERIFY(condition.isValid());
    const QList<OrderedColumn> newestFirst {OrderedColumn(u"messageId"_s, OrderedColumn::Desc)};
    const auto newest = [&] {
        return MessageTable::ids(m_persistor->load(condition, newestFirst, 3, -1));
    };
    const qint64 last = matches;
    // For 6 matches this is 6, 5, 4.
    QCOMPARE(newest(), (QList<qint64> {last, last - 1, last - 2}));
    QCOMPARE(m_persistor->loadCount(condition), qint64(matches));

    // Another connection adds a match and turns the newest one into a miss.
    const PersistorDatabasePtr other = PersistorDatabase::createDatabase(m_path);
    const auto otherPersistor = MessageTable::create(other);
    // The other connection needs an index object of its own, with the same name, fields and
    // tokenizer, for its writes to reach the shared tables.
    otherPersistor->setFtsTable(
        QSharedPointer<FtsTable>::create(other, u"messages_fts"_s, otherPersistor->idField(),
                                         m_index->idxFieldNames(), u"tokenize=unicode61"_s));
    // Lies above the three rows without a match, so the added row becomes the newest: 106 for 6
    // matches.
    const qint64 added = last + 100;
    QVERIFY(otherPersistor->persist({MessageTable::object(message(added, u"commonly"_s)),
                                     MessageTable::object(message(last, u"other"_s))}));
    // For 6 matches this is 106, 5, 4, because row 6 no longer contains the word.
    QCOMPARE(newest(), (QList<qint64> {added, last - 1, last - 2}));
    // One match was added and one lost, so the total is unchanged.
    QCOMPARE(m_persistor->loadCount(condition), qint64(matches));

    // And this connection's own writes.
    QVERIFY(m_persistor->removeById(added));
    QVERIFY(m_persistor->persist({MessageTable::object(message(1, u"other"_s))}));
    // The added row is gone again and row 1 has stopped matching, which leaves 2 to 5 of the
    // original 6: the newest are 5, 4, 3 and the count is 6 - 2 = 4.
    QCOMPARE(newest(), (QList<qint64> {last - 1, last - 2, last - 3}));
    QCOMPARE(m_persistor->loadCount(condition), qint64(matches - 2));
    // makeQuery() gives the quoted query for the same typed text, so the outside client can run it
    // and confirm the full list.
    QCOMPARE(sorted(MessageTable::ids(m_persistor->load(condition))),
             oracleIds(FtsTable::makeQuery(u"comm"_s, m_index->idxFieldNames())));
}

VORLANE_TEST_MAIN(FtsTest)
#include "FtsTest.moc"
