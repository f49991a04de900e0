#pragma once

#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/IncomingContacts.h"
#include "messenger/parsing/LocalIds.h"
#include "messenger/parsing/MessageClock.h"
#include "messenger/parsing/MessageParser.h"

#include "proto/attachment.qpb.h"
#include "proto/message.qpb.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <utility>

// Contacts as the parser sees them: what it asked to add and the times it reported.
class FakeContacts : public vorlane::IncomingContacts
{
public:
    bool isNewContact(const QString &pkHash) override
    {
        asked.append(pkHash);
        return !known.contains(pkHash);
    }
    void addUnknownContact(const QString &pkHash, int unreadCount) override
    {
        added.append(pkHash);
        unread.append(unreadCount);
        known.insert(pkHash);
    }
    void updateLastSeen(const QString &pkHash, qint64 time) override
    {
        lastSeen[pkHash] = time;
        seen.append({pkHash, time});
    }

    QSet<QString> known;
    QStringList asked; // every isNewContact, in order
    QStringList added;
    QList<int> unread;
    QHash<QString, qint64> lastSeen;
    QList<std::pair<QString, qint64>> seen; // every report, in order
};

class FixedClock : public vorlane::MessageClock
{
public:
    qint64 currentMSecs() const override { return now; }
    qint64 now = 1700000000000;
};

// An account database, keys and a parser over them; the items are sealed by message_items.py
// with python3-cryptography. A group "{group}" with its key is stored.
class ParserFixture
{
public:
    // Key hashes in standard Base64, as message_items.py prints them.
    struct Hashes
    {
        QString own;
        QString sync;
        QString peer;
    };

    // withSyncKey: the device holds the main device's key (sync.key) as a linked device does.
    explicit ParserFixture(bool withSyncKey = false);
    bool isValid() const { return m_valid; }

    // Envelopes of items {"key", "document" or "raw", "chunks", "truncate"} as Base64 text.
    QStringList seal(const QJsonArray &items) const;
    // A fetched item as the server writes it (a one-to-one item has no "groupudid"), read through
    // the API's own item reader.
    static vorlane::GetMessageResponse::Message item(const QString &from, const QString &message,
                                                     const QString &groupUuid = {},
                                                     bool outgoing = false);
    // A request document {"request": request, "requestId": 0} sealed for key into a fetched item
    // from "from" (the peer when empty).
    vorlane::GetMessageResponse::Message
    sealedItem(const QJsonObject &request, const QString &from = {}, const QString &groupUuid = {},
               bool outgoing = false, const QJsonArray &chunks = {},
               const QString &key = QStringLiteral("own"));

    QList<Proto::Message> messages() const;
    QList<Proto::Attachment> attachments() const;
    QList<Proto::SignalMessage> markers() const;
    void storeMarker(const Proto::SignalMessage &marker);

    const Hashes &hashes() const { return m_hashes; }
    // The hash in the stored form.
    static QString stored(const QString &hash);

    QTemporaryDir dir;
    FixedClock clock;
    FakeContacts contacts;
    vorlane::LocalIds ids;
    vorlane::CryptoEngine crypto;
    std::unique_ptr<DatabaseManager> db;
    std::unique_ptr<vorlane::MessageParser> parser;

private:
    Hashes m_hashes;
    bool m_valid = false;
};

// {"requestType", "messageid", "body", "sendtime", "replymessageid", "expirationInterval",
// "silent"} as this client writes them.
QJsonObject textRequest(qint64 messageId, const QString &body,
                        const QString &sendTime = QStringLiteral("2024-02-29 23:59:59.999"));
