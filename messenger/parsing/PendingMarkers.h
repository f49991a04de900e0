#pragma once

#include "persistor/Persistor.h"

#include "proto/message.qpb.h"

#include <QString>

#include <optional>

class DatabaseManager;

namespace vorlane {

// The markers that service messages leave for chat messages that have not arrived yet: rows of
// the writable signal messages table with the status "delete" (a removal), "edit" (an edit) or
// "clear" (the chat cleared up to the row's time). The incoming message parser reads and uses
// them up here; the service-message intake stores them through the same table.
//
// Key hashes are compared in their stored form on both sides, whichever Base64 alphabet a row or
// a caller holds; an empty or undecodable hash matches no row. A chat is named by its group uuid,
// empty for a one-to-one chat. Every removal is one writable transaction of its own. GUI thread.
class PendingMarkers
{
public:
    using ObjectPtrVector = dwel::persistor::Persistor::ObjectPtrVector;

    explicit PendingMarkers(DatabaseManager *database);

    // While held, the table is asked once whether it holds any marker, and while it holds none
    // (nor this object stores one) every lookup answers at once: for a batch of items in which
    // no other writer stores markers. Usually there is none, where each item would ask thrice.
    void hold();
    void release();

    // The markers of status for the message remoteId of sender in the chat.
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
    // False only while held and the table holds no marker.
    bool mayHoldMarkers() const;

    DatabaseManager *m_database;
    bool m_held = false;
    // Whether the table held a marker when first asked during the hold; unknown until then.
    mutable std::optional<bool> m_heldAny;
};

} // namespace vorlane
