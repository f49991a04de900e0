/*
 * Drives the session handshake as a state machine. parseResponse picks a method of Step by the
 * session's state, after splitting the packet into the number of records that state expects; the
 * method checks the records, builds the answer and moves the state on. In the full form the sides
 * exchange signed challenges and transport keys first, then user certificates and user keys under
 * them; the quick form does it all with one packet from the initiator. Once the session is
 * created, packets go to readDataPacket instead.
 */
#include "crypto/module/Session.h"

#include "crypto/module/SessionSupport.h"

#include <cstring>

using namespace CryptoModule::SessionSupport;

namespace CryptoModule {

namespace {

// Makes a deep copy, so the result may outlive a local array. A negative length counts as zero.
QByteArray bytesOf(const unsigned char *data, qint64 length)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(qMax<qint64>(length, 0)));
}

int rejectInput(const char *text)
{
    logFailure("parseResponse", text);
    return SessionInputRejected;
}

// Records each handshake packet must have, by the state that waits for it.
int expectedRecords(const Session *session)
{
    // The steps index their records without checking the count, so these numbers must match the
    // highest index each step uses. A quick first packet has four: sealed user key info, transport
    // certificate, user certificate and plain transport key info.
    switch (session->state) {
    case RECEIVER_WAIT_CHALLENGE:
        return session->quick ? 4 : 2;
    case INITIATOR_WAIT_CHALLENGE_SIGNED:
        return 4;
    case RECEIVER_WAIT_CHALLENGE_SIGNED:
    case RECEIVER_WAIT_INITIATOR_USER:
        return 2;
    case INITIATOR_WAIT_RECEIVER_USER:
    case INITIATOR_WAIT_RECEIVER_KEYS:
        return 1;
    // The two states without handshake input, before the start and after the end, are handled by
    // parseResponse before it asks for a count.
    default:
        return 0;
    }
}

// One step of the handshake. Key infos and challenges of a step are kept in locals until the
// step succeeds; certificates parsed stay in the session whatever follows.
class Step
{
public:
    Step(Session *session, unsigned char **output, quint64 *outputLength)
        : m_session(session), m_output(output), m_outputLength(outputLength)
    { }

    // The challenge is kept in the session because initiatorChallengeSigned later verifies the
    // peer's signature over it. If sending fails the state stays, and the next attempt draws a new
    // challenge.
    int sendChallenge()
    {
        unsigned char challenge[sessionChallengeSize];
        if (!drawRandom(challenge, sizeof challenge))
            return SessionLocalFailure;
        std::memcpy(m_session->challenge, challenge, sizeof challenge);
        return send({bytesOf(challenge, sizeof challenge), ownTransportCertificate()},
                    INITIATOR_WAIT_CHALLENGE_SIGNED);
    }

    // Completes the initiator's side with a single packet: no answer is awaited and the state goes
    // straight to SESSION_CREATED. The record order is the one receiveQuick reads.
    int sendQuick()
    {
        // The state alone does not prove the role, since INITIATOR_SEND_CHALLENGE is also the
        // value a Session starts with.
        if (!m_session->initiator)
            return SessionInputRejected;
        unsigned char userKeys[sessionKeyInfoSize];
        unsigned char transportKeys[sessionKeyInfoSize];
        if (!drawRandom(userKeys, sizeof userKeys))
            return SessionLocalFailure;
        const QByteArray sealed = sealKeyInfo(userKeys, m_session->peerUserKey.get());
        if (sealed.isEmpty())
            return failed("Got error at SESSION_CREATED::rsaEncryptAndPack at quick session");
        if (!drawRandom(transportKeys, sizeof transportKeys))
            return SessionLocalFailure;
        const int result = send({sealed, ownTransportCertificate(), ownUserCertificate(),
                                 bytesOf(transportKeys, sizeof transportKeys)},
                                SESSION_CREATED);
        if (result == SessionStepDone) {
            // One key info serves both directions in a quick session, for the user keys as for the
            // transport keys. They are set only after the packet exists, so a failed attempt
            // leaves the session's keys as they were.
            setKeys(m_session->userSendKeys, userKeys);
            setKeys(m_session->userReceiveKeys, userKeys);
            setKeys(m_session->transportSendKeys, transportKeys);
            setKeys(m_session->transportReceiveKeys, transportKeys);
        }
        return result;
    }

