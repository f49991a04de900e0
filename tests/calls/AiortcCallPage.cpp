/*
 * Carries a bridge's signals to a Python script as JSON commands and the script's JSON events back
 * into the bridge's slots. The constructor wires both directions, start() launches the script, and
 * relay() picks the slot by the name in the "event" field. Everything the script reports about its
 * connections returns that way. makeOffer() goes round the bridge: it sends its own command and
 * waits for an "offer" event, a name that relay() passes to no slot.
 */
#include "AiortcCallPage.h"

#include "calls/WebRtcCall.h"

using vorlane::calls::WebRtcCall;

namespace {

constexpr int kOfferTimeoutMs = 60000;

// A missing key, or a value that is not a string, gives an empty string, so relay() hands an
// incomplete event on with empty texts instead of stopping at it.
QString text(const QJsonObject &event, const char *key)
{
    return event.value(QLatin1String(key)).toString();
}

} // namespace

AiortcCallPage::AiortcCallPage(WebRtcCall *call, QObject *parent) : QObject(parent), m_call(call)
{
    connect(call, &WebRtcCall::initializePeerConnection, this,
            [this](bool, bool, const QVariantList &, bool, int connectionId) {
                // Of the signal's five arguments just the generation number goes to the script;
                // relay() expects it back in "peerConnectionCreated".
                m_script.send({{QStringLiteral("cmd"), QStringLiteral("initializePeerConnection")},
                               {QStringLiteral("connectionId"), connectionId}});
            });
    connect(call, &WebRtcCall::remoteDescription, this,
            [this](const QString &, const QString &sdp) {
                m_script.send({{QStringLiteral("cmd"), QStringLiteral("remoteDescription")},
                               {QStringLiteral("sdp"), sdp}});
            });
    connect(call, &WebRtcCall::initializeSubscribePeerConnection, this,
            [this](qlonglong id, const QVariantList &) {
                // The id travels as text, which keeps all 64 bits and is the form in which relay()
                // gives it to the subscribe slots.
                m_script.send(
                    {{QStringLiteral("cmd"), QStringLiteral("initializeSubscribePeerConnection")},
                     {QStringLiteral("id"), QString::number(id)}});
            });
    connect(call, &WebRtcCall::subscribeRemoteDescription, this,
            [this](qlonglong id, const QString &sdp) {
                m_script.send(
                    {{QStringLiteral("cmd"), QStringLiteral("subscribeRemoteDescription")},
                     {QStringLiteral("id"), QString::number(id)},
                     {QStringLiteral("sdp"), sdp}});
            });
    connect(call, &WebRtcCall::subscribeUnpublished, this, [this](qlonglong id) {
        m_script.send({{QStringLiteral("cmd"), QStringLiteral("subscribeUnpublished")},
                       {QStringLiteral("id"), QString::number(id)}});
    });
    connect(&m_script, &JsonLineProcess::received, this, &AiortcCallPage::relay);
}

bool AiortcCallPage::start(QString *error)
{
    return m_script.start(QStringLiteral(VORLANE_CALLS_TEST_DIR "/gateway_media.py"),
                          {QStringLiteral("page")}, error);
}

QString AiortcCallPage::makeOffer()
{
    // Taken before the command is sent, so an offer left from an earlier call is not mistaken for
    // the new one: with 5 events on hand, the search starts at index 5.
    const qsizetype from = m_script.events().size();
    m_script.send({{QStringLiteral("cmd"), QStringLiteral("makeOffer")}});
    return text(m_script.waitForEvent(QStringLiteral("offer"), kOfferTimeoutMs, from), "sdp");
}

// An event whose name matches no branch is dropped without a report.
void AiortcCallPage::relay(const QJsonObject &event)
{
    const QString name = text(event, "event");
    const QString id = text(event, "id");
    // The page reports every description with hasVideo true.
    if (name == QLatin1String("peerConnectionCreated"))
        m_call->onPeerConnectionCreated(event.value(QLatin1String("connectionId")).toInt());
    else if (name == QLatin1String("localSdp"))
        m_call->onLocalSdpReady(text(event, "sdp"), true);
    else if (name == QLatin1String("connectionState"))
        m_call->onNewConnectionState(text(event, "state"));
    else if (name == QLatin1String("subscribePeerConnectionCreated"))
        m_call->onSubscribePeerConnectionCreated(id);
    else if (name == QLatin1String("subscribeLocalSdp"))
        m_call->onSubscribeLocalSdpReady(id, text(event, "sdp"), true);
    else if (name == QLatin1String("subscribeConnectionState"))
        m_call->onSubscribeNewConnectionState(id, text(event, "state"));
}
