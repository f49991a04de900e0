#pragma once

#include "persistor/Persistor.h"

#include "proto/message.qpb.h"

#include <QHash>
#include <QString>

class DatabaseManager;

namespace vorlane {

// The message a removal or edit marker names: its remote id and the rest of its unique key, the
// key hashes in their stored form (the account's own as the device's own hash). The receiver
// tells one-to-one messages apart only; in a group an empty sender names the message of any
// member.
struct MarkedMessage
{
    qint64 remoteId = 0;
    QString sender;
    QString receiver;
    QString groupUuid;
};

// The markers that service messages leave for chat messages that have not arrived yet: rows of
// the writable signal messages table with the status "delete" (a removal), "edit" (an edit) or
// "clear" (the chat cleared up to the row's time). The incoming message parser reads them here
// and uses up edits; removal and clearing markers stay, also for messages that were stored when
// they were removed or cleared, since the server hands them over again at every start. A later
// clearing of the chat replaces the earlier markers. The service-message intake stores them
// through the same table.
//
// A removal or edit marker names one message by its key (MarkedMessage: remoteMessageId,
// senderPkHash, receiverPkHash, groupUuid, with removeMessageId or editMessageId holding the
// remote id too), so that a removal drops only the message of the author it names (a peer's own,
// or one of another author the peer may remove), never another author's of the same id. Markers
// stored before they were keyed so hold removeMessageId and editMessageId 0 and name the message of
// their sender, the "from" of its fetched copy, whichever way it went.
//
// Key hashes are compared in their stored form on both sides, whichever Base64 alphabet a row or
// a caller holds; an empty or undecodable hash matches no row. A chat is named by its group uuid,
// empty for a one-to-one chat. Every removal is one writable transaction of its own. GUI thread.
class PendingMarkers
{
public:
    using ObjectPtrVector = dwel::persistor::Persistor::ObjectPtrVector;

    // The statuses of the three kinds of marker.
    static const QString Removal;
    static const QString Edit;
    static const QString Clearing;

    explicit PendingMarkers(DatabaseManager *database);

    // A removal or edit marker (by its status) that names message.
    static void name(Proto::SignalMessage *marker, const MarkedMessage &message);

    // While held, the table is asked once per kind whether it holds any marker of it, and while
    // it holds none of a kind (nor this object stores one) the lookups of that kind answer at
    // once: for a batch of items in which no other writer stores markers. Edits and clearings
    // are usually none; removals are there once the account removed a message.
    void hold();
    void release();

    // The markers of status that name message, the latest first: by its key (a marker of any
    // member's message in its group too), or, written before markers were keyed, by from, the
    // "from" of its fetched copy.
    ObjectPtrVector find(const QString &status, const MarkedMessage &message,
                         const QString &from) const;
    // The clearing markers of the chat, the latest first; for a one-to-one chat only those of
    // sender.
    ObjectPtrVector clearings(const QString &groupUuid, const QString &sender) const;
    void remove(const ObjectPtrVector &markers) const;
    // Stores one marker in a writable transaction of its own; false when the write failed.
    bool store(const Proto::SignalMessage &marker) const;

private:
    // The rows of condition, the latest first.
    ObjectPtrVector load(const dwel::persistor::Condition &condition) const;
    // False only while held and the table holds no marker of the status.
    bool mayHoldMarkers(const QString &status) const;

    DatabaseManager *m_database;
    bool m_held = false;
    // Whether the table held a marker of a status when first asked during the hold.
    mutable QHash<QString, bool> m_heldKinds;
};

} // namespace vorlane
