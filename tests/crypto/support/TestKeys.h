/*
 * Keeps an RSA key pair in two forms, DER bytes and parsed handles, where a newly generated pair
 * goes through the same parse as one given as DER, so both forms come from the same bytes.
 */
#pragma once

#include "crypto/openssl/OpenSslPointers.h"
#include "crypto/routines/CryptoRoutines.h"

#include <QByteArray>

// Key pairs for tests: DER forms and parsed handles.
struct TestKeyPair
{
    QByteArray privateDer; // PKCS#1 RSAPrivateKey
    QByteArray publicDer; // SubjectPublicKeyInfo
    vorlane::EvpPkeyPtr privateKey;
    vorlane::EvpPkeyPtr publicKey;

    static TestKeyPair fromDer(const QByteArray &privateDer, const QByteArray &publicDer)
    {
        TestKeyPair pair;
        pair.privateDer = privateDer;
        pair.publicDer = publicDer;
        // The smart pointers take over the returned handles and release them with the pair.
        pair.privateKey.reset(CryptoRoutines::getPrivateKeyFromByteArray(privateDer));
        pair.publicKey.reset(CryptoRoutines::getPublicKeyFromByteArray(publicDer));
        return pair;
    }

    // A pair made by the engine's own generator (RSA-2048, exponent 15).
    static TestKeyPair generate()
    {
        unsigned char *privateDer = nullptr;
        unsigned char *publicDer = nullptr;
        int privateLength = 0;
        int publicLength = 0;
        CryptoRoutines::generateRsaKeypair(&privateDer, &privateLength, &publicDer, &publicLength);
        // QByteArray copies the bytes, so both buffers can be freed before the parse. Lengths
        // start at 0, so a buffer left null gives an empty array.
        const QByteArray privateBytes(reinterpret_cast<const char *>(privateDer), privateLength);
        const QByteArray publicBytes(reinterpret_cast<const char *>(publicDer), publicLength);
        std::free(privateDer);
        std::free(publicDer);
        return fromDer(privateBytes, publicBytes);
    }
};
