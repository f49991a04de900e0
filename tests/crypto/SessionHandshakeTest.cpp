// The session handshake between two parties of this module: the six-packet and the quick
// forms, relays without the user key, call sessions, and rejected packets. A data packet's
// layout is checked by python3-cryptography from the key infos alone.

#include "support/CriticalLines.h"
#include "support/CryptoOracle.h"
#include "support/TestBytes.h"
#include "support/TestParty.h"

#include "crypto/module/Records.h"
#include "crypto/module/RsaSignature.h"
#include "crypto/module/Session.h"
#include "crypto/routines/CryptoRoutines.h"
#include "support/TestMain.h"

#include <QTest>

using namespace TestBytes;
using namespace Qt::StringLiterals;
using namespace CryptoModule;

namespace {

using SessionPtr = std::unique_ptr<Session, vorlane::ReleaseWith<releaseSession>>;

using Party = TestParty;

// The defaults describe a six-packet session with the party's own user key and no expectation
// about the peer's. An empty peerUserPublic is handed to the module as a null pointer.
struct Options
{
    bool withUserKey = true;
    bool isCall = false;
    bool quick = false;
    QByteArray peerUserPublic;
};

// What the callbacks of a relay received.
struct Relay
{
    QList<QByteArray> keyInfos;
    QList<QByteArray> packets;
    // Both callbacks add to this one list, so after one key info and one packet the first tag came
    // from onKeyInfo() and the last from onPacket().
    QList<quint64> tags;

    // Static, so that it can be passed as a plain function pointer; the Relay arrives as the
    // context given to newSession() and has to outlive the session. The bytes are copied, so the
    // list does not depend on how long the module keeps its buffer.
    static void onKeyInfo(void *context, const unsigned char *bytes, quint64 length, quint64 tag)
    {
        auto *relay = static_cast<Relay *>(context);
        relay->keyInfos.append(
            QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(length)));
        relay->tags.append(tag);
    }

    static void onPacket(void *context, const unsigned char *bytes, quint64 length, quint64 tag)
    {
        auto *relay = static_cast<Relay *>(context);
        relay->packets.append(QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(length)));
        relay->tags.append(tag);
    }
};

// Makes one side of a session from a party's certificates and keys. The result is null when
// newSession() refuses the arguments, which sessionRequirements() relies on; otherwise SessionPtr
// releases it through releaseSession().
SessionPtr start(const Party &party, bool initiator, const Options &options, Relay *relay = nullptr)
{
    // Leaving out the user key drops the private key alone; the user certificate is still passed.
    // The relay is given twice, once as the context of each callback, and without one both
    // callbacks are null.
    return SessionPtr(newSession(
        raw(party.transportCert), int(party.transportCert.size()), raw(party.userCert),
        int(party.userCert.size()), raw(party.transportKey), int(party.transportKey.size()),
        options.withUserKey ? raw(party.userKey) : nullptr,
        options.withUserKey ? int(party.userKey.size()) : 0, initiator ? 1 : 0, relay,
        relay ? &Relay::onKeyInfo : nullptr, relay, relay ? &Relay::onPacket : nullptr,
        options.isCall ? 1 : 0, options.quick ? 1 : 0,
        options.peerUserPublic.isEmpty() ? nullptr : raw(options.peerUserPublic),
        int(options.peerUserPublic.size())));
}

// The result starts at -1 so that a step that was not run does not look like an answer of zero.
struct Step
{
    int result = -1;
    QByteArray output;
};

// Hands one packet to the session and collects its answer. A null array becomes a null pointer,
// which is how an initiator is asked for its first packet. Once the session is created, the same
// call opens data packets and the output is the payload.
Step feed(Session *session, const QByteArray &packet)
{
    unsigned char *output = nullptr;
    quint64 length = 0;
    Step step;
    step.result = parseResponse(session, packet.isNull() ? nullptr : raw(packet),
                                quint64(packet.size()), &output, &length);
    step.output = take(output, qint64(length));
    return step;
}

