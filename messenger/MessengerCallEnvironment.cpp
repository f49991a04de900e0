/*
 * Forwards the call code's questions and requests to the messenger's managers, keeping no state
 * beyond their four pointers. Addresses come from the API client, which is fetched from the
 * network manager on each call and not held here; key hashes, time, ids and call messages go
 * through the message manager. None of the pointers is tested, so all four must be valid before
 * the first use.
 */
#include "messenger/MessengerCallEnvironment.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "contacts/ContactManager.h"
#include "groups/GroupManager.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/OwnKeyHashes.h"

#include "proto/call.qpb.h"

namespace vorlane {

MessengerCallEnvironment::MessengerCallEnvironment(MessageManager *messages,
                                                   ContactManager *contacts, GroupManager *groups,
                                                   NetworkManager *net)
    : m_messages(messages), m_contacts(contacts), m_groups(groups), m_net(net)
{ }

QString MessengerCallEnvironment::channelAddress() const
{
    return m_net->api()->longPollUrl();
}

QString MessengerCallEnvironment::serverAddress() const
{
    return m_net->api()->serverUrl();
}

QString MessengerCallEnvironment::myPkHash(bool urlSafe) const
{
    return m_messages->keyHashes().myPkHash(urlSafe);
}

QByteArray MessengerCallEnvironment::selfPkHash(bool urlSafe) const
{
    return m_messages->keyHashes().selfPkHash(urlSafe);
}

qint64 MessengerCallEnvironment::currentMSecs()
{
    return m_messages->getCurrentMSecs();
}

qint64 MessengerCallEnvironment::nextCallId(qint64 now)
{
    // Call records draw their ids from the LocalIds::Messages sequence; the time comes from the
    // caller and is not read here.
    return m_messages->localIds()->next(LocalIds::Messages, now);
}

void MessengerCallEnvironment::sendCallMessage(const Proto::Call &call)
{
    // The message manager takes a shared pointer, so the call is copied into a new heap object;
    // the caller may change or drop its own afterwards.
    m_messages->sendCallMessage(QSharedPointer<Proto::Call>::create(call));
}

void MessengerCallEnvironment::removeCallMessage(const QString &callId)
{
    m_messages->removeCallMessage(callId);
}

void MessengerCallEnvironment::refreshGroups()
{
    m_groups->loadGroups(false, QString());
}

bool MessengerCallEnvironment::isNewContact(const QString &pkHash) const
{
    return m_contacts->isNewContact(pkHash);
}

void MessengerCallEnvironment::addUnknownContact(const QString &pkHash, int kind)
{
    m_contacts->addUnknownContact(pkHash, kind);
}

void MessengerCallEnvironment::markSeen(const QString &pkHash, qint64 time)
{
    m_contacts->updateLastSeen(pkHash, time);
}

} // namespace vorlane
