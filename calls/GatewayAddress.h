#pragma once

#include <QString>
#include <QUrl>

namespace vorlane::calls {

// The media gateway's WebSocket address for a group call. The address arrives in a server
// push together with the gateway's credentials, so its scheme follows the account's server,
// not the push: the gateway is reached over wss (a ws address is taken as wss) unless the
// server itself is plain http (test and development set-ups), where ws stays ws. An address that is
// not a ws or wss URL with a host is refused: the result is then an empty URL.
QUrl gatewayAddress(const QString &mediaServer, const QString &serverAddress);

} // namespace vorlane::calls
