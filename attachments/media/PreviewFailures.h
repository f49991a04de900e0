#pragma once

#include <QMutex>
#include <QSet>
#include <QSize>
#include <QString>

namespace Proto {
class Attachment;
}

namespace vorlane {

// Attachments whose preview could not be made at a size, remembered in memory for the
// encrypted file as it is now, so that they are not decrypted and decoded again at every
// request while nothing is cached for them; a file downloaded again is tried again. Any thread.
class PreviewFailures
{
public:
    bool contains(const Proto::Attachment &record, const QSize &size) const;
    void insert(const Proto::Attachment &record, const QSize &size);

private:
    mutable QMutex m_lock;
    QSet<QString> m_marks;
};

} // namespace vorlane
