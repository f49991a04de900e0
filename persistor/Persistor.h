#pragma once

#include "persistor/Condition.h"
#include "persistor/Field.h"
#include "persistor/IndexedColumn.h"
#include "persistor/OrderedColumn.h"
#include "persistor/PersistableObject.h"
#include "persistor/PersistorDatabase.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

#include <functional>

class QThreadPool;

namespace dwel::persistor {

class FtsTable;
class Persistor;
class SqlQuery;
using PersistorPtr = QSharedPointer<Persistor>;

// Binds one record type to one SQLite table: a column per declared field plus the serialized
// record ("__object__" unless a field has the Object role) and its content hash ("__hash__" unless
// a field has the Hash role). Records are always read back from the object column; the declared
// columns serve conditions, orderings and indexes.
//
// The constructors create the table and its indexes when missing; a persistor whose set-up failed
// (no primary key, the database does not open, a statement fails) reads nothing and writes nothing.
// Writes compare the stored hash with the new one and leave unchanged rows alone.
//
// Changes are announced through inserted, updated, replacedById, removed and cleared, handed to the
// connection's change dispatch (PersistorDatabase::emitChange): dropped while changes are
// suppressed, held until COMMIT inside a write transaction object, otherwise emitted right after
// the write's own COMMIT (persist, replaceById) or DELETE (removals); inside a plain transaction()
// that is before its COMMIT.
//
// With a full-text index attached (setFtsTable), the writes keep it current: entries are written
// inside persist's and replaceById's transaction, and removed after the rows' removal succeeded;
// a failed index write makes the write report false (the rows stay; syncFtsTable rebuilds).
//
// Table and column names are escaped as identifiers; every value, including condition values, is
// bound. Used by one thread at a time, together with its connection.
class Persistor : public QObject
{
    Q_OBJECT

public:
    using ObjectPtr = PersistableObjectPtr;
    using ObjectPtrVector = PersistableObjectPtrVector;
    using ObjectIdVector = QList<QVariant>;

    Persistor(const QString &name, const PersistorDatabasePtr &database, const QString &tableName,
              const QString &profileName, const QList<Field> &fields, const ObjectBuilder &builder,
              const QString &tableConstraints, const QList<IndexedColumn> &indexedColumns,
              QObject *parent = nullptr);
    // name = tableName, no table constraints.
    Persistor(const PersistorDatabasePtr &database, const QString &tableName,
              const QString &profileName, const QList<Field> &fields, const ObjectBuilder &builder,
              const QList<IndexedColumn> &indexedColumns = {}, QObject *parent = nullptr);
    // On a new connection to the file made from name and profileName.
    Persistor(const QString &name, const QString &tableName, const QString &profileName,
              const QList<Field> &fields, const ObjectBuilder &builder,
              const QList<IndexedColumn> &indexedColumns, PersistorDatabase::Flags flags,
              QObject *parent = nullptr);
    // The same with tableName = name.
    Persistor(const QString &name, const QString &profileName, const QList<Field> &fields,
              const ObjectBuilder &builder, const QList<IndexedColumn> &indexedColumns,
              PersistorDatabase::Flags flags, QObject *parent = nullptr);
    // A copy of other on another connection: the prepared fields are shared, the table and indexes
    // are created there when missing. No parent.
    Persistor(const Persistor &other, const PersistorDatabasePtr &database);
    // A copy of other on a second connection to other's database file.
    Persistor(const Persistor &other, PersistorDatabase::Flags flags = PersistorDatabase::NoFlags);
    ~Persistor() override;

    bool isInitialized() const { return m_initialized; }
    QString name() const { return m_name; }
    QString tableName() const { return m_tableName; }
    QString profileName() const { return m_profileName; }
    PersistorDatabasePtr database() const { return m_database; }
    Field idField() const { return m_idField; }
    Field objField() const { return m_objField; }
    Field hashField() const { return m_hashField; }
    QList<Field> fields() const { return m_fields; }
    int fieldsCount() const { return int(m_fields.size()); }
    ObjectBuilder objectBuilder() const { return m_objectBuilder; }
    QList<IndexedColumn> indexedColumns() const { return m_indexedColumns; }

    // i must be a valid position.
    Field field(int i) const;
    // The field of that (unescaped) name; the id field, with a critical line, for an unknown name.
    Field field(const QString &name) const;
    int fieldIndex(const QString &name) const;
    bool hasField(const QString &name) const;
    QList<QString> getIndexNames() const;

    bool beginTransaction();
    bool beginWriteTransaction();
    bool commitTransaction();

