/*
 * Keeps a full-text index of objects in three SQLite tables: an FTS5 table with the texts, a
 * relation table tying each text's rowid to an object, and a table numbering the persistors by
 * name. The constructor prepares the SQL texts, creates the tables and loads the names; entry
 * writes and searches give up at once while m_initialized is unset. persist looks up an object's
 * relation row and compares hashes to choose between insert, update, a new time or nothing.
 * Searches turn the user's words into an FTS5 query and either run it directly or wrap it in a
 * Condition for another statement. Both rely on the cached persistor ids, so a name is registered
 * or loaded before its id is used.
 */
#include "persistor/FtsTable.h"

#include "persistor/FtsMatchSet.h"
#include "persistor/Persistor.h"
#include "persistor/PersistorLogging.h"
#include "persistor/SqlQuery.h"
#include "persistor/SqlUtils.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QRegularExpression>

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <limits>

namespace dwel::persistor {

namespace {

// Up to this many matches a search lists them before it reads the rows.
constexpr qint64 kListedMatches = 5000;

// Doubles single quotes, since matchHighlight puts the marks into its SQL as string literals: it's
// becomes it''s. The mark is taken by value, so the caller's string stays as it was.
QString quotedMark(QString mark)
{
    return mark.replace(u'\'', QLatin1String("''"));
}

} // namespace

// Members are initialised in the order of their declaration, so m_name has to be declared before
// the relation and persistor table names built from it.
FtsTable::FtsTable(const PersistorDatabasePtr &database, const QString &name, const Field &idField,
                   const QList<QString> &fieldNames, const QString &options)
    : m_database(database.data()), m_name(utils::escapeFieldName(name)),
      m_relTableName(m_name + QLatin1String("_rel")),
      m_prsTableName(m_name + QLatin1String("_prs")), m_idField(idField), m_fieldNames(fieldNames),
      m_options(options)
{
    // With one of these missing the object still exists but stays uninitialized: its writes return
    // false and its searches come back empty.
    if (m_name.isEmpty() || !m_idField.isValid() || m_fieldNames.isEmpty() || !m_database)
        return;
    // prepareFieldNames has to come first, because createTables takes its column list from
    // m_escapedFieldNames. The names are loaded last, from a table that createTables may only just
    // have made.
    if (prepareFieldNames() && m_database->open())
        m_initialized = createTables() && loadPersistorNames();
}

// Builds three parallel lists from the field names: position i of m_fieldNames,
// m_escapedFieldNames and m_bindNames is the same column. bindFieldValues depends on this when it
// binds by position.
bool FtsTable::prepareFieldNames()
{
    m_escapedFieldNames.clear();
    m_bindNames.clear();
    QList<QString> assignments;
    for (const QString &fieldName : std::as_const(m_fieldNames)) {
        const QString escaped = utils::escapeFieldName(fieldName);
        m_escapedFieldNames.append(escaped);
        m_bindNames.append(utils::makeBindName(escaped));
        assignments.append(QStringLiteral("%1 = %2").arg(escaped, m_bindNames.last()));
    }
    // The texts of the writes, built once: every entry written runs them.
    m_writeSql.insert
        = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3);")
              .arg(m_name, m_escapedFieldNames.join(u','), m_bindNames.join(QLatin1String(", ")));
    m_writeSql.update = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = :rowid;")
                            .arg(m_name, assignments.join(QLatin1String(", ")));
    m_writeSql.relation
        = QStringLiteral("SELECT * FROM %1 WHERE prs_id = :prs_id AND obj_id = :obj_id;")
              .arg(m_relTableName);
    // fts_id is given explicitly instead of being left to SQLite: it repeats the rowid of the text
    // entry, and that equality is the only link between the two tables.
    m_writeSql.relationInsert
        = QStringLiteral("INSERT OR IGNORE INTO %1 (fts_id, prs_id, obj_id, hash, time) VALUES "
                         "(:fts_id, :prs_id, :obj_id, :hash, :time);")
              .arg(m_relTableName);
    m_writeSql.relationUpdate
        = QStringLiteral("UPDATE %1 SET hash = :hash, time = :time WHERE fts_id = :fts_id;")
              .arg(m_relTableName);
    m_writeSql.relationTime
        = QStringLiteral("UPDATE %1 SET time = :time WHERE fts_id = :fts_id;").arg(m_relTableName);
    return !m_escapedFieldNames.isEmpty();
}

