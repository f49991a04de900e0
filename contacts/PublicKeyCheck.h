#pragma once

#include "messenger/parsing/Base64Utils.h"

#include <QByteArray>
#include <QCryptographicHash>

namespace vorlane {

// Whether der is the key a key hash (either Base64 alphabet) names: Base64(SHA-256(DER)).
inline bool publicKeyMatchesHash(const QByteArray &der, const QByteArray &hash)
{
    return !der.isEmpty()
        && QCryptographicHash::hash(der, QCryptographicHash::Sha256) == Utils::decodeBase64(hash);
}

} // namespace vorlane
