// The client against the running stand-in server: login and its retries, what each request
// class puts on the wire (as the server recorded and decrypted it), and faulty answers.
#include "ApiTestSession.h"
#include "StandInServer.h"
#include "TestClient.h"

#include "api/ApiClient.h"
#include "api/ServerAddresses.h"
#include "api/requests/ContactRequests.h"
#include "api/requests/GetFeatureFlagsRequest.h"
#include "api/requests/KeyRequests.h"
#include "api/requests/MessageRequests.h"
#include "crypto/engine/CryptoEngine.h"
#include "support/TestMain.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QtTest>

#include <functional>

using namespace vorlane;

namespace {

// Text that doesn't parse, or isn't an object, gives an empty object without any complaint, so a
// literal passed here has to be well-formed JSON.
QJsonObject json(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

QString serverText(const char *text)
{
    return QString::fromLatin1(text);
}
// Both hashes hold only letters, digits and padding, which are the same in the standard and the
// URL-safe Base64 alphabet, so the expected objects can carry them verbatim.
const QString kPeerHash = QStringLiteral("qI4ZPX7wYK0bd7QeJ2XkqvGMvbbq1hrdPYG4xgmM7sA=");
const QString kOtherHash = QStringLiteral("BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBA=");

// One request class and the record it should leave on the server. The request comes from a factory
// because the list is built again for each row, while only the chosen case may create its request.
struct ServerCase
{
    std::function<Request *()> make;
    QString method;
    // Serves twice: as the expected path and as the filter that fetches the record, so a request
    // sent elsewhere shows up as a missing record.
    QString path;
    QString carriage;
    // Compared as a whole object, so an extra field fails the case just as a missing one does.
    QJsonObject decrypted;
};

QList<ServerCase> serverCases()
{
    // The lambdas capture this by value because they run after the function has returned.
    const QByteArray peer = kPeerHash.toLatin1();
    // The message bytes 0xFB 0xFF split into the six-bit values 62, 63 and 60, hence "-_8=" in the
    // URL-safe alphabet; the standard one would give "+/8=". That case leaves sender content,
    // group and deduplication id empty and expects no keys for them. The group case expects
    // "groupudid" in place of "hash".
    return {
        {[] { return new GetMessageRequest(QString(), false); }, serverText("GET"),
         serverText("/api/message"), serverText("query"), json(R"({"lastid":""})")},
        {[] { return new GetMessageRequest(QStringLiteral("0000000000000042"), true); },
         serverText("GET"), serverText("/api/signalmessage"), serverText("query"),
         json(R"({"lastid":"0000000000000042"})")},
        {[peer] { return new PostMessageRequest("\xfb\xff", {}, peer, false, {}); },
         serverText("POST"), serverText("/api/message"), serverText("form"),
         QJsonObject {{QStringLiteral("message"), QStringLiteral("-_8=")},
                      {QStringLiteral("hash"), kPeerHash}}},
        {[] { return new PostMessageRequest("ab", "cd", "{6a1f}", true, QStringLiteral("17")); },
         serverText("POST"), serverText("/api/signalmessage"), serverText("form"),
         json(R"({"message":"YWI=","sender_content":"Y2Q=","groupudid":"{6a1f}",)"
              R"("deduplication_id":"17"})")},
        {[peer] {
             // JSON arrays compare in order, so the hashes must arrive in the order given here.
             return new GetPubkeyRequest({peer, kOtherHash.toLatin1()});
         },
         serverText("GET"), serverText("/api/pubkey"), serverText("query"),
         QJsonObject {{QStringLiteral("contacts"), QJsonArray {kPeerHash, kOtherHash}}}},
        {[] { return new PostContactsRequest({}); }, serverText("POST"),
         serverText("/api/v3/contacts"), serverText("json"), json(R"({"contacts":[]})")},
        {[] { return new GetFeatureFlagsRequest(); }, serverText("GET"), serverText("/api/ff"),
         serverText("query"), QJsonObject {}},
    };
}

} // namespace

class ServerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void loginSucceeds();
    void loginRecoversAndKeepsKeys_data();
    void loginRecoversAndKeepsKeys();
    void requestOnTheWire_data();
    void requestOnTheWire();
    void faultyAnswerEndsWithError_data();
    void faultyAnswerEndsWithError();
    void unencryptableRequestIsNotSent();

private:
    // Shared by all test functions; what one of them records or configures is visible to the next
    // until init() resets it.
    StandInServer m_server;
};

