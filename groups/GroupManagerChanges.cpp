/*
 * Changes existing groups: their name, members, owner and deletion. Apart from
 * updateGroupNameByUuid, which edits stored rows alone, an operation builds a request, sends it
 * and leaves the group's rows as they are until the answer has been accepted. The answers pass
 * through readChangeAnswer, which also reports a change that failed. Adding members may first
 * pause to fetch public keys, after which sendInvitations seals the group's private key for the
 * newcomers. Rows that have to agree, such as a group and its chat, are written in one
 * transaction.
 */
#include "groups/GroupManager.h"

#include "api/ApiAnswer.h"
#include "api/Base64Text.h"
#include "api/requests/GroupRequests.h"
#include "api/requests/InviteRequests.h"
#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "groups/GroupManagerLogging.h"
#include "messenger/parsing/Base64Utils.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/group.qpb.h"

#include <QPointer>

#include <memory>

namespace vorlane {

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

// Tells the answer handler whether to go on: on false it must return without touching stored rows.
// The failure signal carries the action word, such as "rename" or "invite", and the server's
// message; if the request itself has errors, the message is a null string instead. It is a
// template because the requests have different response types, and it relies on errorMessage()
// from them.
template<typename Response>
bool GroupManager::readChangeAnswer(dwel::network::Request *request, Response *response,
                                    const char *what, const QString &groupUuid, const char *action)
{
    if (ApiAnswer::read(m_net, request, response, lcGroupManager(), what))
        return true;
    // A one-shot group (the support chat's own) is never stored: its changes are nobody's.
    if (m_db->groups()->loadByUnique(QStringLiteral("uuid"), groupUuid))
        emit groupChangeFailed(groupUuid, QString::fromLatin1(action),
                               request->errors().isEmpty() ? response->errorMessage() : QString());
    return false;
}

// The server is asked first and the database follows after an accepted answer, so a refused rename
// leaves the old name in place. If either the group or its chat is not stored, neither row is
// written.
void GroupManager::updateGroupName(const QString &id, const QString &name)
{
    auto *request = new PutGroupRequest(id, name);
    // The answer may come after the manager has been destroyed. The QPointer is null by then and
    // the handler returns before it reaches a member. The other request handlers here follow the
    // same pattern.
    QPointer<GroupManager> self(this);
    request->onFinished([self, request, id, name] {
        if (!self)
            return;
        PutGroupResponse response;
        if (!self->readChangeAnswer(request, &response, "PutGroupResponse::onFinished", id,
                                    "rename"))
            return;
        qCDebug(lcGroupManager) << "operator()" << id;
        DatabaseManager *db = self->m_db;
        const auto group = QProtobufPersistObject::cast<Proto::Group>(
            db->wgroups()->loadByUnique(QStringLiteral("uuid"), id));
        const auto chat = QProtobufPersistObject::cast<Proto::Chat>(
            db->wchats()->loadByUnique(QStringLiteral("groupUuid"), id));
        if (!group || !chat)
            return;
        group->setName(name);
        chat->setName(name);
        // Group and chat each hold a copy of the name; one transaction keeps readers from meeting
        // the new name in one and the old name in the other.
        const auto transaction = db->beginWritableTransaction();
        db->wgroups()->persist({QProtobufPersistObject::create(*group)});
        db->wchats()->persist({QProtobufPersistObject::create(*chat)});
        db->endWritableTransaction(transaction, true);
    });
    m_net->send(request, false);
}

// Changes the stored name without asking the server. False means that no group with this uuid is
// stored. A name that is already equal counts as success and skips the write.
bool GroupManager::updateGroupNameByUuid(const QString &groupUuid, const QString &name)
{
    qCDebug(lcGroupManager) << "updateGroupNameByUuid" << groupUuid;
    const auto group = QProtobufPersistObject::cast<Proto::Group>(
        m_db->wgroups()->loadByUnique(QStringLiteral("uuid"), groupUuid));
    if (!group)
        return false;
    if (group->name() == name)
        return true;
    group->setName(name);
    // The lookup gives a list that may be empty, so it is tested before first() is called, which
    // needs at least one element.
    const auto chats = m_db->wchats()->loadByField(QStringLiteral("groupUuid"), groupUuid);
    const auto chat
        = chats.isEmpty() ? nullptr : QProtobufPersistObject::cast<Proto::Chat>(chats.first());
    if (!chat)
        return true;
    chat->setName(name);
    const auto transaction = m_db->beginWritableTransaction();
    m_db->wgroups()->persist({QProtobufPersistObject::create(*group)});
    m_db->wchats()->persist({QProtobufPersistObject::create(*chat)});
    m_db->endWritableTransaction(transaction, true);
    return true;
}

// With the account's own hash this leaves the group, with another hash it removes that member. The
// same test picks the signal message, the action word reported on failure and the local cleanup,
// so these three have to stay in step.
void GroupManager::removeGroupMember(const QString &id, const QString &pkHash)
{
    qCDebug(lcGroupManager) << "removeGroupMember" << id << pkHash;
    GroupActionSignalMessage message = createGroupActionContent(
        pkHash, isMyPkHash(pkHash) ? GroupActionContent::Leave : GroupActionContent::Remove);
    message.groupUuid = id;
    auto *request = new DeleteInviteRequest(id, {message});
    QPointer<GroupManager> self(this);
    request->onFinished([self, request, id, pkHash] {
        if (!self)
            return;
        DeleteInviteResponse response;
        if (!self->readChangeAnswer(request, &response, "DeleteInviteRequest::onFinished", id,
                                    self->isMyPkHash(pkHash) ? "leave" : "remove"))
            return;
        qCDebug(lcGroupManager) << "operator()" << id << pkHash;
        DatabaseManager *db = self->m_db;
        const auto transaction = db->beginWritableTransaction();
        // After leaving, the group, its chat and its member rows go together. When someone else is
        // removed, the group stays and just that membership goes. The group row is found by "uuid"
        // and the other two kinds by "groupUuid", hence the two conditions.
        if (self->isMyPkHash(pkHash)) {
            const auto byGroup
                = ConditionUtil::make(QStringLiteral("groupUuid"), id, ConditionUtil::Equal);
            db->wgroups()->remove(
                ConditionUtil::make(QStringLiteral("uuid"), id, ConditionUtil::Equal));
            db->wchats()->remove(byGroup);
            db->wgroupMembers()->remove(byGroup);
        } else {
            self->removeMembers(id, pkHash);
        }
        db->endWritableTransaction(transaction, true);
        // Emitted after the transaction has ended, so that a receiver reading the database finds
        // the change in place.
        emit self->serviceMessagesWanted();
    });
    m_net->send(request, false);
}

// The local rows go after the server has accepted the deletion; a refusal leaves them untouched.
// removeGroupsFromDb takes a list, here with this one uuid.
void GroupManager::removeGroup(const QString &groupUuid)
{
    auto *request = new DeleteGroupRequest(groupUuid);
    QPointer<GroupManager> self(this);
    request->onFinished([self, request, groupUuid] {
        if (!self)
            return;
        DeleteGroupResponse response;
        if (!self->readChangeAnswer(request, &response, "DeleteGroupRequest::onFinished", groupUuid,
                                    "delete"))
            return;
        qCDebug(lcGroupManager) << "operator()"
                                << "DeleteGroupRequest::onFinished result:";
        self->removeGroupsFromDb({groupUuid}, ConditionUtil::In);
    });
    m_net->send(request, false);
}

void GroupManager::addGroupMembers(const QString &groupUuid, const QVariantList &contacts)
{
    addGroupMemberInternal(groupUuid, contacts, false, QString());
}

void GroupManager::addGroupCallMembers(const QString &groupUuid, const QVariantList &contacts,
                                       const QString &callSessionId)
{
    addGroupMemberInternal(groupUuid, contacts, true, callSessionId);
}

// Gets hold of the keys needed for sealing, then hands over to sendInvitations, either at once or
// when the key request has been answered. The group is looked up here just to stop early;
// sendInvitations loads it again, since the row may be gone by the time the keys arrive.
void GroupManager::addGroupMemberInternal(const QString &groupUuid, const QVariantList &contacts,
                                          bool isCall, const QString &currentSession)
{
    if (!m_db->wgroups()->loadByUnique(QStringLiteral("uuid"), groupUuid)) {
        qCCritical(lcGroupManager) << "addGroupMemberInternal"
                                   << "No group information to encrypt invitations";
        return;
    }
    // The keys of new members not held yet are fetched first. Asked once: the invitations go
    // with the next answer, and a key still missing then stops them with a log line.
    QList<QByteArray> missing;
    CryptoEngine *crypto = m_net->cryptoEngine();
    for (const QVariant &contact : contacts) {
        // For contacts A, B, A with only B's key held, missing becomes just A: a key is asked for
        // once however often its contact is listed.
        const QByteArray hash = contact.toString().toLocal8Bit();
        if (!crypto->isHavePubkey(hash) && !missing.contains(hash))
            missing.append(hash);
    }
    // If getPubkeys returns false there is no answer to wait for, and control falls through to
    // sendInvitations below.
    if (!missing.isEmpty() && m_contacts && m_contacts->getPubkeys(missing)) {
        qCDebug(lcGroupManager) << "addGroupMemberInternal"
                                << "Fetching the keys of" << missing.size() << "new members";
        // The handles are shared on the heap because the lambda has to cut connections that are
        // made after it is built. Whichever signal comes first cuts both, so the other signal or a
        // later key answer cannot send the same invitations again.
        auto saved = std::make_shared<QMetaObject::Connection>();
        auto failed = std::make_shared<QMetaObject::Connection>();
        const auto answered = [this, saved, failed, groupUuid, contacts, isCall, currentSession] {
            disconnect(*saved);
            disconnect(*failed);
            sendInvitations(groupUuid, contacts, isCall, currentSession);
        };
        *saved = connect(m_contacts, &ContactManager::pubKeysSaved, this, answered);
        *failed = connect(m_contacts, &ContactManager::pubkeyRequestError, this, answered);
        return;
    }
    sendInvitations(groupUuid, contacts, isCall, currentSession);
}

// Posts the invitations together, and it is all or nothing: a failed seal returns before the
// request is made. For contacts A, B, C a failure at C discards the two invitations already built,
// and nobody is invited.
void GroupManager::sendInvitations(const QString &groupUuid, const QVariantList &contacts,
                                   bool isCall, const QString &currentSession)
{
    const auto group = QProtobufPersistObject::cast<Proto::Group>(
        m_db->wgroups()->loadByUnique(QStringLiteral("uuid"), groupUuid));
    if (!group) {
        qCCritical(lcGroupManager) << "addGroupMemberInternal"
                                   << "No group information to encrypt invitations";
        return;
    }
    // The row holds the key as base64 text, while the sealing takes the decoded DER bytes.
    const QByteArray privateDer = Utils::decodeBase64(group->privateKey());
    CryptoEngine *crypto = m_net->cryptoEngine();
    QList<GroupActionSignalMessage> invitations;
    for (const QVariant &contact : contacts) {
        const QString hash = contact.toString();
        const QByteArray sealed = crypto->rsaEncryptAndPack(privateDer, hash.toLocal8Bit());
        if (sealed.isEmpty()) {
            qCCritical(lcGroupManager)
                << "addGroupMemberInternal"
                << "createGroup: rsaEncryptAndPack failed to encrypt invitation";
            return;
        }
        GroupActionSignalMessage invitation
            = createGroupActionContent(hash, GroupActionContent::Invite);
        invitation.invitation = Base64Text::urlSafe(sealed);
        invitation.groupUuid = groupUuid;
        invitations.append(invitation);
    }
    auto *request = new PostInviteRequest(groupUuid, invitations, isCall, currentSession);
    qCDebug(lcGroupManager) << "addGroupMemberInternal"
                            << "Inviting" << invitations.size() << "members to" << groupUuid;
    QPointer<GroupManager> self(this);
    request->onFinished([self, request, groupUuid] {
        if (!self)
            return;
        PostInviteResponse response;
        if (!self->readChangeAnswer(request, &response, "PostInviteRequest::onFinished", groupUuid,
                                    "invite"))
            return;
        qCDebug(lcGroupManager) << "operator()"
                                << "PostInviteRequest::onFinished for group:" << groupUuid;
        // No member row is written from the invitations themselves. The list is loaded again, so
        // the rows follow the server's record.
        self->getGroupInfo(groupUuid);
        emit self->serviceMessagesWanted();
    });
    m_net->send(request, false);
}

// No role is changed when the request goes out. The object decrypted from the accepted answer is
// passed to parseGroupOwnershipTransfer, so what is applied locally is the transfer as the server
// returned it.
void GroupManager::transferOwnership(const QString &groupUuid, const QString &newOwnerPkHash)
{
    GroupActionSignalMessage message
        = createGroupActionContent(newOwnerPkHash, GroupActionContent::TransferOwnership);
    message.groupUuid = groupUuid;
    auto *request = new PutInviteRequest(groupUuid, QStringLiteral("transfer_ownership"),
                                         newOwnerPkHash, message);
    qCDebug(lcGroupManager) << "transferOwnership" << groupUuid << newOwnerPkHash;
    QPointer<GroupManager> self(this);
    request->onFinished([self, request, groupUuid] {
        if (!self)
            return;
        PutInviteResponse response;
        if (!self->readChangeAnswer(request, &response, "PutInviteRequest::onFinished", groupUuid,
                                    "transfer"))
            return;
        qCDebug(lcGroupManager) << "operator()"
                                << "PutInviteRequest::onFinished result:";
        self->parseGroupOwnershipTransfer(response.decryptedObject());
        emit self->serviceMessagesWanted();
    });
    m_net->send(request, false);
}

} // namespace vorlane
