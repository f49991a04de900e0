/*
 * Remembers failed previews as text marks in a set guarded by one mutex.
 */
#include "attachments/media/PreviewFailures.h"

#include "proto/attachment.qpb.h"

#include <QDateTime>
#include <QFileInfo>

namespace vorlane {

namespace {

// Id 12 at 320 by 180 with a 5000-byte file starts "12 320x180 5000", followed by the modification
// time. A rewritten file gets another mark, so the old failure no longer matches.
QString failureMark(const Proto::Attachment &record, const QSize &size)
{
    const QFileInfo info(record.encryptedPath());
    return QStringLiteral("%1 %2x%3 %4 %5")
        .arg(record.attachmentId())
        .arg(size.width())
        .arg(size.height())
        .arg(info.size())
        .arg(info.lastModified().toMSecsSinceEpoch());
}

} // namespace

bool PreviewFailures::contains(const Proto::Attachment &record, const QSize &size) const
{
    QMutexLocker locker(&m_lock);
    return m_marks.contains(failureMark(record, size));
}

void PreviewFailures::insert(const Proto::Attachment &record, const QSize &size)
{
    QMutexLocker locker(&m_lock);
    m_marks.insert(failureMark(record, size));
}

} // namespace vorlane