// Prepares and runs one statement, logging failures under errorText. An empty sql skips the
// prepare and runs what the query already holds.
bool FtsTable::exec(SqlQuery &query, const QString &sql, const QString &errorText) const
{
    qCDebug(LC).noquote() << "Database query:" << sql;
    if (!sql.isEmpty() && !query.prepare(sql) && query.error().isError()) {
        qCCritical(LC).noquote() << errorText + query.error().toString();
        return false;
    }
    return query.execVerbose({}, errorText);
}

// Every statement has IF NOT EXISTS, so this runs at each construction and leaves existing tables
// as they are. For the same reason, changed fields or options have no effect on an FTS table that
// is already there.
bool FtsTable::createTables()
{
    // The options replace the default as a whole: a caller who passes some and still wants this
    // tokenizer has to name it too.
    const QString options = m_options.isEmpty() ? QStringLiteral("tokenize=unicode61") : m_options;
    // obj_id takes the type of the id field, so stored ids compare as the object table's own keys
    // do. The unique index allows one entry per object and persistor and serves the look-up by
    // that pair; the index on time serves removeOutdated.
    const QList<QString> statements {
        QStringLiteral("CREATE VIRTUAL TABLE IF NOT EXISTS %1 USING fts5 (%2, %3);")
            .arg(m_name, m_escapedFieldNames.join(QLatin1String(", ")), options),
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (name TEXT);").arg(m_prsTableName),
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (fts_id INTEGER PRIMARY KEY, prs_id "
                       "INTEGER, obj_id %2, hash BLOB, time INTEGER);")
            .arg(m_relTableName, utils::fieldTypeAsString(m_idField)),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS idx_%1_obj_id ON %1(prs_id, obj_id);")
            .arg(m_relTableName),
        QStringLiteral("CREATE INDEX IF NOT EXISTS idx_%1_time ON %1(time);").arg(m_relTableName),
    };
    for (const QString &sql : statements) {
        SqlQuery query(m_database);
        if (!exec(query, sql, QStringLiteral("createTables Error:")))
            return false;
    }
    return true;
}

bool FtsTable::removeTables()
{
    // SQLite drops a table's indexes along with it, so the last two statements normally find
    // nothing left; IF EXISTS keeps that from being an error.
    const QList<QString> statements {
        QStringLiteral("DROP TABLE IF EXISTS %1;").arg(m_name),
        QStringLiteral("DROP TABLE IF EXISTS %1;").arg(m_prsTableName),
        QStringLiteral("DROP TABLE IF EXISTS %1;").arg(m_relTableName),
        QStringLiteral("DROP INDEX IF EXISTS idx_%1_obj_id;").arg(m_relTableName),
        QStringLiteral("DROP INDEX IF EXISTS idx_%1_time;").arg(m_relTableName),
    };
    for (const QString &sql : statements) {
        SqlQuery query(m_database);
        if (!exec(query, sql, QStringLiteral("removeTables Error:")))
            return false;
    }
    return true;
}

bool FtsTable::removeTableAndIndexes()
{
    // Cleared before the drop, so that writes and searches are turned away even when only some of
    // the tables could be dropped.
    m_initialized = false;
    return m_database && removeTables();
}

// Fills the cache of persistor ids, where a persistor's id is the rowid of its name. It is const
// because searches call it too.
bool FtsTable::loadPersistorNames() const
{
    SqlQuery query(m_database);
    if (!exec(query, QStringLiteral("SELECT rowid, name FROM %1;").arg(m_prsTableName),
              QStringLiteral("loadPersistorNames Error:")))
        return false;
    // Cleared only once the query has run: a failed read leaves the earlier ids in place.
    m_persistorIds.clear();
    while (query.next()) {
        const qint64 id = query.value(0).toLongLong();
        const QString name = query.value(1).toString();
        qCDebug(LC).noquote() << "persistor" << name << "id" << id;
        m_persistorIds.insert(name, id);
    }
    return true;
}

// Makes sure the name has an id. A cached name costs no SQL; a new one is inserted and the whole
// table read again, which brings in the new rowid and names added through other connections.
bool FtsTable::createPersistorName(const QString &name)
{
    if (m_persistorIds.contains(name))
        return true;
    SqlQuery query(m_database);
    const QString sql = QStringLiteral("INSERT INTO %1 (name) VALUES (?);").arg(m_prsTableName);
    qCDebug(LC).noquote() << "Database query:" << sql;
    query.prepare(sql);
    qCDebug(LC).noquote() << "bind:" << name;
    query.bindValue(1, name);
    if (!query.execVerbose({}, QStringLiteral("createPersistorName Error:")))
        return false;
    return loadPersistorNames();
}

