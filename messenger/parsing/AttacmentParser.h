#pragma once

#include "proto/attachment.qpb.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QVariantMap>

class DatabaseManager;

namespace vorlane {

// Turns one "documents" entry of an incoming message into a Proto::Attachment describing the
// encrypted file on the server, left Loading for the attachment pipeline. The sub-record follows
// the message's kind; an image or a video keeps its preview chunk, shrunk. A preview index that
// names no chunk of the packet costs the attachment its preview only. File names and keys are
// never logged. GUI thread; category "AttacmentParser".
class AttacmentParser : public QObject
{
    Q_OBJECT

public:
    explicit AttacmentParser(DatabaseManager *database);

    // makeAttachment, then stored in the writable attachments table (an existing attachmentId is
    // updated); the outcome of the write is not reported.
    QSharedPointer<Proto::Attachment>
    parseAttachment(const QVariantMap &entry, const QString &messageType, qint64 attachmentId,
                    qint64 messageId, qint64 messageTime, const QList<QByteArray> &chunks);
    // The record of the entry, not stored.
    static QSharedPointer<Proto::Attachment>
    makeAttachment(const QVariantMap &entry, const QString &messageType, qint64 attachmentId,
                   qint64 messageId, qint64 messageTime, const QList<QByteArray> &chunks);
    // The picture scaled to fit 96 x 96 (aspect kept, fast transformation) as JPEG; empty for
    // bytes that are no picture.
    static QByteArray scaledPreviewData(const QByteArray &picture);

private:
    DatabaseManager *m_database;
};

} // namespace vorlane