// Wraps a payload into a data packet. A null id leaves the choice of id to the module. The result
// of preparePacket() is the packet's length, and zero or less means that nothing was made, which
// this helper reports as an empty array.
QByteArray packet(Session *session, const QByteArray &payload, const QByteArray &id = {})
{
    unsigned char *made = nullptr;
    quint64 length = 0;
    const qint64 result
        = preparePacket(session, raw(payload), quint64(payload.size()), &made, &length,
                        id.isNull() ? nullptr : raw(id), quint64(id.size()));
    return result > 0 ? take(made, result) : QByteArray();
}

// Splits a handshake packet into its records, each an 8-byte length followed by that many bytes. A
// first record of 5 bytes puts the second one at offset 8 + 5 = 13. The lengths are taken as they
// stand, so the packet has to be well formed.
QList<QByteArray> recordsOf(const QByteArray &packet)
{
    QList<QByteArray> records;
    qsizetype offset = 0;
    while (offset < packet.size()) {
        const unsigned char *data = nullptr;
        const quint64 length = unpackData(raw(packet) + offset, &data);
        records.append(QByteArray(reinterpret_cast<const char *>(data), qsizetype(length)));
        offset += 8 + qsizetype(length);
    }
    return records;
}

// The reverse of recordsOf(), used to build changed packets whose framing is still right.
QByteArray joined(const QList<QByteArray> &records)
{
    QByteArray packet;
    for (const QByteArray &record : records) {
        QByteArray length(8, '\0');
        // The length is written with its lowest byte first: 300 is 0x012C, so i = 0 gives 0x2C, i
        // = 1 gives 0x01 and the other six bytes are zero.
        for (int i = 0; i < 8; ++i)
            length[i] = char(quint64(record.size()) >> (8 * i));
        packet += length + record;
    }
    return packet;
}

// Copies a key info of fixed size out of the session, so that two of them can be compared by
// content and not by address.
QByteArray keys(const unsigned char *keyInfo)
{
    return QByteArray(reinterpret_cast<const char *>(keyInfo), sessionKeyInfoSize);
}

// Runs the six packets; the receiver's M5 is kept for relays.
struct Handshake
{
    QList<Step> steps;
    bool completed = false;
};

// Passes packets back and forth until both sides are done or one refuses. The steps hold the
// packets that were made, in order, so their number tells how far a failed handshake came.
Handshake runHandshake(Session *initiator, Session *receiver)
{
    Handshake handshake;
    // The null input makes the initiator produce M1. In the loop the receiver gets M1, M3 and M5
    // at even i, and the initiator gets M2, M4 and M6 at odd i.
    Step step = feed(initiator, {});
    for (int i = 0; i < 6 && step.result == SessionStepDone; ++i) {
        // The step is stored before its packet is delivered. If M4 is refused at i = 3, M1 to M4
        // are already in the list and the handshake ends with four steps.
        handshake.steps.append(step);
        step = feed(i % 2 == 0 ? receiver : initiator, step.output);
    }
    // After M6 the initiator has nothing more to send, so a full run ends with an empty output and
    // six stored packets. Checking the result alone would not tell a run that stopped early or
    // still has a packet to deliver.
    handshake.completed
        = step.result == SessionStepDone && step.output.isEmpty() && handshake.steps.size() == 6;
    return handshake;
}

} // namespace

class SessionHandshakeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sixPacketHandshake_data();
    void sixPacketHandshake();
    void dataPacketLayoutMatchesOracle();
    void quickSession();
    void relayWithoutUserKey();
    void signatureOverOtherBytesIsRejected();
    void malformedPacketsAreRejected_data();
    void malformedPacketsAreRejected();
    void inputOutOfTurnIsRejected();
    void packetIds();
    void changedDataPacketIsRejected();
    void sessionRequirements();
    void peerUserKeyMustBeTheExpectedOne();

private:
    // Made once and shared by the tests. A test that needs a damaged party changes a copy, as
    // sessionRequirements() does.
    Party m_alice;
    Party m_bob;
    Party m_mallory;
};

