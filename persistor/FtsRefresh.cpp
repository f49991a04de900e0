#include "persistor/FtsRefresh.h"

#include "persistor/FtsTable.h"
#include "persistor/Persistor.h"
#include "persistor/PersistorLogging.h"
#include "persistor/SqlQuery.h"

#include <QCryptographicHash>
#include <QDateTime>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <charconv>

namespace dwel::persistor {

namespace {

const char kEntryHashFunction[] = "dwel_fts_entry_hash";
const char kEntryIdFunction[] = "dwel_fts_entry_id";

// FtsTable::hash over column values: the MD5 of each text's UTF-8 length, ':' and the text.
void entryHash(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    // One digest per thread, reset for each row: rows come by the hundred thousand.
    thread_local QCryptographicHash digest(QCryptographicHash::Md5);
    digest.reset();
    for (int i = 0; i < argc; ++i) {
        const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(argv[i]));
        const int size = text ? sqlite3_value_bytes(argv[i]) : 0;
        // The length as "%d:" prints it, without the cost of a format string at every column.
        char length[16];
        char *end = std::to_chars(length, length + sizeof length - 1, size).ptr;
        *end++ = ':';
        digest.addData(QByteArrayView(length, end - length));
        digest.addData(QByteArrayView(text, size));
    }
    const QByteArrayView result = digest.resultView();
    sqlite3_result_blob(context, result.data(), int(result.size()), SQLITE_TRANSIENT);
}

// entryId(base): base + 1, base + 2 and so on, row by row, starting again at each new base: the
// ids of a statement's new entries in the order it writes them.
void entryId(sqlite3_context *context, int, sqlite3_value **argv)
{
    thread_local sqlite3_int64 base = -1;
    thread_local sqlite3_int64 last = 0;
    const sqlite3_int64 asked = sqlite3_value_int64(argv[0]);
    if (asked != base) {
        base = asked;
        last = asked;
    }
    sqlite3_result_int64(context, ++last);
}

bool registerFunctions(PersistorDatabase *database)
{
    SQLite::Database *connection = database->connection();
    return connection
        && sqlite3_create_function_v2(connection->getHandle(), kEntryHashFunction, -1,
                                      SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, entryHash,
                                      nullptr, nullptr, nullptr)
        == SQLITE_OK
        && sqlite3_create_function_v2(connection->getHandle(), kEntryIdFunction, 1, SQLITE_UTF8,
                                      nullptr, entryId, nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

bool isIntegerKey(const Persistor *persistor)
{
    const QMetaType::Type type = QMetaType::Type(persistor->idField().valueType());
    return type == QMetaType::LongLong || type == QMetaType::Int || type == QMetaType::UInt
        || type == QMetaType::ULongLong;
}

// Every sliceRows-th key of the table in key order. Counted here over the keys in order: a
// window function numbering the rows would first copy them all into a table of its own.
QList<qint64> sliceBounds(const PersistorDatabasePtr &database, const QString &table,
                          const QString &key, int sliceRows)
{
    QList<qint64> bounds;
    SqlQuery query(database);
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1;").arg(key, table)))
        return {};
    for (qint64 row = 1; query.next(); ++row) {
        if (row % sliceRows == 0)
            bounds.append(query.integer(0));
    }
    return bounds;
}

// One transaction over the rows and entries the conditions leave (text after "WHERE ... ").
bool refreshSlice(Persistor *persistor, const FtsTable &index, const QList<QString> &columns,
                  const QString &rows, const QString &entries)
{
    const PersistorDatabasePtr database = persistor->database();
    const QString table = persistor->tableName();
    const QString prsId = QString::number(index.persistorId(persistor));
    const QString key = persistor->idField().escName();
    QList<QString> rowColumns;
    QList<QString> rowTexts;
    for (const QString &column : columns) {
        rowColumns.append(QLatin1String("t.") + column);
        rowTexts.append(QStringLiteral("coalesce(t.%1, '')").arg(column));
    }
    const QString rowHash
        = QStringLiteral("%1(%2)").arg(QLatin1String(kEntryHashFunction), rowColumns.join(u','));
    // Entries whose row is gone or whose text changed.
    const QString stale
        = QStringLiteral("SELECT r.fts_id FROM %1 r LEFT JOIN %2 t ON t.%3 = r.obj_id WHERE "
                         "r.prs_id = %4%6 AND (t.%3 IS NULL OR r.hash IS NOT %5)")
              .arg(index.relTableName(), table, key, prsId, rowHash, entries);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!persistor->beginTransaction())
        return false;
    // A slice without entries (the first pass after a bulk load) has none that are stale, and
    // every row takes a new one: the look-up of each row's entry is left out.
    SqlQuery present(database);
    bool ok
        = present.exec(QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 r WHERE r.prs_id = %2%3);")
                           .arg(index.relTableName(), prsId, entries))
        && present.next();
    const bool hasEntries = ok && present.integer(0) != 0;
    ok = ok
        && (!hasEntries
            || (database->execStr(QStringLiteral("DELETE FROM %1 WHERE rowid IN (%2);")
                                      .arg(index.tableName(), stale))
                && database->execStr(QStringLiteral("DELETE FROM %1 WHERE fts_id IN (%2);")
                                         .arg(index.relTableName(), stale))));
    // New entries take ids above every id in use, so the texts find their relation rows by id.
    SqlQuery top(database);
    ok = ok
        && top.exec(QStringLiteral("SELECT max(coalesce((SELECT max(fts_id) FROM %1), 0), "
                                   "coalesce((SELECT rowid FROM %2 ORDER BY rowid DESC LIMIT 1), "
                                   "0));")
                        .arg(index.relTableName(), index.tableName()))
        && top.next();
    const QString base = QString::number(ok ? top.value(0).toLongLong() : 0);
    // Rows without an entry of their own.
    const QString unentered = !hasEntries
        ? QString()
        : QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM %1 r WHERE r.prs_id = %2 AND r.obj_id = "
                         "t.%3)")
              .arg(index.relTableName(), prsId, key);
    ok = ok
        && database->execStr(
            QStringLiteral("INSERT INTO %1 (fts_id, prs_id, obj_id, hash, time) SELECT %9(%2), "
                           "%3, t.%4, %5, %6 FROM %7 t WHERE TRUE%8;")
                .arg(index.relTableName(), base, prsId, key, rowHash, QString::number(now), table,
                     unentered + rows, QLatin1String(kEntryIdFunction)))
        && database->execStr(
            QStringLiteral("INSERT INTO %1 (rowid, %2) SELECT r.fts_id, %3 FROM %4 r JOIN %5 t ON "
                           "t.%6 = r.obj_id WHERE r.fts_id > %7;")
                .arg(index.tableName(), columns.join(u','), rowTexts.join(u','),
                     index.relTableName(), table, key, base));
    if (!ok) {
        database->rollback();
        return false;
    }
    return persistor->commitTransaction();
}

} // namespace

