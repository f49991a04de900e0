// The login of a client with an account against the stand-in server: what follows the auth
// answer (the own profile handed on by device linking's status, the feature flags fetched
// and stored), and the push token registration under injected failures.

#include "MemoryAccount.h"
#include "StandInServer.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "api/Response.h"
#include "api/requests/GetFeatureFlagsRequest.h"
#include "foundation/network/RetryRequestQueue.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using vorlane::ApiClient;
using vorlane::SyncStatus;

namespace {

constexpr int kLoginTimeoutMs = 60000;

QJsonObject loginJson(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// One account's network manager aimed at the stand-in server, device linking at status.
struct LoginClient
{
    MemoryAccount account;
    std::unique_ptr<vorlane::NetworkManager> manager;
    SyncStatus status = SyncStatus::Completed;

    bool create(const StandInServer &server)
    {
        if (!account.createKeys())
            return false;
        account.setNetworkProviderAddress(u"http://127.0.0.1:1"_s);
        account.setNetworkDefaultAddress(server.url());
        account.setConfig(u"network.monitor.url"_s, server.url() + u"/__control/health"_s);
        manager = std::make_unique<vorlane::NetworkManager>(&account);
        // Short pauses: a request's own attempts run out within seconds.
        api()->queue()->setFailDelay(20)->setMaxFailDelay(20);
        // Past the login only requests of a ready client go out; the messenger makes it ready.
        api()->setReady(true);
        api()->setSyncStatusSource([this] { return status; });
        return true;
    }
    ApiClient *api() const { return manager->api(); }
    bool logIn() const
    {
        QSignalSpy loggedIn(api(), &ApiClient::loggedIn);
        api()->logIn();
        return loggedIn.wait(kLoginTimeoutMs);
    }
    QString config(const QString &key) const { return account.config(key, {}).toString(); }
};

// A feature-flags call and what it ended with.
struct FlagsCall
{
    bool answered = false;
    QString error;
    QJsonObject opened;

    void send(const LoginClient &client)
    {
        auto *request = new vorlane::GetFeatureFlagsRequest;
        request->onFinished([this, &client, request] {
            answered = true;
            if (!request->errors().isEmpty())
                error = request->errorString() + u' ' + request->localError();
            opened
                = vorlane::Response(client.api()->getJsonResponse(request, true)).decryptedObject();
        });
        client.manager->send(request);
    }
};

} // namespace

class LoginTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void loginLogsAndStartsTheChannel();
    void contactLinkStaysOutOfTheLog();
    void featureFlagsAreStored_data();
    void featureFlagsAreStored();
    void featureFlagsFollowOnlyLinkedLogins_data();
    void featureFlagsFollowOnlyLinkedLogins();
    void profileIsHandedOverByLinkingStatus_data();
    void profileIsHandedOverByLinkingStatus();
    void pushTokenFailuresAreRetried_data();
    void pushTokenFailuresAreRetried();
    void answerOpensAfterANewLogin();
    void callsBeforeAFailedLoginsRetryKeepTheSession_data();
    void callsBeforeAFailedLoginsRetryKeepTheSession();

private:
    // Sets the server's feature flags and logs the client in once; it fetches none of its own.
    bool logInWithFlags(LoginClient &client, const QJsonObject &flags);

    StandInServer m_server;
};

bool LoginTest::logInWithFlags(LoginClient &client, const QJsonObject &flags)
{
    m_server.control("PUT", u"/feature_flags"_s, flags);
    if (!client.create(m_server))
        return false;
    client.status = SyncStatus::Ready;
    return client.logIn();
}

void LoginTest::initTestCase()
{
    QString error;
    QVERIFY2(m_server.start(&error), qPrintable(error));
}

void LoginTest::init()
{
    m_server.reset();
}

