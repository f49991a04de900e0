#include "groups/GroupManager.h"

#include "api/ApiAnswer.h"
#include "api/Base64Text.h"
#include "api/requests/GroupRequests.h"
#include "api/requests/InviteRequests.h"
#include "app/account/Account.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "groups/GroupKeyPair.h"
#include "groups/GroupManagerLogging.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/GroupPermissions.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/group.qpb.h"

#include <QDateTime>
#include <QPointer>

namespace vorlane {

using dwel::persistor::ConditionUtil;
using dwel::persistor::Persistor;
using dwel::persistor::QProtobufPersistObject;

namespace {

const QString kIsoMillis = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ");

} // namespace

struct GroupManager::LoadPage
{
    Persistor::ObjectPtrVector groups;
    Persistor::ObjectPtrVector chats;
    Persistor::ObjectPtrVector members;
    QStringList newGroups;
};

void GroupManager::loadGroups(bool priority, const QString &groupUuid)
{
    qCDebug(lcGroupManager) << "loadGroups" << priority << groupUuid;
    requestPage(priority, groupUuid, m_account->groupsLastUpdate(), 0,
                groupUuid.isEmpty() ? ++m_loadRound : 0);
}

void GroupManager::requestPage(bool priority, const QString &groupUuid, qint64 from, int page,
                               int round)
{
    const QString fromText = QDateTime::fromMSecsSinceEpoch(from, Qt::UTC).toString(kIsoMillis);
    auto *request = new GetInviteRequest(groupUuid, fromText, 100);
    QPointer<GroupManager> self(this);
    request->onFinished([self, request, priority, groupUuid, from, page, round] {
        if (self)
            self->onPageFinished(request, priority, groupUuid, from, page, round);
    });
    m_net->send(request, priority);
}

void GroupManager::onPageFinished(GetInviteRequest *request, bool priority,
                                  const QString &groupUuid, qint64 from, int page, int round)
{
    const bool single = !groupUuid.isEmpty();
    const auto failed = [this, single, &groupUuid] {
        if (single)
            emit groupLoaded(groupUuid, false);
        else
            emit groupsLoaded();
    };
    GetInviteResponse response;
    if (!ApiAnswer::read(m_net, request, &response, lcGroupManager(),
                         "GetInviteRequest::onFinished")) {
        failed();
        return;
    }
    const QList<GetInviteResponse::Invite> records = response.invites();
    qCDebug(lcGroupManager) << "operator()"
                            << "Groups count:" << records.size();
    if (records.isEmpty()) {
        qCDebug(lcGroupManager) << "operator()"
                                << "Ignoring empty groups response. Finish proccessing.";
        if (!single)
            dropKeysOfFailedCreations(round);
        failed();
        return;
    }
    LoadPage result;
    const auto transaction = m_db->beginWritableTransaction();
    for (const GetInviteResponse::Invite &record : records)
        applyRecord(record, single, &result);
    m_db->wgroups()->persist(result.groups);
    m_db->wchats()->persist(result.chats);
    m_db->wgroupMembers()->persist(result.members);
    m_db->endWritableTransaction(transaction, true);
    for (const QString &uuid : std::as_const(result.newGroups))
        getGroupInfo(uuid);
    if (single) {
        emit groupLoaded(groupUuid, true);
        return;
    }
    // Whether the server's "from" is inclusive is not known: a page that does not raise the
    // mark would come again and again, so it ends the load, as does the page cap.
    const qint64 mark = m_account->groupsLastUpdate();
    if (mark <= from || page + 1 >= kMaxLoadPages) {
        qCDebug(lcGroupManager) << "operator()"
                                << "Groups loaded; the mark stays at" << mark << "after page"
                                << page;
        if (mark <= from)
            dropKeysOfFailedCreations(round);
        emit groupsLoaded();
        return;
    }
    requestPage(priority, QString(), mark, page + 1, round);
}

void GroupManager::dropKeysOfFailedCreations(int round)
{
    for (const QString &key : m_pendingKeys.publicKeys()) {
        // A request on its way may still create the group; one that failed during this load
        // may have been carried out after the load read its pages.
        const auto failed = m_failedCreations.constFind(key);
        if (m_keysOnTheirWay.contains(key) || m_keysNamedByTheServer.contains(key)
            || (failed != m_failedCreations.constEnd() && *failed >= round))
            continue;
        qCWarning(lcGroupManager) << "loadGroups"
                                  << "A group creation the server never carried out is dropped";
        m_pendingKeys.remove(key);
        m_failedCreations.remove(key);
    }
}

void GroupManager::raiseLoadMark(const QString &timeUpdated)
{
    const QDateTime time = QDateTime::fromString(timeUpdated, Qt::ISODateWithMs);
    if (!time.isValid())
        return;
    const qint64 ms = time.toMSecsSinceEpoch();
    if (ms > m_account->groupsLastUpdate())
        m_account->setGroupsLastUpdate(ms);
}

void GroupManager::applyRecord(const GetInviteResponse::Invite &record, bool singleLoad,
                               LoadPage *page)
{
    const QString &uuid = record.uuid;
    qCDebug(lcGroupManager) << "operator()"
                            << "Process group:" << uuid << "isSupport:" << record.isSupport
                            << "time updated:" << record.timeUpdated;
    raiseLoadMark(record.timeUpdated);
    if (!isWellFormedUuid(uuid)) {
        if (!uuid.isEmpty())
            qCWarning(lcGroupManager) << "operator()"
                                      << "Skipping a record whose group uuid is malformed";
        return;
    }
    if (QString::fromUtf8(record.invitation) == QLatin1String("OWNER")) {
        if (updateGroupNameByUuid(uuid, record.title))
            qCDebug(lcGroupManager) << "operator()"
                                    << "Skipping existing created group";
        else if (!completePendingCreation(record))
            qCWarning(lcGroupManager) << "operator()"
                                      << "Error updating missing group";
        return;
    }
    if (GroupPermissions::meansRemoved(record.permissions)) {
        qCDebug(lcGroupManager) << "operator()"
                                << "We have been removed from group:" << uuid;
        const auto byUuid = ConditionUtil::make(QStringLiteral("uuid"), uuid, ConditionUtil::Equal);
        const auto byGroup
            = ConditionUtil::make(QStringLiteral("groupUuid"), uuid, ConditionUtil::Equal);
        m_db->wgroups()->remove(byUuid);
        m_db->wchats()->remove(byGroup);
        m_db->wgroupMembers()->remove(byGroup);
        m_db->wmessages()->remove(byGroup);
        m_db->wsignalMessages()->remove(byGroup);
        return;
    }
    auto stored = QProtobufPersistObject::cast<Proto::Group>(
        m_db->wgroups()->loadByUnique(QStringLiteral("uuid"), uuid));
    if (stored && stored->name() == record.title && !stored->publicKey().isEmpty()) {
        qCDebug(lcGroupManager) << "operator()"
                                << "Skipping existing group";
        return;
    }
    const auto own
        = ConditionUtil::make(QStringLiteral("contactPkHash"), myPkHash(), ConditionUtil::Equal);
    const auto inGroup
        = ConditionUtil::make(QStringLiteral("groupUuid"), uuid, ConditionUtil::Equal);
    const auto ownRows = m_db->wgroupMembers()->load(
        ConditionUtil::unionAll({&own, &inGroup}, ConditionUtil::And));
    if (!ownRows.isEmpty()) {
        qCDebug(lcGroupManager) << "operator()"
                                << "Updating my group member permissions:" << uuid
                                << record.permissions << record.role;
        if (const auto first = QProtobufPersistObject::cast<Proto::GroupMember>(ownRows.first())) {
            first->setPermissions(GroupPermissions::fromList(record.permissions));
            first->setRole(record.role);
            page->members.append(QProtobufPersistObject::create(*first));
        }
        for (int i = 1; i < ownRows.size(); ++i)
            page->members.append(ownRows.at(i));
    }
    const bool isNew = !stored;
    Proto::Group group = stored ? *stored : Proto::Group();
    if (isNew || singleLoad) {
        const QByteArray privateDer = unseal(record.invitation);
        if (privateDer.isEmpty()) {
            qCCritical(lcGroupManager)
                << "operator()"
                << "GetInviteRequest::onFinished: failed to decrypt group private key";
            return;
        }
        // Keys that do not belong together would store a group nobody can use; a record
        // without a public key gets the one of its private key.
        const QString publicKey = GroupKeyPair::acceptedPublicKey(record.publicKey, privateDer);
        if (publicKey.isEmpty()) {
            qCCritical(lcGroupManager) << "operator()"
                                       << "The group's public key does not match its private "
                                          "key; not storing group"
                                       << uuid;
            return;
        }
        if (isNew)
            group.setGroupId(nextId("groups"));
        group.setUuid(uuid);
        group.setPublicKey(publicKey);
        group.setIsSupport(record.isSupport);
        group.setPrivateKey(Base64Text::urlSafe(privateDer));
        // The server may write the inviter in either alphabet; members are stored in one form.
        const QString inviter = Utils::normalizePkHash(record.inviter);
        if (isNew && !inviter.isEmpty()) {
            Proto::GroupMember owner = newMemberRow(uuid, inviter);
            owner.setRole(QStringLiteral("owner"));
            page->members.append(QProtobufPersistObject::create(owner));
        }
    }
    if (!record.title.isEmpty())
        group.setName(record.title);
    page->groups.append(QProtobufPersistObject::create(group));

    const auto chats = m_db->wchats()->loadByField(QStringLiteral("groupUuid"), uuid);
    const auto storedChat
        = chats.isEmpty() ? nullptr : QProtobufPersistObject::cast<Proto::Chat>(chats.first());
    Proto::Chat chat = storedChat ? *storedChat : newChatRow(uuid, record.title, record.isSupport);
    if (!record.title.isEmpty())
        chat.setName(record.title);
    page->chats.append(QProtobufPersistObject::create(chat));
    if (isNew)
        page->newGroups.append(uuid);
}

void GroupManager::loadGroup(const QString &groupUuid)
{
    auto *request = new GetGroupRequest(groupUuid);
    QPointer<GroupManager> self(this);
    request->onFinished([self, request, groupUuid] {
        if (!self)
            return;
        GetGroupResponse response;
        if (!ApiAnswer::read(self->m_net, request, &response, lcGroupManager(),
                             "GetGroupRequest::onFinished"))
            return;
        if (self->updateGroupNameByUuid(groupUuid, response.groupName()))
            self->getGroupInfo(groupUuid);
        else
            self->loadGroups(false);
    });
    m_net->send(request, false);
}

void GroupManager::removeGroupsFromDb(const QList<QString> &groupUuids,
                                      dwel::persistor::ConditionUtil::Operator op)
{
    qCDebug(lcGroupManager) << "removeGroupsFromDb" << groupUuids << int(op);
    const auto transaction = m_db->beginWritableTransaction();
    m_db->wgroups()->remove(ConditionUtil::makeIn(QStringLiteral("uuid"), groupUuids, op));
    const auto byGroup = ConditionUtil::makeIn(QStringLiteral("groupUuid"), groupUuids, op);
    m_db->wchats()->remove(byGroup);
    m_db->wcalls()->remove(byGroup);
    m_db->wmessages()->remove(byGroup);
    m_db->wgroupMembers()->remove(byGroup);
    m_db->endWritableTransaction(transaction, true);
}

} // namespace vorlane
