#pragma once

#include "proto/attachment.qpb.h"

#include <QByteArray>
#include <QList>
#include <QSharedPointer>
#include <QVariantMap>

namespace vorlane {

// Turns one "documents" entry of an incoming message into a Proto::Attachment describing the
// encrypted file on the server, left Loading for the attachment pipeline. The sub-record follows
// the message's kind; an image or a video keeps its preview chunk, shrunk. A preview index that
// names no chunk of the packet costs the attachment its preview only. File names and keys are
// never logged. GUI thread; category "AttacmentParser".
// The message parser stores the records with their message, in its transaction.
class AttacmentParser
{
public:
    // The record of the entry, not stored; its file name without direction controls and
    // within what a file system's name holds (dwel::text::boundedFileName).
    static QSharedPointer<Proto::Attachment>
    makeAttachment(const QVariantMap &entry, const QString &messageType, qint64 attachmentId,
                   qint64 messageId, qint64 messageTime, const QList<QByteArray> &chunks);
    // The picture scaled to fit 96 x 96 (aspect kept, fast transformation) as JPEG; empty for
    // bytes that are no picture.
    static QByteArray scaledPreviewData(const QByteArray &picture);
};

} // namespace vorlane
