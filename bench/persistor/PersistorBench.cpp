// Upserts Message records through a persistor in one write transaction, upserts them again
// unchanged, and loads them all back by a condition; then does the same work through bare SQLiteCpp
// prepared statements on the same table layout and the same serialized records. Prints the best of
// several runs of each pass and the ratios of our times to the bare ones.
//
// Usage: persistor_bench [records, default 100000]

#include "SampleMessages.h"

#include "persistor/ConditionUtil.h"
#include "persistor/Persistor.h"
#include "persistor/PersistorTransaction.h"
#include "persistor/QProtobufPersistObject.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

using namespace dwel::persistor;

namespace {

// Must stay at least 1, because best() reads the first element of its list. Every run works on a
// new pair of database files, so its first write pass meets empty tables.
constexpr int Runs = 3;

// Both sides depend on this list: the persistor is built from it, and main() derives the bare
// table and upsert from that persistor. runBare() binds the columns by name, so a column added,
// renamed or dropped here needs the same change in its binds.
QList<Field> messageFields()
{
    return {
        Field(QStringLiteral("messageId"), QMetaType::LongLong, Field::PrimaryKey),
        Field(QStringLiteral("remoteMessageId"), QMetaType::LongLong),
        Field(QStringLiteral("senderPkHash"), QMetaType::QString),
        Field(QStringLiteral("receiverPkHash"), QMetaType::QString),
        Field(QStringLiteral("groupUuid"), QMetaType::QString),
        Field(QStringLiteral("time"), QMetaType::LongLong, Field::Index),
        Field(QStringLiteral("status"), QMetaType::QString),
        Field(QStringLiteral("messageType"), QMetaType::QString),
        Field(QStringLiteral("attachmentId"), QMetaType::LongLong, Field::NullIfEmpty),
    };
}

// The length is passed explicitly, so text holding a zero character is not cut short.
std::string utf8(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), size_t(bytes.size()));
}

// Seconds taken by the three passes of one run on one side.
struct Timings
{
    double write = 0;
    double unchanged = 0;
    double load = 0;
};

double seconds(const std::function<void()> &work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return double(timer.nsecsElapsed()) / 1e9;
}

// Takes the minimum of each pass on its own, so the result can mix runs: with write 2.0 and load
// 0.5 in one run, 1.8 and 0.6 in another, it gives 1.8 and 0.5. The list must not be empty.
Timings best(const QList<Timings> &runs)
{
    Timings result = runs.first();
    for (const Timings &run : runs) {
        result.write = std::min(result.write, run.write);
        result.unchanged = std::min(result.unchanged, run.unchanged);
        result.load = std::min(result.load, run.load);
    }
    return result;
}

// Wrapping the messages in persist objects, opening the database and building the persistor all
// happen before the first timer starts. The number of records read back goes out through loaded,
// for main() to check.
Timings runPersistor(const QString &path, const QList<Proto::Message> &messages, qint64 since,
                     int *loaded)
{
    Persistor::ObjectPtrVector objects;
    objects.reserve(messages.size());
    for (const Proto::Message &message : messages)
        objects.append(QProtobufPersistObject::create(message));

    const PersistorDatabasePtr database = PersistorDatabase::createDatabase(path);
    Persistor persistor(database, QStringLiteral("messages"), QString(), messageFields(),
                        QProtobufPersistObject::builder<Proto::Message>());
    // The transaction is opened and ended inside the lambda, so each timed pass includes its
    // commit.
    auto upsertAll = [&] {
        const QSharedPointer<PersistorTransaction> transaction = database->beginWriteTransaction();
        persistor.persist(objects);
        database->endWriteTransaction(transaction, true);
    };
    Timings timings;
    timings.write = seconds(upsertAll);
    // Must follow the write pass: the same objects now meet rows that already hold them.
    timings.unchanged = seconds(upsertAll);
    const Condition condition
        = ConditionUtil::make(QStringLiteral("time"), since, ConditionUtil::GreaterOrEqual);
    timings.load = seconds([&] { *loaded = int(persistor.load(condition).size()); });
    return timings;
}

