#pragma once

#include "api/GroupActionContent.h"
#include "api/GroupActionSignalMessage.h"
#include "api/requests/InviteRequests.h"
#include "groups/NewGroupStructure.h"
#include "groups/PendingGroupKeys.h"
#include "persistor/ConditionUtil.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <vector>

class Account;
class AvatarStorage;
class DatabaseManager;

namespace Proto {
class Chat;
class Group;
class GroupMember;
} // namespace Proto

namespace vorlane {

class ContactManager;
class GetGroupRequest;
class GroupEnvironment;
class PostGroupRequest;
class NetworkManager;
class SyncManager;

// Everything about the account's groups: creation with a key pair of the group's own, invitations,
// member lists and rights, renaming, removal, ownership transfer, the loading of the invitation
// records, the group pushes of the event channel, and the keys of one-shot groups (created on the
// server, never stored). Structures whose participants' keys are missing wait in memory until the
// contact manager has stored them. Requests go through the network manager; their answers, the
// pushes and the writes run on the GUI thread. The peers are not owned; what the manager needs of
// the messenger above it comes through setEnvironment() and serviceMessagesWanted().
class GroupManager : public QObject
{
    Q_OBJECT

public:
    GroupManager(Account *account, DatabaseManager *db, NetworkManager *net,
                 AvatarStorage *avatarStorage, ContactManager *contacts, SyncManager *sync,
                 QObject *parent = nullptr);
    ~GroupManager() override;

    // Before the first group operation.
    void setEnvironment(std::shared_ptr<GroupEnvironment> environment);
    SyncManager *syncManager() const { return m_sync; }

    Q_INVOKABLE NewGroupStructure *makeNewGroupStructure();
    Q_INVOKABLE void createGroup(NewGroupStructure *newGroupStructure);
    Q_INVOKABLE QVariantList getGroupMembersList(const QString &groupUuid);
    // From getGroupInfo() until groupMembersLoaded(), its retries included: a new group's own
    // membership is not stored before its list comes.
    Q_INVOKABLE bool isMemberListPending(const QString &groupUuid) const
    {
        return m_memberListsPending.contains(groupUuid);
    }
    // A full load (every record changed since the load mark, page by page, ended by
    // groupsLoaded()) or, with a uuid, the record of one group (ended by groupLoaded()).
    Q_INVOKABLE void loadGroups(bool priority = false, const QString &groupUuid = QString());

    bool hasAllPubKeys(const NewGroupStructure &structure) const;
    // A group uuid from the server is taken in (as a record key and an avatar file name) only in
    // the 8-4-4-4-12 hexadecimal form, bare or in braces.
    static bool isWellFormedUuid(const QString &uuid);
    // Whether the creation request of the structure with this operation id is on its way to the
    // server (not while it waits for keys, nor after a creation that stopped before its request).
    bool isCreating(uint operationId) const { return m_creationsOnTheirWay.contains(operationId); }
    // The public key of a one-shot group this run created (URL-safe Base64 DER); empty otherwise.
    QByteArray getOneshotKey(const QString &groupUuid) const;
    void clearOneshotKeys();
    GroupActionSignalMessage createGroupActionContent(const QString &pkHash,
                                                      GroupActionContent::Actions action) const;
    // Invites the contacts (key hashes) to the stored group, fetching the keys not held first;
    // a call passes its session. A key not to be had stops every invitation, with a log line.
    void addGroupMemberInternal(const QString &groupUuid, const QVariantList &contacts, bool isCall,
                                const QString &currentSession);
    void loadGroup(const QString &groupUuid);
    void removeGroupsFromDb(const QList<QString> &groupUuids,
                            dwel::persistor::ConditionUtil::Operator op);
    // True when the group is stored (its and its chat's names then follow name).
    bool updateGroupNameByUuid(const QString &groupUuid, const QString &name);

    void parseGroupDelete(const QJsonObject &json);
    void parseInviteUpdate(const QJsonObject &json);
    void parseGroupUpdate(const QJsonObject &json);
    void parseGroupOwnershipTransfer(const QJsonObject &json);

    // Most pages one full load asks for: a server that never answers an empty page cannot keep
    // the client loading for ever.
    static constexpr int kMaxLoadPages = 1000;
    // A member list that does not load is asked again after 1, 2, 4 ... s, this many times in
    // all, before groupMembersLoaded() gives up.
    static constexpr int kGroupInfoTries = 5;
    static constexpr int kFirstGroupInfoRetryMs = 1000;

public slots:
    // Creations whose outcome is not stored yet are completed by a load of the groups.
    void onLoggedIn();
    void onReconnected() { }
    void onSyncCompleted() { }
    void updateGroupName(const QString &id, const QString &name);
    void getGroupInfo(const QString &groupUuid);
    void removeGroupMember(const QString &id, const QString &pkHash);
    void removeGroup(const QString &groupUuid);
    void addGroupMembers(const QString &groupUuid, const QVariantList &contacts);
    void addGroupCallMembers(const QString &groupUuid, const QVariantList &contacts,
                             const QString &callSessionId);
    void transferOwnership(const QString &groupUuid, const QString &newOwnerPkHash);
    void onLongPollMessageReceived(const QByteArray &message);
    void onPubKeysSaved(const QSet<QByteArray> &pkHashList);
    void onPubkeyRequestError(const QList<QByteArray> &hashs, const QString &errorMessage);

signals:
    void groupCreated(NewGroupStructure *group, bool success);
    void groupCreatedOneshot(const QString &groupUuid);
    void groupFailedOneshot(const QString &errorMessage);
    void groupsLoaded();
    void groupLoaded(const QString &groupUuid, bool success = true);
    // The end of getGroupInfo(): the member list stored, or given up after its retries (also at
    // once while a linked desktop waits for its import).
    void groupMembersLoaded(const QString &groupUuid, bool success);
    void memberListPendingChanged(const QString &groupUuid, bool pending);
    // New service messages should be fetched (the membership-change messages of the server).
    void serviceMessagesWanted();
    // A change the user asked of a stored group did not happen: action is "leave", "remove",
    // "delete", "invite", "rename" or "transfer"; reason is the server's refusal, empty when the
    // request itself failed. Nothing was changed locally.
    void groupChangeFailed(const QString &groupUuid, const QString &action, const QString &reason);

private:
    struct LoadPage;