bool refreshFtsEntries(Persistor *persistor)
{
    return refreshFtsEntries(persistor, 0,
                             [](const std::function<bool()> &step) { return step(); });
}

bool refreshFtsEntries(Persistor *persistor, int sliceRows, const StepRunner &runStep)
{
    const QSharedPointer<FtsTable> index = persistor ? persistor->ftsTable() : nullptr;
    if (!index || !persistor->isInitialized() || !index->isInitialized())
        return false;
    // The statements read the indexed texts from the table's own columns: only text columns hold
    // exactly what objectValue gives.
    QList<QString> columns;
    for (const QString &name : index->idxFieldNames()) {
        if (!persistor->hasField(name) || persistor->field(name).valueType() != QMetaType::QString)
            return runStep([persistor] { return persistor->syncFtsTable(); });
        columns.append(persistor->field(name).escName());
    }
    const PersistorDatabasePtr database = persistor->database();
    const QString key = persistor->idField().escName();
    bool prepared = false;
    QList<qint64> bounds;
    runStep([&] {
        prepared = index->createPersistorName(persistor) && registerFunctions(database.data());
        if (prepared && sliceRows > 0 && isIntegerKey(persistor))
            bounds = sliceBounds(database, persistor->tableName(), key, sliceRows);
        return prepared;
    });
    if (!prepared) {
        qCCritical(LC).noquote() << "refreshFtsEntries Error: the index of" << persistor->name()
                                 << "cannot be prepared";
        return false;
    }
    // Slice i holds the keys above bounds[i - 1] and up to bounds[i]; the first and the last are
    // open, so that entries of rows that are gone fall into one too.
    for (qsizetype slice = 0; slice <= bounds.size(); ++slice) {
        QString rows;
        QString entries;
        if (slice > 0) {
            rows += QStringLiteral(" AND t.%1 > %2").arg(key).arg(bounds.at(slice - 1));
            entries += QStringLiteral(" AND r.obj_id > %1").arg(bounds.at(slice - 1));
        }
        if (slice < bounds.size()) {
            rows += QStringLiteral(" AND t.%1 <= %2").arg(key).arg(bounds.at(slice));
            entries += QStringLiteral(" AND r.obj_id <= %1").arg(bounds.at(slice));
        }
        if (!runStep([&] { return refreshSlice(persistor, *index, columns, rows, entries); })) {
            qCCritical(LC).noquote() << "refreshFtsEntries Error: full-text index of"
                                     << persistor->name() << "not updated";
            return false;
        }
    }
    return true;
}

} // namespace dwel::persistor