// When this fails, Qt Test skips the test functions, so they can rely on a running server.
void ServerTest::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

// Qt Test calls this before each test function and again before each data row. The exact record
// counts below, and the fault rules that stay in force, depend on that fresh start.
void ServerTest::init()
{
    m_server.reset();
}

// Checks a login from three sides: the client's own state, the two requests the server recorded,
// and the user id worked out independently by the crypto tool.
void ServerTest::loginSucceeds()
{
    TestClient account;
    QString error;
    QVERIFY2(account.setUp(m_server.url(), &error), qPrintable(error));
    QVERIFY(account.logIn());
    QVERIFY(account.client->isLoggedIn());
    QVERIFY(!account.client->udid().isEmpty());
    QCOMPARE(account.client->channelSession(),
             QStringLiteral("mzlpmiesp:") + QString::fromLatin1(account.client->udid()));
    QCOMPARE(account.client->longPollUrl(), m_server.url());

    // The call waits for a record. If none comes, first() gives an undefined value and then an
    // empty object, so the comparisons fail instead of crashing.
    const QJsonObject auth = m_server.requests(QStringLiteral("/api/v3/auth")).first().toObject();
    QCOMPARE(auth.value(QLatin1String("method")).toString(), QStringLiteral("POST"));
    QCOMPARE(auth.value(QLatin1String("carriage")).toString(), QStringLiteral("json"));
    const QJsonObject certificate {
        {QStringLiteral("certificate"), account.session.engine().getCertBase64()}};
    QCOMPARE(auth.value(QLatin1String("decrypted")).toObject(), certificate);
    QCOMPARE(auth.value(QLatin1String("headers"))
                 .toObject()
                 .value(QLatin1String(ApiClient::kSessionHeader))
                 .toString(),
             account.client->uuidV5());

    // The test doesn't send this request itself; it follows from the login. It may arrive after
    // loggedIn was emitted, which the waiting in requests() allows for.
    const QJsonObject token
        = m_server.requests(QStringLiteral("/api/v3/push_tokens/")).first().toObject();
    QCOMPARE(token.value(QLatin1String("carriage")).toString(), QStringLiteral("json"));
    QCOMPARE(token.value(QLatin1String("udid")).toString(),
             QString::fromLatin1(account.client->udid()));
    QJsonObject expectedToken = json(R"({"applicationId":"vorlane-desktop","platform":"macos",)"
                                     R"("isDebug":""})");
    // The channel session contains the udid, which is known only after login, so it can't be part
    // of the literal above.
    expectedToken.insert(QStringLiteral("token"), account.client->channelSession());
    QCOMPARE(token.value(QLatin1String("decrypted")).toObject(), expectedToken);

    // The server's user id of the key hash, whichever alphabet it comes in.
    const QString hash = QString::fromLatin1(account.client->pkHash());
    QString toolError;
    // The "--" ends the tool's options: a URL-safe hash may begin with "-" and would otherwise be
    // taken for one.
    const QByteArray serverId
        = runCryptoTool({QStringLiteral("user-id"), QStringLiteral("--namespace"),
                         QString::fromLatin1(vorlane::addresses::userNamespace),
                         QStringLiteral("--"), hash},
                        {}, &toolError)
              .trimmed();
    QVERIFY2(!serverId.isEmpty(), qPrintable(toolError));
    QCOMPARE(account.client->uuidV5(), QString::fromLatin1(serverId));
    // Rewrites the hash in the standard alphabet, "-_8=" becoming "+/8=" for instance. The copy is
    // needed because replace() edits in place and hash is const.
    const QString standard = QString(hash)
                                 .replace(QLatin1Char('-'), QLatin1Char('+'))
                                 .replace(QLatin1Char('_'), QLatin1Char('/'));
    QCOMPARE(account.client->uuidV5(standard), account.client->uuidV5());
}

// Rows with authError true deliver an answer that can't be used as a login; the last two fail in
// transport or by HTTP status and must not raise that signal. Note the difference between
// error_code 500, a refusal inside the answer, and status 503.
void ServerTest::loginRecoversAndKeepsKeys_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<bool>("authError");
    QTest::newRow("wrong key material") << json(R"({"kind":"wrong_key"})") << true;
    QTest::newRow("corrupted result") << json(R"({"kind":"corrupt_result"})") << true;
    QTest::newRow("no is_slave") << json(R"({"kind":"no_is_slave"})") << true;
    QTest::newRow("refused") << json(R"({"kind":"error","error_code":500})") << true;
    QTest::newRow("no result") << json(R"({"kind":"no_result"})") << true;
    QTest::newRow("dropped connection") << json(R"({"kind":"drop"})") << false;
    QTest::newRow("server error") << json(R"({"kind":"status","status":503})") << false;
}

