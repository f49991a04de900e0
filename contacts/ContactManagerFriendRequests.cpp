/*
 * Keeps the stored friend requests in step with the server. Records from the paged list, from a
 * request just sent and from a reply all pass through parseFriendRequests(), which merges them one
 * by one inside a single transaction. Merging a record moves the account's friendsLastUpdate on,
 * updates the friend flag of group members, can create the contact of a new friend, and can raise
 * notifications. That time is also where the next list request starts, so paging depends on the
 * merge having run first.
 */
#include "contacts/ContactManager.h"

#include "api/ApiAnswer.h"
#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/requests/FriendRequests.h"
#include "app/account/Account.h"
#include "contacts/ContactManagerLogging.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/friendrequest.qpb.h"
#include "proto/group.qpb.h"
#include "proto/user.qpb.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>

namespace vorlane {

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

namespace {

// UTC with milliseconds, for example 0 becomes "1970-01-01T00:00:00.000Z".
QString friendListTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

// An empty text counts as now and an unreadable one as 0, which cannot move friendsLastUpdate
// forward.
qint64 friendRecordTime(QString text)
{
    if (text.isEmpty())
        return QDateTime::currentMSecsSinceEpoch();
    // Without the suffix Qt would read the text as local time, and the result would be off by the
    // zone's offset.
    if (!text.endsWith(QLatin1Char('Z')))
        text.append(QLatin1Char('Z'));
    const QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    return time.isValid() ? time.toMSecsSinceEpoch() : 0;
}

QString placeholderMessage()
{
    return QCoreApplication::translate("FriendRequest",
                                       "Hello, I\u2019d like to add you to my contacts");
}

} // namespace

void ContactManager::loadFriendsRequest(bool fromStart, int limit)
{
    sendFriendListPage(fromStart, limit, 1);
}

// Asks for one page and, from its answer, for the next. A page shorter than the limit does not end
// the paging; an empty page, a failed answer or a time that stands still does. For example, since
// 1000 and a newest record of 5000 lead to a page from 5000; if that one brings nothing newer than
// 5000, the paging stops.
void ContactManager::sendFriendListPage(bool fromStart, int limit, int page)
{
    const qint64 since = fromStart ? 0 : m_account->friendsLastUpdate();
    const QString from = friendListTime(since);
    qCDebug(lcContactManager) << "loadFriendsRequest"
                              << "GetFriendListRequest from:" << from << page;
    auto *request
        = new GetFriendListRequest(from, limit,
                                   {QStringLiteral("pending"), QStringLiteral("accepted"),
                                    QStringLiteral("rejected"), QStringLiteral("removed")},
                                   QStringLiteral("any"));
    QPointer<ContactManager> self(this);
    request->onFinished([self, request, since, limit, page] {
        if (!self)
            return;
        GetFriendListResponse response;
        if (!ApiAnswer::read(self->m_net, request, &response, lcContactManager(),
                             "GetFriendListRequest"))
            return;
        const QVariantList records = response.records();
        qCDebug(lcContactManager) << "operator()"
                                  << "GetFriendListRequest result:" << records.size();
        if (records.isEmpty())
            return;
        // Must come before the check below, since merging is what moves friendsLastUpdate. Records
        // from the list raise no notifications.
        self->parseFriendRequests(records, false);
        // The next page starts at the newest time merged; a page that does not move it on (a
        // server answering the same page again) would be asked for ever.
        if (self->m_account->friendsLastUpdate() <= since || page >= kMaxPages) {
            qCWarning(lcContactManager) << "operator()"
                                        << "Paging stopped: the list does not advance" << page;
            return;
        }
        // With fromStart false, the next page reads its start from the account.
        self->sendFriendListPage(false, limit, page + 1);
    });
    m_net->send(request);
}

void ContactManager::parseFriendRequests(const QVariantList &records, bool notify)
{
    qCDebug(lcContactManager) << "parseFriendRequests" << records.size() << notify;
    if (records.isEmpty())
        return;
    const auto transaction = m_db->beginWritableTransaction();
    dwel::persistor::Persistor::ObjectPtrVector batch;
    // Local ids are milliseconds, kept above the last one handed out. With the clock at 1000 and
    // m_lastLocalId at 1004, two new rows get 1005 and 1006, and m_lastLocalId becomes 1006.
    qint64 nextId = std::max(QDateTime::currentMSecsSinceEpoch(), m_lastLocalId + 1);
    for (const QVariant &record : records)
        mergeFriendRequest(record.toMap(), notify, &nextId, &batch);
    m_lastLocalId = std::max(m_lastLocalId, nextId - 1);
    // persist() is also false for rows that did not change; a failed write is logged there.
    m_db->wfriendRequests()->persist(batch);
    // Committed whatever persist() returned, because merging may also have removed rows or changed
    // contacts and group members.
    m_db->endWritableTransaction(transaction, true);
}

// Merges one server record into the row of its pair of users. Changed rows go to batch for the
// caller to write, while a removal is done at once. It has to run inside the caller's transaction,
// which is still open when the signals here are emitted.
void ContactManager::mergeFriendRequest(const QVariantMap &record, bool notify, qint64 *nextId,
                                        dwel::persistor::Persistor::ObjectPtrVector *batch)
{
    const QString inviter
        = Utils::normalizePkHash(record.value(QStringLiteral("fingerprint_inviter")).toString());
    const QString receiver
        = Utils::normalizePkHash(record.value(QStringLiteral("fingerprint_receiver")).toString());
    const QString status = record.value(QStringLiteral("status")).toString();
    const QString name = record.value(QStringLiteral("name")).toString();
    // sendFriendRequest() adds originalMessage, the readable text of the user's own request;
    // message carries the sealed one.
    const bool plainMessage = record.contains(QStringLiteral("originalMessage"));
    const QString message
        = record.value(plainMessage ? QStringLiteral("originalMessage") : QStringLiteral("message"))
              .toString();
    const qint64 time = friendRecordTime(record.value(QStringLiteral("time_updated")).toString());
    // A record must name two users, one of them this account.
    if (inviter.isEmpty() || receiver.isEmpty() || inviter == receiver
        || (!isMyPkHashText(inviter) && !isMyPkHashText(receiver))) {
        qCWarning(lcContactManager) << "parseFriendRequests"
                                    << "Record without this account's pair skipped";
        return;
    }
    const bool incoming = isMyPkHashText(receiver);
    // Done before the early returns below, so a record that changes nothing still moves the paging
    // on.
    if (time > m_account->friendsLastUpdate())
        m_account->setFriendsLastUpdate(time);

    // Looks for the pair in both directions: if A once invited B and now B invites A, the same row
    // is found and its two hashes are rewritten below.
    const auto forward
        = ConditionUtil::make(QStringLiteral("inviterPkHash"), inviter, ConditionUtil::Equal);
    const auto forwardTo
        = ConditionUtil::make(QStringLiteral("receiverPkHash"), receiver, ConditionUtil::Equal);
    const auto backward
        = ConditionUtil::make(QStringLiteral("inviterPkHash"), receiver, ConditionUtil::Equal);
    const auto backwardTo
        = ConditionUtil::make(QStringLiteral("receiverPkHash"), inviter, ConditionUtil::Equal);
    const auto one = ConditionUtil::unionAll({&forward, &forwardTo}, ConditionUtil::And);
    const auto other = ConditionUtil::unionAll({&backward, &backwardTo}, ConditionUtil::And);
    const auto rows = m_db->wfriendRequests()->load(
        ConditionUtil::unionAll({&one, &other}, ConditionUtil::Or), {}, -1, -1);
    dwel::persistor::PersistableObjectPtr object = rows.isEmpty() ? nullptr : rows.first();
    auto row = QProtobufPersistObject::cast<Proto::FriendRequest>(object);
    // A known status ends the merge, so a repeated record brings no second notification.
    if (row && row->status() == status)
        return;
    // There is no row to take away for a pair that is not stored.
    if (!row && status == QLatin1String("removed"))
        return;
    if (!row) {
        object = QProtobufPersistObject::create<Proto::FriendRequest>();
        // The row points into object, so the setters below change what is later put into batch.
        row = QProtobufPersistObject::cast<Proto::FriendRequest>(object);
        row->setFriendRequestId((*nextId)++);
        row->setIsNew(!message.isEmpty());
    }
    // Read before it is overwritten; it serves as lastSeen when an incoming request leads to a new
    // contact.
    const qint64 previousTime = row->timeUpdated();
    row->setInviterPkHash(inviter);
    row->setReceiverPkHash(receiver);
    row->setTimeUpdated(time);
    row->setStatus(status);
    if (!name.isEmpty())
        row->setName(name);
    if (incoming) {
        if (!message.isEmpty()) {
            // The inviter sealed the text for this account, hence the sync private key.
            const QByteArray plain = m_crypto->decryptMessage(Utils::decodeBase64(message),
                                                              m_crypto->getSyncPrivKey());
            row->setInviteMessage(QString::fromUtf8(plain));
        } else if (row->inviteMessage().isEmpty()) {
            row->setInviteMessage(placeholderMessage());
        }
    } else if (plainMessage) {
        // The account's own text is kept as typed, with nothing to decrypt.
        row->setInviteMessage(message);
    } else if (row->inviteMessage().isEmpty()) {
        row->setInviteMessage(placeholderMessage());
    }

    // The other user of the pair, whichever side sent the request.
    const QString party = incoming ? inviter : receiver;
    const bool accepted = status == QLatin1String("accepted");
    // Any status but "accepted" clears the flag, including "pending" and "removed".
    updateGroupMemberFriendStatus(party, accepted);
    // The profile held of a user who was no contact is not kept up to date (no profile pushes
    // come for strangers) and may have been read before they named themselves: a new friend's
    // is read again, at both ends. Storing a contact without a profile asks for one itself.
    bool profileAsked = false;
    // An accepted record without a message creates no contact here.
    if (accepted && !message.isEmpty()
        && !m_db->wcontacts()->loadByUnique(QStringLiteral("pkHash"), party)) {
        const auto user = QProtobufPersistObject::cast<Proto::User>(
            m_db->wusers()->loadByUnique(QStringLiteral("pkHash"), party));
        profileAsked = !user;
        ContactImportCard card;
        card.pkHash = party.toLatin1();
        // The stored profile's name comes first, then the name in the record. For an outgoing
        // request the record's name is not used.
        card.name = user && !user->name().isEmpty()
            ? user->name()
            : (incoming ? name
                        : QCoreApplication::translate("AppMainController", "Unknown contact"));
        card.lastSeen = incoming ? previousTime : time;
        persistContactAndChat(card, 0, false, false);
        getPubkeys({card.pkHash});
    }
    if (accepted && !profileAsked)
        emit profileWanted(party);
    if (status != QLatin1String("removed")) {
        if (accepted)
            updateBlocklist();
        batch->append(object);
    } else {
        m_db->wfriendRequests()->remove(dwel::persistor::Persistor::ObjectPtrVector {object});
    }
    if (notify) {
        // The user hears of a request that came in and of the answer to one they sent, not of
        // their own answers: accepting an incoming request gives no notice, but
        // friendRequestAccepted is still emitted.
        const bool notice = (status == QLatin1String("pending") && incoming)
            || (accepted && !incoming) || (status == QLatin1String("rejected") && !incoming);
        if (notice)
            emit friendRequestNotificationWanted(party, QString::number(row->friendRequestId()),
                                                 status, name);
        if (accepted)
            emit friendRequestAccepted(party, time);
    }
}

// The message is sealed with the receiver's public key. Without that key, it is requested first
// and the call repeats itself once keys are saved; if getPubkeys() returns false, nothing is sent.
void ContactManager::sendFriendRequest(const QString &pkHash, const QString &message)
{
    qCDebug(lcContactManager) << "sendFriendRequest"
                              << "PostFriendRequest pkHash:" << pkHash;
    const QByteArray hash = pkHash.toLatin1();
    if (!m_crypto->isHavePubkey(hash)) {
        if (!getPubkeys({hash}))
            return;
        // The lambda has to disconnect itself, but the handle exists only after connect() returns,
        // so both share it through a pointer.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(this, &ContactManager::pubKeysSaved, this,
                              [this, connection, pkHash, message] {
                                  disconnect(*connection);
                                  // Asked once: without a key now there is none to be had.
                                  if (m_crypto->isHavePubkey(pkHash.toLatin1()))
                                      sendFriendRequest(pkHash, message);
                              });
        return;
    }
    const QByteArray sealed
        = m_net->api()->encryptMessage(message.toUtf8(), m_crypto->getPubkey(hash));
    auto *request = new PostFriendRequest(
        pkHash, QString::fromLatin1(sealed.toBase64(QByteArray::Base64UrlEncoding)));
    QPointer<ContactManager> self(this);
    request->onFinished([self, request, message] {
        if (!self)
            return;
        PostFriendResponse response;
        if (!ApiAnswer::read(self->m_net, request, &response, lcContactManager(),
                             "PostFriendRequest"))
            return;
        qCDebug(lcContactManager) << "operator()"
                                  << "PostFriendRequest result";
        // The answer is merged like any other record, with the readable text added so the row can
        // show what was sent.
        QVariantMap map = response.decryptedObject().toVariantMap();
        map.insert(QStringLiteral("originalMessage"), message);
        self->parseFriendRequests({map}, false);
    });
    m_net->send(request);
}

