// The media gateway's JSON forms without a gateway: 64-bit ids written into requests as bare
// numbers and read back from indented answers by the key scan (checked with Python's json,
// which reads integers exactly), transaction ids, what the log form hides, and the gateway
// address a push may name.
#include "calls/GatewayAddress.h"
#include "calls/GatewayJson.h"
#include "calls/LogRedaction.h"
#include "support/PythonScript.h"
#include "support/TestMain.h"

#include <QtTest>

using namespace vorlane::calls;

class GatewayFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void scanNumber_data();
    void scanNumber();
    void integerMember();
    void renderedIdsAreBareNumbers();
    void transactionIds();
    void logFormHidesSecretsAndDescriptions();
    void pageLineHidesPasswords_data();
    void pageLineHidesPasswords();
    void gatewayAddress_data();
    void gatewayAddress();
};

void GatewayFormsTest::scanNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("expected");

    const QString success
        = QStringLiteral("{\n   \"janus\": \"success\",\n"
                         "   \"session_id\": 6788090042512270,\n"
                         "   \"data\": {\n      \"id\": 1017022750327854\n   }\n}");
    QTest::newRow("handle after the session id") << success << "id" << qint64(1017022750327854);
    QTest::newRow("session id") << success << "session_id" << qint64(6788090042512270);
    QTest::newRow("trailing comma")
        << QStringLiteral("{\n \"sender\": 42,\n \"x\": 1\n}") << "sender" << qint64(42);
    QTest::newRow("beyond 2^53") << QStringLiteral("{\n \"id\": 9007199254740993\n}") << "id"
                                 << Q_INT64_C(9007199254740993);
    QTest::newRow("largest") << QStringLiteral("{\n \"id\": 9223372036854775807\n}") << "id"
                             << Q_INT64_C(9223372036854775807);
    QTest::newRow("too large") << QStringLiteral("{\n \"id\": 9223372036854775808\n}") << "id"
                               << qint64(0);
    // Compact output puts every member on one line: the scan gives up.
    QTest::newRow("compact") << QStringLiteral(R"({"data":{"id":17},"x":1})") << "id" << qint64(0);
    QTest::newRow("a text") << QStringLiteral("{\n \"id\": \"17\"\n}") << "id" << qint64(0);
    QTest::newRow("absent") << QStringLiteral("{\n \"ids\": 17\n}") << "id" << qint64(0);
    QTest::newRow("no line end") << QStringLiteral("\"id\": 23") << "id" << qint64(23);
}

void GatewayFormsTest::scanNumber()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QTEST(GatewayJson::scanNumber(text, key), "expected");
}

void GatewayFormsTest::integerMember()
{
    // A list event: the publishers' ids are nested, the data has none of its own.
    const QJsonObject data = QJsonDocument::fromJson(R"({
        "videoroom": "event", "room": 1234,
        "publishers": [{"id": 9007199254740993, "display": "a"}]
    })")
                                 .object();
    QCOMPARE(GatewayJson::integerMember(data, QStringLiteral("id")), qint64(0));
    const QJsonObject element = data.value(QLatin1String("publishers")).toArray().at(0).toObject();
    QCOMPARE(GatewayJson::integerMember(element, QStringLiteral("id")),
             Q_INT64_C(9007199254740993));
    QCOMPARE(GatewayJson::integerMember(element, QStringLiteral("display")), qint64(0));
    QCOMPARE(GatewayJson::integerMember(data, QStringLiteral("room")), qint64(1234));
}

void GatewayFormsTest::renderedIdsAreBareNumbers()
{
    const QJsonObject request {
        {QStringLiteral("janus"), QStringLiteral("message")},
        {QStringLiteral("session_id"), QStringLiteral("session_id_placeholder")},
        {QStringLiteral("handle_id"), QStringLiteral("handle_id_placeholder")},
        {QStringLiteral("body"),
         QJsonObject {{QStringLiteral("room"), QStringLiteral("room_placeholder")},
                      {QStringLiteral("feed"), QStringLiteral("feed_placeholder")}}}};
    const QString text = GatewayJson::render(
        request,
        {{QStringLiteral("session_id_placeholder"), Q_INT64_C(9007199254740993)},
         {QStringLiteral("handle_id_placeholder"), 7},
         {QStringLiteral("room_placeholder"), 1234},
         {QStringLiteral("feed_placeholder"), Q_INT64_C(9223372036854775807)}});
    QVERIFY(text.contains(QLatin1Char('\n')));
    QVERIFY(text.endsWith(QLatin1Char('}')));
    QCOMPARE(GatewayJson::scanNumber(text, QStringLiteral("session_id")),
             Q_INT64_C(9007199254740993));
    // Python reads the integers exactly: the ids arrive as numbers, not texts.
    const PythonScript::Result result = PythonScript::run(
        {QStringLiteral("-c"),
         QStringLiteral("import json,sys; r=json.load(sys.stdin); "
                        "print(r['session_id'], r['handle_id'], r['body']['room'], "
                        "r['body']['feed'], type(r['session_id']).__name__)")},
        text.toUtf8());
    QVERIFY2(result.ok, qPrintable(result.error));
    QCOMPARE(result.output.trimmed(),
             QByteArray("9007199254740993 7 1234 9223372036854775807 int"));
}