    // Schema set-up and maintenance.
    bool prepareFields();
    bool openDatabase();
    bool createTable();
    bool createIndexes();
    bool createIndex(const IndexedColumn &index);
    QString columnDef(const Field &field) const;
    bool removeTable();
    bool removeIndexes();
    bool removeIndexes(const QList<QString> &names);
    bool removeIndex(const QString &name);
    // Drops the indexes and the table; the persistor then refuses reads and writes for good.
    bool removeTableAndIndexes();
    bool removeOldIndexes(const QList<QString> &names);
    // For migrations: ALTER TABLE ... ADD COLUMN with the field's name and SQL type; defaultValue
    // is SQL text written by code.
    bool addColumn(const Field &field, const QString &defaultValue = {});
    void setupDatabase();

    // Full-text index; null when there is none.
    QSharedPointer<FtsTable> ftsTable() const { return m_ftsTable; }
    void setFtsTable(const QSharedPointer<FtsTable> &ftsTable) { m_ftsTable = ftsTable; }
    // Rebuilds the index from the table: every row is indexed anew or confirmed, entries of rows
    // that are gone are removed. False without an index or when the table cannot be read.
    bool syncFtsTable();
    // The rows whose indexed text matches what the user typed (FtsTable::makeMatchCondition);
    // invalid without an index or before set-up.
    Condition makeMatchCondition(const QString &query, const QList<QString> &fieldNames = {}) const;

    // Statement texts of the writes.
    QString getInsertSql() const;
    QString getUpdateSql(bool withPrimaryKey, bool withoutTable) const;
    QString getUpsertSql() const;

    // The condition a read asked with condition runs with (loadCount and removals aside): a
    // derived persistor narrows its reads here.
    virtual Condition readCondition(const Condition &condition) const { return condition; }

    // Reads. limit and offset -1 mean none. Failed statements give empty results.
    virtual QList<QVariant> loadField(const Field &field, const Condition &condition = {},
                                      const QList<OrderedColumn> &orderedColumns = {},
                                      int limit = -1, int offset = -1);
    QList<QVariant> loadField(const QString &fieldName, const Condition &condition = {},
                              const QList<OrderedColumn> &orderedColumns = {}, int limit = -1,
                              int offset = -1);
    virtual QList<QString> loadId(const Condition &condition = {},
                                  const QList<OrderedColumn> &orderedColumns = {}, int limit = -1,
                                  int offset = -1);
    // Rows whose object does not decode are left out, with a warning.
    virtual ObjectPtrVector load(const Condition &condition = {},
                                 const QList<OrderedColumn> &orderedColumns = {}, int limit = -1,
                                 int offset = -1);
    virtual ObjectPtrVector loadByField(const QString &fieldName, const QVariant &value,
                                        const QList<OrderedColumn> &orderedColumns = {},
                                        int limit = -1, int offset = -1);
    virtual ObjectPtr loadById(const QVariant &id);
    virtual ObjectPtr loadByUnique(const Field &field, const QVariant &value);
    virtual ObjectPtr loadByUnique(const QString &fieldName, const QVariant &value);
    qint64 loadCount(const Condition &condition = {});

    // In-memory ordering, the way the database orders.
    QVariant objectId(const ObjectPtr &obj) const;
    // The rows after record in the order of orderedColumns (before it when reversed; the record's
    // own row too when inclusive), joined with condition.
    Condition makeConditionByOrderedColumns(const ObjectPtr &record, const Condition &condition,
                                            const QList<OrderedColumn> &orderedColumns,
                                            bool inclusive, bool reversed) const;
    int compareObjectsByField(const ObjectPtr &a, const ObjectPtr &b,
                              const QString &fieldName) const;
    int compareObjectsByOrder(const ObjectPtr &a, const ObjectPtr &b,
                              const QList<OrderedColumn> &orderedColumns) const;
    void sortRecords(ObjectPtrVector &records, const QList<OrderedColumn> &orderedColumns) const;
    // The lower bound of record in records, which must be sorted by the same columns.
    int indexInRecords(const ObjectPtrVector &records, const ObjectPtr &record,
                       const QList<OrderedColumn> &orderedColumns) const;

    // Writes: the values of the record into the working copies of the fields, and their binding.
    void updateObjectFieldValues(const ObjectPtr &obj);
    void bindObjectFieldValues(SqlQuery &query, const ObjectPtr &obj);
    void bindObjectFieldValuesForUpdate(SqlQuery &query, const ObjectPtr &obj, const QVariant &id);
    // persist and updateFields (below) for writers that only ask whether the records are stored:
    // a record whose row already holds it counts as stored. False when a record failed or the
    // persistor is not set up.
    bool store(const ObjectPtrVector &objs, int ctx = -1);
    bool storeFields(const ObjectPtrVector &objs, const QList<QString> &fieldNames, int ctx = -1);