void SessionHandshakeTest::initTestCase()
{
    m_alice = Party::make();
    m_bob = Party::make();
    m_mallory = Party::make();
    QVERIFY(!m_alice.userCert.isEmpty() && !m_bob.transportCert.isEmpty());
}

void SessionHandshakeTest::sixPacketHandshake_data()
{
    QTest::addColumn<bool>("isCall");
    QTest::newRow("with user keys") << false;
    QTest::newRow("call") << true;
}

void SessionHandshakeTest::sixPacketHandshake()
{
    QFETCH(bool, isCall);
    Options options;
    options.isCall = isCall;
    const SessionPtr initiator = start(m_alice, true, options);
    // Both sides get the same options, so in the second row each of them is told that this is a
    // call.
    const SessionPtr receiver = start(m_bob, false, options);
    QVERIFY(initiator && receiver);
    QCOMPARE(initiator->state, quint32(INITIATOR_SEND_CHALLENGE));
    QCOMPARE(receiver->state, quint32(RECEIVER_WAIT_CHALLENGE));

    const Handshake handshake = runHandshake(initiator.get(), receiver.get());
    QVERIFY(handshake.completed);
    // Numbers of records in M1 to M6. The two of M1 are the challenge and a certificate, which
    // malformedPacketsAreRejected() changes one at a time.
    const QList<int> recordCounts = {2, 4, 2, 1, 2, 1};
    for (int i = 0; i < 6; ++i)
        QCOMPARE(recordsOf(handshake.steps[i].output).size(), recordCounts[i]);
    QCOMPARE(initiator->state, quint32(SESSION_CREATED));
    QCOMPARE(receiver->state, quint32(SESSION_CREATED));
    // What one side sends with, the other receives with, for the user keys and the transport keys
    // alike.
    QCOMPARE(keys(initiator->userSendKeys), keys(receiver->userReceiveKeys));
    QCOMPARE(keys(receiver->userSendKeys), keys(initiator->userReceiveKeys));
    QCOMPARE(keys(initiator->transportSendKeys), keys(receiver->transportReceiveKeys));
    QCOMPARE(keys(receiver->transportSendKeys), keys(initiator->transportReceiveKeys));
    // Each direction has keys of its own, unlike in the quick form below.
    QVERIFY(keys(initiator->userSendKeys) != keys(receiver->userSendKeys));
    // Comparing the equality with isCall tests both ways: in a call the user and transport keys
    // must be the same, and otherwise they must differ.
    QCOMPARE(keys(initiator->userSendKeys) == keys(initiator->transportSendKeys), isCall);

    const QByteArray toBob = pattern(3000, 1);
    const QByteArray toAlice = "short answer";
    QCOMPARE(feed(receiver.get(), packet(initiator.get(), toBob)).output, toBob);
    QCOMPARE(feed(initiator.get(), packet(receiver.get(), toAlice)).output, toAlice);
}

void SessionHandshakeTest::dataPacketLayoutMatchesOracle()
{
    const SessionPtr initiator = start(m_alice, true, {});
    const SessionPtr receiver = start(m_bob, false, {});
    QVERIFY(runHandshake(initiator.get(), receiver.get()).completed);
    const QByteArray payload = pattern(100, 2);
    // Exactly 15 bytes, the longest id allowed. A shorter one would be filled up at random, and
    // the oracle's id could not be compared as a whole.
    const QByteArray id = "fifteen-byte-id";
    const QByteArray made = packet(initiator.get(), payload, id);
    // The packet for 100 payload bytes has 192 bytes. The last 16 are the id block, the part that
    // relayWithoutUserKey() finds decrypted.
    QCOMPARE(made.size(), 176 + 16);
    // The oracle gets the sender's two key infos and the packet. If it recovers the payload and
    // the id, the layout does not depend on this module reading back its own output.
    const QJsonObject answer = CryptoOracle::ask(
        {{u"op"_s, u"session_packet"_s},
         {u"user_keys"_s, CryptoOracle::hex(keys(initiator->userSendKeys))},
         {u"transport_keys"_s, CryptoOracle::hex(keys(initiator->transportSendKeys))},
         {u"packet"_s, CryptoOracle::hex(made)}});
    QVERIFY2(!answer.contains(u"error"_s), qPrintable(answer[u"error"_s].toString()));
    QCOMPARE(CryptoOracle::unhex(answer[u"payload"_s]), payload);
    QCOMPARE(CryptoOracle::unhex(answer[u"id"_s]), id);
}

