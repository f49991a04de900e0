// The account database's tables, columns, indexes and full-text tables as SQLite itself reports
// them, read with Python's sqlite3 module, and the constraints the layout implies.

#include "DatabaseOracle.h"

#include "support/LogCapture.h"

#include "database/DatabaseManager.h"

#include "persistor/QProtobufPersistObject.h"

#include "proto/call.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/friendrequest.qpb.h"
#include "proto/message.qpb.h"
#include "support/TestMain.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using dwel::persistor::QProtobufPersistObject;

using namespace Qt::StringLiterals;

// initTestCase() creates an empty database and reads its schema once. tables() and
// onlyTheLayoutsTables() compare that snapshot, and the two query plan tests run EXPLAIN on the
// same file. Tests that write rows open a database of their own, so the shared one stays empty and
// the other slots do not depend on each other's order.
class DatabaseSchemaTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void tables_data();
    void tables();
    void chatPageReadsTheIndexInOrder_data();
    void chatPageReadsTheIndexInOrder();
    void lookupsSeekAnIndex_data();
    void lookupsSeekAnIndex();
    void onlyTheLayoutsTables();
    void journalModeAndPermissions();
    void uniqueConstraints_data();
    void uniqueConstraints();
    void fullTextFields_data();
    void fullTextFields();
    void callIdStoredAsText();
    void damagedObjectIsSkipped();

private:
    // Holds the shared database and the fresh.sqlite of journalModeAndPermissions(), and removes
    // both when the test object goes.
    QTemporaryDir m_dir;
    QString m_path;
    QJsonObject m_schema;
};

void DatabaseSchemaTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath(QStringLiteral("vorlane.sqlite"));
    {
        // The scope ends the manager before Python opens the file, so the schema below is what
        // stayed on disk, not the state of an open connection.
        DatabaseManager manager(m_path);
    }
    m_schema = DatabaseOracle::schema(m_path);
    // When initTestCase() fails, Qt Test runs none of the other slots, which spares a failure for
    // each table when there is no schema to compare.
    QVERIFY(!m_schema.isEmpty());
}

