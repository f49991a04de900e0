// The request envelope and the answer reading, checked against the stand-in server's own
// crypto, and the answer document's accessors.
#include "ApiTestSession.h"

#include "api/ApiClient.h"
#include "api/RequestEnvelope.h"
#include "api/Response.h"
#include "api/requests/MessageRequests.h"
#include "support/TestMain.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

using namespace vorlane;

namespace {

// 64 hex digits, so 32 bytes. The client's engine and the crypto tool must both use this key, or
// neither could open what the other sealed.
const QByteArray kSessionKey
    = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f");

// Builds the tool's argument list: the command first, then the key as hex text, since raw bytes
// could not be passed as an argument.
QStringList toolKey(const char *command)
{
    return {QString::fromLatin1(command), QStringLiteral("--key"),
            QString::fromLatin1(kSessionKey.toHex())};
}

} // namespace

// Checks both directions against a separate implementation: what the client seals the tool must
// open, and the reverse. An error made alike in the client's sealing and opening would not show in
// a pure round trip.
class EnvelopeTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pepperIsPrintableAndVaries();
    void sealOpensInServerCrypto_data();
    void sealOpensInServerCrypto();
    void serverBlockOpensInClient_data();
    void serverBlockOpensInClient();
    void unreadableAnswers_data();
    void unreadableAnswers();
    void sealWithoutSessionKeyFails();
    void responseAccessors();

private:
    QByteArray answerFor(const QByteArray &body, bool decrypt);

    ApiTestSession m_session;
};

void EnvelopeTest::initTestCase()
{
    QString error;
    QVERIFY2(m_session.create(&error), qPrintable(error));
    QVERIFY2(m_session.installSessionKey(kSessionKey, &error), qPrintable(error));
}

void EnvelopeTest::pepperIsPrintableAndVaries()
{
    QSet<QString> seen;
    int shortest = 1000, longest = 0;
    // Both end lengths must really turn up, which needs many draws. If the 51 lengths from 50 to
    // 100 are equally likely, one of them is missed with a chance of (50/51)^2000, far below one
    // in a billion.
    for (int i = 0; i < 2000; ++i) {
        const QString pepper = RequestEnvelope::pepper();
        shortest = qMin(shortest, int(pepper.size()));
        longest = qMax(longest, int(pepper.size()));
        // 0x21 to 0x7e is printable ASCII without the space.
        for (QChar c : pepper)
            QVERIFY2(c.unicode() >= 0x21 && c.unicode() <= 0x7e, qPrintable(pepper));
        seen.insert(pepper);
    }
    QCOMPARE(shortest, 50);
    QCOMPARE(longest, 100);
    QCOMPARE(seen.size(), 2000);
}

void EnvelopeTest::sealOpensInServerCrypto_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("empty") << 0;
    QTest::newRow("one block") << 5;
    QTest::newRow("kilobytes") << 3000;
    QTest::newRow("large") << 300000;
}

void EnvelopeTest::sealOpensInServerCrypto()
{
    QFETCH(int, size);
    QJsonObject parameters;
    // For size 0 the text is left out. Reading a missing key gives an empty string, so the later
    // size check holds for that row as well.
    if (size > 0)
        parameters.insert(QStringLiteral("text"), QString(size, QLatin1Char('x')));
    // A pepper set by the caller must not survive: seal has to put its own in its place.
    parameters.insert(QStringLiteral("pepper"), QStringLiteral("replaced"));
    const QByteArray sealed = RequestEnvelope::seal(parameters, m_session.engine());
    QVERIFY(!sealed.isEmpty());
    // The sealed text uses the URL form of Base64, which has - and _ in place of these two
    // characters, and is decoded that way below.
    QVERIFY(!sealed.contains('+') && !sealed.contains('/'));

    QString error;
    const QByteArray plain
        = runCryptoTool(toolKey("block-decrypt"),
                        QByteArray::fromBase64(sealed, QByteArray::Base64UrlEncoding), &error);
    QVERIFY2(!plain.isEmpty(), qPrintable(error));
    const QJsonObject opened = QJsonDocument::fromJson(plain).object();
    QCOMPARE(opened.value(QStringLiteral("text")).toString().size(), size);
    const QString pepper = opened.value(QStringLiteral("pepper")).toString();
    QVERIFY(pepper != QStringLiteral("replaced"));
    QVERIFY(pepper.size() >= 50 && pepper.size() <= 100);
    // Writing the parsed object out again gives the same bytes, so the sealed text is compact JSON
    // with its keys in QJsonObject's order.
    QCOMPARE(plain, QJsonDocument(opened).toJson(QJsonDocument::Compact));
}

// QtTest finds a slot's data by its name, so this one passes on to the rows of the other
// direction.
void EnvelopeTest::serverBlockOpensInClient_data()
{
    sealOpensInServerCrypto_data();
}

