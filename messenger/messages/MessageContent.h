#pragma once

#include "messenger/messages/AttachmentPreview.h"
#include "persistor/PersistableObject.h"

#include <QList>
#include <QObject>
#include <QString>

namespace vorlane {

// What an outgoing message says: its text, the message it answers, the files to send and the
// stored messages to forward. Holds values and announces changes; no work, no storage. Setters
// emit only on a changed value, except setAttachments, which always emits. The files are the
// picker's AttachmentPreview values, in the order they are sent; the forwarded records are not
// owned. GUI thread.
class MessageContent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString replyMessageId READ replyMessageId WRITE setReplyMessageId NOTIFY
                   replyMessageIdChanged)
    Q_PROPERTY(QList<vorlane::AttachmentPreview> attachments READ attachments WRITE setAttachments
                   NOTIFY attachmentsChanged)
    Q_PROPERTY(QList<dwel::persistor::PersistableObjectPtr> forwardMessageObjects READ
                   forwardMessageObjects WRITE setForwardMessageObjects NOTIFY
                       forwardMessageObjectsChanged)

public:
    explicit MessageContent(QObject *parent = nullptr);

    QString text() const { return m_text; }
    // The remote id of the message answered as decimal text; "0" or "" for none.
    QString replyMessageId() const { return m_replyMessageId; }
    QList<AttachmentPreview> attachments() const { return m_attachments; }
    QList<dwel::persistor::PersistableObjectPtr> forwardMessageObjects() const
    {
        return m_forwardMessageObjects;
    }
    // Whether there is anything to send: text, a file or a forward.
    bool hasContent() const;

    void setText(const QString &text);
    void setReplyMessageId(const QString &replyMessageId);
    void setAttachments(const QList<vorlane::AttachmentPreview> &attachments);
    // Changed when the length differs or any position holds another record (pointer identity).
    void setForwardMessageObjects(const QList<dwel::persistor::PersistableObjectPtr> &objects);

signals:
    void textChanged(const QString &text);
    void replyMessageIdChanged(const QString &replyMessageId);
    void attachmentsChanged(const QList<vorlane::AttachmentPreview> &attachments);
    void forwardMessageObjectsChanged(const QList<dwel::persistor::PersistableObjectPtr> &objects);

private:
    QString m_text;
    QString m_replyMessageId;
    QList<AttachmentPreview> m_attachments;
    QList<dwel::persistor::PersistableObjectPtr> m_forwardMessageObjects;
};

} // namespace vorlane
