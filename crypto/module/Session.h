#pragma once

#include "crypto/openssl/OpenSslPointers.h"

#include <QtGlobal>

// A session between two parties that each hold a transport and a user RSA key pair, each with
// an X.509 certificate. The handshake exchanges 512-byte challenges signed with the transport
// keys, 80-byte key infos sealed as RSA envelopes for the peer's keys, and the user
// certificates as data blocks; afterwards a data packet is a data block of the payload under
// the user keys followed by a 16-byte trailer: the AES-256-CBC packet id under the transport
// keys. Packets are sequences of length-prefixed records (Records.h).
//
// Key info: bytes 0-31 an AES-256 key, 32-47 an IV (trailers only), 48-63 the HMAC key of data
// blocks, 64-79 unused. Data blocks under a key info use the fixed IV.
//
// Trust: when newSession is given the peer's user public key, every user certificate the peer
// presents must carry exactly that key. Without it, and for the transport certificates, nothing
// says who the peer is: the handshake then only protects against passive listeners. The quick
// form sends the initiator's transport key info unencrypted (the wire format has it so), so its
// trailers protect nothing; neither form may be relied on over an open network.
//
// Failures are logged at critical level in "cryptoengine" as the function's tag and the text.
// No lock: the steps of one session must not run at the same time. Buffers handed out are
// malloc'd and the caller's.
namespace CryptoModule {

enum SessionState : quint32 {
    INITIATOR_SEND_CHALLENGE = 0,
    INITIATOR_WAIT_CHALLENGE_SIGNED = 1,
    RECEIVER_WAIT_CHALLENGE = 2,
    RECEIVER_WAIT_CHALLENGE_SIGNED = 3,
    INITIATOR_WAIT_RECEIVER_USER = 4,
    RECEIVER_WAIT_INITIATOR_USER = 5,
    INITIATOR_WAIT_RECEIVER_KEYS = 6,
    SESSION_CREATED = 7,
};

constexpr int sessionKeyInfoSize = 80;
constexpr int sessionChallengeSize = 512;
constexpr int sessionPacketIdSize = 15;
constexpr int sessionTrailerSize = 16;

// (context, bytes, length, session tag)
using SessionCallback
    = void (*)(void *context, const unsigned char *bytes, quint64 length, quint64 sessionTag);

// parseResponse results.
enum SessionResult { SessionStepDone = 0, SessionInputRejected = 1, SessionLocalFailure = 2 };

struct Session
{
    quint32 state = INITIATOR_SEND_CHALLENGE;
    // The caller's DER buffers; they must outlive the session.
    const unsigned char *transportCert = nullptr;
    const unsigned char *userCert = nullptr;
    qint32 transportCertLength = 0;
    qint32 userCertLength = 0;
    const unsigned char *transportKeyDer = nullptr;
    const unsigned char *userKeyDer = nullptr;
    qint32 transportKeyDerLength = 0;
    qint32 userKeyDerLength = 0;
    vorlane::X509Ptr peerTransportCert;
    vorlane::X509Ptr peerUserCert;
    vorlane::EvpPkeyPtr peerTransportKey;
    vorlane::EvpPkeyPtr transportKey;
    vorlane::EvpPkeyPtr peerUserKey;
    vorlane::EvpPkeyPtr userKey;
    unsigned char transportSendKeys[sessionKeyInfoSize] = {};
    unsigned char transportReceiveKeys[sessionKeyInfoSize] = {};
    unsigned char userSendKeys[sessionKeyInfoSize] = {};
    unsigned char userReceiveKeys[sessionKeyInfoSize] = {};
    unsigned char challenge[sessionChallengeSize] = {};
    qint32 initiator = 0;
    qint32 hasUserKey = 0;
    unsigned char sessionTag[8] = {};
    SessionCallback peerUserCallback = nullptr;
    void *peerUserContext = nullptr;
    SessionCallback packetCallback = nullptr;
    void *packetContext = nullptr;
    qint32 isCall = 0;
    qint32 quick = 0;
    // The peer's user key as the caller knows it, when given; user certificates must match it.
    vorlane::EvpPkeyPtr expectedPeerUserKey;
};

// A new session, or null. The peer's user public key DER is needed by a quick initiator and
// checked against the peer's user certificate by every other session given one. Without a user
// key the side must be the receiver with both callbacks set, or a call session.
Session *newSession(const unsigned char *transportCert, qint32 transportCertLength,
                    const unsigned char *userCert, qint32 userCertLength,
                    const unsigned char *transportKeyDer, qint32 transportKeyDerLength,
                    const unsigned char *userKeyDer, qint32 userKeyDerLength, qint32 initiator,
                    void *peerUserContext, SessionCallback peerUserCallback, void *packetContext,
                    SessionCallback packetCallback, qint32 isCall, qint32 quick,
                    const unsigned char *peerUserKeyDer, qint32 peerUserKeyDerLength);

// Advances the handshake with a received packet (null to start as initiator), or reads a data
// packet once the session is created. SessionStepDone with *output the packet to send (null
// when there is none) or the payload; SessionInputRejected for input or a state that does not
// fit; SessionLocalFailure when a local step failed. A failed step keeps the state.
int parseResponse(Session *session, const unsigned char *packet, quint64 length,
                  unsigned char **output, quint64 *outputLength);

// A data packet of the payload, with the given packet id (up to 15 bytes; filled up with random
// bytes) or a random one. Returns the packet's length; -1 for a longer id, 0 when the session is
// not created or the packet cannot be made.
qint64 preparePacket(Session *session, const unsigned char *payload, quint64 length,
                     unsigned char **packet, quint64 *packetLength, const unsigned char *id,
                     quint64 idLength);

// Completes a session with the user key: opens the sealed user key info into userReceiveKeys.
// Without a session a new one in SESSION_CREATED is made. Null on failure (a session made here
// is then released, a given one kept).
Session *openSession(Session *session, const unsigned char *userKeyDer, qint32 userKeyDerLength,
                     const unsigned char *keyInfo, quint64 keyInfoLength);

void releaseSession(Session *session);

} // namespace CryptoModule