    // persist for a load that no reader follows meanwhile (changes suppressed, as during a
    // BulkLoad; readers load again as the suppression ends), in two parts: prepareBulk works out
    // the rows of the records (their values, object and hash) on the pool's threads, without the
    // connection, and storeBulk writes them: the same rows as persist writes, without reading each
    // one's stored hash to tell inserts from updates, and nothing is announced. The records'
    // values are read at once (PersistableObject::values, as objectValue reads each by default);
    // that, objectDump and objectHash then run for different records at once, and nothing may
    // change the records until they are stored. False when a record failed or the persistor is not
    // set up. With duplicates given, a record whose unique key (not the primary key, which the
    // upsert takes as an update) another row holds already is refused and counted there, as persist
    // refuses it, without failing the store; any other failure ends the store at that record.
    struct BulkRow
    {
        ObjectPtr object;
        QVariant id;
        // The values of the bound fields, in their order; texts as their UTF-8 bytes unless they
        // hold a NUL.
        QList<QVariant> values;
    };
    using BulkRows = QList<BulkRow>;
    // On the threads of pool; Qt's global pool when null.
    BulkRows prepareBulk(const ObjectPtrVector &objs, QThreadPool *pool = nullptr) const;
    // The row of one record, on the calling thread; no values for an invalid record.
    BulkRow prepareRow(const ObjectPtr &obj) const;
    bool storeBulk(const BulkRows &rows);
    // The count rows from rows on.
    bool storeBulk(const BulkRow *rows, qsizetype count, qsizetype *duplicates = nullptr);
    bool storeBulk(const ObjectPtrVector &objs);

    // Record hooks.
    virtual QString orderedColumnDef(const OrderedColumn &column) const;
    virtual QVariant objectValue(const ObjectPtr &obj, const Field &field) const;
    virtual QVariant objectValue(const ObjectPtr &obj, const QString &fieldName) const;
    // bytes may be a statement's own (QByteArray::fromRawData), gone after the call.
    virtual ObjectPtr objectParse(const QByteArray &bytes) const;
    virtual QByteArray objectDump(const ObjectPtr &obj) const;
    virtual QByteArray objectHash(const ObjectPtr &obj, const QByteArray &dump) const;

public slots:
    // Inserts new records and updates changed ones; records whose stored hash equals the new one
    // are left alone and not announced. True when some row was written and no record failed (a
    // record without id or a failed statement), and for an empty list.
    virtual bool persist(const dwel::persistor::Persistor::ObjectPtrVector &objs, int ctx = -1);
    // Writes only the named columns, the object and its hash of rows that exist, for changes that
    // touch nothing but those fields: SQLite then leaves the other columns and their index entries
    // alone. Rows whose stored hash equals the new one are left alone and a record without a row
    // is not inserted; neither is announced. The full-text entry is written only when a named
    // field is indexed. True when some row was written and no record failed (a record without
    // id, a failed statement); false with nothing written for a name that is no column or is the
    // key.
    virtual bool updateFields(const dwel::persistor::Persistor::ObjectPtrVector &objs,
                              const QList<QString> &fieldNames, int ctx = -1);
    // Rewrites the row of id (the record's own id when id is invalid) with obj, which may carry
    // another id. True when exactly one row changed.
    virtual bool replaceById(const dwel::persistor::Persistor::ObjectPtr &obj, const QVariant &id);
    // Makes the rows that extraFilter selects (all rows when it is invalid) exactly objs.
    virtual bool replace(const dwel::persistor::Persistor::ObjectPtrVector &objs,
                         const dwel::persistor::Condition &extraFilter = {});
    // False for an empty list or when a DELETE failed.
    virtual bool remove(const dwel::persistor::Persistor::ObjectPtrVector &objs);
    // False for an invalid condition or a failed statement; true when nothing matches.
    virtual bool remove(const dwel::persistor::Condition &condition);
    virtual bool removeByField(const QString &fieldName, const QVariant &value);
    virtual bool removeByField(const dwel::persistor::Field &field, const QVariant &value);
    virtual bool removeById(const QVariant &id);
    virtual bool removeAll();

