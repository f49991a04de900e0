// Import of a main device's database (100,000 messages and 5,000 attachments by default, written
// by the tests' fixture builder) into a fresh account database, beside two copies by the sqlite3
// CLI in the same run:
// - the plain copy: "INSERT INTO ... SELECT * FROM" every source table into a new file;
// - the stored-form floor: the rows the import wrote, copied as they are into another fresh
//   account database, with its indexes and full-text tables: what writing the account's stored
//   form costs with no reading, converting or checking at all.
// Prints source rows/s and the ratios to both; best of R runs. Run by hand:
//   import_bench [--messages N] [--attachments N] [--runs R]
#include "database/DatabaseManager.h"
#include "sync/MainDeviceImport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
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

double importSeconds(const QString &fixture, const QString &folder)
{
    QFile::remove(folder + QStringLiteral("/vorlane.sqlite"));
    DatabaseManager db(folder + QStringLiteral("/vorlane.sqlite"));
    db.setSilent(true);
    const auto source = dwel::persistor::PersistorDatabase::createDatabase(fixture);
    if (!source->open())
        return -1;
    vorlane::MainDeviceImport::Context context;
    context.db = &db;
    context.ownPkHash = QStringLiteral("AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8=");
    context.unknownContactName = QStringLiteral("Unknown contact");
    QElapsedTimer timer;
    timer.start();
    const bool ok = vorlane::MainDeviceImport(source, context).run().ok;
    const double seconds = timer.nsecsElapsed() / 1e9;
    source->close();
    return ok ? seconds : -1;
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
    const int attachments = option("--attachments", 5000);
    const int runs = std::max(1, option("--runs", 3));
    QTemporaryDir work;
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
    const double rows = double(sourceRows(fixture));
    double copy = 1e9;
    double floor = 1e9;
    double import = 1e9;
    for (int run = 0; run < runs; ++run) {
        copy = std::min(copy,
                        plainCopySeconds(fixture, work.filePath(QStringLiteral("copy.sqlite"))));
        const double seconds = importSeconds(fixture, work.path());
        if (seconds < 0) {
            std::fprintf(stderr, "import failed\n");
            return 1;
        }
        import = std::min(import, seconds);
        const double floorSeconds
            = storedFormSeconds(work.filePath(QStringLiteral("vorlane.sqlite")),
                                work.filePath(QStringLiteral("floor.sqlite")));
        if (floorSeconds < 0) {
            std::fprintf(stderr, "the stored-form copy lost rows\n");
            return 1;
        }
        floor = std::min(floor, floorSeconds);
    }
    std::printf("source rows: %.0f (%d messages, %d attachments)\n", rows, messages, attachments);
    std::printf("plain copy (sqlite3 CLI):        %.0f rows/s (%.3f s)\n", rows / copy, copy);
    std::printf("stored-form floor (sqlite3 CLI): %.0f rows/s (%.3f s)\n", rows / floor, floor);
    std::printf("import:                          %.0f rows/s (%.3f s)\n", rows / import, import);
    std::printf("import time / plain copy time: %.2f\n", import / copy);
    std::printf("stored-form floor / plain copy time: %.2f\n", floor / copy);
    std::printf("import time / stored-form floor: %.2f\n", import / floor);
    return 0;
}
