#pragma once

#include "persistor/Persistor.h"

#include "proto/message.qpb.h"

#include <QHash>
#include <QString>

#include <optional>

class DatabaseManager;

namespace vorlane {

// The markers that service messages leave for chat messages that have not arrived yet: rows of
// the writable signal messages table with the status "delete" (a removal), "edit" (an edit) or
// "clear" (the chat cleared up to the row's time). The incoming message parser reads them here
// and uses up edits; removal and clearing markers stay, also for messages that were stored when
// they were removed or cleared, since the server hands them over again at every start. A later
// clearing of the chat replaces the earlier markers. The service-message intake stores them
// through the same table.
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

    // While held, the table is asked once per kind whether it holds any marker of it, and while
    // it holds none of a kind (nor this object stores one) the lookups of that kind answer at
    // once: for a batch of items in which no other writer stores markers. Edits and clearings
    // are usually none; removals are there once the account removed a message.
    void hold();
    void release();

    // The markers of status for the message remoteId of sender in the chat, the latest first.
    ObjectPtrVector find(const QString &status, qint64 remoteId, const QString &sender,
                         const QString &groupUuid) const;
    // The clearing markers of the chat, the latest first; for a one-to-one chat only those of
    // sender.
    ObjectPtrVector clearings(const QString &groupUuid, const QString &sender) const;
    void remove(const ObjectPtrVector &markers) const;
    // Stores one marker in a writable transaction of its own; false when the write failed.
    bool store(const Proto::SignalMessage &marker) const;

private:
    // The rows of condition; with a sender, only that sender's.
    ObjectPtrVector load(const dwel::persistor::Condition &condition,
                         const std::optional<QString> &sender, bool latestFirst) const;
    // False only while held and the table holds no marker of the status.
    bool mayHoldMarkers(const QString &status) const;

    DatabaseManager *m_database;
    bool m_held = false;
    // Whether the table held a marker of a status when first asked during the hold.
    mutable QHash<QString, bool> m_heldKinds;
};

} // namespace vorlane