// One row for each table that stores objects. The lists leave out __object__ and __hash__, which
// end every one of these tables and are appended in tables(). Column order counts, in the tables
// as well as in the keys.
void DatabaseSchemaTest::tables_data()
{
    QTest::addColumn<QString>("table");
    // "name TYPE" in table order; the primary key first, marked with " PK".
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QStringList>("uniqueColumns"); // UNIQUE column constraints
    QTest::addColumn<QStringList>("indexedColumns"); // one-column indexes idx_<table>_<column>
    QTest::addColumn<QStringList>("uniqueKey"); // columns of idx_<table>_uniqueKey
    // Columns of <table>_fts in order. An empty list means that the full-text table must not
    // exist.
    QTest::addColumn<QStringList>("ftsFields");

    const QStringList none;
    // pkHash is not among the indexed columns because SQLite builds an index for a UNIQUE column
    // by itself. The same holds for the unique columns of the other rows.
    QTest::newRow("contacts")
        << u"contacts"_s
        << QStringList {u"contactId INTEGER PK"_s, u"pkHash TEXT"_s,      u"name TEXT"_s,
                        u"pinPass TEXT"_s,         u"lastSeen INTEGER"_s, u"hidden INTEGER"_s}
        << QStringList {u"pkHash"_s}
        << QStringList {u"name"_s, u"pinPass"_s, u"lastSeen"_s, u"hidden"_s} << none
        << QStringList {u"name"_s};
    QTest::newRow("groups") << u"groups"_s
                            << QStringList {u"groupId INTEGER PK"_s, u"uuid TEXT"_s,
                                            u"name TEXT"_s,          u"isSupport INTEGER"_s,
                                            u"pinPass TEXT"_s,       u"hidden INTEGER"_s}
                            << QStringList {u"uuid"_s}
                            << QStringList {u"name"_s, u"isSupport"_s, u"pinPass"_s, u"hidden"_s}
                            << none << QStringList {u"name"_s};
    // The unique key is the pair, so a contact can be in many groups but once in each.
    QTest::newRow("groupMember") << u"groupMember"_s << QStringList {u"groupMemberId INTEGER PK"_s,
                                                                     u"groupUuid TEXT"_s,
                                                                     u"contactPkHash TEXT"_s,
                                                                     u"isFriend INTEGER"_s,
                                                                     u"lastSeen INTEGER"_s,
                                                                     u"permissions INTEGER"_s}
                                 << none
                                 << QStringList {u"groupUuid"_s, u"contactPkHash"_s, u"isFriend"_s,
                                                 u"lastSeen"_s, u"permissions"_s}
                                 << QStringList {u"groupUuid"_s, u"contactPkHash"_s} << none;
    // Just five columns have an index of their own. The others used in lookups lead or take part
    // in wider indexes: remoteMessageId in the unique key, groupUuid in idx_messages_chatTime, and
    // status and incoming in idx_messages_unreadOrder. lookupsSeekAnIndex() checks that this is
    // enough.
    QTest::newRow("messages") << u"messages"_s
                              << QStringList {u"messageId INTEGER PK"_s,
                                              u"remoteMessageId INTEGER"_s,
                                              u"groupUuid TEXT"_s,
                                              u"senderPkHash TEXT"_s,
                                              u"receiverPkHash TEXT"_s,
                                              u"time INTEGER"_s,
                                              u"expiration INTEGER"_s,
                                              u"status TEXT"_s,
                                              u"text TEXT"_s,
                                              u"systemType INTEGER"_s,
                                              u"messageType TEXT"_s,
                                              u"attachmentFileName TEXT"_s,
                                              u"incoming INTEGER"_s,
                                              u"attachmentId INTEGER"_s,
                                              u"links TEXT"_s}
                              << none
                              << QStringList {u"senderPkHash"_s, u"receiverPkHash"_s, u"time"_s,
                                              u"expiration"_s, u"attachmentId"_s}
                              << QStringList {u"remoteMessageId"_s, u"groupUuid"_s,
                                              u"senderPkHash"_s, u"receiverPkHash"_s}
                              << QStringList {u"text"_s, u"attachmentFileName"_s, u"links"_s};
    // No column has its own index here. Lookups go through the unique key, which starts with
    // remoteMessageId, or through the status and time index that tables() adds to the expected
    // set.
    QTest::newRow("signalMessages")
        << u"signalMessages"_s
        << QStringList {u"messageId INTEGER PK"_s, u"remoteMessageId INTEGER"_s,
                        u"groupUuid TEXT"_s,       u"senderPkHash TEXT"_s,
                        u"receiverPkHash TEXT"_s,  u"time INTEGER"_s,
                        u"status TEXT"_s}
        << none
        << QStringList {u"remoteMessageId"_s, u"groupUuid"_s, u"senderPkHash"_s,
                        u"receiverPkHash"_s}
        << none << none;
    QTest::newRow("attachments")
        << u"attachments"_s
        << QStringList {u"attachmentId INTEGER PK"_s, u"remoteAttachmentId INTEGER"_s,
                        u"uuid TEXT"_s, u"time INTEGER"_s, u"loadingState INTEGER"_s}
        << none << QStringList {u"remoteAttachmentId"_s, u"uuid"_s, u"time"_s, u"loadingState"_s}
        << QStringList {u"attachmentId"_s, u"remoteAttachmentId"_s, u"uuid"_s} << none;
    QTest::newRow("chats") << u"chats"_s
                           << QStringList {u"chatId INTEGER PK"_s,  u"name TEXT"_s,
                                           u"lmTime INTEGER"_s,     u"groupUuid TEXT"_s,
                                           u"contactPkHash TEXT"_s, u"lmMessageId INTEGER"_s,
                                           u"isSupport INTEGER"_s,  u"hidden INTEGER"_s,
                                           u"muted INTEGER"_s,      u"favorites INTEGER"_s}
                           << none
                           << QStringList {u"name"_s,          u"lmTime"_s,      u"groupUuid"_s,
                                           u"contactPkHash"_s, u"lmMessageId"_s, u"isSupport"_s,
                                           u"hidden"_s,        u"muted"_s,       u"favorites"_s}
                           << QStringList {u"groupUuid"_s, u"contactPkHash"_s}
                           << QStringList {u"name"_s};
    // The one table whose primary key is TEXT. SQLite keeps a separate automatic index for such a
    // key, whereas an INTEGER PRIMARY KEY is the rowid itself and needs none.
    QTest::newRow("calls") << u"calls"_s
                           << QStringList {u"callId TEXT PK"_s,    u"sessionId TEXT"_s,
                                           u"groupUuid TEXT"_s,    u"contactPkHash TEXT"_s,
                                           u"startedAt INTEGER"_s, u"voiceStartedAt INTEGER"_s,
                                           u"incoming INTEGER"_s,  u"endTime INTEGER"_s,
                                           u"chatName TEXT"_s}
                           << QStringList {u"sessionId"_s}
                           << QStringList {u"groupUuid"_s,      u"contactPkHash"_s, u"startedAt"_s,
                                           u"voiceStartedAt"_s, u"incoming"_s,      u"endTime"_s,
                                           u"chatName"_s}
                           << none << QStringList {u"chatName"_s};
    QTest::newRow("users") << u"users"_s
                           << QStringList {u"userId INTEGER PK"_s, u"pkHash TEXT"_s, u"name TEXT"_s,
                                           u"timeProfileUpdate INTEGER"_s}
                           << QStringList {u"pkHash"_s}
                           << QStringList {u"name"_s, u"timeProfileUpdate"_s} << none
                           << QStringList {u"name"_s};
    // The key is directed: a request from a to b and one from b to a are two rows.
    // uniqueConstraints() checks both cases.
    QTest::newRow("friend_requests")
        << u"friend_requests"_s
        << QStringList {u"friendRequestId INTEGER PK"_s,
                        u"inviterPkHash TEXT"_s,
                        u"receiverPkHash TEXT"_s,
                        u"name TEXT"_s,
                        u"timeUpdated INTEGER"_s,
                        u"status TEXT"_s,
                        u"isNew INTEGER"_s,
                        u"temporarilyHidden INTEGER"_s}
        << none << QStringList {u"inviterPkHash"_s,    u"receiverPkHash"_s, u"name"_s,
                                u"timeUpdated"_s,      u"status"_s,         u"isNew"_s,
                                u"temporarilyHidden"_s}
        << QStringList {u"inviterPkHash"_s, u"receiverPkHash"_s} << QStringList {u"name"_s};
    // callId is indexed but not unique, so one call can have several reports.
    QTest::newRow("call_reports") << u"call_reports"_s << QStringList {u"callReportId INTEGER PK"_s,
                                                                       u"callId TEXT"_s,
                                                                       u"receiver TEXT"_s,
                                                                       u"startTime INTEGER"_s,
                                                                       u"endTime INTEGER"_s,
                                                                       u"connectedTime INTEGER"_s,
                                                                       u"answerTime INTEGER"_s}
                                  << none
                                  << QStringList {u"callId"_s,  u"receiver"_s,      u"startTime"_s,
                                                  u"endTime"_s, u"connectedTime"_s, u"answerTime"_s}
                                  << none << none;
    // Unlike in call_reports, callId is unique here, so a call appears at most once.
    QTest::newRow("latest_calls") << u"latest_calls"_s
                                  << QStringList {u"latestCallId INTEGER PK"_s, u"callId TEXT"_s}
                                  << QStringList {u"callId"_s} << none << none << none;
}