void SessionHandshakeTest::quickSession()
{
    Options quick;
    quick.quick = true;
    // The initiator alone gets the peer's public user key. It sees no answer before it seals its
    // one packet, and newSession() refuses a quick initiator without that key.
    Options quickInitiator = quick;
    quickInitiator.peerUserPublic = m_bob.userPublic;
    const SessionPtr initiator = start(m_alice, true, quickInitiator);
    const SessionPtr receiver = start(m_bob, false, quick);
    QVERIFY(initiator && receiver);
    const Step q1 = feed(initiator.get(), {});
    QCOMPARE(q1.result, int(SessionStepDone));
    QCOMPARE(recordsOf(q1.output).size(), 4);
    // The initiator is finished as soon as it has made its packet, before the receiver has seen
    // it.
    QCOMPARE(initiator->state, quint32(SESSION_CREATED));
    const Step received = feed(receiver.get(), q1.output);
    QCOMPARE(received.result, int(SessionStepDone));
    // Nothing goes back: the receiver is ready after this single packet, and its output is empty.
    QVERIFY(received.output.isEmpty());
    QCOMPARE(receiver->state, quint32(SESSION_CREATED));
    // In the quick form the two directions share one set: both sides send and receive with the
    // same user key info, and likewise with the same transport key info.
    for (const Session *side : {initiator.get(), receiver.get()}) {
        QCOMPARE(keys(side->userSendKeys), keys(initiator->userSendKeys));
        QCOMPARE(keys(side->userReceiveKeys), keys(initiator->userSendKeys));
        QCOMPARE(keys(side->transportSendKeys), keys(initiator->transportSendKeys));
        QCOMPARE(keys(side->transportReceiveKeys), keys(initiator->transportSendKeys));
    }
    QCOMPARE(feed(receiver.get(), packet(initiator.get(), "hello")).output, QByteArray("hello"));
    QCOMPARE(feed(initiator.get(), packet(receiver.get(), "hi")).output, QByteArray("hi"));
}

