#include "format/Format.h"

#include "messenger/parsing/MediaFileNames.h"

#include <QDir>
#include <QStandardPaths>

QStringList Format::mediaNameFilters() const
{
    QStringList globs;
    for (const QStringList *suffixes :
         {&vorlane::MediaFileNames::pictureSuffixes(), &vorlane::MediaFileNames::videoSuffixes()}) {
        for (const QString &suffix : *suffixes)
            globs << QStringLiteral("*.") + suffix << QStringLiteral("*.") + suffix.toUpper();
    }
    //% "Photos and videos"
    const QString media = qtTrId("FilePicker.PhotosAndVideos");
    //% "All files"
    const QString all = qtTrId("FilePicker.AllFiles");
    return {media + QStringLiteral(" (") + globs.join(u' ') + u')', all + QStringLiteral(" (*)")};
}

QUrl Format::pickerFolder(bool media) const
{
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    const bool usePictures = media && !pictures.isEmpty() && QDir(pictures).exists();
    return QUrl::fromLocalFile(usePictures ? pictures : QDir::homePath());
}