// Checks one table in four steps: columns, constraints in its SQL, indexes, full-text table.
// Columns and indexes are first gathered into plain lists and maps and then compared whole, so a
// missing, extra or reordered entry fails just as a wrong one does.
void DatabaseSchemaTest::tables()
{
    QFETCH(QString, table);
    QFETCH(QStringList, columns);
    QFETCH(QStringList, uniqueColumns);
    QFETCH(QStringList, indexedColumns);
    QFETCH(QStringList, uniqueKey);
    QFETCH(QStringList, ftsFields);

    const QJsonObject tables = m_schema.value(QStringLiteral("tables")).toObject();
    const QJsonObject info = tables.value(table).toObject();
    QVERIFY2(!info.isEmpty(), qPrintable(table));

    // Rebuilds the notation of tables_data(): name contactId, type INTEGER and a nonzero pk give
    // "contactId INTEGER PK", while pkHash with pk 0 gives "pkHash TEXT".
    QStringList actual;
    for (const QJsonValue &column : info.value(QStringLiteral("columns")).toArray()) {
        const QJsonObject c = column.toObject();
        actual.append(
            c.value(QStringLiteral("name")).toString() + u' '
            + c.value(QStringLiteral("type")).toString()
            + (c.value(QStringLiteral("pk")).toInt() ? QStringLiteral(" PK") : QString()));
        // No column may have a default. isNull() is false for a missing field, so the oracle has
        // to report an explicit null.
        QVERIFY(c.value(QStringLiteral("dflt")).isNull());
    }
    // The two object columns must come last, in this order.
    QCOMPARE(actual, columns + QStringList({u"__object__ BLOB"_s, u"__hash__ BLOB"_s}));

    const QString sql = info.value(QStringLiteral("sql")).toString();
    // Cutting the three characters of " PK" turns "contactId INTEGER PK" into "contactId INTEGER",
    // which must stand directly before PRIMARY KEY in the table's SQL.
    const QString key = columns.first().chopped(3);
    QVERIFY2(sql.contains(key + QStringLiteral(" PRIMARY KEY")), qPrintable(sql));
    for (const QString &column : uniqueColumns) {
        // Looks up the full definition by name: pkHash finds "pkHash TEXT", so the SQL must
        // contain "pkHash TEXT UNIQUE". The anchor and the trailing space keep out columns whose
        // names merely contain this one.
        const QString type = columns.filter(QRegularExpression(u'^' + column + u' ')).value(0);
        QVERIFY2(sql.contains(type + QStringLiteral(" UNIQUE")), qPrintable(sql));
    }
    // Catches a UNIQUE on a column that the row does not list. A key of several columns is a
    // separate index and adds nothing here: groupMember has a unique key and still expects 0.
    QCOMPARE(sql.count(QStringLiteral("UNIQUE")), uniqueColumns.size());

    // Maps each index name to its columns in index order. The order is part of the check because
    // SQLite can seek only on a leading run of an index's columns.
    QMap<QString, QStringList> indexes;
    QMap<QString, bool> unique;
    for (const QJsonValue &value : info.value(QStringLiteral("indexes")).toArray()) {
        const QJsonObject index = value.toObject();
        const QString name = index.value(QStringLiteral("name")).toString();
        if (name.startsWith(QLatin1String("sqlite_autoindex")))
            continue; // the UNIQUE and TEXT PRIMARY KEY constraints
        for (const QJsonValue &column : index.value(QStringLiteral("columns")).toArray())
            indexes[name].append(column.toString());
        unique[name] = index.value(QStringLiteral("unique")).toInt() == 1;
    }
    QMap<QString, QStringList> expected;
    // For the contacts table and the column name this expects idx_contacts_name over name alone.
    for (const QString &column : indexedColumns)
        expected[QStringLiteral("idx_%1_%2").arg(table, column)] = {column};
    if (!uniqueKey.isEmpty())
        expected[QStringLiteral("idx_%1_uniqueKey").arg(table)] = uniqueKey;
    // The indexes of several columns besides the unique keys.
    if (table == QLatin1String("messages")) {
        // groupUuid leads to the chat, and time with messageId gives the page order. Direct chats
        // share the empty groupUuid, so the two hashes are kept in the index to let the
        // participants be tested there, without reading each message's row.
        expected[u"idx_messages_chatTime"_s] = QStringList {
            u"groupUuid"_s, u"time"_s, u"messageId"_s, u"senderPkHash"_s, u"receiverPkHash"_s};
        // Three columns compared for equality come first and time last, so the entries of one
        // status, direction and group are already in time order.
        expected[u"idx_messages_unreadOrder"_s]
            = QStringList {u"status"_s, u"incoming"_s, u"groupUuid"_s, u"time"_s};
    }
    // Serves a queue: fix the status, then read from the oldest entry.
    if (table == QLatin1String("signalMessages"))
        expected[u"idx_signalMessages_statusTime"_s] = QStringList {u"status"_s, u"time"_s};
    QCOMPARE(indexes, expected);
    // Uniqueness follows the name in both directions: an index ending in _uniqueKey must be
    // unique, and any other must not be.
    for (auto it = unique.cbegin(); it != unique.cend(); ++it)
        QCOMPARE(it.value(), it.key().endsWith(QLatin1String("_uniqueKey")));

    const QString fts = table + QStringLiteral("_fts");
    // Works both ways: a full-text table for a row without ftsFields fails as well as a missing
    // one.
    QCOMPARE(tables.contains(fts), !ftsFields.isEmpty());
    if (ftsFields.isEmpty())
        return;
    const QString ftsSql = tables.value(fts).toObject().value(QStringLiteral("sql")).toString();
    QVERIFY2(ftsSql.contains(QLatin1String("USING fts5")), qPrintable(ftsSql));
    QVERIFY2(ftsSql.contains(QLatin1String("tokenize=unicode61")), qPrintable(ftsSql));
    QStringList ftsColumns;
    for (const QJsonValue &column :
         tables.value(fts).toObject().value(QStringLiteral("columns")).toArray())
        ftsColumns.append(column.toObject().value(QStringLiteral("name")).toString());
    QCOMPARE(ftsColumns, ftsFields);
    QVERIFY(tables.contains(fts + QStringLiteral("_prs")));
    QVERIFY(tables.contains(fts + QStringLiteral("_rel")));
}

