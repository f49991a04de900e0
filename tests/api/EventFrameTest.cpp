// Parsing of the event channel's frames, ids and addresses, and the self-ping echo.
#include "api/EventFrame.h"
#include "api/ApiClient.h"
#include "api/ChannelAddress.h"
#include "api/EventId.h"
#include "crypto/engine/CryptoEngine.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QtTest>

using vorlane::EventFrame;
using vorlane::EventId;

// Checks the channel's parsing and address code without a server, one table of inputs and expected
// results per check. Qt Test runs a slot once for every row added by the slot of the same name
// ending in _data; QFETCH and QTEST find the columns by their name strings, so a renamed column
// must be changed in both slots. A frame's text is first split into id, content type and body,
// then the body is percent-decoded and the id compared with the stored one. Only selfPingEcho
// builds an ApiClient, because consuming an echo is that class's work.
class EventFrameTest : public QObject
{
    Q_OBJECT

private slots:
    void frame_data();
    void frame();
    void percentDecoding_data();
    void percentDecoding();
    void eventId_data();
    void eventId();
    void order_data();
    void order();
    void addresses_data();
    void addresses();
    void selfPingEcho_data();
    void selfPingEcho();
};

// The first empty line ends the meta lines, and what follows is body, line feeds included. Null
// and empty strings compare equal in Qt, so QString() here means "empty", not "null".
void EventFrameTest::frame_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("contentType");
    QTest::addColumn<QString>("body");

    QTest::newRow("nchan meta")
        << "id: 1700000000:3\ncontent-type: application/json\n\n{\"why\":\"a\"}"
        << "1700000000:3"
        << "application/json"
        << "{\"why\":\"a\"}";
    // With no line feed at all, the whole text is the last piece and so the body.
    QTest::newRow("no meta lines")
        << "{\"why\":\"a\"}" << QString() << QString() << "{\"why\":\"a\"}";
    QTest::newRow("later id wins") << "id: 1:1\nid: 2:2\n\nx"
                                   << "2:2" << QString() << "x";
    // The space belongs to the prefix: "id:5:5" is skipped like an unknown header, and the body
    // after the empty line is still found.
    QTest::newRow("id without space is no id") << "id:5:5\n\nx" << QString() << QString() << "x";
    QTest::newRow("unknown header ignored") << "x-thing: y\nid: 7:0\n\nbody"
                                            << "7:0" << QString() << "body";
    // A body holding line feeds cannot forge an id that would silence later events.
    QTest::newRow("forged id in body") << "id: 1700000000:0\n\nx\nid: 4000000000:0\n{}"
                                       << "1700000000:0" << QString() << "x\nid: 4000000000:0\n{}";
    QTest::newRow("no empty line: last piece is the body") << "id: 9:1\n{\"a\":1}"
                                                           << "9:1" << QString() << "{\"a\":1}";
    // An empty text is valid input and leaves all three fields empty.
    QTest::newRow("empty frame") << QString() << QString() << QString() << QString();
    QTest::newRow("empty body") << "id: 3:3\n\n"
                                << "3:3" << QString() << QString();
}

void EventFrameTest::frame()
{
    QFETCH(QString, text);
    const EventFrame frame = EventFrame::parse(text);
    QTEST(frame.id, "id");
    QTEST(frame.contentType, "contentType");
    QTEST(frame.body, "body");
}

// Decoding must never fail: whatever is not a percent sign with two hex digits passes through as
// it is.
void EventFrameTest::percentDecoding_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QByteArray>("decoded");

    QTest::newRow("escaped json") << "%7B%22why%22%3A%22profile%22%7D"
                                  << QByteArray("{\"why\":\"profile\"}");
    // Decoding does not look at whether the body is JSON already, so an escape inside a string
    // value is replaced too.
    QTest::newRow("percent 41 is A") << "{\"t\":\"x%41y\"}" << QByteArray("{\"t\":\"xAy\"}");
    QTest::newRow("lone percent stays") << "100% sure" << QByteArray("100% sure");
    // Two ways to be incomplete: "zz" are no hex digits, and "%4" ends after one digit.
    QTest::newRow("bad hex stays") << "%zz%4" << QByteArray("%zz%4");
    // The escaped and the literal letter give the same two bytes, so the result is UTF-8 whichever
    // way the sender wrote it.
    QTest::newRow("utf-8 bytes") << "%C3%A9\u00e9" << QByteArray("\xc3\xa9\xc3\xa9");
}

