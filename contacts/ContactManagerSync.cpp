/*
 * Keeps contacts, presence and the user's own profile in step with the server. Login and the end
 * of the sync both lead to initialize(), which seeds the activity poll and loads profiles, the
 * blocklist and friend requests. From then on, insert and remove notices keep the poll's contact
 * set current, updateContacts() fetches last-seen times, and long-poll messages bring single
 * changes. Database writes for presence run in one writable transaction, so contacts and group
 * members change together.
 */
#include "contacts/ContactManager.h"

#include "api/ApiAnswer.h"
#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/requests/ContactRequests.h"
#include "app/account/Account.h"
#include "attachments/avatars/AvatarStorage.h"
#include "contacts/ContactActivityPoll.h"
#include "contacts/ContactManagerLogging.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/contact.qpb.h"
#include "proto/friendrequest.qpb.h"
#include "proto/group.qpb.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace vorlane {

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

// Starts the loading only if the sync is already done; otherwise onSyncCompleted() does it, with
// force set.
void ContactManager::onLoggedIn()
{
    qCDebug(lcContactManager) << "onLoggedIn";
    if (syncDone())
        initialize(false);
}

// After the general start, it also loads the profiles of group members, who need not be contacts.
// The user's own hash is left out.
void ContactManager::onSyncCompleted()
{
    qCDebug(lcContactManager) << "onSyncCompleted";
    initialize(true);
    QStringList members;
    for (const auto &object : m_db->groupMembers()->load({}, {}, -1, -1)) {
        const auto member = QProtobufPersistObject::cast<Proto::GroupMember>(object);
        if (member && !isMyPkHashText(member->contactPkHash()))
            members.append(member->contactPkHash());
    }
    // Splits the list into requests of at most kPageSize hashes. If the page were 100, 250 members
    // would give offsets 0, 100 and 200, the last with 50 hashes; an empty list sends nothing.
    for (int offset = 0; offset < members.size(); offset += kPageSize)
        loadProfiles(members.mid(offset, kPageSize));
}

void ContactManager::initialize(bool force)
{
    qCDebug(lcContactManager) << "initialize";
    // Maps contact id to hash because onContactsRemoved() receives only ids, so the poll has to
    // find its entry by id.
    QHash<qint64, QString> known;
    for (const auto &object : m_db->contacts()->load({}, {}, -1, -1)) {
        if (const auto contact = QProtobufPersistObject::cast<Proto::Contact>(object))
            known.insert(contact->contactId(), contact->pkHash());
    }
    m_activityPoll->start(known);
    loadProfiles(force);
    updateBlocklist();
    loadFriendsRequest(force, kPageSize);
}

void ContactManager::onContactsInserted(const dwel::persistor::Persistor::ObjectPtrVector &objs)
{
    for (const auto &object : objs) {
        if (const auto contact = QProtobufPersistObject::cast<Proto::Contact>(object))
            m_activityPoll->addContact(contact->contactId(), contact->pkHash());
    }
}

void ContactManager::onContactsRemoved(const dwel::persistor::Persistor::ObjectIdVector &objIds)
{
    for (const QVariant &id : objIds)
        m_activityPoll->removeContact(id.toLongLong());
}

void ContactManager::updateContacts(const QList<QString> &pkHashes)
{
    qCDebug(lcContactManager) << "updateContacts" << pkHashes.size();
    auto *request = new PostContactsRequest(pkHashes);
    // The answer may arrive after the manager is destroyed; the guarded pointer turns the callback
    // into a no-op then.
    QPointer<ContactManager> self(this);
    request->onFinished([self, request] {
        if (!self)
            return;
        PostContactsResponse response;
        if (ApiAnswer::read(self->m_net, request, &response, lcContactManager(),
                            "PostContactsRequest")) {
            qCDebug(lcContactManager) << "operator()"
                                      << "PostContactsRequest result";
            self->onContactsAnswered(response.contacts());
        }
        // Reached after a failed request as well as a good one, so the poll learns that its
        // request is over in both cases.
        self->m_activityPoll->answered();
    });
    m_net->send(request);
}

