#include "groups/GroupManager.h"

#include "api/Base64Text.h"
#include "database/DatabaseManager.h"
#include "groups/GroupKeyPair.h"
#include "groups/GroupManagerLogging.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/GroupPermissions.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/group.qpb.h"

#include <QJsonArray>
#include <QVariant>

namespace vorlane {

using dwel::persistor::Persistor;
using dwel::persistor::QProtobufPersistObject;

namespace {

QStringList pushedList(const QJsonObject &json, const QString &key)
{
    return json.value(key).toVariant().toStringList();
}

// Member hashes of a push in the one stored form, whichever alphabet the server wrote; texts
// that are no key hash are left out.
QStringList pushedHashes(const QJsonObject &json, const QString &key)
{
    QStringList hashes;
    for (const QString &text : pushedList(json, key)) {
        const QString hash = Utils::normalizePkHash(text);
        if (!hash.isEmpty())
            hashes.append(hash);
    }
    return hashes;
}

QString pushedHash(const QJsonObject &json, const QString &key)
{
    return Utils::normalizePkHash(json.value(key).toString());
}

} // namespace

void GroupManager::parseInviteUpdate(const QJsonObject &json)
{
    const QString uuid = json.value(QStringLiteral("groupudid")).toString();
    const QString name = json.value(QStringLiteral("groupname")).toString();
    const QString timeUpdated = json.value(QStringLiteral("time_updated")).toString();
    const QByteArray publicKey = json.value(QStringLiteral("public_key")).toString().toLatin1();
    const bool isSupport = json.value(QStringLiteral("is_support")).toBool();
    qCDebug(lcGroupManager) << "parseInviteUpdate"
                            << "Process group:" << uuid << "time updated:" << timeUpdated;
    raiseLoadMark(timeUpdated);
    if (uuid.isEmpty() || m_db->wgroups()->loadByUnique(QStringLiteral("uuid"), uuid))
        return;
    const QByteArray privateDer
        = unseal(json.value(QStringLiteral("invitation")).toString().toUtf8());
    if (privateDer.isEmpty()) {
        qCCritical(lcGroupManager)
            << "parseInviteUpdate"
            << "GetInviteRequest::onFinished: failed to decrypt group private key";
        return;
    }
    const QString acceptedKey = GroupKeyPair::acceptedPublicKey(publicKey, privateDer);
    if (acceptedKey.isEmpty()) {
        qCCritical(lcGroupManager) << "parseInviteUpdate"
                                   << "The group's public key does not match its private key; "
                                      "not storing group"
                                   << uuid;
        return;
    }
    const auto transaction = m_db->beginWritableTransaction();
    const Proto::Group group
        = newGroupRow(uuid, name, acceptedKey, Base64Text::urlSafe(privateDer), isSupport);
    const Proto::Chat chat = newChatRow(uuid, name, isSupport);
    Proto::GroupMember own = newMemberRow(uuid, myPkHash());
    own.setPermissions(GroupPermissions::fromList(pushedList(json, QStringLiteral("permissions"))));
    own.setRole(json.value(QStringLiteral("role")).toString());
    const bool stored = m_db->wgroups()->persist({QProtobufPersistObject::create(group)})
        && m_db->wchats()->persist({QProtobufPersistObject::create(chat)})
        && m_db->wgroupMembers()->persist({QProtobufPersistObject::create(own)});
    m_db->endWritableTransaction(transaction, stored);
    // The invitation names only the own membership: the others come from the group's record.
    if (stored)
        getGroupInfo(uuid);
}

void GroupManager::parseGroupUpdate(const QJsonObject &json)
{
    const QString uuid = json.value(QStringLiteral("groupudid")).toString();
    const auto transaction = m_db->beginWritableTransaction();
    if (json.contains(QStringLiteral("invited"))) {
        Persistor::ObjectPtrVector rows;
        for (const QString &hash : pushedHashes(json, QStringLiteral("invited"))) {
            const auto stored = findMember(uuid, hash);
            Proto::GroupMember member = stored ? *stored : newMemberRow(uuid, hash);
            member.setRole(QStringLiteral("member"));
            member.setIsFriend(isFriend(hash));
            rows.append(QProtobufPersistObject::create(member));
        }
        m_db->wgroupMembers()->persist(rows);
    }
    if (json.contains(QStringLiteral("excluded"))) {
        for (const QString &hash : pushedHashes(json, QStringLiteral("excluded"))) {
            qCDebug(lcGroupManager) << "parseGroupUpdate"
                                    << "Removing group member:" << hash << "from:" << uuid;
            removeMembers(uuid, hash);
        }
    }
    if (json.contains(QStringLiteral("permissions")) && json.contains(QStringLiteral("role"))) {
        const QStringList permissions = pushedList(json, QStringLiteral("permissions"));
        const QString role = json.value(QStringLiteral("role")).toString();
        if (const auto own = findMember(uuid, myPkHash())) {
            qCDebug(lcGroupManager)
                << "parseGroupUpdate"
                << "Updating my group member permissions:" << uuid << permissions << role;
            own->setPermissions(GroupPermissions::fromList(permissions));
            own->setRole(role);
            m_db->wgroupMembers()->persist({QProtobufPersistObject::create(*own)});
        }
    }
    if (json.contains(QStringLiteral("title"))) {
        const QString title = json.value(QStringLiteral("title")).toString();
        const auto group = QProtobufPersistObject::cast<Proto::Group>(
            m_db->wgroups()->loadByUnique(QStringLiteral("uuid"), uuid));
        if (group && group->name() != title) {
            qCDebug(lcGroupManager) << "parseGroupUpdate"
                                    << "Updating group name:" << uuid;
            group->setName(title);
            m_db->wgroups()->persist({QProtobufPersistObject::create(*group)});
        }
        const auto chat = QProtobufPersistObject::cast<Proto::Chat>(
            m_db->wchats()->loadByUnique(QStringLiteral("groupUuid"), uuid));
        if (chat && chat->name() != title) {
            qCDebug(lcGroupManager) << "parseGroupUpdate"
                                    << "Updating chat name";
            chat->setName(title);
            m_db->wchats()->persist({QProtobufPersistObject::create(*chat)});
        }
    }
    m_db->endWritableTransaction(transaction, true);
}

void GroupManager::parseGroupDelete(const QJsonObject &json)
{
    const QString uuid = json.value(QStringLiteral("groupudid")).toString();
    qCDebug(lcGroupManager) << "parseGroupDelete"
                            << "Group deleted:" << uuid
                            << "by:" << json.value(QStringLiteral("deleteby")).toString();
    if (!uuid.isEmpty())
        removeGroupsFromDb({uuid}, dwel::persistor::ConditionUtil::In);
}

void GroupManager::parseGroupOwnershipTransfer(const QJsonObject &json)
{
    const QString uuid = json.value(QStringLiteral("group_uuid")).toString();
    const QString oldOwner = pushedHash(json, QStringLiteral("old_owner"));
    const QString newOwner = pushedHash(json, QStringLiteral("new_owner"));
    const auto transaction = m_db->beginWritableTransaction();
    if (const auto member = findMember(uuid, oldOwner)) {
        qCDebug(lcGroupManager) << "parseGroupOwnershipTransfer"
                                << "Updating old owner:" << oldOwner;
        QString role = QStringLiteral("member");
        if (json.contains(QStringLiteral("old_owner_permissions"))) {
            const QStringList permissions
                = pushedList(json, QStringLiteral("old_owner_permissions"));
            member->setPermissions(GroupPermissions::fromList(permissions));
            if (permissions.contains(QStringLiteral("delete_group")))
                role = QStringLiteral("owner");
        }
        member->setRole(role);
        m_db->wgroupMembers()->persist({QProtobufPersistObject::create(*member)});
    }
    if (const auto member = findMember(uuid, newOwner)) {
        qCDebug(lcGroupManager) << "parseGroupOwnershipTransfer"
                                << "Updating new owner:" << newOwner;
        if (json.contains(QStringLiteral("new_owner_permissions")))
            member->setPermissions(GroupPermissions::fromList(
                pushedList(json, QStringLiteral("new_owner_permissions"))));
        member->setRole(QStringLiteral("owner"));
        m_db->wgroupMembers()->persist({QProtobufPersistObject::create(*member)});
    }
    m_db->endWritableTransaction(transaction, true);
}

} // namespace vorlane