    // Answers a challenge with four records: a transport key info sealed for the peer, the own
    // certificate, the signature over the peer's challenge and a challenge of its own. The key
    // info made here is this side's sending direction and becomes the initiator's
    // transportReceiveKeys.
    int receiveChallenge(const QList<Record> &records)
    {
        // The initiator verifies the signature over its stored 512 bytes, so a record of another
        // length could not lead to a match.
        if (records[0].length != sessionChallengeSize)
            return rejectInput("Got wrong challenge size at RECEIVER_WAIT_CHALLENGE");
        if (!takeCertificate("parseResponse", "RECEIVER_WAIT_CHALLENGE", records[1].data,
                             records[1].length, &m_session->peerTransportCert,
                             &m_session->peerTransportKey))
            return SessionInputRejected;
        unsigned char transportKeys[sessionKeyInfoSize];
        if (!drawRandom(transportKeys, sizeof transportKeys))
            return SessionLocalFailure;
        const QByteArray sealed = sealKeyInfo(transportKeys, m_session->peerTransportKey.get());
        if (sealed.isEmpty())
            return failed("Got error at RECEIVER_WAIT_CHALLENGE::rsaEncryptAndPack");
        const QByteArray signature
            = sign(records[0].data, records[0].length, m_session->transportKey.get());
        if (signature.isEmpty())
            return failed("Got error at RECEIVER_WAIT_CHALLENGE::rsaSign");
        unsigned char challenge[sessionChallengeSize];
        if (!drawRandom(challenge, sizeof challenge))
            return SessionLocalFailure;
        const int result = send(
            {sealed, ownTransportCertificate(), signature, bytesOf(challenge, sizeof challenge)},
            RECEIVER_WAIT_CHALLENGE_SIGNED);
        // The challenge must be stored for receiverChallengeSigned, which checks the peer's
        // signature against it.
        if (result == SessionStepDone) {
            setKeys(m_session->transportSendKeys, transportKeys);
            std::memcpy(m_session->challenge, challenge, sizeof challenge);
        }
        return result;
    }

    // Takes everything from the initiator's one packet and produces no answer, so the output stays
    // null and the state is set directly rather than by send.
    int receiveQuick(const QList<Record> &records)
    {
        // The order matters: the second call supplies the peer's user key, which has to be there
        // before isExpectedPeerUser compares it.
        if (!takeCertificate("parseResponse", "RECEIVER_WAIT_CHALLENGE", records[1].data,
                             records[1].length, &m_session->peerTransportCert,
                             &m_session->peerTransportKey)
            || !takeCertificate("parseResponse", "RECEIVER_WAIT_CHALLENGE", records[2].data,
                                records[2].length, &m_session->peerUserCert,
                                &m_session->peerUserKey)
            || !isExpectedPeerUser(m_session, "RECEIVER_WAIT_CHALLENGE"))
            return SessionInputRejected;
        // setKeys copies 80 bytes straight from this record further down, so its length must be
        // settled first.
        if (records[3].length != sessionKeyInfoSize)
            return rejectInput("Got error at RECEIVER_WAIT_CHALLENGE - wrong transport session key "
                               "length");
        unsigned char userKeys[sessionKeyInfoSize];
        // With the user key the sealed info is opened here. Without it the sealed bytes go to the
        // callback as they came, and the user key slots are not filled by this step; openSession
        // can open such a key info later.
        if (m_session->hasUserKey) {
            const int opened = open(records[0], m_session->userKey.get(), userKeys,
                                    "Got error at RECEIVER_WAIT_CHALLENGE::rsaUnpackAndDecrypt at "
                                    "quick session",
                                    "Got wrong key info size at "
                                    "RECEIVER_WAIT_CHALLENGE::rsaUnpackAndDecrypt at quick "
                                    "session");
            if (opened != SessionStepDone)
                return opened;
            setKeys(m_session->userReceiveKeys, userKeys);
            setKeys(m_session->userSendKeys, userKeys);
        } else if (m_session->peerUserCallback) {
            m_session->peerUserCallback(m_session->peerUserContext, records[0].data,
                                        records[0].length, tagValue(m_session));
        }
        // The mirror of sendQuick: the same 80 bytes are used for both directions.
        setKeys(m_session->transportReceiveKeys, records[3].data);
        setKeys(m_session->transportSendKeys, records[3].data);
        m_session->state = SESSION_CREATED;
        return SessionStepDone;
    }

