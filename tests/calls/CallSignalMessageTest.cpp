// The call signalling message on the wire: every request this program sends, with the id the
// test injects, byte for byte against the compact JSON peers exchange; and the frames the
// subscription channel delivers, split into message time and envelope.
#include "calls/CallSignalMessage.h"
#include "support/TestMain.h"

#include <QtTest>

namespace message = vorlane::calls::CallSignalMessage;

// The outgoing half compares whole byte arrays, so an added field, a changed key or a space fails
// it. The incoming half checks only how a frame is split; whether the body is valid JSON is no
// concern of parseFrame().
class CallSignalMessageTest : public QObject
{
    Q_OBJECT

private slots:
    void outgoing_data();
    void outgoing();
    void envelopeReplacesId();
    void frames_data();
    void frames();
};

// QJsonObject keeps its keys sorted, so the expected text has them in that order, whatever order
// the request was filled in.
void CallSignalMessageTest::outgoing_data()
{
    QTest::addColumn<QJsonObject>("request");
    QTest::addColumn<qint32>("id");
    QTest::addColumn<QByteArray>("expected");

    const QString hash = QStringLiteral("AbC-_0123456789abcdefghijklmnopqrstuvwxyzAB=");
    QTest::newRow("startCall") << message::startCall() << 42
                               << QByteArray(R"({"request":{"id":42,"requestType":"startCall"}})");
    QTest::newRow("endCall") << message::endCall() << -1
                             << QByteArray(R"({"request":{"id":-1,"requestType":"endCall"}})");
    QTest::newRow("userBusy") << message::userBusy() << 2147483647
                              << QByteArray(
                                     R"({"request":{"id":2147483647,"requestType":"userBusy"}})");
    // Ids are signed 32-bit numbers, and this row and the one above take the two ends of the
    // range. The lowest is written as a subtraction because 2147483648 does not fit an int.
    QTest::newRow("pickup") << message::pickup() << int(-2147483647 - 1)
                            << QByteArray(
                                   R"({"request":{"id":-2147483648,"requestType":"pickup"}})");
    // The hash goes into the fingerprint unchanged. The signatures and the key are sent as empty
    // strings and not left out.
    QTest::newRow("contact")
        << message::contact(hash) << 7
        << QByteArray(R"({"request":{"fingerprint":"AbC-_0123456789abcdefghijklmnopqrstuvwxyzAB=",)"
                      R"("id":7,"requestType":"contact","transportSignature":"",)"
                      R"("userPublicKey":"","userSignature":""}})");
    QTest::newRow("askRenegatiation with video")
        << message::askRenegotiation(true) << 1
        << QByteArray(
               R"({"request":{"id":1,"requestType":"askRenegatiation","slave":true,"video":true}})");
    // Without video the key is missing altogether instead of being false. The wire spelling
    // askRenegatiation differs from the function's name and has to stay, as peers exchange it in
    // that form.
    QTest::newRow("askRenegatiation without video")
        << message::askRenegotiation(false) << 1
        << QByteArray(R"({"request":{"id":1,"requestType":"askRenegatiation","slave":true}})");
    // The call supplies the type, the text and the generation 2, while os, suffix and wrtc are
    // filled in by sdp() itself.
    QTest::newRow("sdp") << message::sdp(QStringLiteral("sdp"),
                                         QStringLiteral("v=0\no=- 1 2 IN IP4 198.51.100.1\n"), 2)
                         << -7
                         << QByteArray(R"({"request":{"connectionId":2,"id":-7,"os":"android",)"
                                       R"("requestType":"sdp","sdp":"v=0\no=- 1 2 IN IP4 )"
                                       R"(198.51.100.1\n","suffix":"raw","wrtc":"M77"}})");
    // The nested object is sorted too, by character code: sdpMLineIndex comes before sdpMid
    // because a capital L sorts before a small i.
    QTest::newRow("candidate")
        << message::candidate(
               3,
               message::candidateObject(
                   QStringLiteral("0"),
                   QStringLiteral("candidate:1 1 udp 2122260223 198.51.100.1 50000 typ host"), 0))
        << 9
        << QByteArray(R"({"request":{"candidate":{"sdp":"candidate:1 1 udp 2122260223 )"
                      R"(198.51.100.1 50000 typ host","sdpMLineIndex":0,"sdpMid":"0"},)"
                      R"("connectionId":3,"id":9,"requestType":"candidate"}})");
}

void CallSignalMessageTest::outgoing()
{
    QFETCH(QJsonObject, request);
    QFETCH(qint32, id);
    QTEST(message::envelope(request, id), "expected");
}

// The id passed to envelope() wins over one already in the request: 5 goes in, 6 is sent, and the
// key appears once.
void CallSignalMessageTest::envelopeReplacesId()
{
    QJsonObject request = message::startCall();
    request.insert(QStringLiteral("id"), 5);
    QCOMPARE(message::envelope(request, 6),
             QByteArray(R"({"request":{"id":6,"requestType":"startCall"}})"));
}

void CallSignalMessageTest::frames_data()
{
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QString>("body");

    const QByteArray envelope = R"({"request":{"id":1,"requestType":"pickup"}})";
    // The time is the number between "id: " and the colon. What follows the colon and the other
    // header line do not affect the result.
    QTest::newRow("as nchan delivers it")
        << "id: 1797387378:0\ncontent-type: application/octet-stream\n\n" + envelope
        << qint64(1797387378) << QString::fromUtf8(envelope);
    // 17973873781 is cut to 1797387378, so the last digit is dropped and not rounded.
    QTest::newRow("eleven digits count by the first ten")
        << "id: 17973873781:2\n\n" + envelope << qint64(1797387378) << QString::fromUtf8(envelope);
    // A time that cannot be read gives 0 and leaves the body intact. The session's time gate
    // relies on telling such a frame from one with a time.
    QTest::newRow("time not a number")
        << "id: soon:0\n\n" + envelope << qint64(0) << QString::fromUtf8(envelope);
    QTest::newRow("no header") << "\n\n" + envelope << qint64(0) << QString::fromUtf8(envelope);
    // Without an empty line the frame is header and body at once: the body does not parse.
    QTest::newRow("no empty line") << "id: 1797387378:0\n" + envelope << qint64(1797387378)
                                   << QString::fromUtf8("id: 1797387378:0\n" + envelope);
    // The split is at the last empty line, so "first" is lost with the header. This cannot cut a
    // compact envelope in two, because JSON escapes line breaks inside strings.
    QTest::newRow("body after the last empty line") << "id: 1797387378:0\n\nfirst\n\n"
            + envelope << qint64(1797387378) << QString::fromUtf8(envelope);
}

void CallSignalMessageTest::frames()
{
    QFETCH(QByteArray, frame);
    const message::Frame parsed = message::parseFrame(frame);
    QTEST(parsed.messageTime, "time");
    QTEST(parsed.body, "body");
}

VORLANE_TEST_MAIN(CallSignalMessageTest)
#include "CallSignalMessageTest.moc"
