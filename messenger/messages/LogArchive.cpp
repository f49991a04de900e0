/*
 * Packs a folder's log files into a zip written under a temporary name, which takes the final name
 * only once libzip has closed it without error. Every failure on the way removes the temporary
 * file and returns an empty text.
 */
#include "messenger/messages/LogArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <zip.h>

Q_LOGGING_CATEGORY(lcLogArchive, "LogArchive")

namespace vorlane::LogArchive {

bool isLogFileName(const QString &name)
{
    // Matches "app.log" and "app.log.3", but not "app.log.gz" or a bare ".log", as at least one
    // character must come before the suffix.
    static const QRegularExpression pattern(QStringLiteral("^[^/\\\\]+\\.log(\\.[0-9]+)?$"));
    return pattern.match(name).hasMatch();
}

QString write(const QString &logsFolder, const QString &archivePath)
{
    const QString partial = archivePath + QStringLiteral(".part");
    QFile::remove(partial);
    int error = 0;
    zip_t *archive
        = zip_open(QFile::encodeName(partial).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) {
        qCWarning(lcLogArchive) << "write"
                                << "Cannot create the archive, libzip error" << error;
        return {};
    }
    const auto entries = QDir(logsFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    bool ok = true;
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !isLogFileName(entry.fileName()))
            continue;
        zip_source_t *source = zip_source_file(
            archive, QFile::encodeName(entry.absoluteFilePath()).constData(), 0, -1);
        if (!source
            || zip_file_add(archive, entry.fileName().toUtf8().constData(), source,
                            ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE)
                < 0) {
            // The archive takes over the source only when adding succeeds; after a failure it must
            // be freed here.
            if (source)
                zip_source_free(source);
            ok = false;
            break;
        }
    }
    // libzip reads the files while closing, so an unreadable log shows up here. A failed close
    // leaves the archive open, hence the discard.
    if (!ok || zip_close(archive) != 0) {
        qCWarning(lcLogArchive) << "write"
                                << "Cannot write the archive:" << zip_strerror(archive);
        zip_discard(archive);
        QFile::remove(partial);
        return {};
    }
    // libzip writes no file for an archive without entries.
    if (!QFile::exists(partial))
        return {};
    // QFile::rename does not overwrite, so the older archive has to go first.
    QFile::remove(archivePath);
    if (!QFile::rename(partial, archivePath)) {
        QFile::remove(partial);
        return {};
    }
    QFile::setPermissions(archivePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return archivePath;
}

} // namespace vorlane::LogArchive