bool FtsTable::createPersistorName(const Persistor *persistor)
{
    // A null persistor needs no row: persistorId gives it the fixed id -1.
    return !persistor || createPersistorName(persistor->name());
}

// The look-up for searches, which must not write. A name missing from the cache is looked for once
// more in the table; if it is not there either, nothing was indexed under it and the search ends
// empty.
bool FtsTable::loadPersistorName(const QString &name) const
{
    if (m_persistorIds.contains(name))
        return true;
    return loadPersistorNames() && m_persistorIds.contains(name);
}

bool FtsTable::loadPersistorName(const Persistor *persistor) const
{
    return !persistor || loadPersistorName(persistor->name());
}

// To be called after the persistor's entries are gone, as removeAll does. The id is a plain rowid,
// which SQLite may hand to a later name, and entries left behind would then belong to that one.
bool FtsTable::removePersistorName(const QString &name)
{
    if (!m_persistorIds.contains(name))
        return true;
    SqlQuery query(m_database);
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE name = ?;").arg(m_prsTableName);
    qCDebug(LC).noquote() << "Database query:" << sql;
    query.prepare(sql);
    qCDebug(LC).noquote() << "bind:" << name;
    query.bindValue(1, name);
    if (!query.execVerbose({}, QStringLiteral("removePersistorName Error:")))
        return false;
    m_persistorIds.remove(name);
    return true;
}

// Gives -1 for no persistor and 0 for a name not in the cache. SQLite numbers the names from 1, so
// neither value meets a registered persistor.
qint64 FtsTable::persistorId(const Persistor *persistor) const
{
    return persistor ? m_persistorIds.value(persistor->name(), 0) : -1;
}

QVariant FtsTable::objectValue(const Persistor *persistor, const PersistableObjectPtr &object,
                               const QString &fieldName) const
{
    if (persistor)
        return persistor->objectValue(object, fieldName);
    return object ? object->value(fieldName) : QVariant();
}

QVariant FtsTable::objectId(const Persistor *persistor, const PersistableObjectPtr &object) const
{
    return objectValue(persistor, object, m_idField.name());
}

// Digests each text with its UTF-8 byte count in front, so that text moving between fields changes
// the hash: "ab", "c" is digested as 2:ab1:c and "a", "bc" as 1:a2:bc, though both join to abc.
// entryHash in FtsRefresh.cpp must produce the same bytes, or a refresh would take every entry for
// changed.
QByteArray FtsTable::hash(const PersistableObjectPtr &object, const Persistor *persistor) const
{
    QCryptographicHash digest(QCryptographicHash::Md5);
    for (const QString &fieldName : m_fieldNames) {
        const QByteArray text = objectValue(persistor, object, fieldName).toString().toUtf8();
        digest.addData(QByteArray::number(text.size()) + ':');
        digest.addData(text);
    }
    return digest.result();
}

// The object's relation row keyed by column name, from which persist reads fts_id and hash. The
// map is empty when there is no row and also when the query failed.
QMap<QString, QVariant> FtsTable::relRecord(const PersistableObjectPtr &object,
                                            const Persistor *persistor) const
{
    QMap<QString, QVariant> record;
    SqlQuery query(m_database);
    query.prepareCached(m_writeSql.relation);
    query.bindValue(QStringLiteral(":prs_id"), persistorId(persistor));
    // The id is bound with the id field's type, the same way insert and remove bind it, so that
    // the look-up meets the value that was stored.
    query.bindValue(QStringLiteral(":obj_id"), objectId(persistor, object), m_idField.type());
    if (query.execVerbose({}, QStringLiteral("relRecord Error:")) && query.next()) {
        for (int column = 0; column < query.getColumnCount(); ++column)
            record.insert(query.getColumnName(column), query.value(column));
    }
    return record;
}

void FtsTable::bindFieldValues(SqlQuery &query, const PersistableObjectPtr &object,
                               const Persistor *persistor) const
{
    for (int i = 0; i < m_fieldNames.size(); ++i)
        query.bindValue(m_bindNames.at(i),
                        objectValue(persistor, object, m_fieldNames.at(i)).toString());
}

