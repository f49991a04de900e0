/*
 * Sets up and tears down sessions. One path builds a session from DER keys, callbacks and flags
 * and picks its first handshake state. Another unwraps a sealed key info with the user's private
 * key and stores it in a given session, or in a fresh one that starts out as created. Failures
 * after the first allocation are logged and yield null. A session made here belongs to the caller,
 * and teardown wipes its symmetric keys before freeing it.
 */
#include "crypto/module/Session.h"

#include "crypto/module/SessionSupport.h"

#include <cstring>
#include <memory>

using namespace CryptoModule::SessionSupport;
using namespace vorlane;

namespace CryptoModule {

namespace {

EVP_PKEY *parsePrivateKey(const unsigned char *der, qint32 length)
{
    // A null or empty input gives a null key, the same result as a failed parse.
    if (!der || length <= 0)
        return nullptr;
    // d2i functions advance the pointer they are given, so a copy is passed.
    const unsigned char *cursor = der;
    return d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &cursor, length);
}

EVP_PKEY *parsePublicKey(const unsigned char *der, qint32 length)
{
    if (!der || length <= 0)
        return nullptr;
    const unsigned char *cursor = der;
    return d2i_PUBKEY(nullptr, &cursor, length);
}

} // namespace

Session *newSession(const unsigned char *transportCert, qint32 transportCertLength,
                    const unsigned char *userCert, qint32 userCertLength,
                    const unsigned char *transportKeyDer, qint32 transportKeyDerLength,
                    const unsigned char *userKeyDer, qint32 userKeyDerLength, qint32 initiator,
                    void *peerUserContext, SessionCallback peerUserCallback, void *packetContext,
                    SessionCallback packetCallback, qint32 isCall, qint32 quick,
                    const unsigned char *peerUserKeyDer, qint32 peerUserKeyDerLength)
{
    // Holding the session in a unique_ptr frees it, with the keys parsed so far, on every early
    // return below.
    auto session = std::make_unique<Session>();
    session->transportCert = transportCert;
    session->transportCertLength = transportCertLength;
    session->userCert = userCert;
    session->userCertLength = userCertLength;
    session->transportKeyDer = transportKeyDer;
    session->transportKeyDerLength = transportKeyDerLength;
    session->userKeyDer = userKeyDer;
    session->userKeyDerLength = userKeyDerLength;
    session->initiator = initiator;
    session->peerUserContext = peerUserContext;
    session->peerUserCallback = peerUserCallback;
    session->packetContext = packetContext;
    session->packetCallback = packetCallback;
    session->isCall = isCall;
    session->quick = quick;
    // The result is checked only further down, so a bad user key is logged ahead of a bad
    // transport key.
    session->transportKey.reset(parsePrivateKey(transportKeyDer, transportKeyDerLength));

    const bool userKeyGiven = userKeyDer && userKeyDerLength > 0;
    if (!userKeyGiven && initiator) {
        logFailure("newSession", "User key may be NULL only for receiver");
        return nullptr;
    }
    if (userKeyGiven) {
        session->userKey.reset(parsePrivateKey(userKeyDer, userKeyDerLength));
        if (!session->userKey) {
            logFailure("newSession", "Failed to d2i User private key");
            return nullptr;
        }
    } else if (!(peerUserCallback && packetCallback) && !isCall) {
        // A receiver without a user key needs both callbacks or a call. With isCall 0 and only
        // packetCallback set it ends here; with isCall 1 it passes without callbacks.
        logFailure("newSession",
                   "User key may be NULL, but ONLY if both callbacks are not NULL or if it is a "
                   "call");
        return nullptr;
    }
    session->hasUserKey = userKeyGiven ? 1 : 0;
    if (!drawRandom(session->sessionTag, sizeof session->sessionTag)) {
        logFailure("newSession", "Failed to draw the session tag");
        return nullptr;
    }
    if (!session->transportKey) {
        logFailure("newSession", "Failed to d2i Transport private key");
        return nullptr;
    }
    if (peerUserKeyDer && peerUserKeyDerLength > 0) {
        session->expectedPeerUserKey.reset(parsePublicKey(peerUserKeyDer, peerUserKeyDerLength));
        // For a quick initiator a failed parse falls through to the next check, which refuses the
        // session with its own message.
        if (!session->expectedPeerUserKey && !(quick && initiator)) {
            logFailure("newSession", "Failed to d2i the peer's user public key");
            return nullptr;
        }
    }
    if (quick && initiator) {
        if (!session->expectedPeerUserKey) {
            logFailure("newSession",
                       "To create a quick session as initiator you should provide remote user "
                       "public key!");
            return nullptr;
        }
        // Two smart pointers will each free this key, so each needs its own reference. Without the
        // extra one, the second release would touch a freed key.
        EVP_PKEY_up_ref(session->expectedPeerUserKey.get());
        session->peerUserKey.reset(session->expectedPeerUserKey.get());
    }
    session->state = initiator ? INITIATOR_SEND_CHALLENGE : RECEIVER_WAIT_CHALLENGE;
    return session.release();
}

Session *openSession(Session *session, const unsigned char *userKeyDer, qint32 userKeyDerLength,
                     const unsigned char *keyInfo, quint64 keyInfoLength)
{
    // Owns a session only when the caller passed none. An early return then frees the new one but
    // never the caller's.
    std::unique_ptr<Session> made;
    if (!session) {
        made = std::make_unique<Session>();
        made->state = SESSION_CREATED;
    }
    Session *target = session ? session : made.get();

    // The key and the opened bytes stay in locals until both steps succeed, so a failure leaves
    // the caller's session as it was.
    EvpPkeyPtr userKey(parsePrivateKey(userKeyDer, userKeyDerLength));
    if (!userKey) {
        logFailure("openSession", "Failed to d2i User private key");
        return nullptr;
    }
    unsigned char opened[sessionKeyInfoSize];
    // A null keyInfo is passed with length 0, which openKeyInfo reports as Unavailable before it
    // reads any bytes.
    switch (openKeyInfo(keyInfo, keyInfo ? keyInfoLength : 0, userKey.get(), opened)) {
    case Opening::Unavailable:
        logFailure("openSession", "Got error at openSession::rsaUnpackAndDecrypt");
        return nullptr;
    case Opening::WrongSize:
        logFailure("openSession", "Got wrong key info size at openSession::rsaUnpackAndDecrypt");
        return nullptr;
    case Opening::Opened:
        break;
    }
    target->userKeyDer = userKeyDer;
    target->userKeyDerLength = userKeyDerLength;
    target->userKey = std::move(userKey);
    std::memcpy(target->userReceiveKeys, opened, sizeof opened);
    // An existing quick session uses the same key info in both directions; otherwise the send keys
    // are left alone here.
    if (session && session->quick)
        std::memcpy(target->userSendKeys, opened, sizeof opened);
    // The stack copy holds raw keys. OPENSSL_cleanse is used because a plain memset before the end
    // of scope may be optimised away.
    OPENSSL_cleanse(opened, sizeof opened);
    target->hasUserKey = 1;
    return made ? made.release() : target;
}

void releaseSession(Session *session)
{
    if (!session)
        return;
    // The wipe has to come before delete, as the memory must not be touched afterwards.
    for (unsigned char *keys : {session->transportSendKeys, session->transportReceiveKeys,
                                session->userSendKeys, session->userReceiveKeys})
        OPENSSL_cleanse(keys, sessionKeyInfoSize);
    delete session;
}

} // namespace CryptoModule
