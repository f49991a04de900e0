// Import of a main device's database (100,000 messages and 5,000 attachments by default, written
// by the tests' fixture builder) into a fresh account database, beside two copies by the sqlite3
// CLI in the same run:
// - the plain copy: "INSERT INTO ... SELECT * FROM" every source table into a new file;
// - the stored-form floor: the rows the import wrote, copied as they are into another fresh
//   account database, with its indexes and full-text tables: what writing the account's stored
//   form costs with no reading, converting or checking at all.
// Each run times the three, the order turned round in every other run (the floor copies what
// the latest import wrote); prints the machine, the medians of source rows/s and the medians of
// the runs' ratios. Every import runs as the program runs it: its task on a thread of a pool of
// its own, its row work on the pool's other threads. One more import runs while this thread's
// event loop writes a record every 10 ms through the writable persistor, as a ping or a click
// would: the longest lateness of that timer is the longest the window would freeze during an
// import. Run by hand, pinned to one core for the one-core figure:
//   taskset -c 3 import_bench [--messages N] [--attachments N, default N / 20] [--runs R]
#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "sync/MainDeviceImport.h"

#include "PairedRuns.h"

#include "proto/message.qpb.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <cstdio>

namespace {

const QStringList kTables = {QStringLiteral("Current_user_creds"),
                             QStringLiteral("Contacts_hashes"),
                             QStringLiteral("Contacts_data"),
                             QStringLiteral("Linked_to_chat_contacts"),
                             QStringLiteral("Chats"),
                             QStringLiteral("Attachments"),
                             QStringLiteral("Forward_messages"),
                             QStringLiteral("Messages"),
                             QStringLiteral("Calls"),
                             QStringLiteral("Settings")};

QByteArray sqlite(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), arguments);
    process.waitForFinished(-1);
    return process.readAllStandardOutput();
}

qint64 sourceRows(const QString &fixture)
{
    QStringList counts;
    for (const QString &table : kTables)
        counts << QStringLiteral("(SELECT count(*) FROM %1)").arg(table);
    return sqlite({fixture, QStringLiteral("SELECT ") + counts.join(u'+') + u';'})
        .trimmed()
        .toLongLong();
}

double plainCopySeconds(const QString &fixture, const QString &target)
{
    QString sql = QStringLiteral("ATTACH '%1' AS m; BEGIN;").arg(fixture);
    for (const QString &table : kTables)
        sql += QStringLiteral("CREATE TABLE %1 AS SELECT * FROM m.%1 WHERE 0;"
                              "INSERT INTO %1 SELECT * FROM m.%1;")
                   .arg(table);
    sql += QStringLiteral("COMMIT;");
    QFile::remove(target);
    QElapsedTimer timer;
    timer.start();
    sqlite({target, sql});
    return timer.nsecsElapsed() / 1e9;
}