// Writes the text first, because the rowid SQLite gives it becomes the fts_id of the relation row.
// It does not look for an existing entry; persist does that before calling.
bool FtsTable::insert(qint64 time, const PersistableObjectPtr &object, const Persistor *persistor)
{
    if (!m_initialized)
        return false;
    SqlQuery fts(m_database);
    qCDebug(LC).noquote() << "Database query:" << m_writeSql.insert;
    fts.prepareCached(m_writeSql.insert);
    bindFieldValues(fts, object, persistor);
    if (!fts.execVerbose({}, QStringLiteral("insert Error:")))
        return false;
    const qint64 ftsId = fts.lastInsertId().toLongLong();
    if (ftsId <= 0) {
        qCCritical(LC).noquote() << "Invalid last inserted id:" << ftsId;
        return false;
    }
    SqlQuery rel(m_database);
    qCDebug(LC).noquote() << "Database query:" << m_writeSql.relationInsert;
    rel.prepareCached(m_writeSql.relationInsert);
    rel.bindValue(QStringLiteral(":fts_id"), ftsId);
    rel.bindValue(QStringLiteral(":prs_id"), persistorId(persistor));
    rel.bindValue(QStringLiteral(":obj_id"), objectId(persistor, object), m_idField.type());
    rel.bindValue(QStringLiteral(":hash"), hash(object, persistor));
    rel.bindValue(QStringLiteral(":time"), time);
    if (rel.execVerbose({}, QStringLiteral("insert Error:")))
        return true;
    // An entry without its relation row would never be found nor removed.
    SqlQuery orphan(m_database);
    orphan.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = :rowid;").arg(m_name));
    orphan.bindValue(QStringLiteral(":rowid"), ftsId);
    orphan.execVerbose({}, QStringLiteral("insert Error:"));
    return false;
}

bool FtsTable::update(qint64 ftsId, qint64 time, const PersistableObjectPtr &object,
                      const Persistor *persistor)
{
    if (!m_initialized)
        return false;
    SqlQuery fts(m_database);
    qCDebug(LC).noquote() << "Database query:" << m_writeSql.update;
    fts.prepareCached(m_writeSql.update);
    bindFieldValues(fts, object, persistor);
    fts.bindValue(QStringLiteral(":rowid"), ftsId);
    // Stopping here leaves the old hash in the relation row. It still differs from the object's,
    // so the next persist tries the text again.
    if (!fts.execVerbose({}, QStringLiteral("update Error:")))
        return false;
    SqlQuery rel(m_database);
    qCDebug(LC).noquote() << "Database query:" << m_writeSql.relationUpdate;
    rel.prepareCached(m_writeSql.relationUpdate);
    rel.bindValue(QStringLiteral(":hash"), hash(object, persistor));
    rel.bindValue(QStringLiteral(":time"), time);
    rel.bindValue(QStringLiteral(":fts_id"), ftsId);
    return rel.execVerbose({}, QStringLiteral("update Error:"));
}

// Marks an unchanged entry as seen without touching its text or hash, which keeps it out of a
// later removeOutdated.
bool FtsTable::updateTime(qint64 ftsId, qint64 time)
{
    if (!m_initialized)
        return false;
    SqlQuery rel(m_database);
    qCDebug(LC).noquote() << "Database query:" << m_writeSql.relationTime;
    rel.prepareCached(m_writeSql.relationTime);
    rel.bindValue(QStringLiteral(":time"), time);
    rel.bindValue(QStringLiteral(":fts_id"), ftsId);
    return rel.execVerbose({}, QStringLiteral("updateTime Error:"));
}

// Pass updateTime when removeOutdated is to follow: otherwise unchanged entries keep their old
// time and count as outdated although their objects were just persisted.
bool FtsTable::persist(const PersistableObjectPtrVector &objects, const Persistor *persistor,
                       bool updateTime)
{
    if (!m_initialized)
        return false;
    if (objects.isEmpty())
        return true;
    // Has to precede the look-ups: an unregistered name would give id 0, and the entries would be
    // filed under no persistor.
    if (!createPersistorName(persistor))
        return false;
    // One time for the whole batch. removeOutdated with a time taken just before the call
    // therefore spares everything written or marked here.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!m_database->transaction())
        return false;
    bool ok = true;
    for (const PersistableObjectPtr &object : objects) {
        const QMap<QString, QVariant> record = relRecord(object, persistor);
        if (record.isEmpty()) {
            // The call stands before && ok so that it runs even after an earlier failure: if the
            // second of three objects fails, the third is still written and the result is false.
            ok = insert(now, object, persistor) && ok;
            continue;
        }
        const qint64 ftsId = record.value(QStringLiteral("fts_id")).toLongLong();
        if (record.value(QStringLiteral("hash")).toByteArray() != hash(object, persistor))
            ok = update(ftsId, now, object, persistor) && ok;
        else if (updateTime)
            ok = this->updateTime(ftsId, now) && ok;
    }
    // Nested in the caller's write: a failed entry is reported, the rows stay.
    return m_database->commit() && ok;
}