// Takes a map from contact hash to an ISO time text and raises the stored last-seen times. Hashes
// without a contact row are ignored, as the query returns only stored rows.
void ContactManager::onContactsAnswered(const QVariantHash &fingerprints)
{
    if (fingerprints.isEmpty())
        return;
    const auto transaction = m_db->beginWritableTransaction();
    dwel::persistor::Persistor::ObjectPtrVector changed;
    QHash<QString, qint64> seen;
    const auto condition = ConditionUtil::makeIn(QStringLiteral("pkHash"), fingerprints.keys());
    for (const auto &object : m_db->wcontacts()->load(condition, {}, -1, -1)) {
        const auto contact = QProtobufPersistObject::cast<Proto::Contact>(object);
        if (!contact)
            continue;
        const QDateTime time = QDateTime::fromString(
            fingerprints.value(contact->pkHash()).toString(), Qt::ISODateWithMs);
        // An unreadable time never raises a stored one.
        if (!time.isValid() || contact->lastSeen() >= time.toMSecsSinceEpoch())
            continue;
        // Only a strictly newer time gets this far. With 5000 stored, an answer of 5000 leaves the
        // row out of the write, while 6000 updates it and also enters it in seen for the group
        // member pass.
        contact->setLastSeen(time.toMSecsSinceEpoch());
        changed.append(object);
        seen.insert(contact->pkHash(), contact->lastSeen());
    }
    m_db->wcontacts()->persist(changed, 1);
    // Group member rows hold their own copy of the last-seen time, so the new value is copied to
    // the rows of those contacts that have just changed, in the same transaction.
    if (!seen.isEmpty()) {
        dwel::persistor::Persistor::ObjectPtrVector members;
        const auto inSeen = ConditionUtil::makeIn(QStringLiteral("contactPkHash"), seen.keys());
        for (const auto &object : m_db->wgroupMembers()->load(inSeen, {}, -1, -1)) {
            const auto member = QProtobufPersistObject::cast<Proto::GroupMember>(object);
            if (!member)
                continue;
            member->setLastSeen(seen.value(member->contactPkHash()));
            members.append(object);
        }
        m_db->wgroupMembers()->persist(members);
    }
    m_db->endWritableTransaction(transaction, true);
}

void ContactManager::onFocusWindowChanged(bool windowActive)
{
    qCDebug(lcContactManager) << "onFocusWindowChanged" << windowActive;
    m_activityPoll->setWindowActive(windowActive);
}

// The poll decides whether the reconnect calls for a refresh; when it declines, neither list is
// requested. Friend requests are loaded without force here, unlike after a completed sync.
void ContactManager::onReconnected()
{
    if (!m_activityPoll->resumeAfterReconnect())
        return;
    updateBlocklist();
    loadFriendsRequest(false, kPageSize);
}

void ContactManager::onProfileInfoReceived(const QString &name, const QString &organisation,
                                           const QString &position, const QString &avatar)
{
    qCDebug(lcContactManager) << "onProfileInfoReceived" << !name.isEmpty()
                              << !organisation.isEmpty() << !position.isEmpty()
                              << !avatar.isEmpty();
    // Before the sync is finished, the received profile is dropped whole: nothing is stored and
    // nothing is sent back.
    if (!syncFinished()) {
        qCWarning(lcContactManager) << "onProfileInfoReceived"
                                    << "Sync not completed, profile update skipped";
        return;
    }
    // A profile without a name is taken as not filled in on the server, so the local name,
    // organisation and position are sent up instead of being overwritten with empty values.
    if (name.isEmpty()) {
        sendMyProfile(m_account->userName(), m_account->userOrganization(),
                      m_account->userPosition(), QString());
        return;
    }
    // This comparison has to come before setUserAvatar() below; once the new value is stored, the
    // two would be equal and the image would not be downloaded.
    if (!avatar.isEmpty() && avatar != m_account->userAvatar() && m_avatarStorage)
        m_avatarStorage->downloadImage(
            avatar, QString::fromLatin1(Utils::normalizeBase64Url(m_crypto->pkHash())), false, true,
            false);
    m_account->setUserName(name);
    m_account->setUserOrganization(organisation);
    m_account->setUserPosition(position);
    m_account->setUserAvatar(avatar);
}

