#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

namespace vorlane::calls {

// What the call transports need of the running messenger: the server's addresses, the
// account's identity and the server-corrected clock. The messenger provides it (tests give
// their own); it is not owned by the transports and outlives them. GUI thread only.
class CallEnvironment
{
public:
    virtual ~CallEnvironment() = default;

    // The event channel's address (scheme, host, optional port), from which the signalling
    // pair of a one-to-one call derives its WebSocket URLs.
    virtual QString channelAddress() const = 0;
    // The address of the account's messaging server; its scheme decides whether the media
    // gateway may be reached without TLS.
    virtual QString serverAddress() const = 0;
    // The identity the account acts under (the main device's key hash on a linked desktop):
    // URL-safe Base64 with padding when urlSafe, else standard Base64.
    virtual QString myPkHash(bool urlSafe) const = 0;
    // This device's own key hash, in the same two forms.
    virtual QByteArray selfPkHash(bool urlSafe) const = 0;
    // Milliseconds since the epoch, corrected by the last time synchronisation with the
    // server (the system time until one succeeded).
    virtual qint64 currentMSecs() = 0;
};

} // namespace vorlane::calls
