#pragma once

#include <QString>

// The files that make up one SQLite database in WAL mode: the database itself and its "-wal" and
// "-shm" companions beside it.
namespace DatabaseFiles {

// Creates an empty database file readable and writable by its owner only (0600) when none exists
// yet, so that SQLite, which gives its -wal and -shm files the database's mode, never makes them
// wider. False when the file is missing and could not be created.
bool createPrivate(const QString &databasePath);

// Removes the database and its -wal and -shm files; only these three names are touched, and only
// where they are plain files. False when one of them exists and could not be removed.
bool remove(const QString &databasePath);

} // namespace DatabaseFiles