// Spoils the first login answer and expects the client to try again by itself, without replacing
// its key pair on the way.
void ServerTest::loginRecoversAndKeepsKeys()
{
    QFETCH(QJsonObject, fault);
    QFETCH(bool, authError);
    TestClient account;
    QString error;
    QVERIFY2(account.setUp(m_server.url(), &error), qPrintable(error));
    QFile keyFile(account.session.privateKeyPath());
    QVERIFY(keyFile.open(QIODevice::ReadOnly));
    const QByteArray keyBefore = keyFile.readAll();
    const QByteArray hashBefore = account.client->pkHash();
    const QString certBefore = account.session.engine().getCertBase64();

    // The fetched fault is a local copy, so completing it here leaves the row untouched. A count
    // of 1 spoils just the first attempt, and the second can succeed.
    fault.insert(QStringLiteral("path"), QStringLiteral("/api/v3/auth"));
    fault.insert(QStringLiteral("count"), 1);
    m_server.addFault(fault);
    // The spy must exist before logIn(), or an early signal would go uncounted.
    QSignalSpy authErrors(account.client.get(), &ApiClient::authError);
    QVERIFY(account.logIn());
    QCOMPARE(authErrors.size(), authError ? 1 : 0);
    // Asks for at least two records and then compares exactly: the spoiled attempt and one retry,
    // no more.
    QCOMPARE(m_server.requests(QStringLiteral("/api/v3/auth"), 2).size(), 2);

    QCOMPARE(account.client->pkHash(), hashBefore);
    QCOMPARE(account.session.engine().getCertBase64(), certBefore);
    // The first readAll() left the position at the end; without the seek the second would return
    // nothing.
    keyFile.seek(0);
    QCOMPARE(keyFile.readAll(), keyBefore);
}

// A row stores just an index, and requestOnTheWire() builds the list anew to look it up, so
// serverCases() must return the same order on each call. A row is named, for example, "GET
// /api/message #0".
void ServerTest::requestOnTheWire_data()
{
    QTest::addColumn<int>("index");
    const QList<ServerCase> cases = serverCases();
    for (int i = 0; i < cases.size(); ++i)
        QTest::addRow("%s %s #%d", qPrintable(cases[i].method), qPrintable(cases[i].path), i) << i;
}

void ServerTest::requestOnTheWire()
{
    QFETCH(int, index);
    const ServerCase wire = serverCases().at(index);
    TestClient account;
    QString error;
    QVERIFY2(account.setUp(m_server.url(), &error), qPrintable(error));
    QVERIFY(account.logIn());

    // Starts false, so it turns true only if the callback ran and found no transport error. What
    // the answer says is not examined here.
    bool transportOk = false;
    QVERIFY(account.run(wire.make(),
                        [&](Request *request) { transportOk = request->errors().isEmpty(); }));
    QVERIFY(transportOk);

    const QJsonArray records = m_server.requests(wire.path);
    // Exactly one record: a resend would fail the test, and so would a login that used the same
    // path on its own.
    QCOMPARE(records.size(), 1);
    const QJsonObject record = records.first().toObject();
    QCOMPARE(record.value(QLatin1String("method")).toString(), wire.method);
    QCOMPARE(record.value(QLatin1String("carriage")).toString(), wire.carriage);
    QCOMPARE(record.value(QLatin1String("udid")).toString(),
             QString::fromLatin1(account.client->udid()));
    QCOMPARE(record.value(QLatin1String("decrypted")).toObject(), wire.decrypted);
    const QString pepper = record.value(QLatin1String("pepper")).toString();
    // Only the length is checked, with both bounds included: 50 and 100 pass, 49 and 101 fail.
    QVERIFY(pepper.size() >= 50 && pepper.size() <= 100);
    // A record without an "error" field passes too, as an undefined value converts to an empty
    // string.
    QCOMPARE(record.value(QLatin1String("error")).toString(), QString());
    // keys() is sorted, with capitals first, hence this order. An exact match also shows that no
    // payload field, such as "lastid", appears in the URL in the clear.
    if (wire.method == QStringLiteral("GET"))
        QCOMPARE(record.value(QLatin1String("query")).toObject().keys(),
                 (QStringList {QStringLiteral("UDID"), QStringLiteral("request")}));
}

