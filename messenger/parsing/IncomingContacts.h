#pragma once

#include <QString>

namespace vorlane {

// What the incoming message parser needs of the contact manager above it. Key hashes are in the
// stored form (Utils::normalizePkHash). GUI thread.
class IncomingContacts
{
public:
    virtual ~IncomingContacts() = default;

    // Whether no contact is stored for the key hash yet.
    virtual bool isNewContact(const QString &pkHash) = 0;
    // Stores the sender as a contact whose new chat starts with unreadCount unread messages.
    virtual void addUnknownContact(const QString &pkHash, int unreadCount) = 0;
    // The contact was seen at time (milliseconds since the epoch).
    virtual void updateLastSeen(const QString &pkHash, qint64 time) = 0;
};

} // namespace vorlane
