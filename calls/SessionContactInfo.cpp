/*
 * Decides whether the fingerprint received in a session becomes a contact, and tells the transport
 * to go on in either case.
 */
#include "calls/SessionContactInfo.h"

#include "api/Base64Text.h"
#include "calls/CallContactBook.h"
#include "calls/CallTransport.h"
#include "calls/CallsLogging.h"

namespace vorlane::calls {

void onSessionContactInfo(CallTransport &transport, const QByteArray &fingerprint,
                          CallContactBook &contacts)
{
    const QString pkHash = Base64Text::urlSafe(fingerprint);
    qCDebug(lcCallManager) << "onSessionContactInfo" << pkHash;
    // The peer check comes before the contact book is asked, so a mismatch never reaches it; a
    // known contact is not added a second time.
    if (!transport.isPeerFingerprint(fingerprint))
        qCWarning(lcCallManager) << "onSessionContactInfo"
                                 << "The fingerprint does not name the call's peer, no contact "
                                    "is added; peer:"
                                 << transport.peerPkHash();
    else if (contacts.isNewContact(pkHash))
        contacts.addUnknownContact(pkHash, 0);
    transport.contactAdded();
}

} // namespace vorlane::calls
