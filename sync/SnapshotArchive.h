#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace vorlane::SnapshotArchive {

// The most one archive unpacks to, all its entries together. No main device's database comes
// near it (a million messages make some 300 MB; the key files are a few kB): an archive that
// declares or writes more is a hostile or a damaged one.
constexpr qint64 kMaxUnpackedSize = qint64(2) * 1024 * 1024 * 1024;
// What the file system of the target folder keeps free beside what an archive unpacks, so that
// the import and the account's own writes still find room.
constexpr qint64 kFreeSpaceMargin = qint64(256) * 1024 * 1024;

// The bound of one unpacking: it writes at most ceiling bytes, and leaves at least
// freeSpaceMargin bytes free on the target's file system. Tests set smaller ones.
struct Limits
{
    qint64 ceiling = kMaxUnpackedSize;
    qint64 freeSpaceMargin = kFreeSpaceMargin;
};

enum class Outcome {
    Unpacked,
    // The archive does not open.
    NotOpened,
    // Its entries declare, or wrote, more than the bound: nothing of it is left.
    TooLarge,
};

struct Result
{
    Outcome outcome = Outcome::NotOpened;
    // Entries of the archive that did not unpack (their partial files removed); entries with
    // names outside the folder are skipped and not listed.
    QStringList failedEntries;
};

// Unpacks the zip archive at archivePath into targetFolder, opening entries with password (the
// default password of the archive; entries without encryption read as they are). Entries whose
// name is absolute or climbs out of the folder are skipped; an entry that cannot be read is
// logged, its partial file removed and listed in the result, the others go on. Written files
// are owner-only. An archive whose declared sizes pass the bound is refused before anything is
// written; one whose entries write more than they declare is stopped at the bound. Either way
// every file and folder the unpacking made is removed.
Result extract(const QString &archivePath, const QString &targetFolder, const QString &password,
               const Limits &limits = {});

// Creates (or replaces) archivePath with the given files, each stored under its entry name
// and encrypted with AES-256 under password. False when the archive cannot be written.
bool create(const QString &archivePath, const QList<QPair<QString, QString>> &entriesAndFiles,
            const QString &password);

// Whether an entry name stays inside the target folder: relative, without "..", not empty.
bool isSafeEntryName(const QString &name);

} // namespace vorlane::SnapshotArchive
