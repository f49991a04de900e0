#pragma once

#include "persistor/Persistor.h"
#include "persistor/PersistorDatabase.h"
#include "persistor/QProtobufPersistObject.h"

#include <QList>
#include <QLoggingCategory>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

#include <initializer_list>

// Means shared by the migration steps.
namespace MigrationSupport {

// A connection of the step's own to the database file, opened; null when it does not open (the
// connection logs why).
dwel::persistor::PersistorDatabasePtr openDatabase(const QString &path);
// The same, also warning "Can't open database" with the path and the error in category.
dwel::persistor::PersistorDatabasePtr openDatabase(const QString &path,
                                                   const QLoggingCategory &category);

// Runs each statement once on a connection of the step's own, in order, whatever each one's
// outcome (a column or table may already be there or gone); false when the database does not
// open.
bool execEach(const QString &path, std::initializer_list<const char *> statements);

// Drops the indexes on a connection of the step's own, all or none (no error for one that is gone
// already); false when the database does not open (warned in category) or a statement fails.
bool dropIndexes(const QString &path, const QStringList &indexes, const QLoggingCategory &category);

enum class ColumnCheck { Missing, Present, Failed };
// Whether table's result columns include column (case-sensitive); known without any row.
ColumnCheck hasColumn(const dwel::persistor::PersistorDatabasePtr &database, const QString &table,
                      const QString &column);

// Adds the persistor's declared column name to its table (DEFAULT defaultText when not empty);
// an existing column is no error. A persistor whose set-up failed for want of that column is set
// up again, so that the step can go on reading and writing through it.
void addColumn(const dwel::persistor::PersistorPtr &persistor, const QString &name,
               const QString &defaultText = {});

// Every record of the table, loaded, removed and stored again, so that each row is written with
// the current columns and indexed anew; false when they are not all stored again (a table that
// lacks a declared column), so that the caller's transaction takes the removal back.
bool rewriteAll(const dwel::persistor::PersistorPtr &persistor);
// rewriteAll() of the messages table, through a database manager of its own over path, in one
// writable transaction, rolled back when the rewrite fails.
void rewriteAllMessages(const QString &path);

// The records of type T held by objects (objects of another type are left out).
template<typename T>
QList<QSharedPointer<T>> records(const dwel::persistor::PersistableObjectPtrVector &objects)
{
    QList<QSharedPointer<T>> result;
    for (const auto &object : objects) {
        if (auto record = dwel::persistor::QProtobufPersistObject::cast<T>(object))
            result.append(record);
    }
    return result;
}

// Removes the plain file at path when it lies inside folder; anything else (an empty path, a
// folder, a file elsewhere, also through a symbolic link) is left alone. False when nothing was
// removed.
bool removeFileInside(const QString &folder, const QString &path);

// True when both key hashes decode to the same bytes, whichever Base64 alphabet each uses; an
// empty or undecodable hash equals nothing.
bool isSameBase64(const QString &a, const QString &b);

// The interface text "AppMainController.UnknownContact" in the installed language ("Unknown
// contact" when no translation is installed).
QString unknownContactName();

} // namespace MigrationSupport