// Combines the two kinds of chat with the ways a page is read. ?1 is the peer or group, and ?2 and
// ?3 are the time and message id of the anchor. Both chat conditions fix groupUuid, the leading
// column of idx_messages_chatTime, so one index can serve them all.
void DatabaseSchemaTest::chatPageReadsTheIndexInOrder_data()
{
    QTest::addColumn<QString>("chat");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("order");

    // The shapes the page window asks for: a chat's condition beside the bounds of its anchor.
    const QString direct = u"(senderPkHash = ?1 OR receiverPkHash = ?1) AND groupUuid = ''"_s;
    const QString group = u"groupUuid = ?1"_s;
    // The plain bound on time is what the index can seek to, and the second part settles ties.
    // With an anchor at time 1000 and id 5, the rows (1000, 5) and (1000, 4) pass, (1000, 6) does
    // not, and (999, 9) passes because its time differs.
    const QString older = u"time <= ?2 AND (messageId <= ?3 OR time != ?2)"_s;
    // The mirror image: from the same anchor (1000, 6) and (1001, 2) pass, and (1000, 4) does not.
    const QString newer = u"time >= ?2 AND (messageId >= ?3 OR time != ?2)"_s;
    const QString desc = u"time DESC, messageId DESC"_s;
    const QString asc = u"time ASC, messageId ASC"_s;
    QTest::newRow("direct, older") << direct << older << desc;
    QTest::newRow("direct, newer") << direct << newer << asc;
    QTest::newRow("group, older") << group << older << desc;
    QTest::newRow("group, newer") << group << newer << asc;
    // A condition of 1 is true for every row, so the page starts at the end of the chat that the
    // order puts first.
    QTest::newRow("direct, newest") << direct << u"1"_s << desc;
    QTest::newRow("group, oldest") << group << u"1"_s << asc;
}

// A page is a seek into the chat's index and a short walk: sorting the chat instead reads all of
// it, which takes seconds in a long chat.
void DatabaseSchemaTest::chatPageReadsTheIndexInOrder()
{
    QFETCH(QString, chat);
    QFETCH(QString, from);
    QFETCH(QString, order);
    // EXPLAIN QUERY PLAN returns the planner's steps without running the query, so the empty
    // shared database is enough.
    const QString sql = QStringLiteral("EXPLAIN QUERY PLAN SELECT __object__ FROM messages WHERE "
                                       "%1 AND (%2) ORDER BY %3 LIMIT 30")
                            .arg(from, chat, order);
    // The first and the last record of a chat are read without an anchor.
    QVariantList params {u"peer"_s};
    // Python's sqlite3 refuses a parameter list whose length does not fit the statement, so the
    // anchor is bound just where the SQL mentions it.
    if (from.contains(QLatin1String("?2")))
        params << qint64(1600000000000) << qint64(1000);
    const QJsonArray plan = DatabaseOracle::query(m_path, sql, params);
    QStringList details;
    for (const QJsonValue &row : plan)
        details.append(row.toObject().value(u"detail"_s).toString());
    QVERIFY2(!details.isEmpty(), qPrintable(sql));
    // The first step tells how messages is read. Any other index, or none, fails here even if the
    // rows would come out right.
    QVERIFY2(details.first().contains(QLatin1String("USING INDEX idx_messages_chatTime")),
             qPrintable(details.join(u'\n')));
    // SQLite reports a sort as a temporary B-tree, also when it sorts just the last term of the
    // order, so neither a full nor a partial sort gets through.
    QVERIFY2(details.filter(QStringLiteral("TEMP B-TREE")).isEmpty(),
             qPrintable(details.join(u'\n')));
}

