#include "database/DatabaseFiles.h"

#include <QFile>
#include <QFileInfo>

namespace DatabaseFiles {

bool createPrivate(const QString &databasePath)
{
    if (QFileInfo::exists(databasePath))
        return true;
    QFile file(databasePath);
    // NewOnly: never truncates a file that appeared meanwhile.
    return file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                     QFile::ReadOwner | QFile::WriteOwner);
}

bool remove(const QString &databasePath)
{
    bool removed = true;
    for (const QString &path : {databasePath, databasePath + QStringLiteral("-wal"),
                                databasePath + QStringLiteral("-shm")}) {
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            continue;
        // A symbolic link is removed itself; what it points at is never touched.
        if (info.isDir() && !info.isSymLink()) {
            removed = false;
            continue;
        }
        removed = QFile::remove(path) && removed;
    }
    return removed;
}

} // namespace DatabaseFiles
