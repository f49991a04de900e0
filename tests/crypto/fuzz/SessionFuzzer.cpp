// Fuzzes the session handshake: every step's response reader, the data packet reader of a
// session with the user key and of a relay without it, and the data packet round trip.
//
// Input: byte 0 picks a target (a session waiting for one packet of a real handshake between
// two parties made at start-up), byte 1 the form of the rest: even, edits of the genuine packet
// (triples: offset low, offset high, xor; an offset past the end cuts the packet there); odd,
// the packet itself. For the round-trip target the rest is the payload. A rejected packet must
// hand out nothing and leave the state; an accepted one must move a handshake on (the target is
// then built again) or give no more bytes than it got. The genuine packet of a handshake step
// is not fed again: its target was built by taking it.

#include "../support/TestParty.h"
#include "FuzzSetup.h"

#include "crypto/module/Session.h"
#include "crypto/routines/CryptoRoutines.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using namespace CryptoModule;
using SessionPtr = std::unique_ptr<Session, vorlane::ReleaseWith<releaseSession>>;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

using namespace TestBytes;
using Party = TestParty;

Party makeParty()
{
    Party party = Party::make();
    require(!party.transportCert.isEmpty() && !party.userCert.isEmpty());
    return party;
}

void ignore(void *, const unsigned char *, quint64, quint64) { }

enum class Flow { Full, Relay, Quick };

SessionPtr open(const Party &party, bool initiator, Flow flow, const Party &peer)
{
    const bool withKey = !(flow == Flow::Relay && !initiator);
    const bool quick = flow == Flow::Quick;
    const QByteArray peerKey = quick && initiator ? peer.userPublic : QByteArray();
    return SessionPtr(
        newSession(raw(party.transportCert), int(party.transportCert.size()), raw(party.userCert),
                   int(party.userCert.size()), raw(party.transportKey),
                   int(party.transportKey.size()), withKey ? raw(party.userKey) : nullptr,
                   withKey ? int(party.userKey.size()) : 0, initiator ? 1 : 0, nullptr,
                   withKey ? nullptr : &ignore, nullptr, withKey ? nullptr : &ignore, 0,
                   quick ? 1 : 0, peerKey.isEmpty() ? nullptr : raw(peerKey), int(peerKey.size())));
}

struct Outcome
{
    int result;
    QByteArray output;
    bool handedOut;
};

Outcome feed(Session *session, const QByteArray &packet)
{
    unsigned char *output = nullptr;
    quint64 length = 0;
    const int result = parseResponse(session, packet.isNull() ? nullptr : raw(packet),
                                     quint64(packet.size()), &output, &length);
    const bool handedOut = output != nullptr || length != 0;
    return {result, output ? take(output, length) : QByteArray(), handedOut};
}

QByteArray dataPacket(Session *session, const QByteArray &payload)
{
    unsigned char *made = nullptr;
    quint64 length = 0;
    require(
        preparePacket(session, raw(payload), quint64(payload.size()), &made, &length, nullptr, 0)
        > 0);
    return take(made, length);
}

// One session waiting for one packet, with the packet a real peer sends.
struct Target
{
    Flow flow;
    int step; // packets of the handshake before the one fed; -1: data packets
    SessionPtr initiator;
    SessionPtr receiver;
    Session *waiting = nullptr;
    QByteArray genuine;
};

const Party &alice()
{
    static const Party party = makeParty();
    return party;
}

const Party &bob()
{
    static const Party party = makeParty();
    return party;
}

void build(Target &target)
{
    target.initiator = open(alice(), true, target.flow, bob());
    target.receiver = open(bob(), false, target.flow, alice());
    require(target.initiator && target.receiver);
    const int steps = target.step < 0 ? (target.flow == Flow::Quick ? 1 : 6) : target.step;
    Outcome outcome = feed(target.initiator.get(), {});
    for (int i = 0; i < steps; ++i) {
        require(outcome.result == SessionStepDone);
        outcome = feed(i % 2 == 0 ? target.receiver.get() : target.initiator.get(), outcome.output);
    }
    require(outcome.result == SessionStepDone);
    if (target.step < 0) {
        require(target.receiver->state == SESSION_CREATED);
        target.waiting = target.receiver.get();
        target.genuine = dataPacket(target.initiator.get(), QByteArrayLiteral("a data packet"));
    } else {
        target.waiting = target.step % 2 == 0 ? target.receiver.get() : target.initiator.get();
        target.genuine = outcome.output;
    }
}

std::vector<Target> &targets()
{
    static std::vector<Target> all;
    return all;
}

QByteArray edited(QByteArray packet, const uint8_t *edits, size_t size)
{
    for (size_t i = 0; i + 2 < size; i += 3) {
        const qsizetype offset = edits[i] | (edits[i + 1] << 8);
        if (offset < packet.size())
            packet[offset] = char(packet[offset] ^ edits[i + 2]);
        else
            packet.truncate(offset % (packet.size() + 1));
    }
    return packet;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSetup::quietLogs();
    for (const Flow flow : {Flow::Full, Flow::Relay}) {
        for (int step = -1; step < 6; ++step)
            targets().push_back({flow, step, {}, {}, nullptr, {}});
    }
    targets().push_back({Flow::Quick, 0, {}, {}, nullptr, {}});
    targets().push_back({Flow::Quick, -1, {}, {}, nullptr, {}});
    for (Target &target : targets())
        build(target);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    // One target beyond the list: the round trip through the full flow's data packets.
    const size_t choice = data[0] % size_t(targets().size() + 1);
    const bool raw = data[1] % 2 == 1;
    const QByteArray rest(reinterpret_cast<const char *>(data + 2), qsizetype(size - 2));

    if (choice == size_t(targets().size())) {
        Target &target = targets().front();
        const Outcome outcome = feed(target.waiting, dataPacket(target.initiator.get(), rest));
        require(outcome.result == SessionStepDone && outcome.output == rest);
        return 0;
    }
    Target &target = targets()[choice];
    const QByteArray packet = raw ? rest : edited(target.genuine, data + 2, size - 2);
    // The genuine packet was taken when the target was built; taking it again would only build
    // the target anew (a whole handshake) for nothing.
    if (packet == target.genuine && target.step >= 0)
        return 0;
    const quint32 state = target.waiting->state;
    const Outcome outcome = feed(target.waiting, packet);
    require(outcome.result >= SessionStepDone && outcome.result <= SessionLocalFailure);
    if (outcome.result != SessionStepDone) {
        require(!outcome.handedOut && target.waiting->state == state);
        return 0;
    }
    if (target.step >= 0) {
        require(target.waiting->state != state);
        build(target);
        return 0;
    }
    require(target.waiting->state == SESSION_CREATED);
    require(quint64(outcome.output.size()) <= quint64(packet.size()));
    if (packet == target.genuine && target.waiting->hasUserKey)
        require(outcome.output == QByteArrayLiteral("a data packet"));
    return 0;
}
