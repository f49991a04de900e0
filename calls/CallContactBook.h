#pragma once

#include <QString>

namespace vorlane::calls {

// What the calls need of the contact list: whether a key hash is a contact yet, adding one that
// is not (with its chat; the list fetches its public key and profile), and the moments a contact
// is seen in a call. The contact manager provides it; it outlives its users. GUI thread only.
class CallContactBook
{
public:
    virtual ~CallContactBook() = default;

    // True when pkHash is neither the account's own nor a known contact.
    virtual bool isNewContact(const QString &pkHash) const = 0;
    // kind 0: a contact met through a call.
    virtual void addUnknownContact(const QString &pkHash, int kind) = 0;
    // The contact took part in a call at time (milliseconds since the epoch): their last-seen
    // time moves up to it.
    virtual void markSeen(const QString &pkHash, qint64 time) = 0;
};

} // namespace vorlane::calls