// Each row is a lookup with the number of its parameters and the pieces of plan text it must
// produce. The text in parentheses names the columns the seek uses, so a row that spells them out
// also fixes how far into the index the seek goes.
void DatabaseSchemaTest::lookupsSeekAnIndex_data()
{
    QTest::addColumn<QString>("query"); // after "EXPLAIN QUERY PLAN"
    QTest::addColumn<int>("parameters");
    QTest::addColumn<QStringList>("seeks"); // each in a line of the plan
    // False means that sorting is not checked, not that a sort must be there.
    QTest::addColumn<bool>("inOrder"); // the index hands the rows over sorted: no sort of them

    const auto messages = [](const QString &rest) {
        return u"SELECT __object__ FROM messages "_s + rest;
    };
    // A count needs no __object__, so SQLite can answer it from index entries alone when they hold
    // the tested columns.
    const auto countOfMessages = [](const QString &rest) {
        return u"SELECT COUNT(*) FROM messages "_s + rest;
    };
    const auto signalMessages = [](const QString &rest) {
        return u"SELECT __object__ FROM signalMessages "_s + rest;
    };
    const QString uniqueKey = u"USING INDEX idx_messages_uniqueKey "_s;
    // remoteMessageId leads the unique key, so that key serves this lookup and the column needs no
    // index of its own.
    QTest::newRow("by remote id") << messages(u"WHERE remoteMessageId = ?1 LIMIT 1"_s) << 1
                                  << QStringList {uniqueKey + u"(remoteMessageId=?)"_s} << false;
    // The conditions are written in the opposite order to the index. The planner matches them by
    // column, so the seek still uses both.
    QTest::newRow("by remote id in a chat")
        << messages(u"WHERE (groupUuid = ?2) AND (remoteMessageId = ?1)"_s) << 2
        << QStringList {uniqueKey + u"(remoteMessageId=? AND groupUuid=?)"_s} << false;
    // Each side of the OR gets its own seek and its own line in the plan. Both sides need an
    // index, since one without would force a read of the whole table. messageId is the rowid,
    // hence the wording of the first line.
    QTest::newRow("by local or remote id")
        << messages(u"WHERE (messageId = ?1) OR (remoteMessageId = ?1)"_s) << 1
        << QStringList {u"INTEGER PRIMARY KEY (rowid=?)"_s, uniqueKey + u"(remoteMessageId=?)"_s}
        << false;
    QTest::newRow("of a group") << messages(u"WHERE groupUuid = ?1"_s) << 1
                                << QStringList {u"idx_messages_chatTime (groupUuid=?)"_s} << false;
    // The hashes sit at the end of idx_messages_chatTime, where they cannot start a seek, so both
    // sides of this OR rely on the single-column indexes.
    QTest::newRow("of a contact in every chat")
        << messages(u"WHERE (receiverPkHash = ?1) OR (senderPkHash = ?1)"_s) << 1
        << QStringList {u"idx_messages_receiverPkHash (receiverPkHash=?)"_s,
                        u"idx_messages_senderPkHash (senderPkHash=?)"_s}
        << false;
    // A chat's unread count walks that chat, not every incoming message.
    QTest::newRow("unread of a group")
        << countOfMessages(u"WHERE (groupUuid = ?1) AND (incoming = ?2) AND (status <> 'read')"_s)
        << 2 << QStringList {u"idx_messages_chatTime (groupUuid=?)"_s} << false;
    // Direct chats all have an empty groupUuid, so seeking by it would walk the messages of every
    // contact. The sender's index narrows the count to one contact.
    QTest::newRow("unread of a contact")
        << countOfMessages(u"WHERE (senderPkHash = ?1) AND (groupUuid = '') AND (incoming = ?2) "
                           "AND (status <> 'read')"_s)
        << 2 << QStringList {u"idx_messages_senderPkHash (senderPkHash=?)"_s} << false;
    // No value of status is fixed, so there is nothing to seek. The whole index is walked instead,
    // but as a covering one: status and incoming are both in it and the table's rows are not read.
    QTest::newRow("unread of every chat")
        << countOfMessages(u"WHERE (incoming = ?1) AND (status <> 'read')"_s) << 1
        << QStringList {u"COVERING INDEX idx_messages_unreadOrder"_s} << false;
    // The seek uses the three equalities, and the participants are then tested on the rows it
    // finds.
    QTest::newRow("delivered of a contact")
        << messages(u"WHERE ((senderPkHash = ?1) OR (receiverPkHash = ?1)) AND (groupUuid = '') "
                    "AND (status = ?2) AND (incoming = ?3)"_s)
        << 3
        << QStringList {u"idx_messages_unreadOrder (status=? AND incoming=? AND groupUuid=?)"_s}
        << false;
    // A chat's oldest unread message of a status is a seek, however long the chat and whether
    // or not anything is unread: the chat's own index would walk all of it.
    QTest::newRow("oldest delivered of a contact")
        << messages(u"WHERE ((senderPkHash = ?1) OR (receiverPkHash = ?1)) AND (groupUuid = '') "
                    "AND (incoming = ?2) AND (status = ?3) ORDER BY time ASC, messageId ASC "
                    "LIMIT 1"_s)
        << 3
        << QStringList {u"idx_messages_unreadOrder (status=? AND incoming=? AND groupUuid=?)"_s}
        << true;
    // After the three equalities the next column is time, and SQLite ends each index entry with
    // the rowid, here messageId. The entries therefore already stand in the order asked for, and
    // LIMIT 1 takes the first.
    QTest::newRow("oldest delivered of a group")
        << messages(u"WHERE (groupUuid = ?1) AND (incoming = ?2) AND (status = ?3) "
                    "ORDER BY time ASC, messageId ASC LIMIT 1"_s)
        << 3
        << QStringList {u"idx_messages_unreadOrder (status=? AND incoming=? AND groupUuid=?)"_s}
        << true;
    // With just the status fixed, entries are ordered by incoming and groupUuid before time, so
    // the index cannot give the time order across them and the sort is not checked.
    QTest::newRow("oldest of a status")
        << messages(u"WHERE status = ?1 ORDER BY time ASC, messageId ASC LIMIT 1"_s) << 1
        << QStringList {u"idx_messages_unreadOrder (status=?)"_s} << false;
    // An inequality gives no point to seek to. Walking the index in expiration order still finds
    // the answer early, at the first entry with a different value.
    QTest::newRow("next to expire")
        << messages(u"WHERE expiration <> ?1 ORDER BY expiration ASC LIMIT 1"_s) << 1
        << QStringList {u"idx_messages_expiration"_s} << false;
    QTest::newRow("of an attachment")
        << messages(u"WHERE attachmentId = ?1"_s) << 1
        << QStringList {u"idx_messages_attachmentId (attachmentId=?)"_s} << false;
    // Without a condition the index on time is read from its end, and LIMIT 1 stops it after one
    // entry.
    QTest::newRow("newest") << messages(u"ORDER BY time DESC LIMIT 1"_s) << 0
                            << QStringList {u"idx_messages_time"_s} << true;
    // The service-message queue's head and the pending markers.
    QTest::newRow("service queue head")
        << signalMessages(u"WHERE status = ?1 ORDER BY time ASC LIMIT 1"_s) << 1
        << QStringList {u"idx_signalMessages_statusTime (status=?)"_s} << true;
    QTest::newRow("pending markers of a kind")
        << u"SELECT COUNT(*) FROM signalMessages WHERE status = ?1"_s << 1
        << QStringList {u"idx_signalMessages_statusTime (status=?)"_s} << false;
    // The expected text stops before the rest of the index name, so either index of signalMessages
    // will do, here and in the next row: which of them the planner prefers is left open.
    QTest::newRow("pending marker of a message")
        << signalMessages(u"WHERE (remoteMessageId = ?1) AND (groupUuid = ?2) AND (status = ?3)"_s)
        << 3 << QStringList {u"idx_signalMessages_"_s} << false;
    QTest::newRow("clearings of a chat, newest first")
        << signalMessages(u"WHERE (groupUuid = ?1) AND (status = ?2) ORDER BY time DESC"_s) << 2
        << QStringList {u"idx_signalMessages_"_s} << false;
}

