#pragma once

#include "models/MessageInfo.h"
#include "models/QuotedMessage.h"
#include "models/SharedInfoHandle.h"

#include <QString>

// The message a reply quotes: the reply's "replyMessageId" and parties, as its item shows them.
// The hold waits for the document to set them all.
class SharedQuotedMessageInfo : public SharedInfoHandle
{
    Q_OBJECT
    Q_PROPERTY(QString replyMessageId READ replyMessageId WRITE setReplyMessageId NOTIFY
                   replyMessageIdChanged)
    Q_PROPERTY(QString groupUuid READ groupUuid WRITE setGroupUuid NOTIFY groupUuidChanged)
    Q_PROPERTY(
        QString senderPkHash READ senderPkHash WRITE setSenderPkHash NOTIFY senderPkHashChanged)
    Q_PROPERTY(QString receiverPkHash READ receiverPkHash WRITE setReceiverPkHash NOTIFY
                   receiverPkHashChanged)
    Q_PROPERTY(MessageInfo *info READ info NOTIFY infoChanged)

public:
    explicit SharedQuotedMessageInfo(QObject *parent = nullptr);

    QString replyMessageId() const { return m_replyMessageId; }
    void setReplyMessageId(const QString &id);
    QString groupUuid() const { return m_reply.groupUuid; }
    void setGroupUuid(const QString &uuid);
    QString senderPkHash() const { return m_reply.senderPkHash; }
    void setSenderPkHash(const QString &pkHash);
    QString receiverPkHash() const { return m_reply.receiverPkHash; }
    void setReceiverPkHash(const QString &pkHash);
    MessageInfo *info() const;

    void classBegin() override;
    void componentComplete() override;

signals:
    void replyMessageIdChanged();
    void groupUuidChanged();
    void senderPkHashChanged();
    void receiverPkHashChanged();
    void infoChanged();

protected:
    InfoObject *holdFrom(InfoCache &cache, const QString &key) override;
    void objectChanged() override { emit infoChanged(); }

private:
    // A new key from the values, once the document set them (at once outside a document).
    void rekey();

    QString m_replyMessageId;
    QuotedMessage::Reply m_reply;
    bool m_complete = true;
};
