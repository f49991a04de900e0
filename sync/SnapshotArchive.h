#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace vorlane::SnapshotArchive {

// Unpacks the zip archive at archivePath into targetFolder, opening entries with password (the
// default password of the archive; entries without encryption read as they are). Entries whose
// name is absolute or climbs out of the folder are skipped; an entry that cannot be read is
// logged and its partial file removed, the others go on. Written files are owner-only. Returns
// false when the archive does not open.
bool extract(const QString &archivePath, const QString &targetFolder, const QString &password);

// Creates (or replaces) archivePath with the given files, each stored under its entry name
// and encrypted with AES-256 under password. False when the archive cannot be written.
bool create(const QString &archivePath, const QList<QPair<QString, QString>> &entriesAndFiles,
            const QString &password);

// Whether an entry name stays inside the target folder: relative, without "..", not empty.
bool isSafeEntryName(const QString &name);

} // namespace vorlane::SnapshotArchive