    void sendCreation(const std::shared_ptr<NewGroupStructure> &structure);
    // The invitations of addGroupMemberInternal, once the members' keys are held.
    void sendInvitations(const QString &groupUuid, const QVariantList &contacts, bool isCall,
                         const QString &currentSession);
    void onCreationFinished(PostGroupRequest *request,
                            const std::shared_ptr<NewGroupStructure> &structure);
    bool storeCreatedGroup(const QString &uuid, const NewGroupStructure &structure);
    void finishCreation(const std::shared_ptr<NewGroupStructure> &structure, bool success);
    // A creation that stopped before its request: groupCreated(copy, false), or
    // groupFailedOneshot(reason) for a one-shot group.
    void failCreation(const std::shared_ptr<NewGroupStructure> &structure, const QString &reason);
    // Reports and forgets the stored-group creations waiting for one of these keys.
    void dropWaitingCreations(const QList<QByteArray> &hashes);
    // round: the number of the full load the page belongs to (0 for the load of one group).
    void requestPage(bool priority, const QString &groupUuid, qint64 from, int page, int round);
    void onPageFinished(GetInviteRequest *request, bool priority, const QString &groupUuid,
                        qint64 from, int page, int round);
    // After a full load that read every record since the mark: the kept keys of creations that
    // ended before the load began and that no record of the server's named are dropped.
    void dropKeysOfFailedCreations(int round);
    // groupMembersLoaded(groupUuid, success), the list no longer pending.
    void endMemberList(const QString &groupUuid, bool success);
    void applyRecord(const GetInviteResponse::Invite &record, bool singleLoad, LoadPage *page);
    bool completePendingCreation(const GetInviteResponse::Invite &record);
    void raiseLoadMark(const QString &timeUpdated);
    void onGroupInfoFinished(GetGroupRequest *request, const QString &groupUuid);
    void onGroupInfoFailed(const QString &groupUuid);
    // Reads the answer of a change of the group; false, with groupChangeFailed() for a stored
    // group, when it did not happen.
    template<typename Response>
    bool readChangeAnswer(dwel::network::Request *request, Response *response, const char *what,
                          const QString &groupUuid, const char *action);
    bool isFriend(const QString &pkHash) const;
    QString myPkHash() const;
    bool isMyPkHash(const QString &pkHash) const;
    qint64 nextId(const char *table);
    Proto::Group newGroupRow(const QString &uuid, const QString &name, const QString &publicKey,
                             const QString &privateKey, bool isSupport);
    Proto::Chat newChatRow(const QString &uuid, const QString &name, bool isSupport);
    Proto::GroupMember newMemberRow(const QString &uuid, const QString &pkHash);
    QSharedPointer<Proto::GroupMember> findMember(const QString &uuid, const QString &pkHash) const;
    void removeMembers(const QString &uuid, const QString &pkHash);
    QByteArray unseal(const QByteArray &invitation) const;

    Account *m_account;
    DatabaseManager *m_db;
    NetworkManager *m_net;
    AvatarStorage *m_avatarStorage;
    ContactManager *m_contacts;
    SyncManager *m_sync;
    std::shared_ptr<GroupEnvironment> m_environment;
    std::vector<std::unique_ptr<NewGroupStructure>> m_pendingGroups;
    QHash<QString, QByteArray> m_oneshotKeys;
    PendingGroupKeys m_pendingKeys;
    // Creation requests on their way: the structures' operation ids and the groups' public keys.
    QList<uint> m_creationsOnTheirWay;
    QStringList m_keysOnTheirWay;
    // Kept keys of this run's creations whose request failed, with the number of the full load
    // begun last before the failure; keys of earlier runs are not listed. Keys that a record of
    // the server named are never dropped.
    QHash<QString, int> m_failedCreations;
    QStringList m_keysNamedByTheServer;
    int m_loadRound = 0;
    // Failed member list loads per group, and the groups whose next try is already due.
    QHash<QString, int> m_groupInfoFailures;
    QSet<QString> m_groupInfoRetryDue;
    QSet<QString> m_memberListsPending;
    // The last local id handed out per table: ids rise even within one millisecond.
    QHash<QByteArray, qint64> m_lastIds;
};

} // namespace vorlane
