/*
 * Creates groups in steps that can outlast a lost answer. createGroup copies the given structure
 * and either parks the copy in m_pendingGroups while participants' keys are fetched or goes on to
 * sendCreation, which makes the key pair, seals the private key for the participants and the
 * creator, keeps it in m_pendingKeys and posts the request. onCreationFinished stores the group
 * and its chat and decides whether the kept keys stay. completePendingCreation finishes from kept
 * keys once a server record shows that the group exists. One-shot groups skip both the keeping and
 * the database and have signals of their own.
 */
#include "groups/GroupManager.h"

#include "api/ApiAnswer.h"
#include "api/Base64Text.h"
#include "api/requests/GroupRequests.h"
#include "attachments/avatars/AvatarStorage.h"
#include "contacts/ContactManager.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "groups/GroupKeyPair.h"
#include "groups/GroupManagerLogging.h"
#include "messenger/parsing/Base64Utils.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/group.qpb.h"

#include <QMap>
#include <QPointer>

#include <algorithm>

#include <cstdlib>

namespace vorlane {

using dwel::persistor::QProtobufPersistObject;

namespace {

// The working copy travels with the request and is emitted with groupCreated; receivers may
// still hold it when the handler returns.
std::shared_ptr<NewGroupStructure> workingCopy(const NewGroupStructure &source)
{
    // The last shared pointer to go merely schedules the deletion, which then runs from the event
    // loop and not in the middle of a handler.
    return std::shared_ptr<NewGroupStructure>(new NewGroupStructure(source),
                                              [](NewGroupStructure *copy) { copy->deleteLater(); });
}

// Takes over a buffer that must come from malloc: the bytes are copied, then the buffer is freed
// whether or not it was usable, and free accepts null. A null buffer or a length of zero or less
// gives an empty array, which sendCreation treats as failed key generation.
QByteArray takeDer(unsigned char *buffer, int length)
{
    QByteArray bytes;
    if (buffer && length > 0)
        bytes = QByteArray(reinterpret_cast<const char *>(buffer), length);
    free(buffer);
    return bytes;
}

} // namespace

// The object has no parent, and createGroup works on a copy without deleting what it was given, so
// the caller has to see to its lifetime.
NewGroupStructure *GroupManager::makeNewGroupStructure()
{
    return new NewGroupStructure();
}

// A null structure is ignored without a signal. The check for a repeated call relies on a copy
// keeping the operationId of its original: the id is noted from the copy when the request goes out
// and compared here with the caller's object.
void GroupManager::createGroup(NewGroupStructure *newGroupStructure)
{
    qCDebug(lcGroupManager) << "createGroup";
    if (!newGroupStructure)
        return;
    // A structure given again while its request is out would make a second group and send every
    // invitation twice; the answer to the first reports for both.
    if (isCreating(newGroupStructure->operationId())) {
        qCWarning(lcGroupManager) << "createGroup"
                                  << "Skipped: the creation of this structure is on its way";
        return;
    }
    const auto structure = workingCopy(*newGroupStructure);
    CryptoEngine *crypto = m_net->cryptoEngine();
    QList<QByteArray> missing;
    for (const QVariant &participant : structure->participants()) {
        const QByteArray hash = participant.toString().toLocal8Bit();
        // For participants A, B, A with only B's key held, missing ends up holding A once.
        if (!crypto->isHavePubkey(hash) && !missing.contains(hash))
            missing.append(hash);
    }
    // A structure given again while it waits for keys waits once, and goes out once: its keys
    // may have come with another answer (a profile) before the one it waits for.
    m_pendingGroups.erase(std::remove_if(m_pendingGroups.begin(), m_pendingGroups.end(),
                                         [&](const auto &parked) {
                                             return parked->operationId()
                                                 == structure->operationId();
                                         }),
                          m_pendingGroups.end());
    if (!missing.isEmpty()) {
        // The parked copy has the newest content, as an older one with the same operationId was
        // removed above. It is parked before the keys are asked for, so it is in place whenever
        // the answer comes; on a refusal pop_back takes off this same entry.
        m_pendingGroups.push_back(std::make_unique<NewGroupStructure>(*structure));
        // A key the server is known not to have is not asked again: nothing would end the wait.
        if (m_contacts && !m_contacts->getPubkeys(missing)) {
            m_pendingGroups.pop_back();
            qCCritical(lcGroupManager) << "createGroup"
                                       << "A participant's key is not to be had";
            failCreation(structure, QStringLiteral("A participant's key is not to be had"));
        }
        return;
    }
    sendCreation(structure);
}

// Does the local work that can fail before anything is sent. The early returns report through
// failCreation and leave no mark in m_creationsOnTheirWay, so the same structure can be given
// again. Each call makes a new key pair.
void GroupManager::sendCreation(const std::shared_ptr<NewGroupStructure> &structure)
{
    CryptoEngine *crypto = m_net->cryptoEngine();
    unsigned char *privateBuffer = nullptr;
    unsigned char *publicBuffer = nullptr;
    int privateLength = 0;
    int publicLength = 0;
    CryptoEngine::generateRsaKeypair(&privateBuffer, &privateLength, &publicBuffer, &publicLength);
    const QByteArray privateDer = takeDer(privateBuffer, privateLength);
    const QByteArray publicDer = takeDer(publicBuffer, publicLength);
    if (privateDer.isEmpty() || publicDer.isEmpty()) {
        qCCritical(lcGroupManager) << "generateDerCertificate: cryptoRoutines.generateRsaKeypair";
        failCreation(structure, QStringLiteral("The group's keys could not be made"));
        return;
    }
    // The key pair travels on the structure. The answer handler derives from it the text under
    // which the keys are kept, and storeCreatedGroup writes both halves to the group's row.
    structure->setPrivateKeyDer(privateDer);
    structure->setPublicKeyDer(publicDer);

    // One invitation per distinct participant, in the order of the key hashes.
    QMap<QString, bool> participants;
    // Participants B, A, B become the map keys A and B, so two invitations are built. The bool
    // value carries no information.
    for (const QVariant &participant : structure->participants())
        participants.insert(participant.toString(), true);
    QList<GroupActionSignalMessage> invitations;
    for (auto it = participants.cbegin(); it != participants.cend(); ++it) {
        const QByteArray sealed = crypto->rsaEncryptAndPack(privateDer, it.key().toLocal8Bit());
        if (sealed.isEmpty()) {
            qCCritical(lcGroupManager)
                << "createGroup: rsaEncryptAndPack failed to encrypt invitation";
            failCreation(structure, QStringLiteral("An invitation could not be sealed"));
            return;
        }
        GroupActionSignalMessage invitation
            = createGroupActionContent(it.key(), GroupActionContent::Invite);
        invitation.invitation = Base64Text::urlSafe(sealed);
        // The server names the group only in its answer, so what goes in here is whatever uuid the
        // structure already has.
        invitation.groupUuid = structure->uuid();
        invitations.append(invitation);
    }
    // The creator needs the private key sealed as well. The sync key comes first and the account's
    // own key is the fallback; with neither, the sealed text stays empty and the creation ends
    // below.
    EVP_PKEY *ownKey = crypto->getSyncPubKey();
    if (!ownKey) {
        qCDebug(lcGroupManager) << "createGroup"
                                << "No sync key, switching to self key";
        ownKey = crypto->getPubkey(crypto->pkHash());
    }
    const QByteArray sealedForSelf
        = ownKey ? crypto->rsaEncryptAndPack(privateDer, ownKey) : QByteArray();
    if (sealedForSelf.isEmpty()) {
        qCCritical(lcGroupManager) << "createGroup"
                                   << "The own invitation could not be sealed; not creating it";
        failCreation(structure, QStringLiteral("The own invitation could not be sealed"));
        return;
    }
    const QString selfInvitation = Base64Text::urlSafe(sealedForSelf);
    const QString publicKey = Base64Text::urlSafe(publicDer);

    // The private key exists nowhere else yet: it is on disk before the server can create the
    // group, so that neither a lost answer nor an end of the program loses the group.
    if (!structure->isOneshot()
        && !m_pendingKeys.add({publicKey, Base64Text::urlSafe(privateDer), structure->name(),
                               structure->isSupport()})) {
        qCCritical(lcGroupManager) << "createGroup"
                                   << "The group's keys cannot be kept; not creating it";
        failCreation(structure, QStringLiteral("The group's keys cannot be kept"));
        return;
    }
    auto *request = new PostGroupRequest(structure->name(), invitations, publicKey,
                                         structure->isSupport(), selfInvitation);
    qCDebug(lcGroupManager) << "createGroup"
                            << "Creating a group with" << invitations.size() << "invitations";
    QPointer<GroupManager> self(this);
    request->onFinished([self, request, structure] {
        if (self)
            self->onCreationFinished(request, structure);
    });
    // Marked after the last early return, because it is onCreationFinished that clears these
    // marks. Set any earlier, a local failure would leave the structure looking as if its request
    // were still out.
    m_creationsOnTheirWay.append(structure->operationId());
    m_keysOnTheirWay.append(publicKey);
    m_net->send(request, false);
}

// Settles one answer. The marks go before any return, so that a finished attempt does not hold off
// a new one. For an ordinary group the branches then differ in whether the server may hold it: if
// it may, the kept keys stay, and if the answer was turned down or names no usable uuid, they are
// dropped.
void GroupManager::onCreationFinished(PostGroupRequest *request,
                                      const std::shared_ptr<NewGroupStructure> &structure)
{
    const QString publicKey = Base64Text::urlSafe(structure->publicKeyDer());
    m_creationsOnTheirWay.removeOne(structure->operationId());
    m_keysOnTheirWay.removeOne(publicKey);
    if (!request->errors().isEmpty()) {
        qCCritical(lcGroupManager).noquote()
            << "PostGroupRequest::onFinished:" << request->errorString(false);
        // The server may have created the group all the same: its keys stay for the next full
        // load of the groups, which completes the creation or, finding no record of it, drops
        // them.
        if (structure->isOneshot()) {
            emit groupFailedOneshot(request->errorString(true));
        } else {
            m_failedCreations.insert(publicKey, m_loadRound);
            finishCreation(structure, false);
        }
        return;
    }
    PostGroupResponse response;
    if (!ApiAnswer::read(m_net, request, &response, lcGroupManager(),
                         "PostGroupRequest::onFinished")) {
        // Unlike the branch above, an answer did come here and was not accepted, so the kept keys
        // are dropped and do not wait for a load. A one-shot group had none kept.
        m_pendingKeys.remove(publicKey);
        if (structure->isOneshot())
            emit groupFailedOneshot(response.errorMessage());
        else
            finishCreation(structure, false);
        return;
    }
    const QString uuid = response.groupUuid();
    qCDebug(lcGroupManager) << "operator()" << uuid;
    // The uuid becomes the key of the stored rows and of later requests, so a malformed one is
    // stopped before it reaches the database.
    if (!isWellFormedUuid(uuid)) {
        qCCritical(lcGroupManager) << "PostGroupRequest::onFinished: the server named no group";
        if (structure->isOneshot()) {
            emit groupFailedOneshot(QStringLiteral("The server named no group"));
        } else {
            m_pendingKeys.remove(publicKey);
            finishCreation(structure, false);
        }
        return;
    }
    if (structure->isOneshot()) {
        // A one-shot group gets no rows; this handler records just the link from its uuid to its
        // public key.
        m_oneshotKeys.insert(uuid, publicKey.toLatin1());
        emit groupCreatedOneshot(uuid);
        return;
    }
    if (!storeCreatedGroup(uuid, *structure)) {
        // The server holds the group: its keys stay for the next load to store it.
        m_keysNamedByTheServer.append(publicKey);
        finishCreation(structure, false);
        return;
    }
    // Dropped after the rows are committed. If the program ends between the two steps, a kept
    // entry is merely left over, whereas the opposite order could lose the private key.
    m_pendingKeys.remove(publicKey);
    // Set before finishCreation, so that receivers of groupCreated can read the server's uuid from
    // the structure.
    structure->setUuid(uuid);
    if (!structure->avatarPath().isEmpty() && m_avatarStorage)
        m_avatarStorage->saveImage(uuid, structure->avatarPath(), structure->avatarTopLeft(),
                                   structure->avatarSize());
    finishCreation(structure, true);
    // The creation stores no member: the list, the own row with it, is the server's record.
    getGroupInfo(uuid);
    emit serviceMessagesWanted();
}

// Writes group and chat in one transaction, so that neither is stored without the other: if the
// chat fails, ending with false takes back the group row as well. The structure holds the keys as
// DER bytes, the row as url-safe base64. The pending lists are left to the callers, which act on
// the result.
bool GroupManager::storeCreatedGroup(const QString &uuid, const NewGroupStructure &structure)
{
    const auto transaction = m_db->beginWritableTransaction();
    const Proto::Group group
        = newGroupRow(uuid, structure.name(), Base64Text::urlSafe(structure.publicKeyDer()),
                      Base64Text::urlSafe(structure.privateKeyDer()), structure.isSupport());
    if (!m_db->wgroups()->persist({QProtobufPersistObject::create(group)})) {
        m_db->endWritableTransaction(transaction, false);
        qCCritical(lcGroupManager) << "PostGroupRequest::onFinished: failed to persist group";
        return false;
    }
    const Proto::Chat chat = newChatRow(uuid, structure.name(), structure.isSupport());
    if (!m_db->wchats()->persist({QProtobufPersistObject::create(chat)})) {
        m_db->endWritableTransaction(transaction, false);
        qCCritical(lcGroupManager)
            << "PostGroupRequest::onFinished: failed to persist chat for group";
        return false;
    }
    m_db->endWritableTransaction(transaction, true);
    return true;
}

// The signal carries a bare pointer to the shared working copy. A receiver that needs the data
// beyond the return to the event loop has to copy it.
void GroupManager::finishCreation(const std::shared_ptr<NewGroupStructure> &structure, bool success)
{
    emit groupCreated(structure.get(), success);
}

// The one-shot signal has room for the reason, while groupCreated says just whether it worked. For
// an ordinary group the reason is therefore not passed on, and the callers log their own line
// first.
void GroupManager::failCreation(const std::shared_ptr<NewGroupStructure> &structure,
                                const QString &reason)
{
    if (structure->isOneshot())
        emit groupFailedOneshot(reason);
    else
        finishCreation(structure, false);
}

// Ends the parked creations that need one of these keys. One match is enough: a group for A and B
// is dropped when hashes holds just B. One-shot structures are passed over and stay parked.
void GroupManager::dropWaitingCreations(const QList<QByteArray> &hashes)
{
    // Collected first and reported after the loop. A receiver of groupCreated may call
    // createGroup, which alters m_pendingGroups and would invalidate the iterator.
    std::vector<std::unique_ptr<NewGroupStructure>> dropped;
    for (auto it = m_pendingGroups.begin(); it != m_pendingGroups.end();) {
        const QVariantList participants = (*it)->participants();
        const bool waitsForOne = !(*it)->isOneshot()
            && std::any_of(participants.cbegin(), participants.cend(), [&](const QVariant &p) {
                   return std::any_of(hashes.cbegin(), hashes.cend(), [&](const QByteArray &hash) {
                       return Utils::isSameBase64(p.toString(), QString::fromLatin1(hash));
                   });
               });
        if (waitsForOne) {
            dropped.push_back(std::move(*it));
            it = m_pendingGroups.erase(it);
        } else {
            ++it;
        }
    }
    for (auto &parked : dropped) {
        qCCritical(lcGroupManager) << "createGroup"
                                   << "Group creation failed: a participant's key is not to be had";
        // The signal gets a fresh working copy, since the parked original is destroyed with the
        // vector when this method returns.
        finishCreation(workingCopy(*parked), false);
    }
}

// Finishes a creation left open by a lost answer or a failed write, matching the server's record
// to a kept entry by public key. True means that the rows are now stored. No entry, mismatched
// keys or a failed write give false, and in the last two cases the kept keys remain. groupCreated
// is not emitted from here.
bool GroupManager::completePendingCreation(const GetInviteResponse::Invite &record)
{
    PendingGroupKeys::Entry entry;
    if (!m_pendingKeys.find(record.publicKey, &entry))
        return false;
    // The server holds the group: its keys stay until it is stored.
    if (!m_keysNamedByTheServer.contains(entry.publicKey))
        m_keysNamedByTheServer.append(entry.publicKey);
    NewGroupStructure structure;
    // The server's title wins, and the kept name stands in for an empty one: with no title and the
    // kept name "Team", the group is stored as "Team".
    structure.setName(record.title.isEmpty() ? entry.name : record.title);
    structure.setIsSupport(record.isSupport);
    structure.setPublicKeyDer(Utils::decodeBase64(entry.publicKey));
    structure.setPrivateKeyDer(Utils::decodeBase64(entry.privateKey));
    // Checked before storing, because sendInvitations later seals the stored private key for new
    // members, and a wrong one would be of no use to them.
    if (!GroupKeyPair::matches(record.publicKey, structure.privateKeyDer())) {
        qCWarning(lcGroupManager) << "operator()"
                                  << "The kept keys do not match the group's public key";
        return false;
    }
    qCDebug(lcGroupManager) << "operator()"
                            << "Completing the creation of group" << record.uuid;
    if (!storeCreatedGroup(record.uuid, structure))
        return false;
    m_pendingKeys.remove(entry.publicKey);
    getGroupInfo(record.uuid);
    return true;
}

} // namespace vorlane