void SessionHandshakeTest::relayWithoutUserKey()
{
    Relay relay;
    Options withoutKey;
    withoutKey.withUserKey = false;
    const SessionPtr initiator = start(m_alice, true, {});
    // Without the user's private key the receiver needs both callbacks. The Relay is declared
    // before the sessions and so outlives them.
    const SessionPtr receiver = start(m_bob, false, withoutKey, &relay);
    QVERIFY(initiator && receiver);
    QVERIFY(runHandshake(initiator.get(), receiver.get()).completed);
    // The handshake completes without the private key; the key info goes to the callback once, for
    // whoever holds the key.
    QCOMPARE(relay.keyInfos.size(), 1);
    QCOMPARE(relay.keyInfos.first().size(), 256 + 16 + 96);

    // Before the user key is there, packets are handed on with their id decrypted in place.
    const QByteArray made = packet(initiator.get(), "relayed content", "abc");
    const Step relayed = feed(receiver.get(), made);
    QCOMPARE(relayed.result, int(SessionStepDone));
    // The caller gets a single zero byte in place of the content, while the packet itself goes to
    // onPacket().
    QCOMPARE(relayed.output, QByteArray(1, '\0'));
    QCOMPARE(relay.packets.size(), 1);
    QCOMPARE(relay.packets.first().size(), made.size());
    // Everything before the last 16 bytes is handed on unchanged. In that last block the three
    // bytes of the id come first and the filling follows.
    QCOMPARE(relay.packets.first().chopped(16), made.chopped(16));
    QCOMPARE(relay.packets.first().right(16).left(3), QByteArray("abc"));
    // The first tag came with the key info and the last with the packet; being equal, they let the
    // owner of the callbacks match the two.
    QCOMPARE(relay.tags.first(), relay.tags.last());

    // The key holder completes a session of its own from the key info alone...
    const SessionPtr holder(openSession(nullptr, raw(m_bob.userKey), int(m_bob.userKey.size()),
                                        raw(relay.keyInfos.first()),
                                        quint64(relay.keyInfos.first().size())));
    // With a null session openSession() makes a new one, already in its final state. Given an
    // existing session it completes that one and returns the same pointer, as the comparison
    // further down shows.
    QVERIFY(holder);
    QCOMPARE(holder->state, quint32(SESSION_CREATED));
    QCOMPARE(feed(holder.get(), made).output, QByteArray("relayed content"));
    // ...or completes the relay's.
    QCOMPARE(openSession(receiver.get(), raw(m_bob.userKey), int(m_bob.userKey.size()),
                         raw(relay.keyInfos.first()), quint64(relay.keyInfos.first().size())),
             receiver.get());
    // The packet that gave a single zero byte before now gives its content. The count below stays
    // at 1 because a session that has the user key no longer hands packets on.
    QCOMPARE(feed(receiver.get(), made).output, QByteArray("relayed content"));
    QCOMPARE(relay.packets.size(), 1);

    const LogCapture log;
    // Alice's key does not belong to this key info, so nothing is opened. The second call has the
    // right key but passes 271 bytes, one less than 256 + 16.
    QVERIFY(!openSession(nullptr, raw(m_alice.userKey), int(m_alice.userKey.size()),
                         raw(relay.keyInfos.first()), quint64(relay.keyInfos.first().size())));
    QVERIFY(!openSession(nullptr, raw(m_bob.userKey), int(m_bob.userKey.size()),
                         raw(relay.keyInfos.first()), 271));
    QCOMPARE(
        criticalLines(log),
        QStringList({u"openSession Got wrong key info size at openSession::rsaUnpackAndDecrypt"_s,
                     u"openSession Got error at openSession::rsaUnpackAndDecrypt"_s}));
}

void SessionHandshakeTest::signatureOverOtherBytesIsRejected()
{
    const SessionPtr initiator = start(m_alice, true, {});
    const SessionPtr receiver = start(m_bob, false, {});
    // The packets are passed by hand here, because M2 has to be changed on its way to the
    // initiator.
    const Step m1 = feed(initiator.get(), {});
    const Step m2 = feed(receiver.get(), m1.output);
    QList<QByteArray> records = recordsOf(m2.output);
    const vorlane::EvpPkeyPtr bobTransport(
        CryptoRoutines::getPrivateKeyFromByteArray(m_bob.transportKey));
    const QByteArray other = pattern(512, 3);
    unsigned char *signature = nullptr;
    quint64 length = 0;
    // The signature is genuine and made with Bob's own transport key, but over 512 other bytes.
    // That leaves the signed content as the one thing that can fail. rsaSign() returns 0 on
    // success.
    QCOMPARE(rsaSign(raw(other), 512, &signature, &length, bobTransport.get()), 0);
    records[2] = take(signature, qint64(length));

    const LogCapture log;
    QCOMPARE(feed(initiator.get(), joined(records)).result, int(SessionInputRejected));
    QCOMPARE(
        criticalLines(log),
        QStringList {u"parseResponse Got error at INITIATOR_WAIT_CHALLENGE_SIGNED::rsaVerify"_s});
    // A refused packet does not move the session on, so the genuine M2 is still accepted
    // afterwards.
    QCOMPARE(initiator->state, quint32(INITIATOR_WAIT_CHALLENGE_SIGNED));
    QCOMPARE(feed(initiator.get(), m2.output).result, int(SessionStepDone));
}

void SessionHandshakeTest::malformedPacketsAreRejected_data()
{
    // The number selects the case in the switch of the test below; 4 is handled by its default
    // branch.
    QTest::addColumn<int>("change");
    QTest::newRow("short challenge") << 0;
    QTest::newRow("extra record") << 1;
    QTest::newRow("stray bytes") << 2;
    QTest::newRow("missing record") << 3;
    QTest::newRow("certificate that does not parse") << 4;
}