// Dispatches a pushed message by its "why" field. Malformed JSON yields an empty object, whose
// empty "why" matches no branch, so it is ignored.
void ContactManager::onLongPollMessageReceived(const QByteArray &message)
{
    const QJsonObject object = QJsonDocument::fromJson(message).object();
    const QString why = object.value(QStringLiteral("why")).toString();
    if (why == QLatin1String("blocks_list_update")) {
        updateBlocklist();
    } else if (why == QLatin1String("profile_update")) {
        const QString fingerprint
            = Utils::normalizePkHash(object.value(QStringLiteral("fingerprint")).toString());
        if (fingerprint.isEmpty())
            return;
        QVariantMap map = object.toVariantMap();
        const QString time = QStringLiteral("time_profile_update");
        const QString last = QStringLiteral("last_update");
        // Renames last_update to time_profile_update before the map is parsed or parked. A message
        // that already has time_profile_update keeps both fields unchanged.
        if (!map.contains(time) && map.contains(last))
            map.insert(time, map.take(last));
        // While a profile load is still running, the update is parked under its fingerprint
        // instead of being parsed at once.
        if (m_profilesLoadPending)
            m_pendingProfileUpdates.insert(fingerprint, map);
        else
            parseProfileData({map}, true);
    } else if (why == QLatin1String("profile")) {
        // Each field is tested for presence, not for content: a push with only "position" leaves
        // the name alone, while a present but empty "name" sets an empty name.
        if (object.contains(QStringLiteral("name")))
            m_account->setUserName(object.value(QStringLiteral("name")).toString());
        if (object.contains(QStringLiteral("organisation")))
            m_account->setUserOrganization(object.value(QStringLiteral("organisation")).toString());
        if (object.contains(QStringLiteral("position")))
            m_account->setUserPosition(object.value(QStringLiteral("position")).toString());
        if (object.contains(QStringLiteral("avatar"))) {
            const QString avatar = object.value(QStringLiteral("avatar")).toString();
            if (avatar != m_account->userAvatar() && !avatar.isEmpty() && m_avatarStorage)
                m_avatarStorage->downloadImage(
                    avatar, QString::fromLatin1(Utils::normalizeBase64Url(m_crypto->pkHash())),
                    false, false, false);
            m_account->setUserAvatar(avatar);
        }
    } else if (why == QLatin1String("friend_request")) {
        parseFriendRequests({object.toVariantMap()}, true);
    }
}

// Counts afresh from the database instead of adjusting the old number, so repeated calls cannot
// make it drift. A request counts when it is addressed to the user, pending and not temporarily
// hidden. The signal is emitted even if the number is unchanged.
void ContactManager::recountNewRequests()
{
    const auto toMe = ConditionUtil::make(QStringLiteral("receiverPkHash"), myPkHash(true),
                                          ConditionUtil::Equal);
    const auto pending = ConditionUtil::make(QStringLiteral("status"), QStringLiteral("pending"),
                                             ConditionUtil::Equal);
    const auto shown
        = ConditionUtil::make(QStringLiteral("temporarilyHidden"), true, ConditionUtil::NotEqual);
    m_newRequestsCount = int(m_db->friendRequests()->loadCount(
        ConditionUtil::unionAll({&toMe, &pending, &shown}, ConditionUtil::And)));
    emit newRequestsCountChanged(m_newRequestsCount);
}

} // namespace vorlane