    // Handles the receiver's four records and answers with two: a transport key info for this
    // side's sending direction, and the signature over the receiver's challenge. The certificate
    // has to be taken before the signature is checked, because it supplies the key for that check
    // and for sealing the answer.
    int initiatorChallengeSigned(const QList<Record> &records)
    {
        unsigned char receiveKeys[sessionKeyInfoSize];
        const int opened = open(
            records[0], m_session->transportKey.get(), receiveKeys,
            "Got error at INITIATOR_WAIT_CHALLENGE_SIGNED::rsaUnpackAndDecrypt",
            "Got wrong key info size at INITIATOR_WAIT_CHALLENGE_SIGNED::rsaUnpackAndDecrypt");
        if (opened != SessionStepDone)
            return opened;
        if (!takeCertificate("parseResponse", "INITIATOR_WAIT_CHALLENGE_SIGNED", records[1].data,
                             records[1].length, &m_session->peerTransportCert,
                             &m_session->peerTransportKey))
            return SessionInputRejected;
        // Shows that the peer holds the private key to the certificate it just sent; whose
        // certificate that is stays open.
        if (!verify(m_session->challenge, sessionChallengeSize, records[2],
                    m_session->peerTransportKey.get()))
            return rejectInput("Got error at INITIATOR_WAIT_CHALLENGE_SIGNED::rsaVerify");
        // Checked before signing, so the transport key signs only a record of the full challenge
        // size.
        if (records[3].length != sessionChallengeSize)
            return rejectInput("Got wrang challenge size at INITIATOR_WAIT_CHALLENGE_SIGNED");
        const QByteArray signature
            = sign(records[3].data, records[3].length, m_session->transportKey.get());
        if (signature.isEmpty())
            return failed("Got error at INITIATOR_WAIT_CHALLENGE_SIGNED::rsaSign");
        unsigned char sendKeys[sessionKeyInfoSize];
        if (!drawRandom(sendKeys, sizeof sendKeys))
            return SessionLocalFailure;
        const QByteArray sealed = sealKeyInfo(sendKeys, m_session->peerTransportKey.get());
        if (sealed.isEmpty())
            return failed("Got error at INITIATOR_WAIT_CHALLENGE_SIGNED::rsaEncryptAndPack");
        const int result = send({sealed, signature}, INITIATOR_WAIT_RECEIVER_USER);
        // Both directions become usable together, once the answer exists. The next step needs
        // them: it reads a block under the receive keys and writes one under the send keys.
        if (result == SessionStepDone) {
            setKeys(m_session->transportReceiveKeys, receiveKeys);
            setKeys(m_session->transportSendKeys, sendKeys);
        }
        return result;
    }

    // Finishes the transport part for the receiver: opens the initiator's key info, checks its
    // signature with the key receiveChallenge stored, and answers with the own user certificate.
    int receiverChallengeSigned(const QList<Record> &records)
    {
        unsigned char receiveKeys[sessionKeyInfoSize];
        const int opened = open(
            records[0], m_session->transportKey.get(), receiveKeys,
            "Got error at RECEIVER_WAIT_CHALLENGE_SIGNED::rsaUnpackAndDecrypt",
            "Got wrong key info size at RECEIVER_WAIT_CHALLENGE_SIGNED::rsaUnpackAndDecrypt");
        if (opened != SessionStepDone)
            return opened;
        if (!verify(m_session->challenge, sessionChallengeSize, records[1],
                    m_session->peerTransportKey.get()))
            return rejectInput("Got error at INITIATOR_WAIT_CHALLENGE_SIGNED::rsaVerify");
        // transportSendKeys were set in receiveChallenge, and the initiator has had them since its
        // last step, so it can read this block. A negative certificate length is taken as zero.
        const QByteArray block = writeBlock(m_session->transportSendKeys, m_session->userCert,
                                            quint64(qMax(m_session->userCertLength, 0)));
        if (block.isEmpty())
            return failed("Got error at INITIATOR_WAIT_CHALLENGE_SIGNED::symmetricEncrypt");
        const int result = send({block}, RECEIVER_WAIT_INITIATOR_USER);
        if (result == SessionStepDone)
            setKeys(m_session->transportReceiveKeys, receiveKeys);
        return result;
    }