bool FtsTable::remove(const PersistableObjectPtrVector &objects, const Persistor *persistor)
{
    QList<QVariant> ids;
    ids.reserve(objects.size());
    for (const PersistableObjectPtr &object : objects)
        ids.append(objectId(persistor, object));
    return remove(ids, persistor);
}

// Removes text and relation row of each id. An id without an entry deletes nothing and is no
// failure.
bool FtsTable::remove(const QList<QVariant> &ids, const Persistor *persistor)
{
    if (!m_initialized)
        return false;
    if (ids.isEmpty())
        return true;
    if (!createPersistorName(persistor))
        return false;
    if (!m_database->transaction())
        return false;
    const qint64 prsId = persistorId(persistor);
    bool ok = true;
    // The texts go first: their statement finds the rowid through the relation row, which the
    // second one deletes.
    const QList<QString> statements {
        QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT fts_id FROM %2 WHERE prs_id = "
                       ":prs_id AND obj_id = :obj_id);")
            .arg(m_name, m_relTableName),
        QStringLiteral("DELETE FROM %1 WHERE prs_id = :prs_id AND obj_id = :obj_id;")
            .arg(m_relTableName),
    };
    // Statements outside, ids inside: each text is prepared once and only bound again, so 100 ids
    // take two prepares instead of 200.
    for (const QString &sql : statements) {
        SqlQuery query(m_database);
        qCDebug(LC).noquote() << "Database query:" << sql;
        query.prepare(sql);
        for (const QVariant &id : ids) {
            query.bindValue(QStringLiteral(":prs_id"), prsId);
            query.bindValue(QStringLiteral(":obj_id"), id, m_idField.type());
            ok = query.execVerbose({}, QStringLiteral("remove Error:")) && ok;
        }
    }
    return m_database->commit() && ok;
}

// Deletes the persistor's entries last written or marked before time. The comparison is strict:
// with time 1000 an entry of 999 goes and one of 1000 stays.
bool FtsTable::removeOutdated(qint64 time, const Persistor *persistor)
{
    if (!m_initialized || !createPersistorName(persistor))
        return false;
    const QList<QString> statements {
        QStringLiteral("DELETE FROM %1 WHERE rowid IN (SELECT fts_id FROM %2 WHERE time < :time "
                       "AND prs_id = :prs_id);")
            .arg(m_name, m_relTableName),
        QStringLiteral("DELETE FROM %1 WHERE time < :time AND prs_id = :prs_id;")
            .arg(m_relTableName),
    };
    for (const QString &sql : statements) {
        SqlQuery query(m_database);
        qCDebug(LC).noquote() << "Database query:" << sql;
        query.prepare(sql);
        query.bindValue(QStringLiteral(":time"), time);
        query.bindValue(QStringLiteral(":prs_id"), persistorId(persistor));
        // If the texts could not be deleted, their relation rows must stay, since they are the
        // only way to find those texts again.
        if (!query.execVerbose({}, QStringLiteral("removeOutdated Error:")))
            return false;
    }
    return true;
}

bool FtsTable::removeAll(const Persistor *persistor)
{
    // Every real timestamp lies below the largest qint64, so nothing of the persistor counts as
    // current.
    if (!removeOutdated(std::numeric_limits<qint64>::max(), persistor))
        return false;
    return !persistor || removePersistorName(persistor->name());
}

