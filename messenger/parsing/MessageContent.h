#pragma once

#include "persistor/PersistableObject.h"

#include <QList>
#include <QObject>
#include <QString>

namespace vorlane {

// What an outgoing message says: its text, the message it answers, the files to send and the
// stored messages to forward. Holds values and announces changes; no work, no storage. Setters
// emit only on a changed value, except setAttachments, which always emits. The attachment
// previews (AttachmentPreview objects of the attachment layer, held as QObject so that this layer
// stays below it) and forwarded records are not owned. GUI thread.
class MessageContent : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QString replyMessageId READ replyMessageId WRITE setReplyMessageId NOTIFY
                   replyMessageIdChanged)
    Q_PROPERTY(QList<QObject *> attachments READ attachments WRITE setAttachments NOTIFY
                   attachmentsChanged)
    Q_PROPERTY(QList<dwel::persistor::PersistableObjectPtr> forwardMessageObjects READ
                   forwardMessageObjects WRITE setForwardMessageObjects NOTIFY
                       forwardMessageObjectsChanged)

public:
    explicit MessageContent(QObject *parent = nullptr);

    QString text() const { return m_text; }
    // The remote id of the message answered as decimal text; "0" or "" for none.
    QString replyMessageId() const { return m_replyMessageId; }
    QList<QObject *> attachments() const { return m_attachments; }
    QList<dwel::persistor::PersistableObjectPtr> forwardMessageObjects() const
    {
        return m_forwardMessageObjects;
    }
    // Whether there is anything to send: text, a file or a forward.
    bool hasContent() const;

    void setText(const QString &text);
    void setReplyMessageId(const QString &replyMessageId);
    void setAttachments(const QList<QObject *> &attachments);
    // Changed when the length differs or any position holds another record (pointer identity).
    void setForwardMessageObjects(const QList<dwel::persistor::PersistableObjectPtr> &objects);

signals:
    void textChanged(const QString &text);
    void replyMessageIdChanged(const QString &replyMessageId);
    void attachmentsChanged(const QList<QObject *> &attachments);
    void forwardMessageObjectsChanged(const QList<dwel::persistor::PersistableObjectPtr> &objects);

private:
    QString m_text;
    QString m_replyMessageId;
    QList<QObject *> m_attachments;
    QList<dwel::persistor::PersistableObjectPtr> m_forwardMessageObjects;
};

} // namespace vorlane