// Takes its SQL from main(), so that table and upsert match the persistor's. It serializes and
// hashes each message inside the timed passes, and loads by the same lower bound on time.
Timings runBare(const QString &path, const QString &createSql, const QString &indexSql,
                const QString &upsertSql, const QList<Proto::Message> &messages, qint64 since,
                int *loaded)
{
    SQLite::Database database(path.toUtf8().constData(),
                              SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, 5000);
    // These settings bear on the write figures: in WAL mode with synchronous NORMAL, SQLite does
    // not sync the log at every commit.
    database.exec("PRAGMA journal_mode = WAL;PRAGMA locking_mode = NORMAL;"
                  "PRAGMA synchronous = NORMAL;PRAGMA encoding = 'UTF-8';");
    database.exec(createSql.toStdString());
    database.exec(indexSql.toStdString());

    auto upsertAll = [&] {
        // IMMEDIATE takes the write lock at the start, and one transaction for all rows avoids a
        // commit per row.
        database.exec("BEGIN IMMEDIATE;");
        SQLite::Statement upsert(database, upsertSql.toStdString());
        for (const Proto::Message &message : messages) {
            const QByteArray object = message.serialize();
            const QByteArray hash = QCryptographicHash::hash(object, QCryptographicHash::Md5);
            // SQLite refuses new bindings on a statement that has been stepped and not reset.
            upsert.reset();
            upsert.bind(":messageId", int64_t(message.messageId()));
            upsert.bind(":remoteMessageId", int64_t(message.remoteMessageId()));
            upsert.bind(":senderPkHash", utf8(message.senderPkHash()));
            upsert.bind(":receiverPkHash", utf8(message.receiverPkHash()));
            upsert.bind(":groupUuid", utf8(message.groupUuid()));
            upsert.bind(":time", int64_t(message.time()));
            upsert.bind(":status", utf8(message.status()));
            upsert.bind(":messageType", utf8(message.messageType()));
            // An id of 0 is stored as NULL, like the field's NullIfEmpty flag. The explicit NULL
            // is needed because reset() keeps old bindings: after a row with attachment 7, a row
            // without one would be stored with 7 too.
            if (message.attachmentId() != 0)
                upsert.bind(":attachmentId", int64_t(message.attachmentId()));
            else
                upsert.bind(":attachmentId");
            // Only the pointers are bound here, so object and hash must stay alive and unchanged
            // until exec() has run.
            upsert.bindNoCopy(":__object__", object.constData(), int(object.size()));
            upsert.bindNoCopy(":__hash__", hash.constData(), int(hash.size()));
            upsert.bind(":__id__", int64_t(message.messageId()));
            upsert.exec();
        }
        database.exec("COMMIT;");
    };
    Timings timings;
    timings.write = seconds(upsertAll);
    timings.unchanged = seconds(upsertAll);
    timings.load = seconds([&] {
        // Parameters count from 1 and result columns from 0, hence bind(1) here and getColumn(0)
        // below.
        SQLite::Statement select(database, "SELECT __object__ FROM messages WHERE time >= ?;");
        select.bind(1, int64_t(since));
        QList<Proto::Message> records;
        while (select.executeStep()) {
            const SQLite::Column column = select.getColumn(0);
            Proto::Message record;
            // The view points into memory owned by SQLite that is valid only until the next step,
            // so the record is decoded within this iteration.
            record.deserialize(
                QByteArrayView(static_cast<const char *>(column.getBlob()), column.getBytes()));
            records.append(record);
        }
        *loaded = int(records.size());
    });
    return timings;
}

// The ratio is ours over bare: 0.30 s against 0.20 s prints 1.50x, and a figure below 1 means the
// persistor was faster.
void print(const char *pass, double ours, double bare)
{
    std::printf("%-26s %9.3f s %9.3f s %8.2fx\n", pass, ours, bare, ours / bare);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("dwel.persistor.debug=false"));
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const QList<Proto::Message> messages = sampleMessages(count, 20240611);
    // The earliest time of all messages. Since both loads ask for time >= since, they match every
    // record: times 5, 3 and 9 give 3, and all three come back.
    const qint64 since = std::min_element(messages.cbegin(), messages.cend(),
                                          [](const Proto::Message &a, const Proto::Message &b) {
                                              return a.time() < b.time();
                                          })
                             ->time();

    QTemporaryDir dir;
    QList<Timings> ours;
    QList<Timings> bare;
    for (int run = 0; run < Runs; ++run) {
        int loadedOurs = 0;
        int loadedBare = 0;
        const QString oursPath = dir.filePath(QStringLiteral("ours-%1.sqlite").arg(run));
        ours.append(runPersistor(oursPath, messages, since, &loadedOurs));

        // The bare run uses the very statements the persistor made for its table.
        const PersistorDatabasePtr schemaSource = PersistorDatabase::createDatabase(oursPath);
        // Serves only as a source of column definitions and upsert SQL; nothing is written or
        // loaded through it here.
        const Persistor persistor(schemaSource, QStringLiteral("messages"), QString(),
                                  messageFields(),
                                  QProtobufPersistObject::builder<Proto::Message>());
        QList<QString> columns;
        // Goes over the persistor's own fields, not messageFields(), which lacks the __object__
        // column that the bare side writes and reads.
        for (const Field &field : persistor.fields())
            columns.append(persistor.columnDef(field));
        const QString createSql
            = QStringLiteral("CREATE TABLE IF NOT EXISTS messages(%1);").arg(columns.join(u','));
        // Written by hand to mirror the Index flag on time in messageFields(); a change to one
        // needs the other.
        const QString indexSql
            = QStringLiteral("CREATE INDEX IF NOT EXISTS idx_messages_time ON messages(time);");
        bare.append(runBare(dir.filePath(QStringLiteral("bare-%1.sqlite").arg(run)), createSql,
                            indexSql, persistor.getUpsertSql(), messages, since, &loadedBare));
        // Guards the comparison: times are printed only if both sides read back every record.
        // Messages sharing a messageId would end up in one row and fail here.
        if (loadedOurs != count || loadedBare != count) {
            std::fprintf(stderr, "loaded %d and %d of %d records\n", loadedOurs, loadedBare, count);
            return 1;
        }
    }

    const Timings o = best(ours);
    const Timings b = best(bare);
    std::printf("%d Message records, best of %d runs\n", count, Runs);
    std::printf("%-26s %11s %11s %9s\n", "pass", "persistor", "bare", "ratio");
    print("upsert (new rows)", o.write, b.write);
    print("upsert again (unchanged)", o.unchanged, b.unchanged);
    print("load by condition", o.load, b.load);
    // First pass over second: 2.0 s and then 0.5 s prints 4.00x.
    std::printf("unchanged pass %.2fx faster than the first (persistor), %.2fx (bare)\n",
                o.write / o.unchanged, b.write / b.unchanged);
    return 0;
}