// The body is set directly, not through parse(), so a failure here points at decodedBody() alone.
void EventFrameTest::percentDecoding()
{
    QFETCH(QString, body);
    EventFrame frame;
    frame.body = body;
    QTEST(frame.decodedBody(), "decoded");
}

// A colon is what makes a text an id; pieces that are not numbers count as 0 and do not fail the
// parse.
void EventFrameTest::eventId_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("cutTime");
    QTest::addColumn<bool>("parsed");
    QTest::addColumn<qint64>("time");
    QTest::addColumn<int>("tag");

    QTest::newRow("plain") << "1700000000:3" << true << true << qint64(1700000000) << 3;
    // With cutTime the first ten digits are kept: 1700000000123 becomes 1700000000, which can be
    // compared with ten-digit times.
    QTest::newRow("13-digit time cut")
        << "1700000000123:4" << true << true << qint64(1700000000) << 4;
    QTest::newRow("13-digit time kept")
        << "1700000000123:4" << false << true << qint64(1700000000123) << 4;
    // The time is the piece before the first colon and the tag the one after the last, so "x" is
    // ignored.
    QTest::newRow("first and last piece") << "5:x:9" << true << true << qint64(5) << 9;
    // 4294967296 is 2^32, one more than 32 bits can hold; the tag reads as 0 and the parse still
    // succeeds.
    QTest::newRow("tag beyond 32 bits") << "5:4294967296" << true << true << qint64(5) << 0;
    QTest::newRow("negative tag fits") << "5:-2" << true << true << qint64(5) << -2;
    QTest::newRow("not numbers") << "abc:def" << true << true << qint64(0) << 0;
    // The number alone would be a good time, but without a colon nothing of it is taken over.
    QTest::newRow("no colon") << "1700000000" << true << false << qint64(0) << 0;
    QTest::newRow("empty") << QString() << true << false << qint64(0) << 0;
}

void EventFrameTest::eventId()
{
    QFETCH(QString, text);
    QFETCH(bool, cutTime);
    EventId id;
    QTEST(EventId::parse(text, cutTime, &id), "parsed");
    QTEST(id.time, "time");
    // The cast matches the column's type, which QTEST requires to be the same as that of the
    // compared value.
    QTEST(int(id.tag), "tag");
}

// The time decides, and the tag counts only between equal times. An equal id is not newer, which
// is what lets a repeated message be recognised as old.
void EventFrameTest::order_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("incoming");
    QTest::addColumn<bool>("newer");

    QTest::newRow("same id") << "1700000000:3"
                             << "1700000000:3" << false;
    QTest::newRow("greater tag") << "1700000000:3"
                                 << "1700000000:4" << true;
    QTest::newRow("smaller tag") << "1700000000:3"
                                 << "1700000000:2" << false;
    // 1699999999 is below 1700000000, so the tag 99 is not even looked at.
    QTest::newRow("smaller time, any tag") << "1700000000:3"
                                           << "1699999999:99" << false;
    QTest::newRow("greater time, smaller tag") << "1700000000:3"
                                               << "1700000001:0" << true;
    // As numbers, not as text: "10" sorts before "9" as text.
    QTest::newRow("tag 10 after 9") << "1700000000:9"
                                    << "1700000000:10" << true;
    QTest::newRow("from zero") << "0:0"
                               << "1:0" << true;
}

void EventFrameTest::order()
{
    QFETCH(QString, stored);
    QFETCH(QString, incoming);
    EventId a, b;
    QVERIFY(EventId::parse(stored, true, &a));
    QVERIFY(EventId::parse(incoming, true, &b));
    // This must come before the round trip below, which overwrites a.
    QTEST(a < b, "newer");
    // Writing b as text and reading it back uncut must give the same id, or an id would change by
    // being stored and loaded.
    QCOMPARE(EventId::parse(b.toString(), false, &a), true);
    QCOMPARE(a, b);
}

