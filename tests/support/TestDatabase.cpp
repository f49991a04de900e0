/*
 * Wraps a DatabaseManager so that tests can write records, wait for the change signals and check
 * the stored rows. store(), remove() and clear() all go through write(), which pairs a writable
 * transaction with a wait on the readable persistor. record() builds the objects to store from
 * plain maps by way of Qt's property system, and query() goes around the persistors with SQL on
 * the same file. The waiting runs the event loop, so other pending events are handled during a
 * write.
 */
#include "support/TestDatabase.h"

#include "database/TableLayout.h"
#include "persistor/PersistorDatabase.h"
#include "persistor/QProtobufPersistObject.h"

#include <SQLiteCpp/SQLiteCpp.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMetaProperty>

using dwel::persistor::PersistableObjectPtr;
using dwel::persistor::PersistableObjectPtrVector;
using dwel::persistor::Persistor;
using dwel::persistor::PersistorPtr;
using dwel::persistor::QProtobufPersistObject;

namespace {

constexpr int kAnnouncementTimeoutMs = 10000;

const TableLayout::Table *findTable(DatabaseManager::PersistorId id)
{
    for (const TableLayout::Table &table : TableLayout::tables())
        if (table.slot == id)
            return &table;
    return nullptr;
}

// The type follows the stored value, not the column's declaration, so one column may give
// different types in different rows. SQL NULL becomes an invalid QVariant.
QVariant columnValue(const SQLite::Column &column)
{
    if (column.isInteger())
        return QVariant::fromValue<qint64>(column.getInt64());
    if (column.isFloat())
        return column.getDouble();
    if (column.isText())
        return QString::fromUtf8(column.getText());
    if (column.isBlob())
        return QByteArray(static_cast<const char *>(column.getBlob()), column.getBytes());
    return {};
}

} // namespace

TestDatabase::TestDatabase() : m_dir(std::make_unique<QTemporaryDir>())
{
    // Without a usable folder m_db stays null, which makes isOpen() false and write() return
    // false.
    if (!m_dir->isValid())
        return;
    m_own = std::make_unique<DatabaseManager>(m_dir->filePath(QStringLiteral("test.sqlite")));
    m_db = m_own.get();
}

TestDatabase::TestDatabase(DatabaseManager *db) : m_db(db) { }

// Members are destroyed in reverse order of declaration, so an owned database goes before the
// temporary folder that holds its file.
TestDatabase::~TestDatabase() = default;