// Sets the body on a request directly, so no network is involved, and returns what the client
// makes of it as JSON text for the caller to parse again.
QByteArray EnvelopeTest::answerFor(const QByteArray &body, bool decrypt)
{
    ApiClient client(&m_session.engine());
    GetMessageRequest request(QString(), false);
    request.setResponseContent(body);
    return client.getJsonResponse(&request, decrypt).toJson(QJsonDocument::Compact);
}

void EnvelopeTest::serverBlockOpensInClient()
{
    QFETCH(int, size);
    const QByteArray plain
        = QJsonDocument(QJsonObject {{QStringLiteral("last_id"), QString(size, QLatin1Char('7'))}})
              .toJson(QJsonDocument::Compact);
    QString error;
    const QByteArray block = runCryptoTool(toolKey("block-encrypt"), plain, &error);
    QVERIFY2(!block.isEmpty(), qPrintable(error));
    // The block travels in ordinary Base64 here, unlike the URL form that seal produces.
    const QByteArray body
        = QJsonDocument(QJsonObject {
                            {QStringLiteral("request"), QStringLiteral("x")},
                            {QStringLiteral("result"),
                             QJsonObject {{QStringLiteral("encryptedResult"),
                                           QString::fromLatin1(block.toBase64())}}},
                        })
              .toJson();
    GetMessageResponse response;
    response.fromJson(QJsonDocument::fromJson(answerFor(body, true)));
    QCOMPARE(response.lastid().size(), size);
    // The sealed text is still there next to the decrypted last_id.
    QVERIFY(response.result(QStringLiteral("encryptedResult")).isString());
    QVERIFY(!response.isError());
}

void EnvelopeTest::unreadableAnswers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("isError");
    const QByteArray good = [] {
        QString error;
        return runCryptoTool(toolKey("block-encrypt"), "{\"a\":1}", &error);
    }();
    QByteArray badMac = good;
    badMac[badMac.size() - 1] = char(badMac.at(badMac.size() - 1) ^ 1);
    const auto wrap = [](const QByteArray &block) {
        return "{\"result\":{\"encryptedResult\":\"" + block.toBase64() + "\"}}";
    };
    // The first three rows have no result object and count as errors. The other three have one, so
    // isError stays false although nothing in them can be decrypted.
    QTest::newRow("not JSON") << QByteArray("<html>502</html>") << true;
    QTest::newRow("empty body") << QByteArray() << true;
    QTest::newRow("no result") << QByteArray("{\"request\":\"x\"}") << true;
    QTest::newRow("truncated block") << wrap(good.left(good.size() / 2)) << false;
    QTest::newRow("wrong MAC") << wrap(badMac) << false;
    QTest::newRow("not Base64") << QByteArray("{\"result\":{\"encryptedResult\":\"***\"}}")
                                << false;
}

void EnvelopeTest::unreadableAnswers()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, isError);
    Response response(QJsonDocument::fromJson(answerFor(body, true)));
    QCOMPARE(response.isError(), isError);
    // For the rows with a result object this is the only sign of trouble: isError is false and the
    // error code is 0, so a caller has to check for an empty object.
    QVERIFY(response.decryptedObject().isEmpty());
    QCOMPARE(response.errorCode(), 0);
}

void EnvelopeTest::sealWithoutSessionKeyFails()
{
    // A new engine, because the session's own already has a key installed. The failure shows as an
    // empty array.
    CryptoEngine fresh;
    QVERIFY(RequestEnvelope::seal(QJsonObject {{QStringLiteral("a"), 1}}, fresh).isEmpty());
}

void EnvelopeTest::responseAccessors()
{
    // An empty response has code 0 and is still an error, so a code of 0 alone does not mean
    // success.
    QCOMPARE(Response().errorCode(), 0);
    QVERIFY(Response().errorMessage().isEmpty());
    QVERIFY(Response().isError());

    // The code and text are read from inside "result", while "request" stands at the top level and
    // is reached by request() and value() alike.
    const Response refused(QJsonDocument::fromJson(
        R"({"request":"r1","result":{"errorCode":104,"errorMessage":"no such user"}})"));
    QCOMPARE(refused.errorCode(), 104);
    QCOMPARE(refused.errorMessage(), QStringLiteral("no such user"));
    QVERIFY(refused.decryptedObject().isEmpty());
    QVERIFY(refused.isError());
    QCOMPARE(refused.request(), QStringLiteral("r1"));
    QCOMPARE(refused.value(QStringLiteral("request")), QJsonValue(QStringLiteral("r1")));

    // A result that is an array counts as an error like a missing one, and no code can be read
    // from it.
    const Response nonObject(QJsonDocument::fromJson(R"({"result":[1,2]})"));
    QVERIFY(nonObject.isError());
    QCOMPARE(nonObject.errorCode(), 0);
}

VORLANE_TEST_MAIN(EnvelopeTest)
#include "EnvelopeTest.moc"