// Every lookup by a column seeks an index: none reads the whole table, however few of the
// columns keep an index of their own, and none sorts what an index hands over in order.
void DatabaseSchemaTest::lookupsSeekAnIndex()
{
    QFETCH(QString, query);
    QFETCH(int, parameters);
    QFETCH(QStringList, seeks);
    QFETCH(bool, inOrder);
    // The plan is made without running the query, so any value will do, but the number of values
    // has to match the parameters in the SQL.
    QVariantList params;
    for (int i = 0; i < parameters; ++i)
        params.append(u"value"_s);
    const QJsonArray plan = DatabaseOracle::query(m_path, u"EXPLAIN QUERY PLAN "_s + query, params);
    QStringList details;
    for (const QJsonValue &row : plan)
        details.append(row.toObject().value(u"detail"_s).toString());
    QVERIFY2(!details.isEmpty(), qPrintable(query));
    const QString shown = details.join(u'\n');
    // A line that is just "SCAN messages" is a read of the whole table. "SCAN messages USING INDEX
    // idx_messages_time" has more after the table name, does not match the pattern and is allowed.
    QVERIFY2(details.filter(QRegularExpression(u"^SCAN \\w+$"_s)).isEmpty(), qPrintable(shown));
    // Each piece may be in any line of the plan, which is how the two seeks of an OR are both
    // found.
    for (const QString &seek : seeks)
        QVERIFY2(!details.filter(seek).isEmpty(), qPrintable(seek + u'\n' + shown));
    if (inOrder)
        QVERIFY2(details.filter(u"TEMP B-TREE"_s).isEmpty(), qPrintable(shown));
}

// Completes tables(), which looks just at the tables it has a row for: a table added to the
// database but not to the lists here fails. Tables that match neither test, such as the ones FTS5
// keeps for its own data, are ignored.
void DatabaseSchemaTest::onlyTheLayoutsTables()
{
    QStringList persistorTables;
    QStringList ftsTables;
    const QJsonObject tables = m_schema.value(QStringLiteral("tables")).toObject();
    for (auto it = tables.begin(); it != tables.end(); ++it) {
        const QString sql = it.value().toObject().value(QStringLiteral("sql")).toString();
        // The object column marks a table that stores records, whatever its name.
        if (sql.contains(QLatin1String("__object__")))
            persistorTables.append(it.key());
        if (sql.contains(QLatin1String("USING fts5")))
            ftsTables.append(it.key());
    }
    // The expected lists follow the same order by character code: the underscore comes before
    // small letters, so call_reports stands before calls.
    persistorTables.sort();
    ftsTables.sort();
    QCOMPARE(persistorTables,
             QStringList({u"attachments"_s, u"call_reports"_s, u"calls"_s, u"chats"_s,
                          u"contacts"_s, u"friend_requests"_s, u"groupMember"_s, u"groups"_s,
                          u"latest_calls"_s, u"messages"_s, u"signalMessages"_s, u"users"_s}));
    QCOMPARE(
        ftsTables,
        QStringList({u"calls_fts"_s, u"chats_fts"_s, u"contacts_fts"_s, u"friend_requests_fts"_s,
                     u"groups_fts"_s, u"messages_fts"_s, u"users_fts"_s}));
}

