#pragma once

#include <QByteArray>

namespace vorlane::calls {

class CallContactBook;
class CallTransport;

// The call manager's handling of a session's sessionContactInfo(): the fingerprint the peer
// sent becomes a contact only when it names that session's peer, byte for byte (the peer is
// whom the server put through; a linked desktop signs as its main device, which is also the
// identity the server gives it). Any other fingerprint creates nothing, so a peer cannot make
// this account add a third party. Either way the session then hears contactAdded(), and a
// receiver shows its call.
void onSessionContactInfo(CallTransport &transport, const QByteArray &fingerprint,
                          CallContactBook &contacts);

} // namespace vorlane::calls
