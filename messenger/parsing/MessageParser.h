#pragma once

#include "api/requests/MessageRequests.h"
#include "messenger/parsing/PendingMarkers.h"

#include "proto/attachment.qpb.h"
#include "proto/message.qpb.h"

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariantMap>

class DatabaseManager;

namespace vorlane {

class CryptoEngine;
class IncomingContacts;
class LocalIds;
class MessageClock;
struct MessageRequest;

// Turns fetched chat messages into stored records: opens the item's envelope, reads its message
// request JSON, adds an unknown sender as a contact, applies the removal, clearing or edit that
// arrived before the message (PendingMarkers), and stores one Proto::Message with the
// Proto::Attachment of its document.
//
// parseMessage gives -1 for an item of a group that is not stored yet (nothing done; the caller
// parses it again once the group is loaded), 0 when no message was stored (ignored, dropped,
// already stored, or kept as a pending edit), else the local id of the message stored or
// updated. Key hashes are stored in one form (Utils::normalizePkHash); an item whose "from" is no
// key hash is refused. A message is unique by its remote id, both parties and its group: a copy
// that is already stored is dropped before anything of it is written, and the attachment is
// written together with the message, in one writable transaction, so that a message refused
// leaves no attachment behind. A send time that is missing or does not parse is replaced by the
// clock's time of receipt.
//
// The parser owns nothing it is given; ids come from the shared LocalIds. Logs never hold message
// text, names or file names. GUI thread; category "messageparser".
class MessageParser : public QObject
{
    Q_OBJECT

public:
    // Who a fetched item is between, as parseMessage works it out before opening the envelope.
    struct Parties
    {
        QString from; // the item's "from" in the stored form
        QString sender;
        QString receiver;
        QString groupUuid;
        bool outgoing = false;
    };

    MessageParser(DatabaseManager *database, IncomingContacts *contacts, CryptoEngine *crypto,
                  const MessageClock *clock, LocalIds *ids, QObject *parent = nullptr);

    qint64 parseMessage(const GetMessageResponse::Message &item, bool edit);
    // The JSON and packet stage of parseMessage: the opened envelope's bytes of an item between
    // parties.
    qint64 parsePacket(const Parties &parties, const QByteArray &packed, bool edit);

    // Logs a message document with its text, names, file names and keys replaced by
    // "..redacted..": the name and prefix in "messageparser" (debug), the document in the default
    // category (debug).
    static void logJsonSecure(const QVariantMap &document, const QString &prefix,
                              const QString &name);
    // The kind of a message from its request object: "text", "image", "video", "voice",
    // "audio", "contact", "document", "location", "screenshot" or "unknown".
    static QString messageType(const QVariantMap &request);

private:
    bool isMyPkHash(const QString &pkHash) const;
    // The stored message that an edit changes; null when it is not stored.
    QSharedPointer<Proto::Message> editedMessage(const Parties &parties, qint64 remoteId) const;
    void storePendingEdit(const Parties &parties, const MessageRequest &request, qint64 time);
    Proto::Message newMessage(const Parties &parties, const MessageRequest &request,
                              const QVariantMap &requestMap, qint64 time);
    bool isStored(const Proto::Message &message) const;
    bool store(const Proto::Message &message,
               const QList<QSharedPointer<Proto::Attachment>> &attachments);

    DatabaseManager *m_database;
    IncomingContacts *m_contacts;
    CryptoEngine *m_crypto;
    const MessageClock *m_clock;
    LocalIds *m_ids;
    PendingMarkers m_markers;
};

} // namespace vorlane
