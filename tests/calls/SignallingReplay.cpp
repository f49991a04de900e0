/*
 * Replays a byte string against a fresh call session and reports the first time its connection id
 * goes backwards or stops being positive. The first byte picks the role and the rest is cut at
 * zero bytes into frames, which are played in order as page events or signalling data. An empty
 * result means the rule held throughout.
 */
#include "SignallingReplay.h"

#include "calls/CallEnvironment.h"
#include "calls/CallTransport.h"

#include <QCoreApplication>

using vorlane::calls::CallTransport;
using vorlane::calls::WebRtcCall;

namespace {

// No signalling server: the session's sockets never connect while an input runs.
class Environment : public vorlane::calls::CallEnvironment
{
public:
    QString channelAddress() const override { return QStringLiteral("http://127.0.0.1:9"); }
    QString serverAddress() const override { return QStringLiteral("https://127.0.0.1:9"); }
    QString myPkHash(bool) const override { return QString(44, QLatin1Char('A')); }
    QByteArray selfPkHash(bool) const override { return QByteArray(44, 'A'); }
    // A constant clock keeps the time out of the outcome, so replaying an input does not depend on
    // when it runs.
    qint64 currentMSecs() override { return 1700000000000; }
};

// Only a frame of exactly one byte can be a page event. "P" reports a created peer connection,
// while "PP", an empty frame or an unlisted letter goes to the session as signalling data.
void play(CallTransport &session, const QByteArray &frame)
{
    WebRtcCall *call = session.webRtcCall();
    switch (frame.size() == 1 ? frame.at(0) : '\0') {
    case 'P':
        call->onPeerConnectionCreated(session.connectionId());
        break;
    case 'S':
        call->onLocalSdpReady(QStringLiteral("v=0"), false);
        break;
    case 'C':
        call->onIceStateChanged(WebRtcCall::IceConnected);
        break;
    case 'D':
        call->onIceStateChanged(WebRtcCall::IceDisconnected);
        break;
    case 'F':
        call->onIceStateChanged(WebRtcCall::IceFailed);
        break;
    case 'E':
        call->onConnectionEstablished();
        break;
    case 'A':
        session.incomingCallAccepted();
        break;
    default:
        session.signalingReadyRead(frame);
        break;
    }
}

} // namespace

QString SignallingReplay::violation(const QByteArray &input)
{
    if (input.isEmpty())
        return {};
    static Environment environment;
    QString found;
    {
        // The lowest bit of the first byte decides the role: 0x01 makes an initiator, 0x02 a
        // receiver.
        CallTransport session(input.at(0) & 1, QString(44, QLatin1Char('B')), QStringLiteral("s"),
                              {}, &environment, nullptr);
        int generation = session.connectionId();
        int index = 0;
        for (const QByteArray &frame : input.mid(1).split('\0')) {
            play(session, frame);
            if (found.isEmpty()
                && (session.connectionId() < generation || session.connectionId() <= 0))
                found = QStringLiteral("frame %1: generation %2 after %3")
                            .arg(index)
                            .arg(session.connectionId())
                            .arg(generation);
            // Each frame is compared with the one before it, so ids 1, 3, 2 are reported as
            // generation 2 after 3. Later frames are still played, but the first finding is kept.
            generation = session.connectionId();
            ++index;
        }
    }
    // The session's sockets and timers go with it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return found;
}