void ContactManager::replyToFriendRequest(const QString &pkHash, const QString &action)
{
    qCDebug(lcContactManager) << "replyToFriendRequest"
                              << "PutFriendRequest pkHash:" << pkHash << "action" << action;
    auto *request = new PutFriendRequest(pkHash, action);
    // Raised before sending and lowered as soon as the request finishes, ahead of reading the
    // answer, so a failed reply does not leave hasRepliesInFlight() true.
    ++m_repliesInFlight;
    emit repliesInFlightChanged();
    QPointer<ContactManager> self(this);
    request->onFinished([self, request] {
        if (!self)
            return;
        --self->m_repliesInFlight;
        emit self->repliesInFlightChanged();
        PostFriendResponse response;
        if (!ApiAnswer::read(self->m_net, request, &response, lcContactManager(),
                             "PutFriendRequest"))
            return;
        qCDebug(lcContactManager) << "operator()"
                                  << "PutFriendRequest result";
        // Unlike the list, a reply is merged with notify set, so that accepting emits
        // friendRequestAccepted.
        self->parseFriendRequests({response.decryptedObject().toVariantMap()}, true);
    });
    m_net->send(request);
}

// Sets or takes back the mark that hides a request while its rejection is pending. The stored
// status stays, and nothing is sent to the server.
void ContactManager::aboutToRejectRequest(const QString &pkHash, bool reject)
{
    const QString hash = Utils::normalizePkHash(pkHash);
    const auto inviter
        = ConditionUtil::make(QStringLiteral("inviterPkHash"), hash, ConditionUtil::Equal);
    // The hash may be on either side of the request, so both columns are searched.
    const auto receiver
        = ConditionUtil::make(QStringLiteral("receiverPkHash"), hash, ConditionUtil::Equal);
    const auto rows = m_db->friendRequests()->load(
        ConditionUtil::unionAll({&inviter, &receiver}, ConditionUtil::Or), {}, -1, -1);
    if (rows.isEmpty())
        return;
    const auto row = QProtobufPersistObject::cast<Proto::FriendRequest>(rows.first());
    if (!row)
        return;
    row->setTemporarilyHidden(reject);
    m_db->wfriendRequests()->persist({QProtobufPersistObject::create(*row)});
}