void LoginTest::loginLogsAndStartsTheChannel()
{
    LoginClient client;
    QVERIFY(client.create(m_server));
    LogCapture log;
    QVERIFY(client.logIn());
    QVERIFY(log.contains(u"Auth completed. Sync status: Completed"_s));
    const QStringList lines = log.messages(QtDebugMsg, u"apiclient"_s);
    const qsizetype onLoggedIn = lines.indexOf(u"onLoggedIn"_s);
    QVERIFY(onLoggedIn >= 0);
    // indexOf matches whole lines.
    QVERIFY2(lines.indexOf(QRegularExpression(u"startLongPoll .*"_s), onLoggedIn) > onLoggedIn,
             qPrintable(lines.mid(onLoggedIn).join(u'\n')));
}

// The server's contact link of the user holds their card: the log says it came, not what it is.
void LoginTest::contactLinkStaysOutOfTheLog()
{
    LoginClient client;
    QVERIFY(client.create(m_server));
    LogCapture log;
    QVERIFY(client.logIn());
    const QString link = client.api()->shortContactLink();
    QVERIFY(link.contains(u"importContact?contact="_s));
    const QString card = link.section(u'=', 2);
    QVERIFY(!card.isEmpty());
    QVERIFY(log.contains(u"shortContactLink: received"_s));
    QVERIFY2(!log.contains(card) && !log.contains(u"importContact"_s),
             qPrintable(log.matching(u"importContact"_s).join(u'\n')));
}

