/*
 * Shared helpers for the migration steps, working at two levels. Some take a path and open a
 * connection of their own for raw SQL or a whole DatabaseManager; others work on a database or
 * persistor the caller already holds and leave transactions to that caller. The rest deal with
 * attached files, key hashes and a fallback name.
 */
#include "database/migrations/MigrationSupport.h"

#include "database/DatabaseManager.h"
#include "persistor/SqlQuery.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

using dwel::persistor::PersistorDatabase;
using dwel::persistor::PersistorDatabasePtr;

namespace MigrationSupport {

// A database that does not open comes back as null, so a non-null result is open.
PersistorDatabasePtr openDatabase(const QString &path)
{
    auto database = PersistorDatabase::createDatabase(path, PersistorDatabase::NoFlags);
    return database->open() ? database : PersistorDatabasePtr();
}

PersistorDatabasePtr openDatabase(const QString &path, const QLoggingCategory &category)
{
    auto database = PersistorDatabase::createDatabase(path, PersistorDatabase::NoFlags);
    if (database->open())
        return database;
    qCWarning(category) << "Can't open database" << path << database->lastError().toString();
    return {};
}

// All or nothing: the first failure skips the remaining names and rolls back. An index that is
// already gone is no failure, so a repeated run succeeds.
bool dropIndexes(const QString &path, const QStringList &indexes, const QLoggingCategory &category)
{
    const PersistorDatabasePtr database = openDatabase(path, category);
    if (!database || !database->transaction())
        return false;
    bool dropped = true;
    for (const QString &index : indexes) {
        dwel::persistor::SqlQuery query(database);
        dropped = dropped && query.prepare(QStringLiteral("DROP INDEX IF EXISTS ") + index)
            && query.exec();
    }
    if (!dropped) {
        database->rollback();
        return false;
    }
    return database->commit();
}

// False means only that the database did not open; results of the statements are not reported, and
// they run without a common transaction.
bool execEach(const QString &path, std::initializer_list<const char *> statements)
{
    const PersistorDatabasePtr database = openDatabase(path);
    if (!database)
        return false;
    for (const char *sql : statements)
        database->exec(sql);
    database->close();
    return true;
}

// Failed is kept apart from Missing, so that an unreadable table is not taken for one that lacks
// the column.
ColumnCheck hasColumn(const PersistorDatabasePtr &database, const QString &table,
                      const QString &column)
{
    dwel::persistor::SqlQuery query(database);
    // table is a name written by code, never outside input.
    if (!query.prepare(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(table)) || !query.exec())
        return ColumnCheck::Failed;
    for (int i = 0; i < query.getColumnCount(); ++i) {
        if (query.getColumnName(i) == column)
            return ColumnCheck::Present;
    }
    return ColumnCheck::Missing;
}

void addColumn(const dwel::persistor::PersistorPtr &persistor, const QString &name,
               const QString &defaultText)
{
    persistor->addColumn(persistor->field(name), defaultText);
    if (!persistor->isInitialized())
        persistor->setupDatabase();
}

// The records must be loaded before removeAll() empties the table. It opens no transaction, so the
// caller provides one, as rewriteAllMessages() does.
bool rewriteAll(const dwel::persistor::PersistorPtr &persistor)
{
    const auto all = persistor->load({}, {}, -1, -1);
    return persistor->removeAll() && persistor->persist(all, -1);
}

void rewriteAllMessages(const QString &path)
{
    DatabaseManager db(path);
    const auto transaction = db.beginWritableTransaction();
    db.endWritableTransaction(transaction, rewriteAll(db.wmessages()));
}

bool removeFileInside(const QString &folder, const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo file(path);
    const QString inside = QFileInfo(folder).canonicalFilePath();
    const QString target = file.canonicalFilePath();
    // Canonical paths have links and ".." resolved and are empty for missing files. The added
    // slash keeps siblings out: for folder /a/b, /a/bc/x is refused.
    if (inside.isEmpty() || target.isEmpty() || !file.isFile() || file.isSymLink()
        || !target.startsWith(inside + u'/'))
        return false;
    return QFile::remove(target);
}

namespace {

QByteArray decodeKeyHash(const QString &hash)
{
    const QByteArray text = hash.toUtf8();
    auto standard = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (standard)
        return *standard;
    auto urlSafe = QByteArray::fromBase64Encoding(
        text, QByteArray::AbortOnBase64DecodingErrors | QByteArray::Base64UrlEncoding);
    return urlSafe ? *urlSafe : QByteArray();
}

} // namespace

// Compares decoded bytes, so "+/8=" and "-_8=" match in the standard and URL alphabets. Empty or
// undecodable hashes match nothing, not even each other.
bool isSameBase64(const QString &a, const QString &b)
{
    const QByteArray left = decodeKeyHash(a);
    return !left.isEmpty() && left == decodeKeyHash(b);
}

QString unknownContactName()
{
    static const char id[] = "AppMainController.UnknownContact";
    const QString text = qtTrId(id);
    // qtTrId() returns the id itself when no translation is loaded.
    return text == QLatin1String(id) ? QStringLiteral("Unknown contact") : text;
}

} // namespace MigrationSupport
