#pragma once

#include "contacts/ChatEnvironment.h"

#include <QObject>

namespace vorlane {

class MessageManager;

// The chat manager's view of the message manager: the account's key hashes and the read mark.
// A child of the messenger, made after both managers. GUI thread.
class ChatEnvironmentLink : public QObject, public ChatEnvironment
{
    Q_OBJECT

public:
    ChatEnvironmentLink(MessageManager *messages, QObject *parent);

    bool isMyPkHash(const QString &pkHash) const override;
    QString myPkHash(bool urlEncoded) const override;
    QString selfPkHash(bool urlEncoded) const override;
    void markMessageRead(qint64 messageId) override;

private:
    MessageManager *m_messages;
};

} // namespace vorlane
