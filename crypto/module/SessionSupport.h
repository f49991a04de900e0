#pragma once

#include "crypto/module/Session.h"

#include <QByteArray>
#include <QList>

// The building blocks of the session steps: records, sealed key infos, signatures, data blocks
// under key infos and the log lines. Internal to the session code.
namespace CryptoModule::SessionSupport {

struct Record
{
    const unsigned char *data = nullptr;
    quint64 length = 0;
};

// The records of a packet that consists of exactly count whole records; empty otherwise.
QList<Record> splitRecords(const unsigned char *packet, quint64 length, int count);
// Joins records into a malloc'd packet handed out through output.
void handOut(const QList<QByteArray> &records, unsigned char **output, quint64 *outputLength);

// A critical line of the tag and the text.
void logFailure(const char *tag, const char *text);

bool drawRandom(unsigned char *out, int size);
quint64 tagValue(const Session *session);

// An RSA envelope of the 80-byte key info for the key; empty on failure.
QByteArray sealKeyInfo(const unsigned char *keyInfo, EVP_PKEY *key);

enum class Opening {
    Opened,
    Unavailable, // no key, a record shorter than an envelope, or an empty opening
    WrongSize, // the envelope did not open, or not to 80 bytes
};
Opening openKeyInfo(const unsigned char *envelope, quint64 length, EVP_PKEY *key,
                    unsigned char *keyInfo);

QByteArray sign(const unsigned char *data, quint64 length, EVP_PKEY *key);
bool verify(const unsigned char *data, quint64 length, const Record &signature, EVP_PKEY *key);

// Data blocks under a key info (its AES key and HMAC key, the fixed IV).
QByteArray writeBlock(const unsigned char *keyInfo, const unsigned char *data, quint64 length);
// The plaintext, or empty when the block does not read (or holds nothing).
QByteArray readBlock(const unsigned char *keyInfo, const unsigned char *block, quint64 length);

// Parses a certificate and takes its public key; logs "Got error at <state>::d2i_X509" or
// "::X509_get_pubkey" under the tag.
bool takeCertificate(const char *tag, const char *state, const unsigned char *der, quint64 length,
                     vorlane::X509Ptr *certificate, vorlane::EvpPkeyPtr *key);
// False, logged, when the session expects another peer user key than the certificate's.
bool isExpectedPeerUser(const Session *session, const char *state);

} // namespace CryptoModule::SessionSupport

namespace CryptoModule::SessionSupport {

// Reads a data packet of a created session (parseResponse in SESSION_CREATED).
int readDataPacket(Session *session, const unsigned char *packet, quint64 length,
                   unsigned char **output, quint64 *outputLength);

} // namespace CryptoModule::SessionSupport