void GatewayFormsTest::transactionIds()
{
    QRandomGenerator generator(7);
    const QRegularExpression form(QStringLiteral("^[a-zA-Z0-9]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 200; ++i) {
        const QString id = GatewayJson::transactionId(generator);
        QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
        seen.insert(id);
    }
    QCOMPARE(seen.size(), 200);
}

void GatewayFormsTest::logFormHidesSecretsAndDescriptions()
{
    const QJsonObject request = QJsonDocument::fromJson(R"({
        "janus": "message", "apisecret": "s3cr3t-api",
        "body": {"request": "join", "pin": "p1n-code", "display": "hash"},
        "jsep": {"type": "offer", "sdp": "v=0\r\na=ice-pwd:icepassword\r\n"},
        "candidate": {"candidate": "candidate:1 1 udp 1 198.51.100.1 5000 typ host",
                      "sdpMid": "0"}
    })")
                                    .object();
    const QString logged = QString::fromUtf8(
        QJsonDocument(LogRedaction::redacted(request)).toJson(QJsonDocument::Compact));
    for (const char *secret : {"s3cr3t-api", "p1n-code", "icepassword", "198.51.100.1"})
        QVERIFY2(!logged.contains(QLatin1String(secret)), secret);
    QVERIFY(logged.contains(QLatin1String("\"type\":\"offer\"")));
    QVERIFY(logged.contains(QLatin1String("\"display\":\"hash\"")));
    QVERIFY(logged.contains(QLatin1String("sdp, 28 bytes")));
}

// The call page logs what it was handed: ICE passwords and TURN credentials are masked, the
// rest of the line stays.
void GatewayFormsTest::pageLineHidesPasswords_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("logged");
    QTest::newRow("sdp line") << QStringLiteral("offer a=ice-pwd:kX9pQ2/wer+7 a=ice-ufrag:ab")
                              << QStringLiteral("offer a=ice-pwd:*** a=ice-ufrag:ab");
    QTest::newRow("sdp in an escaped json string") << QStringLiteral(R"({"sdp":"v=0
a=ice-pwd:Zx9
"})") << QStringLiteral(R"({"sdp":"v=0
a=ice-pwd:***
"})");
    QTest::newRow("turn server json")
        << QStringLiteral(R"({"urls":"turn:127.0.0.1","username":"u1","credential":"s3cr3t"})")
        << QStringLiteral(R"({"urls":"turn:127.0.0.1","username":"u1","credential":"***"})");
    QTest::newRow("script print") << QStringLiteral("ice server credential: s3cr3t urls: turn:h")
                                  << QStringLiteral("ice server credential: *** urls: turn:h");
    QTest::newRow("password field")
        << QStringLiteral("Password=hunter2 next") << QStringLiteral("Password=*** next");
    QTest::newRow("nothing secret") << QStringLiteral("connectionState connected")
                                    << QStringLiteral("connectionState connected");
}

void GatewayFormsTest::pageLineHidesPasswords()
{
    QFETCH(QString, line);
    QFETCH(QString, logged);
    QCOMPARE(LogRedaction::redactedPageLine(line), logged);
}

void GatewayFormsTest::gatewayAddress_data()
{
    QTest::addColumn<QString>("mediaServer");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("expected");

    QTest::newRow("wss for https") << "wss://gw.example:8989/janus"
                                   << "https://api.example"
                                   << "wss://gw.example:8989/janus";
    // A push cannot take an https account down to plain WebSocket.
    QTest::newRow("ws upgraded for https") << "ws://gw.example:8188"
                                           << "https://api.example"
                                           << "wss://gw.example:8188";
    QTest::newRow("ws for plain http") << "ws://127.0.0.1:8188"
                                       << "http://127.0.0.1:8080"
                                       << "ws://127.0.0.1:8188";
    QTest::newRow("wss kept for plain http") << "wss://gw.example"
                                             << "http://127.0.0.1:8080"
                                             << "wss://gw.example";
    QTest::newRow("scheme case") << "WS://gw.example"
                                 << "HTTPS://api.example"
                                 << "wss://gw.example";
    QTest::newRow("ws upgraded for a server without a scheme") << "ws://gw.example:8188"
                                                               << "api.example"
                                                               << "wss://gw.example:8188";
    QTest::newRow("ws upgraded for no server address") << "ws://gw.example:8188"
                                                       << ""
                                                       << "wss://gw.example:8188";
    QTest::newRow("not a websocket") << "https://gw.example"
                                     << "https://api.example"
                                     << "";
    QTest::newRow("file") << "file:///tmp/socket"
                          << "http://127.0.0.1"
                          << "";
    QTest::newRow("no host") << "ws:///janus"
                             << "http://127.0.0.1"
                             << "";
    QTest::newRow("empty") << ""
                           << "https://api.example"
                           << "";
}

void GatewayFormsTest::gatewayAddress()
{
    QFETCH(QString, mediaServer);
    QFETCH(QString, server);
    QTEST(vorlane::calls::gatewayAddress(mediaServer, server).toString(), "expected");
}

VORLANE_TEST_MAIN(GatewayFormsTest)
#include "GatewayFormsTest.moc"