void DatabaseSchemaTest::journalModeAndPermissions()
{
    // WAL mode is recorded in the database file, so Python sees it although the manager that set
    // it is gone.
    QCOMPARE(m_schema.value(QStringLiteral("journal_mode")).toString(), QStringLiteral("wal"));

    const QString path = m_dir.filePath(QStringLiteral("fresh.sqlite"));
    // This manager has to stay open to the end of the test, since SQLite removes the -wal and -shm
    // files when the last connection closes.
    DatabaseManager manager(path);
    // A write makes sure that both side files exist before they are checked.
    QVERIFY(manager.wcontacts()->persist({QProtobufPersistObject::create([] {
        Proto::Contact contact;
        contact.setContactId(1);
        contact.setPkHash(QStringLiteral("a"));
        return contact;
    }())}));
    // Read and write for the owner and nothing for group or others. Qt reports the owner's rights
    // a second time as those of the current user, so both sets of flags are expected.
    const auto privateMode
        = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    for (const QString &file :
         {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        // The write-ahead log holds copies of changed pages, so it carries the same private data
        // as the database and needs the same mode.
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QCOMPARE(QFileInfo(file).permissions(), privateMode);
    }
}

namespace {

template<typename T>
dwel::persistor::PersistableObjectPtr object(const T &record)
{
    return QProtobufPersistObject::create(record);
}

// Sets the primary key and the unique column and leaves the other fields at their defaults.
Proto::Contact contact(qint64 id, const QString &pkHash)
{
    Proto::Contact c;
    c.setContactId(id);
    c.setPkHash(pkHash);
    return c;
}

// The group and receiver stay empty, so two of these messages can differ in the unique key just by
// remote id and sender.
Proto::Message schemaMessage(qint64 id, qint64 remoteId, const QString &sender)
{
    Proto::Message m;
    m.setMessageId(id);
    m.setRemoteMessageId(remoteId);
    m.setSenderPkHash(sender);
    return m;
}

Proto::FriendRequest request(qint64 id, const QString &inviter, const QString &receiver)
{
    Proto::FriendRequest r;
    r.setFriendRequestId(id);
    r.setInviterPkHash(inviter);
    r.setReceiverPkHash(receiver);
    return r;
}

} // namespace

// The rows come in pairs, one that collides and one that differs in a single respect and must be
// stored. The second object has primary key 2 throughout, so a refusal can come from the unique
// columns alone.
void DatabaseSchemaTest::uniqueConstraints_data()
{
    using Objects = dwel::persistor::PersistableObjectPtrVector;
    QTest::addColumn<int>("slot");
    QTest::addColumn<Objects>("first");
    QTest::addColumn<Objects>("second");
    QTest::addColumn<bool>("secondStored");

    QTest::newRow("contact with a stored pkHash")
        << int(DatabaseManager::PersistorContacts) << Objects {object(contact(1, u"hashA"_s))}
        << Objects {object(contact(2, u"hashA"_s))} << false;
    QTest::newRow("contact with another pkHash")
        << int(DatabaseManager::PersistorContacts) << Objects {object(contact(1, u"hashA"_s))}
        << Objects {object(contact(2, u"hashB"_s))} << true;
    // The collision also depends on the empty group and receiver being stored as equal values:
    // SQLite treats NULLs in a unique index as different from each other, and the second message
    // would then be accepted.
    QTest::newRow("message with a stored remote id from the same sender")
        << int(DatabaseManager::PersistorMessages) << Objects {object(schemaMessage(1, 77, u"s"_s))}
        << Objects {object(schemaMessage(2, 77, u"s"_s))} << false;
    QTest::newRow("message with the same remote id from another sender")
        << int(DatabaseManager::PersistorMessages) << Objects {object(schemaMessage(1, 77, u"s"_s))}
        << Objects {object(schemaMessage(2, 77, u"t"_s))} << true;
    QTest::newRow("friend request in the same direction")
        << int(DatabaseManager::PersistorFriendRequests)
        << Objects {object(request(1, u"a"_s, u"b"_s))}
        << Objects {object(request(2, u"a"_s, u"b"_s))} << false;
    // Swapping inviter and receiver gives (b, a) beside (a, b), which is another key.
    QTest::newRow("friend request in the opposite direction")
        << int(DatabaseManager::PersistorFriendRequests)
        << Objects {object(request(1, u"a"_s, u"b"_s))}
        << Objects {object(request(2, u"b"_s, u"a"_s))} << true;
}

void DatabaseSchemaTest::uniqueConstraints()
{
    using Objects = dwel::persistor::PersistableObjectPtrVector;
    QFETCH(int, slot);
    QFETCH(Objects, first);
    QFETCH(Objects, second);
    QFETCH(bool, secondStored);

    // A new directory for each data row, so that the object with id 1 from the row before is not
    // in the way.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vorlane.sqlite"));
    DatabaseManager manager(path);
    const auto writable = manager.writablePersistor(DatabaseManager::PersistorId(slot));
    QVERIFY(writable->persist(first));
    // The result and the count below are both needed: a write that replaced the first row would
    // also leave one row, but would report success.
    QCOMPARE(writable->persist(second), secondStored);
    const QString table = writable->tableName();
    // Python reads through its own connection while the manager is still open, so it counts what
    // has been committed.
    QCOMPARE(DatabaseOracle::scalar(path, QStringLiteral("SELECT count(*) FROM ") + table).toInt(),
             secondStored ? 2 : 1);
}

// The first three fields are the full-text columns listed for messages in tables_data(). status is
// a text column outside that list and serves as the counterexample.
void DatabaseSchemaTest::fullTextFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<bool>("found");
    QTest::newRow("text") << u"text"_s << true;
    QTest::newRow("attachment file name") << u"attachmentFileName"_s << true;
    QTest::newRow("links") << u"links"_s << true;
    QTest::newRow("status is not indexed") << u"status"_s << false;
}

