// On a generated database of messages with a full-text index: prefix searches through the
// persistor's match condition (the queries in turn, so that none finds its matches kept from the
// round before) beside the newest 60 full-text entries joined to their rows, and pages of 60 rows
// of a paged window at random positions beside the equivalent hand-written SQL, through bare
// SQLiteCpp on the same file. Both sides decode the records they read and take turns going first.
// Prints the machine, the median of each and the ratio of ours to the bare one.
//
// Usage: persistor_search_bench [messages, default 1000000] [database file, kept when given]

#include "PairedRuns.h"
#include "SampleMessages.h"

#include "persistor/DbPageModel.h"
#include "persistor/FtsTable.h"
#include "persistor/Persistor.h"
#include "persistor/PersistorTransaction.h"
#include "persistor/QProtobufPersistObject.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace dwel::persistor;

namespace {

// A chunk is built in memory and written in one transaction, so this bounds the memory generate
// needs at a time.
constexpr int Chunk = 50000;
// An odd count makes the median a measured time and not a mean of two.
constexpr int Rounds = 11;
// The hand-written statements below spell this value out as LIMIT 60. Change them together, or the
// two sides read different numbers of rows.
constexpr int Page = 60;

QList<Field> messageFields()
{
    return {
        Field(QStringLiteral("messageId"), QMetaType::LongLong, Field::PrimaryKey),
        Field(QStringLiteral("remoteMessageId"), QMetaType::LongLong),
        Field(QStringLiteral("senderPkHash"), QMetaType::QString),
        Field(QStringLiteral("time"), QMetaType::LongLong),
        Field(QStringLiteral("status"), QMetaType::QString),
    };
}

// Covers the order that the page measurements ask for, time first and messageId among equal times.
QList<IndexedColumn> messageIndexes()
{
    return {IndexedColumn(
        {OrderedColumn(QStringLiteral("time")), OrderedColumn(QStringLiteral("messageId"))},
        QStringLiteral("order"), IndexedColumn::Plain)};
}

double micros(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e3;
}

// Writes messages in rising order of time and messageId, which the hand-written search relies on
// when it takes entry order for age.
void generate(Persistor &persistor, PersistorDatabase &database, int count)
{
    for (int done = 0, chunk = 0; done < count; done += Chunk, ++chunk) {
        // A seed of its own gives each chunk other contents. For 120000 messages the calls ask for
        // 50000, 50000 and 20000 with seeds 7, 8 and 9.
        QList<Proto::Message> messages = sampleMessages(std::min(Chunk, count - done), 7 + chunk);
        Persistor::ObjectPtrVector objects;
        objects.reserve(messages.size());
        // sampleMessages starts from the same id in each call and gives message i an offset of i *
        // 1000 plus 0 to 999. The first full chunk therefore ends at offset 49,999,999 at most,
        // and the second, shifted by 50,000,000, begins right after it. Without the shift the
        // primary keys of the chunks could collide.
        const qint64 shift = qint64(done) * 1000;
        for (Proto::Message &message : messages) {
            message.setMessageId(message.messageId() + shift);
            message.setTime(message.time() + shift);
            objects.append(QProtobufPersistObject::create(message));
        }
        const auto transaction = database.beginWriteTransaction();
        persistor.persist(objects);
        database.endWriteTransaction(transaction, true);
        // The carriage return rewrites one progress line, on stderr so that the results on stdout
        // stay apart.
        std::fprintf(stderr, "\rgenerated %d", done + int(messages.size()));
    }
    std::fprintf(stderr, "\n");
}

// Expects the serialized record in column 0. The byte array copies the blob, as SQLite's pointer
// holds only until the next step. The decoded message is dropped: the decoding is there to be
// timed, and the row count lets the caller compare the sides.
int decodeAll(SQLite::Statement &statement)
{
    int rows = 0;
    while (statement.executeStep()) {
        const SQLite::Column column = statement.getColumn(0);
        Proto::Message message;
        message.deserialize(
            QByteArray(static_cast<const char *>(column.getBlob()), column.getBytes()));
        ++rows;
    }
    return rows;
}

// Divides the two medians and doesn't pair single samples: 300 us against 200 us prints 1.50, so
// above 1 ours is slower.
void report(const char *name, const QList<double> &ours, const QList<double> &bare)
{
    const double a = bench::median(ours);
    const double b = bench::median(bare);
    std::printf("%-28s ours %9.1f us   hand-written %9.1f us   ratio %.2f\n", name, a, b, a / b);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Keeps the persistor's debug logging out of the timed work.
    QLoggingCategory::setFilterRules(QStringLiteral("dwel.persistor*.debug=false"));
    // Text that isn't a number parses as 0, so it ends up at the minimum of 1000, as any smaller
    // count does.
    const int count = argc > 1 ? std::max(1000, QByteArray(argv[1]).toInt()) : 1000000;
    QTemporaryDir dir;
    const QString path = argc > 2 ? QString::fromLocal8Bit(argv[2])
                                  : dir.filePath(QStringLiteral("search.sqlite"));
    // Has to be asked before the database is opened, since afterwards the file could be one that
    // this run made. An existing file is measured as it is and the message count argument has no
    // effect.
    const bool existing = QFileInfo::exists(path);

    const PersistorDatabasePtr database = PersistorDatabase::createDatabase(path);
    auto persistor
        = PersistorPtr::create(database, QStringLiteral("messages"), QString(), messageFields(),
                               QProtobufPersistObject::builder<Proto::Message>(), messageIndexes());
    auto index = QSharedPointer<FtsTable>::create(
        database, QStringLiteral("messages_fts"), persistor->idField(),
        QList<QString> {QStringLiteral("text"), QStringLiteral("attachmentFileName"),
                        QStringLiteral("links")},
        QStringLiteral("tokenize=unicode61"));
    // Set before generate runs, so that the messages are persisted with the full-text table in
    // place.
    persistor->setFtsTable(index);
    if (!existing) {
        QElapsedTimer timer;
        timer.start();
        generate(*persistor, *database, count);
        std::printf("generated %d messages in %.1f s\n", count, timer.elapsed() / 1000.0);
    }
    bench::printMachine();
    // Counted in the table, because a file from an earlier run may hold another number than the
    // argument says.
    const qint64 rows = persistor->loadCount();
    std::printf("messages: %lld\n", rows);

    // A second connection to the same file, opened once the generated chunks are written. It waits
    // up to 5000 ms for a lock.
    SQLite::Database bare(path.toUtf8().constData(), SQLite::OPEN_READONLY, 5000);
    const qint64 prsId = index->persistorId(persistor.data());

    // Searches: a page of the newest matches, as a search list shows them. The match set of the
    // last query is kept until the database changes, so the rounds go through the queries in
    // turn: no round finds its query's matches from the one before. The hand-written side takes
    // the newest 60 entries of the full-text table and joins their rows.
    const QList<OrderedColumn> newest {
        OrderedColumn(QStringLiteral("time"), OrderedColumn::Desc),
        OrderedColumn(QStringLiteral("messageId"), OrderedColumn::Desc)};
    // The inner query cuts to 60 entries before the joins, so at most 60 rows are looked up. The
    // relation table leads from an entry (fts_id) to a message (obj_id) of one persistor (prs_id).
    // As the limit comes before the prs_id filter, a full page needs the newest 60 entries to
    // belong to this persistor.
    SQLite::Statement search(
        bare,
        QStringLiteral("SELECT m.__object__ FROM (SELECT rowid FROM messages_fts WHERE "
                       "messages_fts MATCH ? ORDER BY rowid DESC LIMIT 60) f JOIN "
                       "messages_fts_rel r ON r.fts_id = f.rowid AND r.prs_id = %1 JOIN "
                       "messages m ON m.messageId = r.obj_id ORDER BY f.rowid DESC;")
            .arg(prsId)
            .toStdString());
    // Picked to hit the sample vocabulary: "rep" begins "report", "tomor" begins "tomorrow", the
    // Cyrillic one begins a greeting, and "exam" is found through the example.org links that about
    // one message in twelve carries.
    const QList<QString> queries {QStringLiteral("rep"), QStringLiteral("tomor"),
                                  QStringLiteral("прив"), QStringLiteral("see you"),
                                  QStringLiteral("exam")};
    QList<QList<double>> ours(queries.size());
    QList<QList<double>> hand(queries.size());
    // The match expressions for the bare side are made once, outside the timing, while our side
    // builds its condition inside it. The columns must be those the index was created with.
    QList<QString> ftsQueries;
    for (const QString &query : queries)
        ftsQueries.append(
            FtsTable::makeQuery(query,
                                {QStringLiteral("text"), QStringLiteral("attachmentFileName"),
                                 QStringLiteral("links")}));
    for (int round = 0; round < Rounds; ++round) {
        for (int q = 0; q < queries.size(); ++q) {
            int oursRows = 0;
            int handRows = 0;
            const auto oursSide = [&] {
                ours[q].append(micros([&] {
                    oursRows = int(
                        persistor
                            ->load(persistor->makeMatchCondition(queries.at(q)), newest, Page, -1)
                            .size());
                }));
            };
            const auto handSide = [&] {
                hand[q].append(micros([&] {
                    // SQLite refuses to bind to a statement that has been stepped and not reset.
                    search.reset();
                    search.bind(1, ftsQueries.at(q).toStdString());
                    handRows = decodeAll(search);
                }));
            };
            // Even rounds start with ours: of 11 rounds it goes first in 6 and the hand-written
            // side in 5.
            if (round % 2) {
                handSide();
                oursSide();
            } else {
                oursSide();
                handSide();
            }
            // A difference is only reported. The times of that round still count, so read the
            // ratio with care when this line appears.
            if (oursRows != handRows)
                std::printf("row counts differ: %d and %d\n", oursRows, handRows);
        }
    }
    for (int q = 0; q < queries.size(); ++q)
        report(qPrintable(QStringLiteral("search \"%1\"").arg(queries.at(q))), ours.at(q),
               hand.at(q));

    // Pages: a window around a random record, then one page of 60 forwards.
    DbPageModel model(Page, persistor);
    // Must stay the order of the hand-written page statement, or the two sides read different
    // pages.
    model.setOrderedColumns(
        {OrderedColumn(QStringLiteral("time")), OrderedColumn(QStringLiteral("messageId"))});
    // Continues after a position, with messageId deciding among equal times. After (100, 7) the
    // rows (100, 9) and (101, 3) qualify and (100, 5) doesn't. ?1 appears twice and is bound once.
    SQLite::Statement page(bare,
                           "SELECT __object__ FROM messages WHERE time > ?1 OR (time = ?1 "
                           "AND messageId > ?2) ORDER BY time, messageId LIMIT 60;");
    // Sorting the whole table at random is slow, but it happens once and outside the timings. A
    // table with fewer than 200 rows gives fewer anchors.
    SQLite::Statement ids(bare, "SELECT messageId FROM messages ORDER BY random() LIMIT 200;");
    QList<qint64> anchors;
    while (ids.executeStep())
        anchors.append(ids.getColumn(0).getInt64());
    QList<double> oursPage;
    QList<double> handPage;
    QList<double> oursGetRows;
    QList<double> oursLoad;
    for (const qint64 anchor : std::as_const(anchors)) {
        oursGetRows.append(micros([&] { model.getRows({}, anchor); }));
        // At the end of the table there is no next page to time. Skipping here keeps the three
        // page lists equally long, while oursGetRows has a sample for each anchor.
        if (!model.canFetchMoreForwards())
            continue;
        // The last record is read before fetchMore runs, so that the plain load, fetchMore and the
        // SQL start after the same record.
        const auto edge = QProtobufPersistObject::cast<Proto::Message>(model.rangeRecords().last());
        const Condition after = persistor->makeConditionByOrderedColumns(
            model.rangeRecords().last(), {}, model.orderedColumns(), false, false);
        oursLoad.append(micros([&] { persistor->load(after, model.orderedColumns(), Page, -1); }));
        oursPage.append(micros([&] { model.fetchMore(DbPageModel::FORWARD, 1.0); }));
        handPage.append(micros([&] {
            page.reset();
            page.bind(1, int64_t(edge->time()));
            page.bind(2, int64_t(edge->messageId()));
            decodeAll(page);
        }));
    }
    // Both lines share the hand-written times, so the gap between them shows what the page model
    // adds to a plain load.
    report("page of 60 (fetchMore)", oursPage, handPage);
    report("page of 60 (persistor load)", oursLoad, handPage);
    std::printf("%-28s ours %9.1f us (window of 60 around a record, 5 queries)\n",
                "getRows around a record", bench::median(oursGetRows));
    return 0;
}
