/*
 * Writes marker rows to the writable signal messages table and finds those that concern an
 * arriving message or a chat. A lookup first asks the per-status memory of the current hold
 * whether a query is worthwhile, then loads rows by exact columns, newest first, and filters them
 * by normalised key hash in memory. Storing a marker updates that memory, so a lookup later in the
 * same hold sees the new row. Writes open and end a transaction of their own.
 */
#include "messenger/parsing/PendingMarkers.h"

#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

using dwel::persistor::Condition;
using dwel::persistor::ConditionUtil;
using dwel::persistor::OrderedColumn;
using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

namespace {

Condition equal(const char *column, const QVariant &value)
{
    return ConditionUtil::make(QString::fromLatin1(column), value, ConditionUtil::Equal);
}

// A one-to-one chat's markers hold "", which a null text, bound as NULL, would not match.
Condition chatIs(const QString &groupUuid)
{
    return equal("groupUuid", groupUuid.isNull() ? QStringLiteral("") : groupUuid);
}

// The pointers refer to the elements of the caller's list, so they hold only while that list
// lives; the loop takes references, since pointers to loop copies would dangle.
Condition allOf(const QList<Condition> &conditions)
{
    QList<const Condition *> pointers;
    for (const Condition &condition : conditions)
        pointers.append(&condition);
    return ConditionUtil::unionAll(pointers, ConditionUtil::And);
}

} // namespace

const QString PendingMarkers::Removal = QStringLiteral("delete");
const QString PendingMarkers::Edit = QStringLiteral("edit");
const QString PendingMarkers::Clearing = QStringLiteral("clear");

PendingMarkers::PendingMarkers(DatabaseManager *database) : m_database(database) { }

// Starts from an empty memory, so that no answer of an earlier hold is reused. The hold is a flag,
// not a count: one release() ends it however often hold() was called.
void PendingMarkers::hold()
{
    m_held = true;
    m_heldKinds.clear();
}

void PendingMarkers::release()
{
    m_held = false;
    m_heldKinds.clear();
}

// Outside a hold the answer is true without a query, and the caller simply loads. During one, the
// first question about a status costs a count and later ones read the hash: three edit lookups
// with no edit rows stored cost one count and no load.
bool PendingMarkers::mayHoldMarkers(const QString &status) const
{
    if (!m_held)
        return true;
    auto known = m_heldKinds.constFind(status);
    if (known == m_heldKinds.constEnd())
        known = m_heldKinds.insert(
            status, m_database->wsignalMessages()->loadCount(equal("status", status)) > 0);
    return *known;
}

// The marker's status must be set before this call, because it decides which id field is filled; a
// status other than Removal fills editMessageId.
void PendingMarkers::name(Proto::SignalMessage *marker, const MarkedMessage &message)
{
    marker->setRemoteMessageId(message.remoteId);
    if (marker->status() == Removal)
        marker->setRemoveMessageId(message.remoteId);
    else
        marker->setEditMessageId(message.remoteId);
    marker->setSenderPkHash(message.sender);
    marker->setReceiverPkHash(message.receiver);
    marker->setGroupUuid(message.groupUuid);
}

PendingMarkers::ObjectPtrVector
PendingMarkers::find(const QString &status, const MarkedMessage &message, const QString &from) const
{
    if (!mayHoldMarkers(status))
        return {};
    // The hashes are compared here rather than in SQL: rows may hold either Base64 alphabet.
    const QString sender = Utils::normalizePkHash(message.sender);
    const QString receiver = Utils::normalizePkHash(message.receiver);
    const QString legacySender = Utils::normalizePkHash(from);
    const bool inGroup = !message.groupUuid.isEmpty();
    ObjectPtrVector matching;
    for (const auto &row : load(allOf({equal("remoteMessageId", message.remoteId),
                                       chatIs(message.groupUuid), equal("status", status)}))) {
        const auto marker = QProtobufPersistObject::cast<Proto::SignalMessage>(row);
        if (!marker)
            continue;
        const QString markerSender = Utils::normalizePkHash(marker->senderPkHash());
        // Reads the field that name() fills for this status; 0 there means the row carries no key
        // and is matched by its sender against from alone.
        const qint64 keyedId
            = status == Removal ? marker->removeMessageId() : marker->editMessageId();
        if (keyedId == 0) {
            if (!legacySender.isEmpty() && markerSender == legacySender)
                matching.append(row);
            continue;
        }
        // An empty sender on either side is enough in a group. The raw texts are tested, so a hash
        // that is present but undecodable does not widen the match.
        const bool anyMember
            = inGroup && (marker->senderPkHash().isEmpty() || message.sender.isEmpty());
        // Without the emptiness test, two hashes that both normalise to nothing would count as
        // equal. The receiver test below guards itself in the same way.
        if (!anyMember && (sender.isEmpty() || markerSender != sender))
            continue;
        if (!inGroup
            && (receiver.isEmpty() || Utils::normalizePkHash(marker->receiverPkHash()) != receiver))
            continue;
        matching.append(row);
    }
    return matching;
}

PendingMarkers::ObjectPtrVector PendingMarkers::clearings(const QString &groupUuid,
                                                          const QString &sender) const
{
    if (!mayHoldMarkers(Clearing))
        return {};
    // For a group these rows are the answer as they stand, whoever sent them; the sender narrows
    // one-to-one chats only.
    const ObjectPtrVector rows = load(allOf({chatIs(groupUuid), equal("status", Clearing)}));
    if (!groupUuid.isEmpty())
        return rows;
    const QString wanted = Utils::normalizePkHash(sender);
    ObjectPtrVector matching;
    if (wanted.isEmpty())
        return matching;
    for (const auto &row : rows) {
        const auto marker = QProtobufPersistObject::cast<Proto::SignalMessage>(row);
        if (marker && Utils::normalizePkHash(marker->senderPkHash()) == wanted)
            matching.append(row);
    }
    return matching;
}

// The lookups append in the order of these rows, so the descending time set here is what puts the
// latest marker first in their results.
PendingMarkers::ObjectPtrVector PendingMarkers::load(const Condition &condition) const
{
    return m_database->wsignalMessages()->load(
        condition, {OrderedColumn(QStringLiteral("time"), OrderedColumn::Desc)});
}

void PendingMarkers::remove(const ObjectPtrVector &markers) const
{
    const auto transaction = m_database->beginWritableTransaction();
    m_database->wsignalMessages()->remove(markers);
    m_database->endWritableTransaction(transaction, true);
}

bool PendingMarkers::store(const Proto::SignalMessage &marker) const
{
    const auto transaction = m_database->beginWritableTransaction();
    const bool stored
        = m_database->wsignalMessages()->persist({QProtobufPersistObject::create(marker)});
    m_database->endWritableTransaction(transaction, stored);
    // Only a successful write is noted. Without this, a "none" remembered from an earlier lookup
    // would hide the new marker until the hold ends.
    if (m_held && stored)
        m_heldKinds.insert(marker.status(), true);
    return stored;
}

} // namespace vorlane