void SessionHandshakeTest::malformedPacketsAreRejected()
{
    QFETCH(int, change);
    const SessionPtr initiator = start(m_alice, true, {});
    const SessionPtr receiver = start(m_bob, false, {});
    const QByteArray m1 = feed(initiator.get(), {}).output;
    QList<QByteArray> records = recordsOf(m1);
    QByteArray changed;
    switch (change) {
    case 0:
        // joined() writes the shortened length, so the framing is right and the size of the
        // challenge is the only thing wrong.
        records[0].chop(1);
        changed = joined(records);
        break;
    case 1:
        // Well framed again, but with three records where M1 has two.
        changed = joined(records + QList<QByteArray> {"extra"});
        break;
    case 2:
        // Three bytes are too few even for the 8-byte length of another record.
        changed = m1 + "abc";
        break;
    case 3:
        changed = joined({records[0]});
        break;
    default:
        // The record is present and well framed, but its 300 bytes are not a certificate.
        records[1] = pattern(300, 4);
        changed = joined(records);
    }
    QCOMPARE(feed(receiver.get(), changed).result, int(SessionInputRejected));
    // The receiver still waits for a first packet and takes the genuine M1 next, so a bad packet
    // does not use up the session.
    QCOMPARE(receiver->state, quint32(RECEIVER_WAIT_CHALLENGE));
    QCOMPARE(feed(receiver.get(), m1).result, int(SessionStepDone));
}

void SessionHandshakeTest::inputOutOfTurnIsRejected()
{
    const SessionPtr initiator = start(m_alice, true, {});
    const SessionPtr receiver = start(m_bob, false, {});
    // A receiver cannot begin, so asking it for a first packet fails.
    QCOMPARE(feed(receiver.get(), {}).result, int(SessionInputRejected));
    // The initiator has to begin with null input. Refusing this one leaves it able to make M1 in
    // the next line.
    QCOMPARE(feed(initiator.get(), "input").result, int(SessionInputRejected));
    const QByteArray m1 = feed(initiator.get(), {}).output;
    // After M1 the initiator waits for M2. It neither makes a second first packet nor accepts its
    // own M1 in place of the answer.
    QCOMPARE(feed(initiator.get(), {}).result, int(SessionInputRejected));
    QCOMPARE(feed(initiator.get(), m1).result, int(SessionInputRejected));
    QCOMPARE(initiator->state, quint32(INITIATOR_WAIT_CHALLENGE_SIGNED));
}

void SessionHandshakeTest::packetIds()
{
    const SessionPtr initiator = start(m_alice, true, {});
    const SessionPtr receiver = start(m_bob, false, {});
    unsigned char *made = nullptr;
    quint64 length = 0;
    {
        // The block limits the capture to the one call made before the handshake.
        const LogCapture log;
        // A session that is not created gives 0, while the id that is too long gives -1 further
        // down, so a caller can tell the two apart.
        QCOMPARE(preparePacket(initiator.get(), raw("x"), 1, &made, &length, nullptr, 0),
                 qint64(0));
        QCOMPARE(criticalLines(log), QStringList {u"preparePacket The session is not created"_s});
    }
    QVERIFY(runHandshake(initiator.get(), receiver.get()).completed);
    // 16 bytes is one more than an id may have.
    const QByteArray tooLong(16, 'i');
    QCOMPARE(preparePacket(initiator.get(), raw("x"), 1, &made, &length, raw(tooLong), 16),
             qint64(-1));
    // No buffer was handed out by either failed call, so there is nothing to release.
    QVERIFY(!made);
    const QByteArray id = "a whole 15 byte";
    // With a whole id nothing in the packet is drawn at random: the same keys, payload and id give
    // the same bytes.
    QCOMPARE(packet(initiator.get(), "same", id), packet(initiator.get(), "same", id));
    // A shorter id is filled up at random, no id is drawn whole.
    QVERIFY(packet(initiator.get(), "same", "id") != packet(initiator.get(), "same", "id"));
    QVERIFY(packet(initiator.get(), "same") != packet(initiator.get(), "same"));
    QCOMPARE(feed(receiver.get(), packet(initiator.get(), {})).output, QByteArray());
}