// The account's tables the import wrote, as SQL that copies their rows from the attached "s":
// full-text tables through their columns, their own storage tables left to them.
QString storedFormCopy(const QString &imported)
{
    const QStringList tables
        = QString::fromUtf8(
              sqlite({imported,
                      QStringLiteral("SELECT name || '|' || (sql LIKE 'CREATE VIRTUAL%') FROM "
                                     "sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                     "'sqlite_%' AND name NOT GLOB '*_fts_[dic][aedo]*';")}))
              .split(u'\n', Qt::SkipEmptyParts);
    QString sql = QStringLiteral("ATTACH '%1' AS s; BEGIN;").arg(imported);
    for (const QString &line : tables) {
        const QString table = line.section(u'|', 0, 0);
        sql += QStringLiteral("DELETE FROM main.%1;").arg(table);
        if (line.section(u'|', 1) == u"0") {
            sql += QStringLiteral("INSERT INTO main.%1 SELECT * FROM s.%1;").arg(table);
            continue;
        }
        const QString columns
            = QString::fromUtf8(sqlite({imported,
                                        QStringLiteral("SELECT group_concat(name) FROM "
                                                       "pragma_table_info('%1');")
                                            .arg(table)}))
                  .trimmed();
        sql += QStringLiteral("INSERT INTO main.%1(rowid, %2) SELECT rowid, %2 FROM s.%1;")
                   .arg(table, columns);
    }
    return sql + QStringLiteral("COMMIT;");
}

double storedFormSeconds(const QString &imported, const QString &target)
{
    QFile::remove(target);
    {
        // The account's schema as the program makes it.
        DatabaseManager db(target);
        db.setSilent(true);
    }
    const QString sql = storedFormCopy(imported);
    QElapsedTimer timer;
    timer.start();
    sqlite({target, sql});
    const double seconds = timer.nsecsElapsed() / 1e9;
    const QString count = QStringLiteral("SELECT count(*) FROM messages;");
    const QByteArray copied = sqlite({target, count});
    return !copied.trimmed().isEmpty() && copied == sqlite({imported, count}) ? seconds : -1;
}

// On a thread of pool, with its row work on the others, as the program runs it.
bool runImport(const QString &fixture, DatabaseManager &db, QThreadPool &pool)
{
    const auto source = dwel::persistor::PersistorDatabase::createDatabase(
        fixture, dwel::persistor::PersistorDatabase::OneThread);
    if (!source->open())
        return false;
    vorlane::MainDeviceImport::Context context;
    context.db = &db;
    context.ownPkHash = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
    context.unknownContactName = QStringLiteral("Unknown contact");
    context.pool = &pool;
    const bool ok = vorlane::MainDeviceImport(source, context).run().ok;
    source->close();
    return ok;
}

double importSeconds(const QString &fixture, const QString &folder, QThreadPool &pool)
{
    QFile::remove(folder + QStringLiteral("/vorlane.sqlite"));
    DatabaseManager db(folder + QStringLiteral("/vorlane.sqlite"));
    db.setSilent(true);
    bool ok = false;
    const double seconds = bench::seconds([&] {
        ok = QtConcurrent::run(&pool, [&] { return runImport(fixture, db, pool); }).result();
    });
    return ok ? seconds : -1;
}

struct Stall
{
    double longestMs = 0;
    int writes = 0;
    bool ok = false;
};

// The import on a pool thread while this thread's timer writes a signal message every 10 ms.
Stall importStall(const QString &fixture, const QString &folder, QThreadPool &pool)
{
    constexpr int tickMs = 10;
    QFile::remove(folder + QStringLiteral("/vorlane.sqlite"));
    DatabaseManager db(folder + QStringLiteral("/vorlane.sqlite"));
    db.setSilent(true);
    Stall stall;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(tickMs);
    QElapsedTimer sinceTick;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        // From one tick to the next: the write of the last one, its wait for the import included.
        stall.longestMs = std::max(stall.longestMs, sinceTick.nsecsElapsed() / 1e6 - tickMs);
        sinceTick.start();
        Proto::SignalMessage record;
        record.setMessageId(++stall.writes);
        record.setStatus(QStringLiteral("waiting"));
        db.wsignalMessages()->persist({dwel::persistor::QProtobufPersistObject::create(record)});
    });
    QEventLoop untilImported;
    QFutureWatcher<bool> watcher;
    QObject::connect(&watcher, &QFutureWatcher<bool>::finished, &untilImported, &QEventLoop::quit);
    watcher.setFuture(QtConcurrent::run(&pool, [&] { return runImport(fixture, db, pool); }));
    sinceTick.start();
    ticks.start();
    untilImported.exec();
    ticks.stop();
    stall.ok = watcher.result();
    return stall;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false\n*.warning=false"));
    const QStringList args = app.arguments();
    const auto option = [&args](const char *name, int fallback) {
        const int at = args.indexOf(QLatin1String(name));
        return at >= 0 && at + 1 < args.size() ? args.at(at + 1).toInt() : fallback;
    };
    const int messages = option("--messages", 100000);
    const int attachments = option("--attachments", messages / 20);
    const int runs = std::max(1, option("--runs", 5));
    QTemporaryDir work;
    QThreadPool pool;
    const QString fixture = work.filePath(QStringLiteral("main.sqlite"));
    QProcess builder;
    builder.start(QStringLiteral("/usr/bin/python3"),
                  {QStringLiteral(VORLANE_FIXTURE_BUILDER), QStringLiteral("--out"), fixture,
                   QStringLiteral("--messages"), QString::number(messages),
                   QStringLiteral("--attachments"), QString::number(attachments),
                   QStringLiteral("--contacts"), QStringLiteral("1000")});
    if (!builder.waitForFinished(-1) || builder.exitCode() != 0) {
        std::fprintf(stderr, "fixture builder failed\n");
        return 1;
    }
    bench::printMachine();
    const double rows = double(sourceRows(fixture));
    const QString imported = work.filePath(QStringLiteral("vorlane.sqlite"));
    QList<double> copies;
    QList<double> floors;
    QList<double> imports;
    QList<double> overCopy;
    QList<double> overFloor;
    for (int run = 0; run < runs; ++run) {
        double copy = 0;
        double floor = 0;
        double import = 0;
        const auto copySide = [&] {
            copy = plainCopySeconds(fixture, work.filePath(QStringLiteral("copy.sqlite")));
        };
        const auto floorSide = [&] {
            floor = storedFormSeconds(imported, work.filePath(QStringLiteral("floor.sqlite")));
        };
        const auto importSide = [&] {
            import = importSeconds(fixture, work.path(), pool);
        };
        if (run % 2 == 0) {
            importSide();
            floorSide();
            copySide();
        } else {
            copySide();
            floorSide();
            importSide();
        }
        if (import < 0) {
            std::fprintf(stderr, "import failed\n");
            return 1;
        }
        if (floor < 0) {
            std::fprintf(stderr, "the stored-form copy lost rows\n");
            return 1;
        }
        copies.append(copy);
        floors.append(floor);
        imports.append(import);
        overCopy.append(import / copy);
        overFloor.append(import / floor);
    }
    const double copy = bench::median(copies);
    const double floor = bench::median(floors);
    const double import = bench::median(imports);
    std::printf("source rows: %.0f (%d messages, %d attachments), medians of %d runs\n", rows,
                messages, attachments, runs);
    std::printf("plain copy (sqlite3 CLI):        %.0f rows/s (%.3f s)\n", rows / copy, copy);
    std::printf("stored-form floor (sqlite3 CLI): %.0f rows/s (%.3f s)\n", rows / floor, floor);
    std::printf("import:                          %.0f rows/s (%.3f s)\n", rows / import, import);
    std::printf("import time / plain copy time: %.2f\n", bench::median(overCopy));
    std::printf("import time / stored-form floor: %.2f\n", bench::median(overFloor));
    const Stall stall = importStall(fixture, work.path(), pool);
    if (!stall.ok) {
        std::fprintf(stderr, "import failed\n");
        return 1;
    }
    std::printf("longest event-loop stall during an import: %.1f ms (%d writes of 10 ms ticks)\n",
                stall.longestMs, stall.writes);
    return 0;
}
