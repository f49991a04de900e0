#pragma once

#include "persistor/Condition.h"
#include "persistor/Field.h"
#include "persistor/PersistableObject.h"
#include "persistor/PersistorDatabase.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

namespace dwel::persistor {

class Persistor;
class SqlQuery;

// An SQLite FTS5 index of chosen text fields of stored objects, shareable by several persistors.
//
// For an index named N: the FTS5 table N (one column per indexed field, escaped as an
// identifier), N_prs (one row per persistor name; its rowid is the persistor's id) and N_rel (per
// entry: fts_id, prs_id, obj_id, an MD5 hash of the indexed text and the time of the last write).
// Entries written without a persistor are filed under persistor id -1; with a persistor, values
// are read through its objectValue.
//
// Search text is what a user typed: every whitespace-separated term is quoted as an FTS5 string,
// all terms required, the last one matched as a prefix (the word still being typed), so quotes,
// parentheses, operators and "col:" in it are plain text. The search text is never logged.
//
// Writes report false when a statement failed; the transactions opened here nest in the caller's.
// An index whose tables could not be created refuses every write and query. Used on the thread of
// its connection; the connection must outlive the index.
class FtsTable
{
public:
    struct MatchResult
    {
        QString text;
        QVariant objectId;
        qint64 persistorId = 0;
    };

    FtsTable(const PersistorDatabasePtr &database, const QString &name, const Field &idField,
             const QList<QString> &fieldNames, const QString &options);

    bool isInitialized() const { return m_initialized; }
    QString tableName() const { return m_name; }
    QString relTableName() const { return m_relTableName; }
    QString prsTableName() const { return m_prsTableName; }
    Field idField() const { return m_idField; }
    QList<QString> idxFieldNames() const { return m_fieldNames; }
    PersistorDatabase *database() const { return m_database; }

    // Indexes new objects and rewrites entries whose text changed; with updateTime, unchanged
    // entries get the current time too.
    bool persist(const PersistableObjectPtrVector &objects, const Persistor *persistor,
                 bool updateTime);
    bool insert(qint64 time, const PersistableObjectPtr &object, const Persistor *persistor);
    bool update(qint64 ftsId, qint64 time, const PersistableObjectPtr &object,
                const Persistor *persistor);
    bool updateTime(qint64 ftsId, qint64 time);
    bool remove(const PersistableObjectPtrVector &objects, const Persistor *persistor);
    bool remove(const QList<QVariant> &ids, const Persistor *persistor);
    // Every entry of the persistor, and its name.
    bool removeAll(const Persistor *persistor);
    // The persistor's entries last written before time.
    bool removeOutdated(qint64 time, const Persistor *persistor);
    // Drops the tables; the index stays uninitialized.
    bool removeTableAndIndexes();

    // The entries of the persistor whose text matches the search text, with the first indexed
    // field's text.
    QList<MatchResult> match(const QString &query, const Persistor *persistor) const;
    // The same, restricted to objectIds when not empty, the first indexed field's text with the
    // matched terms between startMark and endMark.
    QList<MatchResult> matchHighlight(const QString &query, const QString &startMark,
                                      const QString &endMark, const QList<QString> &objectIds,
                                      const Persistor *persistor) const;
    // "<id field> IN (ids of the persistor's entries matching the search text)", searching the
    // given fields (all indexed fields when empty; names that are not indexed are left out).
    // Invalid for empty search text, when no searched field is left or when the connection
    // refuses the match function. Each row is tested on its own (FtsMatchSet), so the condition
    // belongs in statements on the persistor's own table.
    Condition makeMatchCondition(const QString &query, const Persistor *persistor,
                                 const QList<QString> &fieldNames) const;
    // The FTS5 query for search text over the escaped columns: "{a b} : ("t1" "t2"*)", every term
    // an FTS5 string, the last one a prefix; empty when the text has no term.
    static QString makeQuery(const QString &searchText, const QList<QString> &columns);

    // The relation row of the object (column name to value); empty when there is none.
    QMap<QString, QVariant> relRecord(const PersistableObjectPtr &object,
                                      const Persistor *persistor) const;
    // MD5 over the indexed fields' text, each preceded by its length, so moving text from one
    // field to another changes it.
    QByteArray hash(const PersistableObjectPtr &object, const Persistor *persistor) const;
    QVariant objectId(const Persistor *persistor, const PersistableObjectPtr &object) const;
    QVariant objectValue(const Persistor *persistor, const PersistableObjectPtr &object,
                         const QString &fieldName) const;
    // -1 for no persistor, 0 for a name not registered.
    qint64 persistorId(const Persistor *persistor) const;

    bool createPersistorName(const Persistor *persistor);
    bool createPersistorName(const QString &name);
    bool loadPersistorName(const Persistor *persistor) const;
    bool loadPersistorName(const QString &name) const;
    bool loadPersistorNames() const;
    bool removePersistorName(const QString &name);

    bool createTables();
    bool removeTables();
    bool prepareFieldNames();

private:
    bool exec(SqlQuery &query, const QString &sql, const QString &errorText) const;
    void bindFieldValues(SqlQuery &query, const PersistableObjectPtr &object,
                         const Persistor *persistor) const;
    QList<MatchResult> runMatch(const QString &sql, const QString &ftsQuery,
                                const QMap<QString, QVariant> &bindings) const;
    // The escaped names of the requested fields that are indexed; every indexed one for none.
    QList<QString> searchedColumns(const QList<QString> &fieldNames) const;
    // The SQL function testing a rowid against a query (FtsMatchSet), registered on the
    // connection when it lacks it.
    QString matchFunctionName() const;
    bool registerMatchFunction() const;
    // Whether more than count entries match an FTS5 query, reading no more than count + 1 of them
    // into the match function's reused matches; false when the query fails.
    bool matchesExceed(const QString &ftsQuery, qint64 count) const;

    bool m_initialized = false;
    PersistorDatabase *m_database = nullptr;
    QString m_name;
    QString m_relTableName;
    QString m_prsTableName;
    Field m_idField;
    QList<QString> m_fieldNames;
    QList<QString> m_escapedFieldNames;
    QList<QString> m_bindNames; // ":" and the escaped name, for each indexed field
    struct WriteSql
    {
        QString insert;
        QString update;
        QString relation;
        QString relationInsert;
        QString relationUpdate;
        QString relationTime;
    } m_writeSql;
    QString m_options;
    mutable QHash<QString, qint64> m_persistorIds;
};

using FtsTablePtr = QSharedPointer<FtsTable>;

} // namespace dwel::persistor
