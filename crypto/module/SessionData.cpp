/*
 * Builds and reads the packets that flow once the handshake is over. preparePacket encrypts the
 * payload under the user send keys and appends the encrypted packet id under the transport send
 * keys. readDataPacket, called by parseResponse, decrypts the payload when this side can, and
 * otherwise opens only the trailer and passes the packet to the packet callback.
 */
#include "crypto/module/Session.h"

#include "crypto/module/AesCbc.h"
#include "crypto/module/DataBlock.h"
#include "crypto/module/SessionSupport.h"

#include <cstring>

using namespace CryptoModule::SessionSupport;
using namespace vorlane;

namespace CryptoModule {

namespace {

// The IV lies right behind the AES key in the key info.
const unsigned char *trailerIv(const unsigned char *keyInfo)
{
    return keyInfo + aesKeySize;
}

} // namespace

qint64 preparePacket(Session *session, const unsigned char *payload, quint64 length,
                     unsigned char **packet, quint64 *packetLength, const unsigned char *id,
                     quint64 idLength)
{
    *packet = nullptr;
    *packetLength = 0;
    if (idLength > sessionPacketIdSize)
        return -1;
    // Before the handshake ends the keys are not agreed: nothing may be sent under them.
    if (!session || session->state != SESSION_CREATED) {
        logFailure("preparePacket", "The session is not created");
        return 0;
    }
    unsigned char packetId[sessionPacketIdSize];
    if (idLength > 0)
        std::memcpy(packetId, id, idLength);
    // A 4-byte id is followed by 11 random bytes; a full 15-byte id draws none.
    if (idLength < sessionPacketIdSize
        && !drawRandom(packetId + idLength, int(sessionPacketIdSize - idLength)))
        return 0;
    unsigned char trailer[sessionTrailerSize];
    // Fifteen bytes leave room for one byte of padding, so the id must encrypt to exactly one
    // block; another result is a failure.
    if (aesCbcEncrypt(packetId, sizeof packetId, session->transportSendKeys,
                      trailerIv(session->transportSendKeys), trailer)
        != sessionTrailerSize)
        return 0;
    const QByteArray block = writeBlock(session->userSendKeys, payload, length);
    if (block.isEmpty()) {
        logFailure("preparePacket", "symmetricEncrypt");
        return 0;
    }
    const quint64 total = quint64(block.size()) + sessionTrailerSize;
    auto *made = static_cast<unsigned char *>(std::malloc(total));
    if (!made)
        return 0;
    std::memcpy(made, block.constData(), size_t(block.size()));
    std::memcpy(made + block.size(), trailer, sessionTrailerSize);
    *packet = made;
    *packetLength = total;
    return qint64(total);
}

namespace SessionSupport {

int readDataPacket(Session *session, const unsigned char *packet, quint64 length,
                   unsigned char **output, quint64 *outputLength)
{
    // Leaves at least one byte of data block and keeps the subtraction below from wrapping.
    if (length <= sessionTrailerSize) {
        logFailure("parseResponse", "Got a data packet shorter than its trailer");
        return SessionInputRejected;
    }
    const quint64 blockLength = length - sessionTrailerSize;
    // A call session can read without the user key, because the handshake copied its transport
    // keys into the user key slots.
    if (session->hasUserKey || session->isCall) {
        unsigned char *plain = nullptr;
        const qint64 read
            = symmetricDecrypt(packet, blockLength, session->userReceiveKeys, DataBlock::fixedIv,
                               session->userReceiveKeys + 48, &plain);
        // Only a negative result is a failure, so a payload of zero bytes counts as read. The
        // trailer is not looked at on this path.
        if (read < 0) {
            logFailure("parseResponse", "Got a data packet that does not read");
            return SessionInputRejected;
        }
        *output = plain;
        *outputLength = quint64(read);
        return SessionStepDone;
    }

    // A relay without the user key: hand the packet on with its id decrypted in the trailer.
    unsigned char packetId[sessionTrailerSize];
    if (aesCbcDecrypt(packet + blockLength, sessionTrailerSize, session->transportReceiveKeys,
                      trailerIv(session->transportReceiveKeys), packetId)
        != sessionPacketIdSize) {
        logFailure("parseResponse", "Got a data packet whose trailer does not decrypt");
        return SessionInputRejected;
    }
    // The output for a relayed packet is a single zero byte. Both buffers are allocated before the
    // callback runs, so it is not called for a step that then reports a failure.
    auto *marker = static_cast<unsigned char *>(std::malloc(1));
    CBuffer relayed(static_cast<unsigned char *>(std::malloc(length)));
    if (!marker || !relayed) {
        std::free(marker);
        return SessionLocalFailure;
    }
    std::memcpy(relayed.get(), packet, length);
    // Replaces 15 of the trailer's 16 bytes. In a packet of 100 bytes the id lands at 84 to 98,
    // and byte 99 keeps its encrypted value.
    std::memcpy(relayed.get() + blockLength, packetId, sessionPacketIdSize);
    // The copy is freed when this function returns, so the callback must not keep the pointer.
    if (session->packetCallback)
        session->packetCallback(session->packetContext, relayed.get(), length, tagValue(session));
    *marker = 0;
    *output = marker;
    *outputLength = 1;
    return SessionStepDone;
}

} // namespace SessionSupport

} // namespace CryptoModule