// Quotes each word, so that operators such as OR, NEAR or a colon are searched as text. For the
// columns title and body, the input red "big ca gives {title body} : ("red" """big" "ca"*). FTS5
// joins the words with AND, and each may match in a different column. No words or no columns give
// an empty string, which callers take as no search.
QString FtsTable::makeQuery(const QString &searchText, const QList<QString> &columns)
{
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    QList<QString> terms;
    for (QString term : searchText.split(whitespace, Qt::SkipEmptyParts))
        terms.append(u'"' + term.replace(u'"', QLatin1String("\"\"")) + u'"');
    if (terms.isEmpty() || columns.isEmpty())
        return {};
    // The last word may still be being typed: it alone matches as a prefix.
    terms.last() += u'*';
    return QStringLiteral("{%1} : (%2)").arg(columns.join(u' '), terms.join(u' '));
}

// No names means all indexed columns. Names that are not indexed are logged and left out; if none
// remains, the empty list makes makeQuery return nothing, so a wrong name does not widen the
// search to every column.
QList<QString> FtsTable::searchedColumns(const QList<QString> &fieldNames) const
{
    if (fieldNames.isEmpty())
        return m_escapedFieldNames;
    QList<QString> columns;
    for (const QString &fieldName : fieldNames) {
        const QString column = utils::escapeFieldName(fieldName);
        if (m_escapedFieldNames.contains(column) && !columns.contains(column))
            columns.append(column);
        else if (!m_escapedFieldNames.contains(column))
            qCWarning(LC).noquote() << "makeMatchCondition: Not an indexed field:" << column;
    }
    return columns;
}

// Runs a statement that holds :query and names its result columns text, obj_id and prs_id, as they
// are read by these names. A failed statement gives an empty list, just like a search without
// matches.
QList<FtsTable::MatchResult> FtsTable::runMatch(const QString &sql, const QString &ftsQuery,
                                                const QMap<QString, QVariant> &bindings) const
{
    QList<MatchResult> results;
    qCDebug(LC).noquote() << "Database query:" << sql;
    SqlQuery query(m_database);
    query.prepare(sql);
    // The search text is a user's: bound, never logged.
    query.bindValue(QStringLiteral(":query"), ftsQuery);
    query.bindValues(bindings);
    if (!query.execVerbose({}, QStringLiteral("match Error:")))
        return results;
    while (query.next())
        results.append({query.value(QStringLiteral("text")).toString(),
                        query.value(QStringLiteral("obj_id")),
                        query.value(QStringLiteral("prs_id")).toLongLong()});
    return results;
}

// Finds the persistor's matching objects, each with the text of the first indexed column,
// whichever column matched.
QList<FtsTable::MatchResult> FtsTable::match(const QString &query, const Persistor *persistor) const
{
    const QString ftsQuery = makeQuery(query, m_escapedFieldNames);
    if (!m_initialized || ftsQuery.isEmpty() || !loadPersistorName(persistor))
        return {};
    // One MATCH against the table with a column filter: SQLite refuses ORed column MATCHes
    // beside the join.
    const QString sql
        = QStringLiteral("SELECT %1 text, obj_id, prs_id FROM %2 JOIN %3 on "
                         "%3.fts_id = %2.rowid WHERE %2 MATCH :query AND prs_id = %4;")
              .arg(m_escapedFieldNames.first(), m_name, m_relTableName)
              .arg(persistorId(persistor));
    return runMatch(sql, ftsQuery, {});
}

QList<FtsTable::MatchResult>
FtsTable::matchHighlight(const QString &query, const QString &startMark, const QString &endMark,
                         const QList<QString> &objectIds, const Persistor *persistor) const
{
    const QString ftsQuery = makeQuery(query, m_escapedFieldNames);
    if (!m_initialized || ftsQuery.isEmpty() || !loadPersistorName(persistor))
        return {};
    // One pass: a mark holding "%1" must not take the persistor's id.
    QString sql = QStringLiteral("SELECT highlight(%1, 0, '%3', '%4') text, obj_id, prs_id FROM "
                                 "%1 JOIN %2 on %2.fts_id = %1.rowid WHERE %1 MATCH :query AND "
                                 "prs_id = %5")
                      .arg(m_name, m_relTableName, quotedMark(startMark), quotedMark(endMark),
                           QString::number(persistorId(persistor)));
    QMap<QString, QVariant> bindings;
    // An empty list of ids means no restriction, not an empty result.
    if (!objectIds.isEmpty()) {
        QList<QString> names;
        for (const QString &id : objectIds) {
            // The number is taken before the name is appended, so two ids become :obj_id0 and
            // :obj_id1 and the clause reads IN (:obj_id0,:obj_id1).
            const QString name = QStringLiteral(":obj_id%1").arg(names.size());
            names.append(name);
            bindings.insert(name, id);
        }
        // The ids compare with the column's affinity, as literals of the list would.
        sql += QStringLiteral(" AND obj_id IN (%1)").arg(names.join(u','));
    }
    sql += u';';
    return runMatch(sql, ftsQuery, bindings);
}

