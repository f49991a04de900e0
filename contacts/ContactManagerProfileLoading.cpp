/*
 * Loads user profiles from the server and merges them into the local tables. The load methods
 * differ in whom they ask for, but each sends its request through sendProfileRequest, which queues
 * the returned list for parseProfileData. That method opens one transaction, lets applyProfile
 * sort each profile into rows for users, contacts and chats, and writes the collected rows at the
 * end. Only the load by time moves the account's last-update mark, which sets where the next such
 * load starts. Fields a person has edited on a contact are not overwritten by server values.
 */
#include "contacts/ContactManager.h"

#include "api/ApiAnswer.h"
#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/requests/UserRequests.h"
#include "app/account/Account.h"
#include "attachments/avatars/AvatarStorage.h"
#include "contacts/ContactManagerLogging.h"
#include "contacts/PublicKeyCheck.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"
#include "proto/user.qpb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QUuid>

namespace vorlane {

using dwel::persistor::QProtobufPersistObject;

namespace {

// A missing or unreadable time becomes 0, which makes the profile count as the oldest possible and
// leaves the last-update mark where it is.
qint64 profileTime(const QVariant &value)
{
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

// An avatar source the avatar store may fetch: an https address or a file uuid. Anything else
// from the server names no file of ours.
bool isAvatarSource(const QString &avatar)
{
    return avatar.startsWith(QLatin1String("https://")) || !QUuid::fromString(avatar).isNull();
}

// Sends one profile request and hands its profiles to parseProfileData in a later turn.
template<typename Response>
void sendProfileRequest(ContactManager *manager, NetworkManager *net,
                        dwel::network::Request *request, const char *name, bool advance,
                        std::function<void(bool)> done = {})
{
    // The manager may be gone when the reply arrives, so the handler checks this guarded pointer
    // before using it.
    QPointer<ContactManager> self(manager);
    request->onFinished([self, net, request, name, advance, done] {
        if (!self)
            return;
        Response response;
        if (!ApiAnswer::read(net, request, &response, lcContactManager(), name)) {
            if (done)
                done(false);
            return;
        }
        qCDebug(lcContactManager) << "operator()" << name << "result";
        const QVariantList profiles = response.profileList();
        // Queued, so parsing starts only after this handler has returned. The done callback below
        // therefore runs before the profiles are stored and reports only that the answer was read.
        QMetaObject::invokeMethod(
            self, [self, profiles, advance] { self->parseProfileData(profiles, advance); },
            Qt::QueuedConnection);
        if (done)
            done(true);
    });
    net->send(request);
}

// These two adapters give both response types the same profileList(), which the template relies
// on; a single profile becomes a list of one.
struct SingleProfile : GetUserResponse
{
    QVariantList profileList() const { return {profile()}; }
};

struct ProfileList : GetUsersResponse
{
    QVariantList profileList() const { return profiles(); }
};

} // namespace

void ContactManager::loadProfile(const QString &pkHash)
{
    qCDebug(lcContactManager) << "loadProfile"
                              << "GetUserRequest:" << pkHash;
    // The request is dropped, not postponed: nothing here repeats it once the sync has finished.
    if (!syncDone()) {
        qCDebug(lcContactManager) << "loadProfile"
                                  << "Skipping load profile waiting for sync completed";
        return;
    }
    // The account's own hash is sent as an empty id; any other is turned into a version 5 UUID,
    // which is the same each time for the same input.
    const QString id = isSelfPkHash(pkHash) ? QString() : m_net->api()->uuidV5(pkHash);
    sendProfileRequest<SingleProfile>(this, m_net, new GetUserRequest(id), "GetUserRequest", false);
}

void ContactManager::loadProfiles(const QStringList &pkHashList)
{
    // The hashes are normalized first, so that the key lookup and the request use the same
    // spelling.
    QStringList hashes;
    for (const QString &hash : pkHashList)
        hashes.append(QString::fromLatin1(Utils::normalizeBase64Url(hash.toLatin1())));
    qCDebug(lcContactManager) << "loadProfiles"
                              << "GetUsersRequest:" << hashes;
    QList<QByteArray> missing;
    for (const QString &hash : hashes) {
        if (!m_crypto->isHavePubkey(hash.toUtf8()))
            missing.append(hash.toUtf8());
    }
    if (!missing.isEmpty())
        getPubkeys(missing);
    // A load of chosen hashes must not move the last-update mark. With the mark at 100 and one
    // loaded profile dated 500, moving it would make the next load start at 500 and miss another
    // person's change at 300.
    sendProfileRequest<ProfileList>(this, m_net, new GetUsersRequest(QList<QString>(hashes)),
                                    "GetUsersRequest", false);
}

void ContactManager::loadProfiles(bool force)
{
    // A forced load starts from the epoch, sent as 1970-01-01T00:00:00.000Z, and so covers
    // profiles of any age.
    const qint64 since = force ? 0 : m_account->profileLastUpdate();
    const QString lastUpdate
        = QDateTime::fromMSecsSinceEpoch(since, Qt::UTC).toString(Qt::ISODateWithMs);
    qCDebug(lcContactManager) << "loadProfiles"
                              << "GetUsersRequest lastUpdate:" << lastUpdate;
    // Set before sending and cleared only after a successful answer, so a failed load stays marked
    // as pending.
    m_profilesLoadPending = true;
    QPointer<ContactManager> self(this);
    sendProfileRequest<ProfileList>(this, m_net, new GetUsersRequest(lastUpdate), "GetUsersRequest",
                                    true, [self](bool ok) {
                                        if (self && ok)
                                            self->m_profilesLoadPending = false;
                                    });
}

void ContactManager::loadUnknownMemberProfiles(const QString &groupUuid)
{
    qCDebug(lcContactManager) << "loadUnknownMemberProfiles" << groupUuid;
    QStringList unknown;
    for (const auto &object :
         m_db->groupMembers()->loadByField(QStringLiteral("groupUuid"), groupUuid, {}, -1, -1)) {
        const auto member = QProtobufPersistObject::cast<Proto::GroupMember>(object);
        // Members that already have a user row are skipped, as is the account itself, so repeated
        // calls ask only for profiles still lacking.
        if (!member || isMyPkHashText(member->contactPkHash())
            || m_db->users()->loadByUnique(QStringLiteral("pkHash"), member->contactPkHash()))
            continue;
        qCWarning(lcContactManager)
            << "loadUnknownMemberProfiles"
            << "Found unknown member in group" << groupUuid << member->contactPkHash();
        unknown.append(member->contactPkHash());
    }
    if (!unknown.isEmpty())
        loadProfiles(unknown);
}

// Row changes are gathered in three lists and written together at the end. An empty list returns
// at once, without a transaction and without profilesPersisted, so calls waiting for that signal
// keep waiting.
void ContactManager::parseProfileData(const QVariantList &profiles, bool advanceLastUpdate)
{
    qCDebug(lcContactManager) << "parseProfileData"
                              << "size:" << profiles.size() << advanceLastUpdate;
    if (profiles.isEmpty())
        return;
    const auto transaction = m_db->beginWritableTransaction();
    dwel::persistor::Persistor::ObjectPtrVector users;
    dwel::persistor::Persistor::ObjectPtrVector contacts;
    dwel::persistor::Persistor::ObjectPtrVector chats;
    // New users get consecutive ids above any local id handed out so far. With the clock at 1000
    // and m_lastLocalId at 1004, two new users get 1005 and 1006, and m_lastLocalId becomes 1006;
    // with no new user it stays 1004.
    qint64 nextUserId = std::max(QDateTime::currentMSecsSinceEpoch(), m_lastLocalId + 1);
    // Starting from the stored mark means that a batch of older profiles cannot move it back.
    qint64 maxUpdate = m_account->profileLastUpdate();
    for (const QVariant &entry : profiles)
        applyProfile(entry.toMap(), advanceLastUpdate, &nextUserId, &maxUpdate, &users, &contacts,
                     &chats);
    m_lastLocalId = std::max(m_lastLocalId, nextUserId - 1);
    // persist() is also false for rows that did not change; a failed write is logged there.
    m_db->wusers()->persist(users);
    m_db->wcontacts()->persist(contacts);
    m_db->wchats()->persist(chats);
    m_db->endWritableTransaction(transaction, true);
    if (advanceLastUpdate)
        m_account->setProfileLastUpdate(maxUpdate);
    // Must come after the transaction has ended: persistContactAndChat may be waiting for this
    // signal and opens its own transaction.
    emit profilesPersisted();
    if (m_profilesLoadPending)
        m_pendingProfileUpdates.clear();
}

// Merges one server profile into the local rows. The map is taken by value because it is adjusted
// on the way. A key missing from it leaves the stored field alone, while a key with an empty value
// can overwrite it. Changed rows are only appended to the lists; the caller writes them.
void ContactManager::applyProfile(QVariantMap map, bool advanceLastUpdate, qint64 *nextUserId,
                                  qint64 *maxUpdate,
                                  dwel::persistor::Persistor::ObjectPtrVector *users,
                                  dwel::persistor::Persistor::ObjectPtrVector *contacts,
                                  dwel::persistor::Persistor::ObjectPtrVector *chats)
{
    const QString nameKey = QStringLiteral("name");
    const QString orgKey = QStringLiteral("organisation");
    const QString positionKey = QStringLiteral("position");
    const QString avatarKey = QStringLiteral("avatar");
    const QString timeKey = QStringLiteral("time_profile_update");
    // The hash names rows, key files and avatar files: only a real hash, in the stored form.
    const QString fingerprint
        = Utils::normalizePkHash(map.value(QStringLiteral("fingerprint")).toString());
    if (fingerprint.isEmpty()) {
        qCWarning(lcContactManager) << "parseProfileData"
                                    << "Profile without a valid fingerprint skipped";
        return;
    }
    // Only a name that was sent empty gets the placeholder. A name that was not sent stays absent,
    // so the stored one survives.
    if (map.contains(nameKey) && map.value(nameKey).toString().isEmpty())
        map.insert(nameKey, QCoreApplication::translate("AppMainController", "Unknown contact"));
    if (isSelfPkHash(fingerprint)) {
        // The server lists the account's own profile among the others.
        qCDebug(lcContactManager) << "parseProfileData"
                                  << "Ignoring self profile" << fingerprint;
        return;
    }
    const qint64 time = profileTime(map.value(timeKey));
    const auto held = m_pendingProfileUpdates.constFind(fingerprint);
    // A held update newer than the server's profile wins field by field. If the held one is dated
    // 500 with the name "Ann" and the server's 400 with "An" and a position, the result is "Ann"
    // with the server's position. The variable time was read earlier and stays 400.
    if (held != m_pendingProfileUpdates.cend() && profileTime(held->value(timeKey)) > time) {
        for (auto it = held->cbegin(); it != held->cend(); ++it)
            map.insert(it.key(), it.value());
    }
    if (map.contains(QStringLiteral("public_key"))) {
        const QByteArray der
            = QByteArray::fromBase64(map.value(QStringLiteral("public_key")).toString().toLatin1(),
                                     QByteArray::Base64UrlEncoding);
        // A key inside a profile is filed only under the hash of its own bytes.
        if (publicKeyMatchesHash(der, fingerprint.toLatin1()))
            m_crypto->savePubkey(fingerprint.toLatin1(), der);
        else
            qCWarning(lcContactManager)
                << "parseProfileData"
                << "Refused a key that does not match its hash" << fingerprint;
    }
    const QString name = map.value(nameKey).toString();
    const QString organisation = map.value(orgKey).toString();
    const QString position = map.value(positionKey).toString();
    QString avatar = map.value(avatarKey).toString();
    // Removing the key as well as the value keeps the stored avatar; an empty value left in the
    // map would erase it. An avatar sent empty passes this test and does clear the stored one.
    if (!avatar.isEmpty() && !isAvatarSource(avatar)) {
        qCWarning(lcContactManager) << "parseProfileData"
                                    << "Avatar source refused" << fingerprint;
        avatar.clear();
        map.remove(avatarKey);
    }
    const QString ownId = QString::fromLatin1(Utils::normalizeBase64Url(m_crypto->pkHash()));
    // The account's own data goes into the account object, and the return below keeps it out of
    // the users, contacts and chats tables.
    if (isMyPkHashText(fingerprint)) {
        if (map.contains(nameKey))
            m_account->setUserName(name);
        if (map.contains(orgKey))
            m_account->setUserOrganization(organisation);
        if (map.contains(positionKey))
            m_account->setUserPosition(position);
        if (map.contains(avatarKey)) {
            m_account->setUserAvatar(avatar);
            if (!avatar.isEmpty() && m_avatarStorage)
                m_avatarStorage->downloadImage(avatar, ownId, false, false, false);
        }
        return;
    }
    const auto chatObject
        = m_db->wchats()->loadByUnique(QStringLiteral("contactPkHash"), fingerprint);
    const auto chat = QProtobufPersistObject::cast<Proto::Chat>(chatObject);
    const auto contactObject
        = m_db->wcontacts()->loadByUnique(QStringLiteral("pkHash"), fingerprint);
    const auto contact = QProtobufPersistObject::cast<Proto::Contact>(contactObject);
    auto userObject = m_db->wusers()->loadByUnique(QStringLiteral("pkHash"), fingerprint);
    bool avatarChanged = false;
    // The cast pointer refers to the same object as userObject, so the id and hash set through it
    // are part of the row appended later.
    if (!userObject) {
        userObject = QProtobufPersistObject::create<Proto::User>();
        const auto fresh = QProtobufPersistObject::cast<Proto::User>(userObject);
        fresh->setUserId((*nextUserId)++);
        fresh->setPkHash(fingerprint);
        avatarChanged = !avatar.isEmpty();
    }
    const auto user = QProtobufPersistObject::cast<Proto::User>(userObject);
    // The comparison has to come before setAvatar below, otherwise the old and new values would
    // always match and no changed picture would be downloaded.
    if (!avatarChanged)
        avatarChanged = !avatar.isEmpty() && avatar != user->avatar();
    bool keepPrivateAvatar = true;
    if (contact) {
        // An edited contact name also protects the chat name: the chat is renamed and queued for
        // writing only together with the contact.
        if (map.contains(nameKey) && !contact->nameEdited()) {
            contact->setName(name);
            if (chat) {
                chat->setName(name);
                chats->append(chatObject);
            }
        }
        if (map.contains(orgKey) && !contact->organizationEdited())
            contact->setOrganization(organisation);
        if (map.contains(positionKey) && !contact->positionEdited())
            contact->setPosition(position);
        if (map.contains(avatarKey) && !contact->avatarEdited())
            contact->setAvatar(avatar);
        // Stays true when there is no contact or its avatar was edited; for a contact with an
        // unedited avatar it becomes false.
        keepPrivateAvatar = contact->avatarEdited();
        contacts->append(contactObject);
    }
    // The user row takes the server's values whatever the edited flags say. It thus holds the
    // plain profile, which updateContactInfo falls back on for unedited fields.
    if (map.contains(nameKey))
        user->setName(name);
    if (map.contains(orgKey))
        user->setOrganisation(organisation);
    if (map.contains(positionKey))
        user->setPosition(position);
    if (map.contains(avatarKey))
        user->setAvatar(avatar);
    user->setTimeProfileUpdate(time);
    users->append(userObject);
    if (avatarChanged && m_avatarStorage)
        m_avatarStorage->downloadImage(avatar, fingerprint, true, keepPrivateAvatar, false);
    // Taking the maximum makes the result independent of the order of the profiles: times 300, 500
    // and 400 over a mark of 100 give 500.
    if (advanceLastUpdate)
        *maxUpdate = std::max(*maxUpdate, time);
}

} // namespace vorlane
