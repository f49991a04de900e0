#pragma once

#include "support/PythonScript.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// The Python tools of the sync tests (tests/support/sync_tools.py) in one process, kept running
// for the whole test program so that Python starts and imports once: the main device's snapshot
// and database builders, the import's oracle, and Python's sqlite3 as a reader of databases.
// Each call waits for its answer.
namespace SyncTools {

// Runs tests/support/<script>.py (make_snapshot, main_device_db or import_oracle) with
// arguments, as its command line would; the output is what it printed.
PythonScript::Result run(const QString &script, const QStringList &arguments);

// Every table of the database, row by row in a fixed order; or why the dump failed.
QByteArray databaseContent(const QString &path);
// The indexes of the database with their definitions; or why the dump failed.
QByteArray databaseIndexes(const QString &path);
// The first column of the first row of sql over the database, printed; %1 in sql stands for the
// condition of the messages a desktop imports (main_device_db.IMPORTED).
PythonScript::Result pick(const QString &path, const QString &sql);

} // namespace SyncTools