// With transportError false the transfer itself completes and the fault shows only on reading the
// answer; with true the request reports it. So "truncated envelope" and "cut body" differ: the
// first arrives as a complete transfer, the second doesn't. The huge size is 8 × 1024 × 1024.
void ServerTest::faultyAnswerEndsWithError_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<bool>("transportError");
    QTest::newRow("not JSON") << json(R"({"kind":"nonjson"})") << false;
    QTest::newRow("truncated envelope") << json(R"({"kind":"truncate"})") << false;
    QTest::newRow("wrong MAC") << json(R"({"kind":"bad_mac"})") << false;
    QTest::newRow("no result") << json(R"({"kind":"no_result"})") << false;
    QTest::newRow("refused") << json(R"({"kind":"error","error_code":404})") << false;
    QTest::newRow("huge body") << json(R"({"kind":"huge","size":8388608})") << false;
    QTest::newRow("HTTP 500") << json(R"({"kind":"status","status":500})") << true;
    QTest::newRow("dropped") << json(R"({"kind":"drop"})") << true;
    QTest::newRow("cut body") << json(R"({"kind":"cut","size":10})") << true;
}

void ServerTest::faultyAnswerEndsWithError()
{
    QFETCH(QJsonObject, fault);
    QFETCH(bool, transportError);
    TestClient account;
    QString error;
    QVERIFY2(account.setUp(m_server.url(), &error), qPrintable(error));
    QVERIFY(account.logIn());
    const QByteArray udid = account.client->udid();
    // An empty inbox answers with a page of no items, as every fault row here expects.
    m_server.control("POST", QStringLiteral("/config"),
                     {{QStringLiteral("nothing_newer"), QStringLiteral("empty")}});

    // Unlike the single fault of the login test, -1 keeps the rule in force until the DELETE
    // below, so a retry can't slip past it and succeed.
    fault.insert(QStringLiteral("path"), QStringLiteral("/api/message"));
    fault.insert(QStringLiteral("count"), -1);
    m_server.addFault(fault);
    bool failed = false;
    bool hadTransportError = false;
    QVERIFY(account.run(new GetMessageRequest(QString(), false), [&](Request *request) {
        hadTransportError = !request->errors().isEmpty();
        GetMessageResponse response;
        response.fromJson(account.client->getJsonResponse(request, true));
        // An empty decrypted object counts as failure as well, for answers that carry no error of
        // their own but yield no content.
        failed = hadTransportError || response.isError() || response.decryptedObject().isEmpty();
    }));
    QVERIFY(failed);
    QCOMPARE(hadTransportError, transportError);

    // The session survives: once the fault is gone the next call goes through.
    m_server.control("DELETE", QStringLiteral("/faults"));
    // An unchanged udid shows that the faults didn't push the client into a new login.
    QCOMPARE(account.client->udid(), udid);
    // An empty inbox may give an empty last id, so a marker text, not emptiness, tells whether the
    // answer was read.
    QString lastId = QStringLiteral("unset");
    QVERIFY(account.run(new GetMessageRequest(QString(), false), [&](Request *request) {
        GetMessageResponse response;
        response.fromJson(account.client->getJsonResponse(request, true));
        if (request->errors().isEmpty() && !response.isError())
            lastId = response.lastid();
    }));
    QVERIFY(lastId != QStringLiteral("unset"));
}

// setUp() already marks the client online and ready, so the missing login is all that stands in
// the way. The request must still end, with an error, or run() would time out.
void ServerTest::unencryptableRequestIsNotSent()
{
    TestClient account;
    QString error;
    QVERIFY2(account.setUp(m_server.url(), &error), qPrintable(error));
    // No login: no session key to encrypt with.
    bool failed = false;
    QVERIFY(account.run(new GetMessageRequest(QString(), false),
                        [&](Request *request) { failed = !request->errors().isEmpty(); }));
    QVERIFY(failed);
    // A minimum of 0 asks for the records without waiting for one; the default of 1 would wait for
    // a request that must not come.
    QCOMPARE(m_server.requests(QStringLiteral("/api/message"), 0).size(), 0);
}

// The class is declared in a source file, so its meta-object code comes from the include below;
// linking fails without it.
VORLANE_TEST_MAIN(ServerTest)
#include "ServerTest.moc"