void DatabaseSchemaTest::fullTextFields()
{
    QFETCH(QString, field);
    QFETCH(bool, found);

    QTemporaryDir dir;
    DatabaseManager manager(dir.filePath(QStringLiteral("vorlane.sqlite")));
    Proto::Message record = schemaMessage(1, 1, QStringLiteral("s"));
    // Setting the field by name lets one body serve all rows. The other fields never hold the
    // searched word, so a match can come from this field alone.
    record.setProperty(field.toLatin1().constData(), QStringLiteral("zebrafinch"));
    // A second message without the word shows that the condition filters: a search that returned
    // everything would give 2.
    Proto::Message other = schemaMessage(2, 2, QStringLiteral("s"));
    other.setText(QStringLiteral("unrelated words"));
    QVERIFY(manager.wmessages()->persist({object(record), object(other)}));

    // "zebra" is just the start of "zebrafinch", which the tokenizer keeps as one word, so a hit
    // also shows that the condition matches prefixes.
    const auto condition = manager.messages()->makeMatchCondition(QStringLiteral("zebra"));
    const auto matches = manager.messages()->load(condition);
    QCOMPARE(matches.size(), found ? 1 : 0);
}

void DatabaseSchemaTest::callIdStoredAsText()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("vorlane.sqlite"));
    DatabaseManager manager(path);
    Proto::Call call;
    // The id does not fit in 32 bits, so a narrowing on the way to the database or back would
    // change it.
    call.setCallId(1234567890123);
    call.setSessionId(QStringLiteral("session"));
    QVERIFY(manager.wcalls()->persist({object(call)}));
    // typeof() gives the storage class of the stored value itself, which the declared type of the
    // column does not prove.
    const QJsonObject row
        = DatabaseOracle::query(path,
                                QStringLiteral("SELECT callId, typeof(callId) AS t FROM calls"))
              .at(0)
              .toObject();
    QCOMPARE(row.value(QStringLiteral("t")).toString(), QStringLiteral("text"));
    // toString() returns an empty string for a JSON number, so this also fails if the value comes
    // back as a number.
    QCOMPARE(row.value(QStringLiteral("callId")).toString(), QStringLiteral("1234567890123"));
    // The key is looked up in its text form, the way it is stored.
    const auto loaded = QProtobufPersistObject::cast<Proto::Call>(
        manager.calls()->loadById(QStringLiteral("1234567890123")));
    QVERIFY(loaded);
    QCOMPARE(loaded->sessionId(), QStringLiteral("session"));
}

// One unreadable record must not cost the user the others: loading leaves it out, logs a warning
// and keeps its row as it was.
void DatabaseSchemaTest::damagedObjectIsSkipped()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"vorlane.sqlite"_s);
    {
        // The first manager creates the tables and the good row, and is gone before the damaged
        // row is written from outside.
        DatabaseManager manager(path);
        QVERIFY(manager.wcontacts()->persist({object(contact(1, u"good"_s))}));
    }
    // Field 2 claims 100 bytes that are not there.
    DatabaseOracle::query(path,
                          u"INSERT INTO contacts (contactId, pkHash, __object__, __hash__) "
                          u"VALUES (2, 'bad', X'08021264ff', X'00')"_s);

    // The capture starts before the second manager opens the file, so a warning from opening or
    // from loading is caught.
    LogCapture log;
    DatabaseManager manager(path);
    const auto loaded = manager.contacts()->load();
    // Both rows are in the table, so a size of 1 means that the damaged one was dropped, and the
    // next line shows that the good one was kept.
    QCOMPARE(loaded.size(), 1);
    QCOMPARE(QProtobufPersistObject::cast<Proto::Contact>(loaded.first())->pkHash(), u"good"_s);
    QVERIFY(!log.messages(QtWarningMsg, u"dwel.persistor"_s).isEmpty());
    // The stored bytes must be unchanged, so loading neither deletes nor rewrites the row. hex()
    // writes capital letters, hence the case of the expected text.
    QCOMPARE(
        DatabaseOracle::scalar(path, u"SELECT hex(__object__) FROM contacts WHERE contactId = 2"_s)
            .toString(),
        u"08021264FF"_s);
}

VORLANE_TEST_MAIN(DatabaseSchemaTest)
#include "DatabaseSchemaTest.moc"