    // Takes the receiver's user certificate first, since the user key info made here is sealed for
    // the key in it. The answer is the own user certificate as a block and that sealed key info.
    int initiatorReceiverUser(const QList<Record> &records)
    {
        if (!takePeerUser(records[0]))
            return SessionInputRejected;
        const QByteArray block = writeBlock(m_session->transportSendKeys, m_session->userCert,
                                            quint64(qMax(m_session->userCertLength, 0)));
        if (block.isEmpty())
            return failed("Got error at INITIATOR_WAIT_RECEIVER_USER::symmetricEncrypt");
        unsigned char userKeys[sessionKeyInfoSize];
        if (!drawRandom(userKeys, sizeof userKeys))
            return SessionLocalFailure;
        // Sealed for the user key and not the transport key, so a receiver that holds only the
        // transport key cannot open it and has to pass it on.
        const QByteArray sealed = sealKeyInfo(userKeys, m_session->peerUserKey.get());
        if (sealed.isEmpty())
            return failed("Got error at INITIATOR_WAIT_RECEIVER_USER::rsaEncryptAndPack");
        const int result = send({block, sealed}, INITIATOR_WAIT_RECEIVER_KEYS);
        if (result == SessionStepDone)
            setKeys(m_session->userSendKeys, userKeys);
        return result;
    }

    // The receiver's last step: takes the initiator's user certificate and key info, and answers
    // with the key info for its own sending direction.
    int receiverInitiatorUser(const QList<Record> &records)
    {
        if (!takePeerUser(records[0]))
            return SessionInputRejected;
        unsigned char receiveKeys[sessionKeyInfoSize];
        // Without the user key, record 1 stays sealed and receiveKeys unset; the branch after
        // sending tests the same flag and so never copies the unset array.
        if (m_session->hasUserKey) {
            const int opened = open(
                records[1], m_session->userKey.get(), receiveKeys,
                "Got error at INITIATOR_WAIT_RECEIVER_USER::rsaUnpackAndDecrypt",
                "Got wrong key info size at INITIATOR_WAIT_RECEIVER_USER::rsaUnpackAndDecrypt");
            if (opened != SessionStepDone)
                return opened;
        }
        unsigned char sendKeys[sessionKeyInfoSize];
        if (!drawRandom(sendKeys, sizeof sendKeys))
            return SessionLocalFailure;
        const QByteArray sealed = sealKeyInfo(sendKeys, m_session->peerUserKey.get());
        if (sealed.isEmpty())
            return failed("Got error at INITIATOR_WAIT_CHALLENGE_SIGNED::rsaEncryptAndPack");
        // Sending comes before the callback and the key changes, so a failure here does not notify
        // the callback about a session that was not created.
        const int result = send({sealed}, SESSION_CREATED);
        if (result != SessionStepDone)
            return result;
        if (m_session->hasUserKey)
            setKeys(m_session->userReceiveKeys, receiveKeys);
        else if (m_session->peerUserCallback)
            m_session->peerUserCallback(m_session->peerUserContext, records[1].data,
                                        records[1].length, tagValue(m_session));
        // Must come before useTransportKeysForCalls, which overwrites userSendKeys in a call
        // session; the other way round a call would send under keys the peer does not use.
        setKeys(m_session->userSendKeys, sendKeys);
        useTransportKeysForCalls();
        return result;
    }

    // The initiator's last step. There is nothing to answer, so the output stays null and the
    // state is set here instead of in send.
    int initiatorReceiverKeys(const QList<Record> &records)
    {
        unsigned char receiveKeys[sessionKeyInfoSize];
        const int opened
            = open(records[0], m_session->userKey.get(), receiveKeys,
                   "Got error at INITIATOR_WAIT_RECEIVER_USER::rsaUnpackAndDecrypt",
                   "Got wrong key info size at INITIATOR_WAIT_RECEIVER_USER::rsaUnpackAndDecrypt");
        if (opened != SessionStepDone)
            return opened;
        setKeys(m_session->userReceiveKeys, receiveKeys);
        m_session->state = SESSION_CREATED;
        useTransportKeysForCalls();
        return SessionStepDone;
    }

private:
    QByteArray ownTransportCertificate() const
    {
        return bytesOf(m_session->transportCert, m_session->transportCertLength);
    }

    QByteArray ownUserCertificate() const
    {
        return bytesOf(m_session->userCert, m_session->userCertLength);
    }

    // The peer's user certificate, sent as a data block under the peer's transport keys.
    bool takePeerUser(const Record &record)
    {
        // An empty result means the block did not read. For the initiator it is encrypted under
        // the keys from initiatorChallengeSigned, for the receiver under those from
        // receiverChallengeSigned.
        const QByteArray certificate
            = readBlock(m_session->transportReceiveKeys, record.data, record.length);
        if (certificate.isEmpty()) {
            logFailure("parseResponse",
                       "Got error at INITIATOR_WAIT_RECEIVER_USER::symmetricDecrypt");
            return false;
        }
        return takeCertificate("parseResponse", "INITIATOR_WAIT_RECEIVER_USER",
                               reinterpret_cast<const unsigned char *>(certificate.constData()),
                               quint64(certificate.size()), &m_session->peerUserCert,
                               &m_session->peerUserKey)
            && isExpectedPeerUser(m_session, "INITIATOR_WAIT_RECEIVER_USER");
    }

