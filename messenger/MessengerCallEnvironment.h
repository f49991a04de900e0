#pragma once

#include "calls/CallContactBook.h"
#include "calls/CallEnvironment.h"
#include "calls/CallHistoryEnvironment.h"

namespace vorlane {

class ContactManager;
class GroupManager;
class MessageManager;
class NetworkManager;

// The calls' view of the running messenger: the server's addresses, the user's key hashes and
// the corrected clock for the transports; record ids, call messages and the group refresh for
// the call manager; and the contact list. Not owning; the messenger keeps the objects alive
// while the call manager lives. GUI thread.
class MessengerCallEnvironment : public calls::CallEnvironment,
                                 public calls::CallHistoryEnvironment,
                                 public calls::CallContactBook
{
public:
    MessengerCallEnvironment(MessageManager *messages, ContactManager *contacts,
                             GroupManager *groups, NetworkManager *net);

    QString channelAddress() const override;
    QString serverAddress() const override;
    QString myPkHash(bool urlSafe) const override;
    QByteArray selfPkHash(bool urlSafe) const override;
    qint64 currentMSecs() override;

    qint64 nextCallId(qint64 now) override;
    void sendCallMessage(const Proto::Call &call) override;
    void removeCallMessage(const QString &callId) override;
    void refreshGroups() override;

    bool isNewContact(const QString &pkHash) const override;
    void addUnknownContact(const QString &pkHash, int kind) override;
    void markSeen(const QString &pkHash, qint64 time) override;

private:
    MessageManager *m_messages;
    ContactManager *m_contacts;
    GroupManager *m_groups;
    NetworkManager *m_net;
};

} // namespace vorlane
