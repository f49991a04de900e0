/*
 * Connects the messenger's managers with the code that shows contacts, calls and attachments.
 * Events flow outwards through m_infoEvents, which repeats signals of the loading and call
 * managers; requests flow inwards through small methods that pass them to the contact, message,
 * file or loading manager. Those requests test their manager first, so without it they do nothing
 * or return false.
 */
#include "messenger/Messenger.h"

#include "attachments/FileManager.h"
#include "attachments/LoadingManager.h"
#include "calls/CallManager.h"
#include "contacts/ContactManager.h"
#include "groups/support/SupportManager.h"
#include "messenger/MessengerLogging.h"
#include "messenger/messages/MessageManager.h"

namespace vorlane {

void Messenger::connectInfoEvents()
{
    // The loading and call managers and m_infoEvents must exist by now, since connecting a null
    // object makes no connection. A second run would connect everything again and deliver each
    // event twice.
    connect(m_loadingManager, &LoadingManager::attachmentError, m_infoEvents,
            &InfoEvents::attachmentError);
    // What the call participants model follows of the calls.
    const auto closed = [events = m_infoEvents](Peer *, const QString &sessionId) {
        // The captured pointer stays usable because m_infoEvents is also the context object of
        // both connections: Qt drops them when it is destroyed.
        emit events->callSessionClosed(sessionId);
    };
    // An ended session and an outgoing one that met a busy user are both reported as closed, with
    // only the session id passed on.
    connect(m_calls, &CallManager::callSessionEnded, m_infoEvents, closed);
    connect(m_calls, &CallManager::outgoingCallSessionUserBusy, m_infoEvents, closed);
    connect(m_calls, &CallManager::participantJoined, m_infoEvents,
            &InfoEvents::callParticipantJoined);
    connect(m_calls, &CallManager::participantLeaved, m_infoEvents,
            &InfoEvents::callParticipantLeft);
    connect(m_calls, &CallManager::participantSpeakingChanged, m_infoEvents,
            &InfoEvents::callParticipantSpeakingChanged);
    connect(m_calls, &CallManager::participantHasVideoChanged, m_infoEvents,
            &InfoEvents::callParticipantHasVideoChanged);
}

QString Messenger::supportKeyHash() const
{
    return SupportManager::supportPkHash();
}

void Messenger::requestProfile(const QString &pkHash)
{
    if (m_contacts)
        m_contacts->loadProfile(pkHash);
}

void Messenger::publishOwnProfile(const QString &name, const QString &organization,
                                  const QString &position)
{
    if (m_contacts)
        m_contacts->sendMyProfile(name, organization, position, QString());
}

void Messenger::storeEditedFields(const QString &pkHash, bool name, bool organization,
                                  bool position)
{
    if (m_contacts)
        m_contacts->updateEditedFields(pkHash, name, organization, position);
}

void Messenger::storeEditedAvatar(const QString &pkHash, bool avatarEdited)
{
    if (m_contacts)
        m_contacts->updateEditedAvatar(pkHash, avatarEdited);
}

void Messenger::sendContactToOwnDevices(const QJsonObject &contact, bool update)
{
    if (m_messages)
        m_messages->sendContact(contact, update);
}

void Messenger::sendContactAvatarToOwnDevices(const QJsonObject &avatar)
{
    if (m_messages)
        m_messages->sendContactAvatar(avatar);
}

bool Messenger::reloadAttachment(qint64 attachmentId)
{
    // The file manager takes the id as decimal text, so 42 is passed as "42".
    return m_files && m_files->reloadAttachment(QString::number(attachmentId));
}

bool Messenger::transferError(qint64 attachmentId, int *errorCode, QString *category) const
{
    // Without a loading manager the result is false and neither errorCode nor category is written.
    return m_loadingManager && m_loadingManager->lastError(attachmentId, errorCode, category);
}

} // namespace vorlane