    // Turns the outcome of openKeyInfo into a step result. Both failures count as rejected input
    // and differ only in the text logged; keyInfo may be used only after SessionStepDone.
    int open(const Record &record, EVP_PKEY *key, unsigned char *keyInfo,
             const char *unavailableText, const char *wrongSizeText)
    {
        switch (openKeyInfo(record.data, record.length, key, keyInfo)) {
        case Opening::Opened:
            return SessionStepDone;
        case Opening::Unavailable:
            return rejectInput(unavailableText);
        case Opening::WrongSize:
            break;
        }
        return rejectInput(wrongSizeText);
    }

    // A call session carries its content under the transport keys once the handshake ends.
    void useTransportKeysForCalls()
    {
        // Other sessions keep the user keys they exchanged.
        if (!m_session->isCall)
            return;
        // Each side maps its own directions, send to send and receive to receive. The initiator's
        // send keys are the receiver's receive keys, so the two ends still match. The user key
        // infos from the handshake are replaced.
        setKeys(m_session->userSendKeys, m_session->transportSendKeys);
        setKeys(m_session->userReceiveKeys, m_session->transportReceiveKeys);
    }

    // The state moves only when the packet was made; a null output after handOut is the sign of
    // failure. Callers install their new keys after this returns SessionStepDone, which is how a
    // failed step can be repeated from the same state.
    int send(const QList<QByteArray> &records, quint32 nextState)
    {
        handOut(records, m_output, m_outputLength);
        if (!*m_output)
            return SessionLocalFailure;
        m_session->state = nextState;
        return SessionStepDone;
    }

    // Copies a whole key info of 80 bytes, so the source must have that many; callers check record
    // lengths first.
    static void setKeys(unsigned char *target, const unsigned char *source)
    {
        std::memmove(target, source, sessionKeyInfoSize);
    }

    // The counterpart of rejectInput for steps that failed on this side, where the peer's packet
    // is not to blame.
    static int failed(const char *text)
    {
        logFailure("parseResponse", text);
        return SessionLocalFailure;
    }

    // Borrowed for the length of one parseResponse call, which clears both outputs before it makes
    // the Step.
    Session *m_session;
    unsigned char **m_output;
    quint64 *m_outputLength;
};

} // namespace

int parseResponse(Session *session, const unsigned char *packet, quint64 length,
                  unsigned char **output, quint64 *outputLength)
{
    *output = nullptr;
    *outputLength = 0;
    if (!session)
        return SessionInputRejected;
    Step step(session, output, outputLength);
    const bool hasInput = packet && length > 0;
    // The start is the one step that takes no packet. Input here is refused, so a peer cannot make
    // the initiator begin.
    if (session->state == INITIATOR_SEND_CHALLENGE) {
        if (hasInput)
            return rejectInput("Got input before the handshake started");
        return session->quick ? step.sendQuick() : step.sendChallenge();
    }
    if (!hasInput)
        return rejectInput("Got no input to go on with");
    // Tested before the records are split: a data packet is a block with a trailer, not a
    // handshake packet with a fixed record count.
    if (session->state == SESSION_CREATED)
        return readDataPacket(session, packet, length, output, outputLength);

    // An empty list stands for broken framing as well as a wrong count, so the steps below can
    // index their records freely.
    const QList<Record> records = splitRecords(packet, length, expectedRecords(session));
    if (records.isEmpty())
        return rejectInput("Got a packet that is not the records the step expects");
    switch (session->state) {
    case RECEIVER_WAIT_CHALLENGE:
        return session->quick ? step.receiveQuick(records) : step.receiveChallenge(records);
    case INITIATOR_WAIT_CHALLENGE_SIGNED:
        return step.initiatorChallengeSigned(records);
    case RECEIVER_WAIT_CHALLENGE_SIGNED:
        return step.receiverChallengeSigned(records);
    case INITIATOR_WAIT_RECEIVER_USER:
        return step.initiatorReceiverUser(records);
    case RECEIVER_WAIT_INITIATOR_USER:
        return step.receiverInitiatorUser(records);
    case INITIATOR_WAIT_RECEIVER_KEYS:
        return step.initiatorReceiverKeys(records);
    // The state is a plain quint32, so the switch also needs an answer for values that name no
    // waiting step.
    default:
        return SessionInputRejected;
    }
}

} // namespace CryptoModule
