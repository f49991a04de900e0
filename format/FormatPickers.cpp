/*
 * Supplies what a file dialog opens with: its name filters, its start folder and the entry to
 * point at first. The media flag narrows the filters to pictures and videos and prefers the
 * pictures folder; without it any file fits and the home folder is used. The first entry is looked
 * up in the folder pickerFolder gives, so both must be asked with the same flag.
 */
#include "format/Format.h"

#include "messenger/parsing/MediaFileNames.h"

#include <QDir>
#include <QStandardPaths>

namespace {

// The suffixes sent as pictures and videos in both letter cases (the program's own dialog
// matches them as written), or any file.
QStringList pickerGlobs(bool media)
{
    if (!media)
        return {QStringLiteral("*")};
    QStringList globs;
    for (const QStringList *suffixes :
         {&vorlane::MediaFileNames::pictureSuffixes(), &vorlane::MediaFileNames::videoSuffixes()}) {
        for (const QString &suffix : *suffixes)
            globs << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    }
    return globs;
}

} // namespace

QStringList Format::pickerNameFilters(bool media) const
{
    //% "All files"
    const QString all = qtTrId("FilePicker.AllFiles") + QStringLiteral(" (*)");
    if (!media)
        return {all};
    //% "Photos and videos"
    const QString pictures = qtTrId("FilePicker.PhotosAndVideos");
    return {pictures + QStringLiteral(" (") + pickerGlobs(true).join(u' ') + u')', all};
}

QUrl Format::pickerFolder(bool media) const
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    // An empty path is ruled out first, because QDir takes it as the current directory, which
    // would pass exists().
    const bool usePictures = media && !pictures.isEmpty() && QDir(pictures).exists();
    return QUrl::fromLocalFile(usePictures ? pictures : QDir::homePath());
}

QUrl Format::pickerFirstEntry(bool media) const
{
    const QDir folder(pickerFolder(media).toLocalFile());
    const QDir::SortFlags order = QDir::Name | QDir::IgnoreCase;
    QStringList entries = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, order);
    // Folders win: files are listed only when there is no subfolder, and an empty URL means
    // neither was found.
    if (entries.isEmpty())
        entries = folder.entryList(pickerGlobs(media), QDir::Files, order);
    return entries.isEmpty() ? QUrl()
                             : QUrl::fromLocalFile(folder.absoluteFilePath(entries.first()));
}
