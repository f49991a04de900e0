/*
 * Decides whether a group's public and private keys belong together by deriving the public half of
 * the private key and comparing the DER bytes. An empty array stands for a key that cannot be
 * read.
 */
#include "groups/GroupKeyPair.h"

#include "api/Base64Text.h"
#include "crypto/engine/CryptoEngine.h"
#include "crypto/openssl/OpenSslPointers.h"
#include "messenger/parsing/Base64Utils.h"

#include <openssl/x509.h>

namespace vorlane::GroupKeyPair {

namespace {

QByteArray publicHalf(const QByteArray &privateKeyDer)
{
    if (privateKeyDer.isEmpty())
        return {};
    // d2i_AutoPrivateKey moves the pointer it is given past the bytes it read, so it gets a local
    // one.
    const auto *bytes = reinterpret_cast<const unsigned char *>(privateKeyDer.constData());
    EvpPkeyPtr key(d2i_AutoPrivateKey(nullptr, &bytes, privateKeyDer.size()));
    return key ? CryptoEngine::pubkeyFromPrivKey(key.get()) : QByteArray();
}

} // namespace

bool matches(const QByteArray &publicKeyText, const QByteArray &privateKeyDer)
{
    const QByteArray publicDer = Utils::decodeBase64(publicKeyText);
    // Without the check for empty, undecodable text and an unreadable private key would compare
    // equal and count as a pair.
    return !publicDer.isEmpty() && publicHalf(privateKeyDer) == publicDer;
}

QString acceptedPublicKey(const QByteArray &publicKeyText, const QByteArray &privateKeyDer)
{
    if (publicKeyText.isEmpty())
        return Base64Text::urlSafe(publicHalf(privateKeyDer));
    // Stored in the one form the key readers take (URL-safe), whatever alphabet came.
    return matches(publicKeyText, privateKeyDer)
        ? Base64Text::urlSafe(Utils::decodeBase64(publicKeyText))
        : QString();
}

} // namespace vorlane::GroupKeyPair