// Both addresses share host and port; they differ in the scheme (ws or wss against http or https)
// and in the path.
void EventFrameTest::addresses_data()
{
    QTest::addColumn<QString>("longPollUrl");
    QTest::addColumn<QString>("subscriber");
    QTest::addColumn<QString>("publisher");

    // An address with a scheme gets no port added, so the scheme's default port applies.
    QTest::newRow("https, no port") << "https://example.org"
                                    << "wss://example.org/sub?session=mzlpmiesp:AB"
                                    << "https://example.org/pub?session=mzlpmiesp:AB";
    // Port 7655 is added only here, where the address has neither a scheme nor a port.
    QTest::newRow("bare ipv4") << "192.0.2.1"
                               << "ws://192.0.2.1:7655/sub?session=mzlpmiesp:AB"
                               << "http://192.0.2.1:7655/pub?session=mzlpmiesp:AB";
    QTest::newRow("explicit port kept") << "https://192.0.2.1:8443"
                                        << "wss://192.0.2.1:8443/sub?session=mzlpmiesp:AB"
                                        << "https://192.0.2.1:8443/pub?session=mzlpmiesp:AB";
    QTest::newRow("http with port") << "http://127.0.0.1:8080"
                                    << "ws://127.0.0.1:8080/sub?session=mzlpmiesp:AB"
                                    << "http://127.0.0.1:8080/pub?session=mzlpmiesp:AB";
    QTest::newRow("host and port, no scheme") << "192.0.2.1:9000"
                                              << "ws://192.0.2.1:9000/sub?session=mzlpmiesp:AB"
                                              << "http://192.0.2.1:9000/pub?session=mzlpmiesp:AB";
    QTest::newRow("scheme is case-sensitive")
        << "HTTPS://example.org"
        << "ws://HTTPS://example.org/sub?session=mzlpmiesp:AB"
        << "http://HTTPS://example.org/pub?session=mzlpmiesp:AB";
}

void EventFrameTest::addresses()
{
    QFETCH(QString, longPollUrl);
    const QString session = QStringLiteral("mzlpmiesp:AB");
    QTEST(vorlane::ChannelAddress::subscriberUrl(longPollUrl, session), "subscriber");
    QTEST(vorlane::ChannelAddress::publisherUrl(longPollUrl, session), "publisher");
}

void EventFrameTest::selfPingEcho_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("consumed");
    QTest::addColumn<bool>("warns");

    // Taken once while the table is built, so an echo is slightly older than its row says when the
    // test runs. The 500 ms row leaves room for that delay.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const auto echo = [](qint64 time) {
        return QByteArray("{\"why\":\"ping_self\",\"time\":") + QByteArray::number(time) + '}';
    };
    QTest::newRow("timely echo") << echo(now - 500) << true << false;
    // Lateness changes only the log: an old echo is still consumed and does not reach listeners as
    // a push.
    QTest::newRow("late echo") << echo(now - 1500) << true << true;
    // A missing time is handled like a late one: consumed, with the warning.
    QTest::newRow("echo without time") << QByteArray("{\"why\":\"ping_self\"}") << true << true;
    QTest::newRow("other push") << QByteArray("{\"why\":\"profile\"}") << false << false;
    // The value must be a string; a number is no echo and causes no warning.
    QTest::newRow("why not a string") << QByteArray("{\"why\":1}") << false << false;
    QTest::newRow("not json") << QByteArray("ping_self") << false << false;
    QTest::newRow("json array") << QByteArray("[\"ping_self\"]") << false << false;
}

void EventFrameTest::selfPingEcho()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, warns);
    // Declared before the client, which gets its address, so it is destroyed after it.
    vorlane::CryptoEngine engine;
    vorlane::ApiClient client(&engine);
    LogCapture log;
    QTEST(client.processLongPoll(body), "consumed");
    // Compared with the flag rather than just verified, so a warning for a timely echo or another
    // push fails as well.
    QCOMPARE(log.contains(QStringLiteral("Received old ws self pong:")), warns);
}

VORLANE_TEST_MAIN(EventFrameTest)
#include "EventFrameTest.moc"
