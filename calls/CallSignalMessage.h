#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QtGlobal>

// The call signalling message of a one-to-one call: what one session publishes on its
// channel and the other receives. Each message is an envelope {"request": <request>} in
// compact UTF-8 JSON; every request has "requestType" and "id", a random signed 32-bit
// number drawn anew for every message (the receiver drops repeated ids). The builders give
// the request without its id; envelope() adds it.
namespace vorlane::calls::CallSignalMessage {

QJsonObject startCall();
QJsonObject endCall();
QJsonObject userBusy();
QJsonObject pickup();
// fingerprint: the sender's key hash, URL-safe Base64; the signatures and the key go empty.
QJsonObject contact(const QString &fingerprint);
// "slave" is always true; "video" is present only when true.
QJsonObject askRenegotiation(bool hasLocalVideo);
// "os", "wrtc" and "suffix" carry the values peers expect of a mobile client.
QJsonObject sdp(const QString &payloadType, const QString &sdp, int connectionId);
QJsonObject candidate(int connectionId, const QJsonObject &candidate);
QJsonObject candidateObject(const QString &sdpMid, const QString &sdp, int sdpMLineIndex);

// The published bytes: request with "id" set to id (replacing one it had), in the envelope.
QByteArray envelope(QJsonObject request, qint32 id);
// An id from the cryptographic random source.
qint32 newId();

// One delivered frame of the subscription channel: nchan's meta header lines, an empty line,
// the envelope. messageTime is the first field of the "id: <time>:<tag>" line (seconds since
// the epoch, at most its first ten digits; 0 when it is not a number); body is the text after
// the last empty line (the whole text when there is none).
struct Frame
{
    qint64 messageTime = 0;
    QString body;
};
Frame parseFrame(const QByteArray &data);

} // namespace vorlane::calls::CallSignalMessage