void ContactManager::clearRejectionMarks()
{
    const auto marked
        = ConditionUtil::make(QStringLiteral("temporarilyHidden"), true, ConditionUtil::Equal);
    dwel::persistor::Persistor::ObjectPtrVector changed;
    for (const auto &object : m_db->friendRequests()->load(marked, {}, -1, -1)) {
        const auto row = QProtobufPersistObject::cast<Proto::FriendRequest>(object);
        if (!row)
            continue;
        row->setTemporarilyHidden(false);
        changed.append(QProtobufPersistObject::create(*row));
    }
    // Without marked rows, no write is made.
    if (changed.isEmpty())
        return;
    qCInfo(lcContactManager) << "clearRejectionMarks"
                             << "requests shown again:" << changed.size();
    m_db->wfriendRequests()->persist(changed);
}

// The row id as text is the same id that friendRequestNotificationWanted registered the
// notification under.
void ContactManager::hideFriendRequestNotifications(const QString &status)
{
    for (const auto &object :
         m_db->friendRequests()->loadByField(QStringLiteral("status"), status, {}, -1, -1)) {
        if (const auto row = QProtobufPersistObject::cast<Proto::FriendRequest>(object))
            emit notificationWithdrawn(QString::number(row->friendRequestId()));
    }
}

// One user can be a member of several groups, so every member row with the hash is changed and all
// are written in one call.
void ContactManager::updateGroupMemberFriendStatus(const QString &pkHash, bool isFriend)
{
    dwel::persistor::Persistor::ObjectPtrVector members
        = m_db->wgroupMembers()->loadByField(QStringLiteral("contactPkHash"), pkHash, {}, -1, -1);
    for (const auto &object : members) {
        if (const auto member = QProtobufPersistObject::cast<Proto::GroupMember>(object))
            member->setIsFriend(isFriend);
    }
    m_db->wgroupMembers()->persist(members);
}

} // namespace vorlane