void LoginTest::featureFlagsAreStored_data()
{
    QTest::addColumn<QJsonObject>("flags");
    QTest::addColumn<QString>("layout"); // empty: the account's built-in layout
    QTest::addColumn<QString>("compression");
    QTest::addColumn<QStringList>("logged");

    const QString stored = u"stored before"_s;
    QTest::newRow("both") << loginJson(
        R"({"dashboard_layout_pc":"{\"default\":[{\"type\":\"news\"}]}",)"
        R"("media_transcode_desktop":"{\"video\":{\"crf\":28}}"})")
                          << u"[{\"type\":\"news\"}]"_s << u"{\"video\":{\"crf\":28}}"_s
                          << QStringList();
    QTest::newRow("neither") << loginJson(R"({"other":"1"})") << QString() << stored
                             << QStringList {
                                    u"GetFeatureFlagsRequest no media_transcode_desktop field"_s,
                                    u"GetFeatureFlagsRequest no dashboard_layout_pc field"_s};
    QTest::newRow("layout not JSON")
        << loginJson(R"({"dashboard_layout_pc":"{not json","media_transcode_desktop":""})")
        << u"[]"_s << QString() << QStringList();
    QTest::newRow("layout without default")
        << loginJson(R"({"dashboard_layout_pc":"{\"other\":[1]}","media_transcode_desktop":"x"})")
        << u"[]"_s << u"x"_s << QStringList();
}

void LoginTest::featureFlagsAreStored()
{
    QFETCH(QJsonObject, flags);
    QFETCH(QString, layout);
    QFETCH(QString, compression);
    QFETCH(QStringList, logged);
    m_server.control("PUT", u"/feature_flags"_s, flags);
    LoginClient client;
    QVERIFY(client.create(m_server));
    client.account.setConfig(u"dashboard.layout"_s, u"[\"stored before\"]"_s);
    client.account.setConfig(u"compression.parameters"_s, u"stored before"_s);
    QSignalSpy announced(client.api(), &ApiClient::featureFlags);
    LogCapture log;
    QVERIFY(client.logIn());
    QVERIFY(announced.wait(kLoginTimeoutMs));
    QCOMPARE(announced.first().first().toMap(), flags.toVariantMap());
    QCOMPARE(client.config(u"dashboard.layout"_s),
             layout.isEmpty() ? client.account.defaultLayout() : layout);
    QCOMPARE(client.config(u"compression.parameters"_s), compression);
    for (const QString &line : logged)
        QVERIFY2(log.contains(line), qPrintable(line));
}

void LoginTest::featureFlagsFollowOnlyLinkedLogins_data()
{
    QTest::addColumn<SyncStatus>("status");
    QTest::addColumn<bool>("fetched");
    QTest::newRow("ready") << SyncStatus::Ready << false;
    QTest::newRow("error") << SyncStatus::Error << false;
    QTest::newRow("finished") << SyncStatus::Finished << true;
    QTest::newRow("completed") << SyncStatus::Completed << true;
}

void LoginTest::featureFlagsFollowOnlyLinkedLogins()
{
    QFETCH(SyncStatus, status);
    QFETCH(bool, fetched);
    LoginClient client;
    QVERIFY(client.create(m_server));
    client.status = status;
    QSignalSpy announced(client.api(), &ApiClient::featureFlags);
    QVERIFY(client.logIn());
    // The fetch is queued behind the listeners of loggedIn: none has gone out yet.
    QVERIFY(announced.isEmpty());
    QCOMPARE(announced.wait(fetched ? kLoginTimeoutMs : 3000), fetched);
}

void LoginTest::profileIsHandedOverByLinkingStatus_data()
{
    QTest::addColumn<SyncStatus>("status");
    QTest::newRow("completed") << SyncStatus::Completed;
    QTest::newRow("finished") << SyncStatus::Finished;
    QTest::newRow("ready") << SyncStatus::Ready;
}

void LoginTest::profileIsHandedOverByLinkingStatus()
{
    QFETCH(SyncStatus, status);
    LoginClient client;
    QVERIFY(client.create(m_server));
    client.status = SyncStatus::Ready; // no handover from the login that makes the user
    QVERIFY(client.logIn());
    const QString hash = QString::fromLatin1(client.api()->pkHash());
    m_server.control("PATCH", u"/users/"_s + hash,
                     loginJson(R"({"name":"Ann","organisation":"Acme","position":"Lead",)"
                               R"("avatar":"avatar-1"})"));
    client.status = status;
    QSignalSpy profiles(client.api(), &ApiClient::profileInfoReceived);
    QVERIFY(client.logIn());
    const QVariantList expected {u"Ann"_s, u"Acme"_s, u"Lead"_s, u"avatar-1"_s};
    if (status == SyncStatus::Completed) {
        QVERIFY(profiles.wait(kLoginTimeoutMs));
        QCOMPARE(profiles.first(), expected);
    } else {
        QVERIFY(!profiles.wait(500));
        client.api()->onSyncLoginCompleted();
        QCOMPARE(profiles.size(), status == SyncStatus::Finished ? 1 : 0);
        if (!profiles.isEmpty())
            QCOMPARE(profiles.first(), expected);
    }
    client.api()->onSyncLoginCompleted(); // only once
    QTest::qWait(200);
    QCOMPARE(profiles.size(), status == SyncStatus::Ready ? 0 : 1);
}

void LoginTest::pushTokenFailuresAreRetried_data()
{
    QTest::addColumn<QJsonObject>("fault");
    QTest::addColumn<int>("tokenErrors");
    QTest::newRow("dropped connection") << loginJson(R"({"kind":"drop"})") << 1;
    QTest::newRow("server error") << loginJson(R"({"kind":"status","status":503})") << 1;
    QTest::newRow("refused") << loginJson(R"({"kind":"error","error_code":500})") << 0;
}

void LoginTest::pushTokenFailuresAreRetried()
{
    QFETCH(QJsonObject, fault);
    QFETCH(int, tokenErrors);
    LoginClient client;
    QVERIFY(client.create(m_server));
    // Failures until the request layer's own attempts are used up: the login's retry follows.
    fault.insert(u"path"_s, u"/api/v3/push_tokens/"_s);
    fault.insert(u"count"_s, tokenErrors > 0 ? -1 : 1);
    m_server.addFault(fault);
    QSignalSpy errors(client.api(), &ApiClient::tokenError);
    QSignalSpy loggedIn(client.api(), &ApiClient::loggedIn);
    client.api()->logIn();
    if (tokenErrors > 0) {
        QVERIFY(errors.wait(kLoginTimeoutMs));
        QVERIFY(!client.api()->isLoggedIn());
        m_server.control("DELETE", u"/faults"_s);
    }
    QVERIFY(loggedIn.wait(kLoginTimeoutMs));
    QVERIFY(client.api()->isLoggedIn());
    QCOMPARE(loggedIn.size(), 1);
    QCOMPARE(errors.size(), tokenErrors);
    QVERIFY(m_server.requests(u"/api/v3/push_tokens/"_s, 2).size() >= 2);
}

// The server answers a call under the session it was sealed in. A new login that replaces the
// session key while the call is on its way (the login after device linking) must not make its
// answer unreadable.
void LoginTest::answerOpensAfterANewLogin()
{
    const QJsonObject flags = loginJson(R"({"media_transcode_desktop":"held across"})");
    LoginClient client;
    QVERIFY(logInWithFlags(client, flags));
    const QByteArray firstSession = client.api()->udid();

    m_server.addFault(loginJson(R"({"kind":"hold","path":"/api/ff"})"));
    FlagsCall call;
    call.send(client);
    QVERIFY(
        !m_server.control("GET", u"/requests?path=/api/ff&min_count=1&arrived=1&timeout_ms=60000"_s)
             .object()
             .value(u"requests"_s)
             .toArray()
             .isEmpty());

    LogCapture log(LogCapture::PassOn);
    QVERIFY(client.logIn());
    QVERIFY(client.api()->udid() != firstSession);
    QVERIFY(!call.answered);
    m_server.control("POST", u"/faults/release"_s);
    QTRY_VERIFY_WITH_TIMEOUT(call.answered, kLoginTimeoutMs);
    QVERIFY2(call.error.isEmpty(), qPrintable(call.error));
    QCOMPARE(call.opened, flags);
    // The client's own connectivity may warn meanwhile (no proxy provider answers here).
    const QStringList failures = log.messages(QtCriticalMsg, u"cryptoengine"_s);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

// A login whose answer does not open leaves the session before it in place: a call sent before
// the login is tried again (seconds later) goes under that session, with its key, and is answered.
void LoginTest::callsBeforeAFailedLoginsRetryKeepTheSession_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("session key sealed for another key") << u"wrong_key"_s;
    QTest::newRow("result that does not open") << u"corrupt_result"_s;
}

void LoginTest::callsBeforeAFailedLoginsRetryKeepTheSession()
{
    QFETCH(QString, kind);
    const QJsonObject flags = loginJson(R"({"media_transcode_desktop":"kept session"})");
    LoginClient client;
    QVERIFY(logInWithFlags(client, flags));
    const QByteArray session = client.api()->udid();

    m_server.addFault(
        QJsonObject {{u"kind"_s, kind}, {u"path"_s, u"/api/v3/auth"_s}, {u"count"_s, 1}});
    QSignalSpy failed(client.api(), &ApiClient::authError);
    client.api()->logIn();
    QVERIFY(failed.wait(kLoginTimeoutMs));
    QCOMPARE(client.api()->udid(), session);
    FlagsCall call;
    call.send(client);
    QTRY_VERIFY_WITH_TIMEOUT(call.answered, kLoginTimeoutMs);
    QVERIFY2(call.error.isEmpty(), qPrintable(call.error));
    QCOMPARE(call.opened, flags);
    const QJsonArray calls = m_server.requests(u"/api/ff"_s);
    QVERIFY(!calls.isEmpty());
    QCOMPARE(calls.last().toObject().value(u"udid"_s).toString(), QString::fromLatin1(session));
}

VORLANE_TEST_MAIN(LoginTest)
#include "LoginTest.moc"
