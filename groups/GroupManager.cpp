/*
 * Connects the group manager to the login, push and key events of its peers and supplies the
 * helpers that look up identities and build database rows. Pushes are sorted by their "why" field
 * and passed to a parser. Group structures that lack participants' keys sit in m_pendingGroups;
 * each batch of saved keys makes the manager check them again and create those that are complete.
 * The row builders only fill in objects and take ids; storing them is up to the caller.
 */
#include "groups/GroupManager.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/account/Account.h"
#include "contacts/ContactManager.h"
#include "contacts/LocalRowIds.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "groups/GroupEnvironment.h"
#include "groups/GroupManagerLogging.h"
#include "messenger/parsing/Base64Utils.h"
#include "persistor/QProtobufPersistObject.h"
#include "sync/SyncManager.h"

#include "proto/chat.qpb.h"
#include "proto/friendrequest.qpb.h"
#include "proto/group.qpb.h"
#include "proto/user.qpb.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QUuid>

#include <algorithm>

Q_LOGGING_CATEGORY(lcGroupManager, "groupmanager")

namespace vorlane {

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

// account and net must not be null, as both are used here; contacts and sync may be, and their
// signals are then left unconnected.
GroupManager::GroupManager(Account *account, DatabaseManager *db, NetworkManager *net,
                           AvatarStorage *avatarStorage, ContactManager *contacts,
                           SyncManager *sync, QObject *parent)
    : QObject(parent), m_account(account), m_db(db), m_net(net), m_avatarStorage(avatarStorage),
      m_contacts(contacts), m_sync(sync),
      m_pendingKeys(account->path(QStringLiteral("pending_groups.json")))
{
    ApiClient *api = m_net->api();
    connect(api, &ApiClient::loggedIn, this, &GroupManager::onLoggedIn);
    connect(api, &ApiClient::wsReconnected, this, &GroupManager::onReconnected);
    connect(api, &ApiClient::longPollMessageReceived, this,
            &GroupManager::onLongPollMessageReceived);
    if (m_contacts) {
        connect(m_contacts, &ContactManager::pubKeysSaved, this, &GroupManager::onPubKeysSaved);
        connect(m_contacts, &ContactManager::pubkeyRequestError, this,
                &GroupManager::onPubkeyRequestError);
        // This signal names a single key, so it is wrapped in a list to share the path of the
        // failed key requests.
        connect(m_contacts, &ContactManager::pubKeyNotExists, this,
                [this](const QByteArray &pkHash) { dropWaitingCreations({pkHash}); });
    }
    if (m_sync)
        connect(m_sync, &SyncManager::syncLoginCompleted, this, &GroupManager::onSyncCompleted);
}

GroupManager::~GroupManager() = default;

void GroupManager::setEnvironment(std::shared_ptr<GroupEnvironment> environment)
{
    m_environment = std::move(environment);
}

void GroupManager::onLoggedIn()
{
    // Kept keys mean that a creation's outcome was not stored, perhaps in an earlier run, since
    // they come from pending_groups.json. Without them a login starts no load from here.
    if (m_pendingKeys.isEmpty())
        return;
    qCDebug(lcGroupManager) << "onLoggedIn"
                            << "Loading the groups to complete their creation";
    loadGroups(false);
}

void GroupManager::onLongPollMessageReceived(const QByteArray &message)
{
    // A message that is not a JSON object gives an empty object and so an empty "why", which ends
    // in the plain return below, without a signal.
    const QJsonObject object = QJsonDocument::fromJson(message).object();
    const QString why = object.value(QStringLiteral("why")).toString();
    if (why == QLatin1String("delete"))
        parseGroupDelete(object);
    else if (why == QLatin1String("invite"))
        parseInviteUpdate(object);
    else if (why == QLatin1String("update"))
        parseGroupUpdate(object);
    else if (why == QLatin1String("group_ownership_transfer"))
        parseGroupOwnershipTransfer(object);
    else
        return;
    // Reached only for the four kinds handled above, and after their parser has run.
    emit serviceMessagesWanted();
}

bool GroupManager::hasAllPubKeys(const NewGroupStructure &structure) const
{
    CryptoEngine *crypto = m_net->cryptoEngine();
    const QVariantList participants = structure.participants();
    // all_of is true for an empty list, so a structure without participants counts as complete.
    return std::all_of(participants.cbegin(), participants.cend(), [crypto](const QVariant &p) {
        return crypto->isHavePubkey(p.toString().toLocal8Bit());
    });
}

void GroupManager::onPubKeysSaved(const QSet<QByteArray> &pkHashList)
{
    // The saved hashes alone do not settle anything, as a structure may need keys from several
    // batches. With participants A and B, saving A leaves it parked; saving B finds both in the
    // crypto engine and creates the group.
    Q_UNUSED(pkHashList)
    // Taken out first: createGroup may park a structure again.
    std::vector<std::unique_ptr<NewGroupStructure>> complete;
    for (auto it = m_pendingGroups.begin(); it != m_pendingGroups.end();) {
        if (hasAllPubKeys(**it)) {
            complete.push_back(std::move(*it));
            it = m_pendingGroups.erase(it);
        } else {
            ++it;
        }
    }
    // complete owns the structures until the method ends, so the raw pointer given to createGroup
    // is valid for the duration of that call.
    for (const auto &structure : complete)
        createGroup(structure.get());
}

void GroupManager::onPubkeyRequestError(const QList<QByteArray> &hashs, const QString &errorMessage)
{
    // Deals with the waiting creations of stored groups; the loop below handles the one-shot
    // groups, which report through a signal of their own.
    dropWaitingCreations(hashs);
    for (const auto &structure : m_pendingGroups) {
        if (!structure->isOneshot())
            continue;
        for (const QVariant &participant : structure->participants()) {
            const QByteArray hash = participant.toString().toLatin1();
            if (hashs.contains(hash)) {
                qCCritical(lcGroupManager)
                    << "onPubkeyRequestError"
                    << "Oneshot group creation failed, no pubkey for:" << hash;
                emit groupFailedOneshot(errorMessage);
                // At most one failure is reported per call, and the loop over m_pendingGroups does
                // not go on after connected slots have run.
                return;
            }
        }
    }
}

bool GroupManager::isWellFormedUuid(const QString &uuid)
{
    // 32 hexadecimal digits and 4 hyphens make 36 characters, 38 with braces. The length is tested
    // apart from the parsing, and the null uuid (all zeros) is refused too.
    const bool braced
        = uuid.size() == 38 && uuid.startsWith(QLatin1Char('{')) && uuid.endsWith(QLatin1Char('}'));
    return (uuid.size() == 36 || braced) && !QUuid::fromString(uuid).isNull();
}

QByteArray GroupManager::getOneshotKey(const QString &groupUuid) const
{
    return m_oneshotKeys.value(groupUuid);
}

void GroupManager::clearOneshotKeys()
{
    qCDebug(lcGroupManager) << "clearOneshotKeys";
    m_oneshotKeys.clear();
}

GroupActionSignalMessage
GroupManager::createGroupActionContent(const QString &pkHash,
                                       GroupActionContent::Actions action) const
{
    GroupActionSignalMessage message;
    message.action = action;
    message.actor = myPkHash();
    message.actorName = m_account->userName();
    message.target = pkHash;
    // The target need not be a stored user; its name is then left empty while the hash still
    // identifies it.
    const auto user = QProtobufPersistObject::cast<Proto::User>(
        m_db->users()->loadByUnique(QStringLiteral("pkHash"), pkHash));
    message.targetName = user ? user->name() : QString();
    message.environment = m_environment;
    return message;
}

QString GroupManager::myPkHash() const
{
    // Until setEnvironment() has been called, the API client's own hash stands in, without regard
    // to a linked desktop's sync identity.
    return m_environment ? m_environment->myPkHash(true)
                         : QString::fromLatin1(m_net->api()->pkHash());
}

bool GroupManager::isMyPkHash(const QString &pkHash) const
{
    // Without an environment no hash counts as the user's own, not even the one myPkHash() falls
    // back to.
    return m_environment && m_environment->isMyPkHash(pkHash);
}

bool GroupManager::isFriend(const QString &pkHash) const
{
    // The user's own identity counts as a friend without a lookup, since it needs no friend
    // request.
    if (isMyPkHash(pkHash))
        return true;
    const auto inviter
        = ConditionUtil::make(QStringLiteral("inviterPkHash"), pkHash, ConditionUtil::Equal);
    const auto receiver
        = ConditionUtil::make(QStringLiteral("receiverPkHash"), pkHash, ConditionUtil::Equal);
    // A request counts in either direction, whether the contact sent or received it. Only the
    // first row found is judged: no row, or a status other than "accepted", means no friend.
    const auto rows = m_db->friendRequests()->load(
        ConditionUtil::unionAll({&inviter, &receiver}, ConditionUtil::Or), {}, 1);
    const auto first = rows.isEmpty()
        ? nullptr
        : QProtobufPersistObject::cast<Proto::FriendRequest>(rows.first());
    return first && first->status() == QLatin1String("accepted");
}

qint64 GroupManager::nextId(const char *table)
{
    // Another manager may add rows to the same table (the contacts' chats): the highest stored
    // id counts too.
    const QByteArray key(table);
    // Any name other than "groups" and "chats" selects the member table, so a new table needs its
    // own branch here.
    const auto persistor = key == "groups" ? m_db->wgroups()
        : key == "chats"                   ? m_db->wchats()
                                           : m_db->wgroupMembers();
    // operator[] creates the entry with 0 on a table's first use; next() gets its address so that
    // the last id is remembered between calls.
    return LocalRowIds::next(persistor, &m_lastIds[key]);
}

Proto::Group GroupManager::newGroupRow(const QString &uuid, const QString &name,
                                       const QString &publicKey, const QString &privateKey,
                                       bool isSupport)
{
    Proto::Group group;
    // The id is used up even if the caller never stores the row, so gaps in the ids are normal.
    group.setGroupId(nextId("groups"));
    group.setUuid(uuid);
    group.setName(name);
    group.setPublicKey(publicKey);
    group.setPrivateKey(privateKey);
    group.setIsSupport(isSupport);
    return group;
}

Proto::Chat GroupManager::newChatRow(const QString &uuid, const QString &name, bool isSupport)
{
    Proto::Chat chat;
    chat.setChatId(nextId("chats"));
    // A group chat has no single contact, so the group's uuid fills the contact field as well as
    // the group field.
    chat.setContactPkHash(uuid);
    chat.setGroupUuid(uuid);
    chat.setName(name);
    // A chat without messages yet carries its time of creation as the time of its last message.
    chat.setLmTime(QDateTime::currentMSecsSinceEpoch());
    chat.setLmIncoming(true);
    chat.setIsSupport(isSupport);
    return chat;
}

Proto::GroupMember GroupManager::newMemberRow(const QString &uuid, const QString &pkHash)
{
    Proto::GroupMember member;
    member.setGroupMemberId(nextId("groupMembers"));
    member.setGroupUuid(uuid);
    member.setContactPkHash(pkHash);
    return member;
}

QSharedPointer<Proto::GroupMember> GroupManager::findMember(const QString &uuid,
                                                            const QString &pkHash) const
{
    // Both conditions are needed, as a contact can be in several groups and a group has several
    // members. They are named variables because unionAll takes their addresses.
    const auto hash
        = ConditionUtil::make(QStringLiteral("contactPkHash"), pkHash, ConditionUtil::Equal);
    const auto group = ConditionUtil::make(QStringLiteral("groupUuid"), uuid, ConditionUtil::Equal);
    const auto rows
        = m_db->wgroupMembers()->load(ConditionUtil::unionAll({&hash, &group}, ConditionUtil::And));
    return rows.isEmpty() ? nullptr
                          : QProtobufPersistObject::cast<Proto::GroupMember>(rows.first());
}

void GroupManager::removeMembers(const QString &uuid, const QString &pkHash)
{
    const auto hash
        = ConditionUtil::make(QStringLiteral("contactPkHash"), pkHash, ConditionUtil::Equal);
    const auto group = ConditionUtil::make(QStringLiteral("groupUuid"), uuid, ConditionUtil::Equal);
    // And confines the removal to this contact in this group; Or would delete the group's whole
    // member list and the contact's memberships elsewhere.
    m_db->wgroupMembers()->remove(ConditionUtil::unionAll({&hash, &group}, ConditionUtil::And));
}

QByteArray GroupManager::unseal(const QByteArray &invitation) const
{
    CryptoEngine *crypto = m_net->cryptoEngine();
    // The invitation is Base64 text around an RSA-sealed package, opened with the sync private
    // key; it must therefore have been sealed for that key's public half.
    return crypto->rsaUnpackAndDecrypt(Utils::decodeBase64(invitation), crypto->getSyncPrivKey());
}

} // namespace vorlane