    virtual void emitInserted(const dwel::persistor::Persistor::ObjectPtrVector &objs);
    virtual void emitUpdated(const dwel::persistor::Persistor::ObjectPtrVector &objs, int ctx = -1);
    virtual void emitReplacedById(const dwel::persistor::Persistor::ObjectPtr &obj,
                                  const QVariant &id);
    virtual void emitRemoved(const dwel::persistor::Persistor::ObjectIdVector &objIds);
    virtual void emitCleared();

protected:
    // The index the writes keep current: the attached one; a derived persistor may use another's.
    virtual QSharedPointer<FtsTable> indexTable() const { return m_ftsTable; }
    // Logs and reports a failed index write.
    bool checkIndexWrite(bool ok, const char *operation) const;

signals:
    void inserted(const dwel::persistor::Persistor::ObjectPtrVector &objs);
    void updated(const dwel::persistor::Persistor::ObjectPtrVector &objs, int ctx = -1);
    void replacedById(const dwel::persistor::Persistor::ObjectPtr &obj, const QVariant &id);
    void removed(const dwel::persistor::Persistor::ObjectIdVector &objIds);
    void cleared();

private:
    enum class WriteOutcome { Unchanged, Inserted, Updated, Failed };
    // What a write call did: Written also for an empty list.
    enum class WriteResult { Failed, Unchanged, Written };
    WriteResult persistRecords(const ObjectPtrVector &objs, int ctx);
    WriteResult updateRecordFields(const ObjectPtrVector &objs, const QList<QString> &fieldNames,
                                   int ctx);
    // Upserts one record of persist(): storedHash reads the row's hash by key (parameter
    // idPosition), upsert writes it (parameters at positions).
    WriteOutcome upsertRecord(const ObjectPtr &obj, SqlQuery &storedHash, int idPosition,
                              SqlQuery &upsert, const QList<int> &positions);
    // Hands a signal emission to the connection's change dispatch.
    void dispatchChange(const std::function<void()> &emission);
    // The SELECT behind every load, handing each row to row; false when the statement failed.
    bool selectField(const Field &field, const Condition &condition,
                     const QList<OrderedColumn> &orderedColumns, int limit, int offset,
                     const std::function<void(const SqlQuery &)> &row);
    // The parameter positions of the fields in query, in the order of m_fields, then that of
    // :__id__; 0 for a name the statement does not have.
    QList<int> bindPositions(SqlQuery &query) const;
    void bindFieldValues(SqlQuery &query, const QList<int> &positions);
    void bindRowId(SqlQuery &query, int position, const QVariant &rowId);
    // The values of obj with its dump and hash already made.
    void fillFieldValues(const ObjectPtr &obj, const QByteArray &dump, const QByteArray &hash);
    // The value field binds for obj: the dump, the hash or the record's value as stored.
    QVariant bindValue(const ObjectPtr &obj, const Field &field, const QByteArray &dump,
                       const QByteArray &hash) const;
    // A record's value of field as the column stores it.
    static QVariant storedValue(const Field &field, const QVariant &value);
    // The UPDATE of updateFields over the fields at positions (of m_fields).
    QString getUpdateFieldsSql(const QList<int> &positions) const;
    void setFieldRole(Field &role, const Field &field, const char *warning);
    // Deletes the rows of ids one by one; the ids of the rows that went are added to removedIds.
    bool removeIds(const ObjectIdVector &ids, ObjectIdVector &removedIds);
    // Runs a statement of the schema, logged at debug level; errors logged with errorText.
    bool execSchema(const QString &sql, const QString &errorText);

    bool m_fieldsPrepared = false;
    bool m_initialized = false;
    QString m_name;
    QString m_tableName;
    QString m_profileName;
    PersistorDatabasePtr m_database;
    QList<Field> m_fields;
    QList<Field> m_bindFields;
    QList<QString> m_bindNames; // the parameter name of each field, in the order of m_fields
    // The names of the fields read from the records (all but the object and the hash), in the
    // order of m_fields, and the key's place among them: the bulk rows read them at once.
    QList<QString> m_readFieldNames;
    qsizetype m_idReadIndex = -1;
    ObjectBuilder m_objectBuilder;
    QString m_tableConstraints;
    Field m_idField;
    Field m_objField;
    Field m_hashField;
    QList<IndexedColumn> m_indexedColumns;
    QMap<QString, int> m_fieldIndexMap;
    QSharedPointer<FtsTable> m_ftsTable;
    // The text of getUpsertSql, kept once the fields are prepared: they are fixed from then on.
    mutable QString m_upsertSql;
    // The parameter positions of persist's two statements, kept from their first preparing.
    QList<int> m_upsertPositions;
    int m_storedHashIdPosition = 0;
};

} // namespace dwel::persistor