void SessionHandshakeTest::changedDataPacketIsRejected()
{
    const SessionPtr initiator = start(m_alice, true, {});
    const SessionPtr receiver = start(m_bob, false, {});
    QVERIFY(runHandshake(initiator.get(), receiver.get()).completed);
    QByteArray made = packet(initiator.get(), pattern(64, 5));
    // Flips the lowest bit of one byte that lies before the 16-byte id block at the end.
    made[30] = char(made[30] ^ 1);
    QCOMPARE(feed(receiver.get(), made).result, int(SessionInputRejected));
    // 16 bytes is the size of the id block alone, which leaves no room for any content.
    QCOMPARE(feed(receiver.get(), made.left(16)).result, int(SessionInputRejected));
}

void SessionHandshakeTest::sessionRequirements()
{
    Options withoutKey;
    withoutKey.withUserKey = false;
    Options callWithoutKey = withoutKey;
    callWithoutKey.isCall = true;
    Options quick;
    quick.quick = true;
    Relay relay;
    // One capture covers all six calls below. Four are refused and give the four lines compared at
    // the end; the two that succeed add none.
    const LogCapture log;
    // An initiator needs its user key, whatever the callbacks.
    QVERIFY(!start(m_alice, true, withoutKey));
    QVERIFY(!start(m_bob, false, withoutKey));
    // The two ways for a receiver to do without the user key: both callbacks, as here, or a call,
    // as in the next line.
    QVERIFY(start(m_bob, false, withoutKey, &relay));
    QVERIFY(start(m_bob, false, callWithoutKey));
    QVERIFY(!start(m_alice, true, quick));
    // A copy, so that the shared party stays intact for the other tests.
    Party broken = m_alice;
    broken.transportKey = pattern(100, 6);
    QVERIFY(!start(broken, true, {}));
    QCOMPARE(criticalLines(log),
             QStringList({u"newSession User key may be NULL only for receiver"_s,
                          u"newSession User key may be NULL, but ONLY if both callbacks are not "
                          "NULL or if it is a call"_s,
                          u"newSession To create a quick session as initiator you should provide "
                          "remote user public key!"_s,
                          u"newSession Failed to d2i Transport private key"_s}));
}

void SessionHandshakeTest::peerUserKeyMustBeTheExpectedOne()
{
    Options expectingMallory;
    // Bob takes part with a valid certificate of his own; the expectation of Mallory's key is what
    // makes the handshake fail.
    expectingMallory.peerUserPublic = m_mallory.userPublic;
    const SessionPtr initiator = start(m_alice, true, expectingMallory);
    const SessionPtr receiver = start(m_bob, false, {});
    const LogCapture log;
    const Handshake handshake = runHandshake(initiator.get(), receiver.get());
    QVERIFY(!handshake.completed);
    QCOMPARE(handshake.steps.size(), 4); // M4 carried a user certificate of another key
    // The initiator still waits for the peer's user certificate, so the refused M4 did not move it
    // on.
    QCOMPARE(initiator->state, quint32(INITIATOR_WAIT_RECEIVER_USER));
    QCOMPARE(
        criticalLines(log),
        QStringList {u"parseResponse Got error at INITIATOR_WAIT_RECEIVER_USER - the peer user "
                     "certificate does not carry the expected key"_s});

    // The counterpart with the right keys: both sides name the key they expect, which shows that a
    // receiver can be given one too, and that a matching key lets the handshake complete.
    Options expectingBob;
    expectingBob.peerUserPublic = m_bob.userPublic;
    Options expectingAlice;
    expectingAlice.peerUserPublic = m_alice.userPublic;
    const SessionPtr checkedInitiator = start(m_alice, true, expectingBob);
    const SessionPtr checkedReceiver = start(m_bob, false, expectingAlice);
    QVERIFY(runHandshake(checkedInitiator.get(), checkedReceiver.get()).completed);
}

VORLANE_TEST_MAIN(SessionHandshakeTest)
#include "SessionHandshakeTest.moc"