bool TestDatabase::write(DatabaseManager::PersistorId table,
                         const std::function<bool(const PersistorPtr &)> &write)
{
    if (!m_db)
        return false;
    Persistor *readable = m_db->persistor(table).data();
    if (!readable)
        return false;
    int announcements = 0;
    const auto count = [&announcements] {
        ++announcements;
    };
    // The signals are connected before the transaction begins, so an announcement made while it
    // runs or ends is counted too.
    const QList<QMetaObject::Connection> connections {
        QObject::connect(readable, &Persistor::inserted, count),
        QObject::connect(readable, &Persistor::updated, count),
        QObject::connect(readable, &Persistor::removed, count),
        QObject::connect(readable, &Persistor::cleared, count)};
    const auto transaction = m_db->beginWritableTransaction();
    const bool ok = write(m_db->writablePersistor(table));
    m_db->endWritableTransaction(transaction, ok);
    QDeadlineTimer deadline(kAnnouncementTimeoutMs);
    // A failed write skips the wait. A successful one that announces nothing, such as a write that
    // changes no row, may use the full 10 s and then returns false.
    while (ok && announcements == 0 && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    // The lambda refers to the local counter, so no connection may outlive this call.
    for (const auto &connection : connections)
        QObject::disconnect(connection);
    return ok && announcements > 0;
}

bool TestDatabase::store(DatabaseManager::PersistorId table,
                         const PersistableObjectPtrVector &records)
{
    return write(table, [&](const PersistorPtr &persistor) { return persistor->persist(records); });
}

bool TestDatabase::remove(DatabaseManager::PersistorId table,
                          const PersistableObjectPtrVector &records)
{
    return write(table, [&](const PersistorPtr &persistor) { return persistor->remove(records); });
}

bool TestDatabase::clear(DatabaseManager::PersistorId table)
{
    return write(table, [](const PersistorPtr &persistor) { return persistor->removeAll(); });
}

// Switches suppression on and straight off again on the database behind the readable persistor. It
// needs an open database, as m_db is used unchecked.
void TestDatabase::endSuppression()
{
    auto database = m_db->persistor(DatabaseManager::PersistorMessages)->database();
    database->setSuppressChanges(true);
    database->setSuppressChanges(false);
}

// On false, *table is left as it was.
bool TestDatabase::tableNamed(const QString &name, DatabaseManager::PersistorId *table)
{
    for (const TableLayout::Table &candidate : TableLayout::tables()) {
        if (candidate.name == name) {
            *table = candidate.slot;
            return true;
        }
    }
    return false;
}

PersistableObjectPtr TestDatabase::record(DatabaseManager::PersistorId table,
                                          const QVariantMap &fields, QString *error)
{
    const TableLayout::Table *layout = findTable(table);
    if (!layout) {
        *error = QStringLiteral("no table %1").arg(int(table));
        return {};
    }
    // Zero bytes are a valid protobuf message with every field at its default, so parsing them
    // gives a blank record of the table's type.
    const PersistableObjectPtr object = layout->builder.parse(QByteArray());
    const auto *holder = dynamic_cast<const QProtobufPersistObject *>(object.data());
    if (!holder || !holder->message()) {
        *error = QStringLiteral("table %1 makes no record").arg(layout->name);
        return {};
    }
    QProtobufMessage *message = holder->message().data();
    const QMetaObject *meta = message->metaObject();
    // Starting at propertyOffset() leaves out properties inherited from the base class.
    // QStringLiteral("") is empty but not null, unlike a default QString.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (property.metaType() == QMetaType::fromType<QString>())
            message->setProperty(property.name(), QStringLiteral(""));
    }
    for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
        // A kind of its own (a nested record, the field "<name>_p" of a pointer to it) comes
        // as a map of its fields.
        const bool isMap = it.value().metaType() == QMetaType::fromType<QVariantMap>();
        const QByteArray name = it.key().toUtf8();
        int index = meta->indexOfProperty(name.constData());
        if (index < 0 && isMap)
            index = meta->indexOfProperty((name + "_p").constData());
        // An unknown name gives an invalid type with no flags, so it falls through to
        // setProperty() below, which reports it.
        const QMetaType type = index >= 0 ? meta->property(index).metaType() : QMetaType();
        const bool pointer = type.flags().testFlag(QMetaType::PointerToGadget);
        if (isMap && (pointer || type.flags().testFlag(QMetaType::IsGadget))) {
            const QMetaObject *nestedMeta = type.metaObject();
            // The nested record is built by value even when the property is a pointer: the
            // pointed-to type comes from the meta-object. Its text fields do not get the
            // empty-string treatment above, which covers the outer record only.
            QVariant nested(pointer ? nestedMeta->metaType() : type);
            const QVariantMap nestedFields = it.value().toMap();
            for (auto field = nestedFields.cbegin(); field != nestedFields.cend(); ++field) {
                const int at = nestedMeta->indexOfProperty(field.key().toUtf8().constData());
                // An unknown nested field and a value that does not convert give the same error
                // text.
                if (at < 0
                    || !nestedMeta->property(at).writeOnGadget(nested.data(), field.value())) {
                    *error = QStringLiteral("%1.%2 has no field %3")
                                 .arg(layout->name, it.key(), field.key());
                    return {};
                }
            }
            // A QVariant is built from the address of the value it is to hold. For a pointer
            // property that value is itself a pointer, hence the address of a pointer to nested.
            const void *address = nested.constData();
            // writeOnGadget() takes an untyped pointer and expects the start of the concrete
            // object. dynamic_cast to void * yields exactly that from the base class pointer.
            if (!meta->property(index).writeOnGadget(dynamic_cast<void *>(message),
                                                     pointer ? QVariant(type, &address) : nested)) {
                *error = QStringLiteral("%1 takes no %2").arg(layout->name, it.key());
                return {};
            }
            continue;
        }
        if (!message->setProperty(it.key(), it.value())) {
            *error = QStringLiteral("%1 has no field %2 taking %3")
                         .arg(layout->name, it.key(), it.value().toString());
            return {};
        }
    }
    return object;
}

bool TestDatabase::query(const QString &sql, QList<QVariantMap> *rows, QString *error) const
{
    // Old rows are dropped first, so after an error the list holds only rows read before the
    // failure.
    rows->clear();
    try {
        SQLite::Database database(path().toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement statement(database, sql.toStdString());
        while (statement.executeStep()) {
            QVariantMap row;
            // Columns are keyed by name, so of two with the same name the later one wins; an alias
            // in the SQL keeps both.
            for (int i = 0; i < statement.getColumnCount(); ++i)
                row.insert(QString::fromUtf8(statement.getColumnName(i)),
                           columnValue(statement.getColumn(i)));
            rows->append(row);
        }
    } catch (const std::exception &exception) {
        *error = QString::fromUtf8(exception.what());
        return false;
    }
    return true;
}
