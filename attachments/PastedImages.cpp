#include "attachments/AttachmentLogging.h"
#include "attachments/AttachmentRecords.h"
#include "attachments/FileManager.h"
#include "attachments/SafeFileNames.h"

#include <QDateTime>
#include <QFile>
#include <QImage>

namespace vorlane {

QString FileManager::saveImage(const QImage &image) const
{
    // Named to the second; a second paste in the same second gets a numbered name so that an
    // image still waiting to be sent is never replaced.
    const QString name = QStringLiteral("image_")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss"))
        + QStringLiteral(".jpg");
    const QString path = SafeFileNames::freeName(m_folder, name);
    if (image.isNull() || !image.save(path, "JPEG")) {
        qCWarning(lcFileManager) << "saveImage"
                                 << "cannot write the pasted image";
        QFile::remove(path);
        return {};
    }
    AttachmentRecords::makePrivate(path);
    return path;
}

} // namespace vorlane
