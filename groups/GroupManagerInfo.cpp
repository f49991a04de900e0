/*
 * Loads a group's member list from the server and brings the stored rows into line with it.
 * getGroupInfo sends the request, onGroupInfoFinished writes members and names, and
 * onGroupInfoFailed tries again with growing delays. A group stays in m_memberListsPending through
 * the retries until endMemberList reports the outcome, while m_groupInfoFailures and
 * m_groupInfoRetryDue keep count of the tries and the running timers.
 */
#include "groups/GroupManager.h"

#include "api/ApiAnswer.h"
#include "api/requests/GroupRequests.h"
#include "contacts/ContactManager.h"
#include "database/DatabaseManager.h"
#include "groups/GroupManagerLogging.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/GroupPermissions.h"
#include "persistor/QProtobufPersistObject.h"
#include "sync/SyncManager.h"

#include "proto/chat.qpb.h"
#include "proto/group.qpb.h"

#include <QPointer>
#include <QTimer>

namespace vorlane {

using dwel::persistor::ConditionUtil;
using dwel::persistor::Persistor;
using dwel::persistor::QProtobufPersistObject;

void GroupManager::getGroupInfo(const QString &groupUuid)
{
    qCDebug(lcGroupManager) << "getGroupInfo" << groupUuid;
    // A linked desktop waits for its import; one that is nobody's linked device has none.
    if (m_sync && !m_sync->isSyncSettled()) {
        qCDebug(lcGroupManager) << "getGroupInfo"
                                << "Sync not completed, skipping getGroupInfo for group:"
                                << groupUuid;
        // Waiters are still told that the load has ended without success. This counts as no
        // failure and starts no retry.
        endMemberList(groupUuid, false);
        return;
    }
    // A retry finds the group still in the set, so the start of the wait is announced once and not
    // for each try.
    if (!m_memberListsPending.contains(groupUuid)) {
        m_memberListsPending.insert(groupUuid);
        emit memberListPendingChanged(groupUuid, true);
    }
    auto *request = new GetGroupRequest(groupUuid);
    QPointer<GroupManager> self(this);
    request->onFinished([self, request, groupUuid] {
        if (self)
            self->onGroupInfoFinished(request, groupUuid);
    });
    m_net->send(request, false);
}

// Rows are written under the uuid named in the answer, while the pending and failure records use
// the uuid that was asked for, since they were entered under it.
void GroupManager::onGroupInfoFinished(GetGroupRequest *request, const QString &groupUuid)
{
    GetGroupResponse response;
    if (!ApiAnswer::read(m_net, request, &response, lcGroupManager(),
                         "GetGroupRequest::onFinished")) {
        onGroupInfoFailed(groupUuid);
        return;
    }
    m_groupInfoFailures.remove(groupUuid);
    const QString uuid = response.groupUuid();
    qCDebug(lcGroupManager) << "operator()"
                            << "GetGroupRequest::onFinished result for:" << uuid;
    const QVariantList members = response.members();
    Persistor::ObjectPtrVector rows;
    QList<QString> listed;
    for (const QVariant &entry : members) {
        const QVariantMap member = entry.toMap();
        // The server may write a member's hash in either alphabet: stored in the one form.
        const QString hash
            = Utils::normalizePkHash(member.value(QStringLiteral("peer_hash")).toString());
        if (hash.isEmpty()) {
            qCWarning(lcGroupManager) << "operator()"
                                      << "Member without a key hash skipped in group:" << uuid;
            continue;
        }
        // A missing permissions field is kept apart from one that is there: without it the member
        // is not judged as removed, and a stored row keeps the permissions it has.
        const bool hasPermissions = member.contains(QStringLiteral("permissions"));
        const QStringList permissions = member.value(QStringLiteral("permissions")).toStringList();
        if (hasPermissions && GroupPermissions::meansRemoved(permissions)) {
            qCDebug(lcGroupManager) << "operator()"
                                    << "Deleting removed member:" << hash << "from:" << uuid;
            removeMembers(uuid, hash);
            continue;
        }
        // Starting from the stored row keeps the fields that the answer does not set.
        const auto stored = findMember(uuid, hash);
        Proto::GroupMember row = stored ? *stored : newMemberRow(uuid, hash);
        if (!permissions.isEmpty())
            row.setPermissions(GroupPermissions::fromList(permissions));
        row.setRole(member.value(QStringLiteral("role")).toString());
        row.setIsFriend(isFriend(hash));
        rows.append(QProtobufPersistObject::create(row));
        listed.append(hash);
    }
    Persistor::ObjectPtrVector groups;
    if (const auto group = QProtobufPersistObject::cast<Proto::Group>(
            m_db->wgroups()->loadByUnique(QStringLiteral("uuid"), uuid))) {
        group->setName(response.groupName());
        groups.append(QProtobufPersistObject::create(*group));
    }
    Persistor::ObjectPtrVector chats;
    const auto chatRows = m_db->wchats()->loadByField(QStringLiteral("groupUuid"), uuid);
    if (!chatRows.isEmpty()) {
        if (const auto chat = QProtobufPersistObject::cast<Proto::Chat>(chatRows.first())) {
            chat->setName(response.groupName());
            chats.append(QProtobufPersistObject::create(*chat));
        }
    }
    // Members that are no longer listed go and the listed ones are written in the same
    // transaction. With A, B, C stored and A, B, D listed, C is removed, A and B are updated and D
    // is added. If no member was listed, the group condition stands alone and clears all its
    // member rows.
    const auto transaction = m_db->beginWritableTransaction();
    const auto inGroup
        = ConditionUtil::make(QStringLiteral("groupUuid"), uuid, ConditionUtil::Equal);
    const auto notListed
        = ConditionUtil::makeIn(QStringLiteral("contactPkHash"), listed, ConditionUtil::NotIn);
    m_db->wgroupMembers()->remove(
        listed.isEmpty() ? inGroup
                         : ConditionUtil::unionAll({&inGroup, &notListed}, ConditionUtil::And));
    m_db->wgroupMembers()->persist(rows);
    m_db->wgroups()->persist(groups);
    m_db->wchats()->persist(chats);
    m_db->endWritableTransaction(transaction, true);
    if (members.isEmpty()) {
        qCWarning(lcGroupManager) << "operator()"
                                  << "Group have no users:" << groupUuid;
    } else if (m_contacts) {
        // Queued: the profile requests go out after this answer has been handled.
        QMetaObject::invokeMethod(
            m_contacts,
            [contacts = m_contacts, uuid] { contacts->loadUnknownMemberProfiles(uuid); },
            Qt::QueuedConnection);
    }
    endMemberList(groupUuid, true);
}

// The end of the wait is announced only if the group was pending, but groupMembersLoaded is
// emitted in either case, so a skipped load is reported too.
void GroupManager::endMemberList(const QString &groupUuid, bool success)
{
    if (m_memberListsPending.remove(groupUuid))
        emit memberListPendingChanged(groupUuid, false);
    emit groupMembersLoaded(groupUuid, success);
}

// While a retry timer runs, further failures of the same group are ignored, so parallel requests
// neither use up the tries nor start a second timer.
void GroupManager::onGroupInfoFailed(const QString &groupUuid)
{
    // A member list left incomplete makes the members' removals look like a stranger's.
    if (m_groupInfoRetryDue.contains(groupUuid))
        return;
    // operator[] enters a zero for an unknown group, so the first failure counts as 1.
    const int failures = ++m_groupInfoFailures[groupUuid];
    if (failures >= kGroupInfoTries) {
        qCWarning(lcGroupManager) << "getGroupInfo"
                                  << "Member list not loaded, given up for group:" << groupUuid;
        m_groupInfoFailures.remove(groupUuid);
        endMemberList(groupUuid, false);
        return;
    }
    m_groupInfoRetryDue.insert(groupUuid);
    // The shift doubles the wait: the first retry comes after the base delay, the second after
    // twice and the third after four times that. With a base of 1000 and 4 tries, the waits are
    // 1000, 2000 and 4000 ms, and the fourth failure gives up.
    QTimer::singleShot(kFirstGroupInfoRetryMs << (failures - 1), this, [this, groupUuid] {
        // Cleared before the new request, or its failure would be ignored and the retries would
        // stop.
        m_groupInfoRetryDue.remove(groupUuid);
        getGroupInfo(groupUuid);
    });
}

// Reads the stored rows without asking the server, so the list is as fresh as the last load and
// empty for a group with no member rows.
QVariantList GroupManager::getGroupMembersList(const QString &groupUuid)
{
    QVariantList list;
    const auto rows = m_db->groupMembers()->loadByField(QStringLiteral("groupUuid"), groupUuid);
    for (const auto &row : rows)
        if (const auto member = QProtobufPersistObject::cast<Proto::GroupMember>(row))
            list.append(member->contactPkHash());
    return list;
}

} // namespace vorlane
