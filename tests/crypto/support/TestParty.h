/*
 * Builds the transport and user identities of a session side by running the same step twice:
 * generate an RSA pair, then issue a self-signed certificate over that pair, holding every result
 * as plain bytes.
 */
#pragma once

#include "TestBytes.h"

#include "crypto/routines/CryptoRoutines.h"

#include <QByteArray>

// The four keys and two certificates of one side of a session, made by the engine's own
// generator; empty certificates when making them failed.
struct TestParty
{
    QByteArray transportKey;
    QByteArray transportCert;
    QByteArray userKey;
    QByteArray userCert;
    QByteArray userPublic;

    static TestParty make()
    {
        TestParty party;
        // The transport public key is needed just for its certificate and is dropped here, while
        // the user's public key stays in the party.
        QByteArray transportPublic;
        makePair(&party.transportKey, &transportPublic, &party.transportCert);
        makePair(&party.userKey, &party.userPublic, &party.userCert);
        return party;
    }

private:
    static void makePair(QByteArray *privateDer, QByteArray *publicDer, QByteArray *certificate)
    {
        unsigned char *privateBuffer = nullptr;
        unsigned char *publicBuffer = nullptr;
        int privateLength = 0;
        int publicLength = 0;
        CryptoRoutines::generateRsaKeypair(&privateBuffer, &privateLength, &publicBuffer,
                                           &publicLength);
        *privateDer = TestBytes::take(privateBuffer, privateLength);
        *publicDer = TestBytes::take(publicBuffer, publicLength);
        // Starting from null and 0 lets take() return an empty array when no certificate is
        // written.
        unsigned char *certificateBuffer = nullptr;
        int certificateLength = 0;
        CryptoRoutines::createSelfSignedCertificate(
            TestBytes::raw(*privateDer), int(privateDer->size()), TestBytes::raw(*publicDer),
            int(publicDer->size()), &certificateBuffer, &certificateLength);
        *certificate = TestBytes::take(certificateBuffer, certificateLength);
    }
};
