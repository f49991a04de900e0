/*
 * Turns chosen names into names and paths for use in a given folder, and tests whether a path
 * stays below it.
 */
#include "attachments/SafeFileNames.h"

#include "app/platform/PlainFileName.h"

#include <QDir>
#include <QFileInfo>

namespace vorlane {

namespace SafeFileNames {

QString safeName(const QString &name)
{
    return core::cleanFileName(name);
}

QString freeName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    const QString first = dir.absoluteFilePath(name);
    if (!QFileInfo::exists(first))
        return first;
    // The number goes before the first dot: a taken "photo.tar.gz" becomes "photo (1).tar.gz",
    // then "photo (2).tar.gz".
    const QFileInfo info(first);
    const QString pattern = info.baseName() + QStringLiteral(" (%1).") + info.completeSuffix();
    for (int n = 1;; ++n) {
        const QString candidate = dir.absoluteFilePath(pattern.arg(n));
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool isInside(const QString &folder, const QString &path)
{
    if (folder.isEmpty() || path.isEmpty())
        return false;
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString cleaned = QDir::cleanPath(QDir(folder).absoluteFilePath(path));
    // The added slash keeps a sibling such as "/data/files2" from matching "/data/files". The
    // folder itself does not count as inside.
    return cleaned.startsWith(root + QLatin1Char('/')) && cleaned.size() > root.size() + 1;
}

} // namespace SafeFileNames

} // namespace vorlane