// Builds a condition on the id field for use in a statement over the persistor's table. A default
// Condition comes back when there is nothing to search for, the index is not ready, the persistor
// is unknown or the match function is unavailable.
Condition FtsTable::makeMatchCondition(const QString &query, const Persistor *persistor,
                                       const QList<QString> &fieldNames) const
{
    const QString ftsQuery = makeQuery(query, searchedColumns(fieldNames));
    if (!m_initialized || ftsQuery.isEmpty() || !loadPersistorName(persistor))
        return {};
    // Needed before matchesExceed, whose SQL function is registered together with the match
    // function.
    if (!registerMatchFunction())
        return {};
    // Both forms select the same rows and follow later writes; they differ in the plan they lead
    // SQLite to. A few matches are listed up front and looked up by id. Many are tested row by
    // row as a walk of an index in the statement's order visits them, stopping at its LIMIT,
    // instead of listing hundreds of thousands of ids first.
    QString op;
    // With exactly 5000 matches the ids are listed, from 5001 on the rows are tested.
    if (!matchesExceed(ftsQuery, kListedMatches))
        op = QStringLiteral("IN (SELECT obj_id FROM %1 WHERE prs_id = %3 AND fts_id IN "
                            "( SELECT rowid FROM %2 WHERE %2 MATCH %4 ) )")
                 .arg(m_relTableName, m_name)
                 .arg(persistorId(persistor))
                 .arg(Condition::bindInlineName);
    else
        op = QStringLiteral("IN (SELECT obj_id FROM %1 WHERE prs_id = %2 AND obj_id = %3.%4 AND "
                            "%5(%6, fts_id))")
                 .arg(m_relTableName)
                 .arg(persistorId(persistor))
                 .arg(persistor->tableName(), m_idField.escName(), matchFunctionName(),
                      Condition::bindInlineName);
    // The op holds only the placeholder bindInlineName where the query belongs; the user's text
    // travels separately as the condition's value.
    return Condition(m_idField.name(), op, ftsQuery, Condition::BindInline);
}

// Asks the companion of the match function, which stops reading after count + 1 matches. A failure
// answers false, and makeMatchCondition then takes the listing form.
bool FtsTable::matchesExceed(const QString &ftsQuery, qint64 count) const
{
    SqlQuery query(m_database);
    query.prepare(QStringLiteral("SELECT %1(:query, :count);")
                      .arg(FtsMatchSet::exceedsFunctionName(matchFunctionName())));
    query.bindValue(QStringLiteral(":query"), ftsQuery);
    query.bindValue(QStringLiteral(":count"), count);
    if (!query.execVerbose({}, QStringLiteral("matchesExceed Error:")) || !query.next())
        return false;
    return query.value(0).toBool();
}

QString FtsTable::matchFunctionName() const
{
    // Built from the table's name, so that indexes sharing a connection each have a function of
    // their own.
    return m_name + QLatin1String("_has");
}

bool FtsTable::registerMatchFunction() const
{
    SQLite::Database *connection = m_database->connection();
    if (!connection)
        return false;
    sqlite3 *handle = connection->getHandle();
    // A connection opened again has lost the function; asking SQLite is cheaper than a miss.
    const QByteArray probe = "SELECT " + matchFunctionName().toUtf8() + "(NULL, NULL);";
    sqlite3_stmt *statement = nullptr;
    // The probe is prepared but never run: SQLite resolves function names while preparing, so a
    // missing function already fails here. The two NULLs matter only for their number, as
    // functions are looked up by argument count too.
    const bool present
        = sqlite3_prepare_v2(handle, probe.constData(), -1, &statement, nullptr) == SQLITE_OK;
    // After a failed prepare the statement is null, which sqlite3_finalize accepts as a no-op.
    sqlite3_finalize(statement);
    if (present || FtsMatchSet::registerFunction(handle, matchFunctionName(), m_name))
        return true;
    qCCritical(LC).noquote() << "makeMatchCondition: The match function cannot be registered";
    return false;
}

} // namespace dwel::persistor
