/*
 * Turns stored friend request records into properties and change signals for one contact's key
 * hash. A record arrives in two ways, by the load in update() and by the change notices subscribed
 * to in environmentSet(), and both end in updateWithFriendRequestPtr(), which copies the fields.
 * The id applied there, kept in m_friendRequestId, later decides whether a removal concerns this
 * object. The key hash and the environment may be set in either order, since each of them starts
 * update().
 */
#include "models/FriendRequestInfo.h"

#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "models/ModelEnvironment.h"
#include "models/ModelValues.h"

#include "proto/friendrequest.qpb.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcFriendRequestInfo, "friend_request_info")

FriendRequestInfo::FriendRequestInfo(QObject *parent) : InfoObject(parent)
{
    // The load hangs on the signal, so setPkHash() makes no call of its own. Connected in the
    // constructor, it runs before handlers connected later, which therefore find update() already
    // done.
    connect(this, &FriendRequestInfo::pkHashChanged, this, &FriendRequestInfo::update);
}

FriendRequestInfo::FriendRequestStatus FriendRequestInfo::statusFromText(const QString &text)
{
    if (text == u"pending")
        return Pending;
    if (text == u"accepted")
        return Accepted;
    if (text == u"rejected")
        return Rejected;
    return Unknown;
}

void FriendRequestInfo::environmentSet()
{
    if (!db())
        return;
    const auto changed = [this](const ObjectPtrVector &records) {
        onFriendRequestChanged(records);
    };
    follow(db()->friendRequests(), changed, changed,
           [this](const ObjectIdVector &ids) { onFriendRequestRemoved(ids); });
    // Picks up a key that was set before the database was there, when update() had to return
    // early.
    update();
}

void FriendRequestInfo::update()
{
    if (m_pkHash.isEmpty() || !db())
        return;
    const auto records = db()->friendRequests()->load(
        ModelValues::anyOf({ModelValues::equal("inviterPkHash", m_pkHash),
                            ModelValues::equal("receiverPkHash", m_pkHash)}));
    if (records.isEmpty()) {
        // No request between the two yet (a contact added by its link, the own contact).
        qCDebug(lcFriendRequestInfo) << "update"
                                     << "Empty friend request objects for pkHash:" << m_pkHash;
        setValid(false);
        return;
    }
    const auto request = first<Proto::FriendRequest>(records);
    if (!request) {
        qCWarning(lcFriendRequestInfo) << "update"
                                       << "Null friend request object for pkHash:" << m_pkHash;
        setValid(false);
        return;
    }
    // The call is virtual, so a subclass that overrides it receives loaded and notified records
    // alike.
    updateWithFriendRequestPtr(request);
}

void FriendRequestInfo::updateWithFriendRequestPtr(
    const QSharedPointer<Proto::FriendRequest> &request)
{
    if (!request)
        return;
    qCDebug(lcFriendRequestInfo) << "updateWithFriendRequestPtr" << request->inviterPkHash() << "->"
                                 << request->receiverPkHash() << request->status();
    setFriendRequestId(ModelValues::idText(request->friendRequestId()));
    if (assign(m_inviterPkHash, request->inviterPkHash()))
        emit inviterPkHashChanged(m_inviterPkHash);
    if (assign(m_receiverPkHash, request->receiverPkHash()))
        emit receiverPkHashChanged(m_receiverPkHash);
    setName(request->name());
    // Reads m_receiverPkHash, so the receiver must be assigned first: a request whose receiver is
    // one of the user's own hashes is incoming. Without an environment it counts as not incoming.
    setIncoming(environment() && environment()->isOwnKeyHash(m_receiverPkHash));
    setStatus(statusFromText(request->status()));
    setIsNew(request->isNew());
    setInviteMessage(request->inviteMessage());
    if (assign(m_temporarilyHidden, request->temporarilyHidden()))
        emit temporarilyHiddenChanged();
    // Comes last, so that a validChanged handler finds all the fields of the new request in place.
    setValid(true);
}

void FriendRequestInfo::onFriendRequestChanged(const ObjectPtrVector &records)
{
    if (m_pkHash.isEmpty())
        return;
    // The id is not compared: another request of the same key replaces the one held, and
    // m_friendRequestId moves on to it. Records of other contacts match nothing and leave the
    // fields alone.
    const auto request
        = firstMatch<Proto::FriendRequest>(records, [this](const Proto::FriendRequest &r) {
              return Utils::isSameBase64(r.receiverPkHash(), m_pkHash)
                  || Utils::isSameBase64(r.inviterPkHash(), m_pkHash);
          });
    if (request)
        updateWithFriendRequestPtr(request);
}

void FriendRequestInfo::onFriendRequestRemoved(const ObjectIdVector &ids)
{
    bool isNumber = false;
    const qint64 id = m_friendRequestId.toLongLong(&isNumber);
    // The id is kept as text and has to be a number again to be looked up. Where it is none, as
    // before any id has been set, no removal can concern this object.
    if (!isNumber || !holdsId(ids, id))
        return;
    qCDebug(lcFriendRequestInfo) << "onFriendRequestRemoved"
                                 << "Friend request removed:" << m_pkHash;
    setValid(false);
}

void FriendRequestInfo::setValid(bool valid)
{
    // With the status reset first, a validChanged handler already reads Unknown and isFriend()
    // false. The remaining fields keep their last values, and a true argument does not touch the
    // status.
    if (!valid)
        setStatus(Unknown);
    if (assign(m_valid, valid))
        emit validChanged(valid);
}

void FriendRequestInfo::setPkHash(const QString &pkHash)
{
    if (assign(m_pkHash, pkHash))
        emit pkHashChanged(pkHash);
}

void FriendRequestInfo::setFriendRequestId(const QString &friendRequestId)
{
    if (assign(m_friendRequestId, friendRequestId))
        emit friendRequestIdChanged(friendRequestId);
}

void FriendRequestInfo::setName(const QString &name)
{
    if (assign(m_name, name))
        emit nameChanged(name);
}

void FriendRequestInfo::setIncoming(bool incoming)
{
    if (assign(m_incoming, incoming))
        emit incomingChanged(incoming);
}

void FriendRequestInfo::setStatus(FriendRequestStatus status)
{
    if (assign(m_status, status))
        emit statusChanged(status);
}

void FriendRequestInfo::setIsNew(bool isNew)
{
    if (assign(m_isNew, isNew))
        emit isNewChanged(isNew);
}

void FriendRequestInfo::setInviteMessage(const QString &inviteMessage)
{
    if (assign(m_inviteMessage, inviteMessage))
        emit inviteMessageChanged(inviteMessage);
}
