#pragma once

#include <QByteArray>
#include <QString>

#include <openssl/types.h>

namespace vorlane {

// What sealing a group action message needs from the running messenger: its corrected
// clock, the public keys of the stored groups, and the API client's sealing. The messenger
// implements it; tests substitute their own. Used on the GUI thread.
class GroupActionEnvironment
{
public:
    virtual ~GroupActionEnvironment() = default;

    // Milliseconds since the epoch, corrected by the server clock offset.
    virtual qint64 currentMSecs() const = 0;
    // The stored group's public key (URL-safe Base64 of the DER key); empty when the group
    // is not stored.
    virtual QString storedGroupPublicKey(const QString &groupUuid) const = 0;
    // An RSA envelope of data for the key; empty when sealing fails.
    virtual QByteArray seal(const QByteArray &data, EVP_PKEY *publicKey) const = 0;
};

} // namespace vorlane
