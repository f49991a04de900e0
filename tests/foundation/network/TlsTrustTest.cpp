/*
 * Sends HTTPS requests and reachability probes to local TLS servers and checks which certificate
 * authorities are accepted. A test first picks the root through trust(), then builds the manager
 * or monitor under test, and reads the outcome from the request's result, the monitor's status and
 * the captured log. The servers start once and serve the whole class. The configured root belongs
 * to the process, not to a test object, so it has to be put back after each test row.
 */
#include "RequestRunner.h"

#include "support/LogCapture.h"
#include "support/NginxTlsServers.h"

#include "foundation/network/HttpRequestManager.h"
#include "foundation/network/RetryRequestQueue.h"
#include "foundation/network/RootCertificate.h"
#include "foundation/network/UrlNetworkMonitor.h"
#include "support/TestMain.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>

using dwel::network::HttpRequest;
using dwel::network::HttpRequestManager;
using dwel::network::NetworkMonitor;
using dwel::network::UrlNetworkMonitor;

namespace {

constexpr int kTlsWaitMs = 30000;

} // namespace

// Server connections trust the platform's roots plus the configured root certificate,
// and nothing else.
class TlsTrustTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void managerTrust_data();
    void managerTrust();
    void refusedHandshakeIsRetried();
    void processDefaultStaysAsItIs();
    void monitorTrust_data();
    void monitorTrust();

private:
    void trust(const QString &source);

    NginxTlsServers m_servers;
};

void TlsTrustTest::initTestCase()
{
    // A failure here keeps Qt Test from running any test function, so the tests can rely on
    // running servers and a root PEM that is not empty.
    QString error;
    QVERIFY2(m_servers.start(&error), qPrintable(error));
    QVERIFY(!m_servers.rootCaPem().isEmpty());
}

// Qt Test calls this after each data row, also when a check failed and left the test early. Both
// ways of setting a root are undone, whichever the row used; otherwise its root would carry over
// to the next one.
void TlsTrustTest::cleanup()
{
    dwel::network::setRootCertificatePem({});
    qunsetenv("VORLANE_ROOT_CA_FILE");
}

// The environment variable takes the path of a PEM file, while the setter takes the PEM text
// itself. A name that matches no branch, such as "built-in", changes nothing, so that row runs
// with what cleanup() left.
void TlsTrustTest::trust(const QString &source)
{
    if (source == QLatin1String("test root"))
        dwel::network::setRootCertificatePem(m_servers.rootCaPem().toStdString());
    else if (source == QLatin1String("environment"))
        qputenv("VORLANE_ROOT_CA_FILE", m_servers.rootCaPath().toLocal8Bit());
    else if (source == QLatin1String("foreign CA"))
        dwel::network::setRootCertificatePem(m_servers.foreignCaPem().toStdString());
}

// The errors column holds the whole text expected from errorCodes(), one code/source pair per
// recorded error. Codes marked qt are QNetworkReply::NetworkError values: 6 is
// SslHandshakeFailedError, and 403 is ServiceUnavailableError, not an HTTP 403. A status code of 0
// goes with a handshake that failed before any HTTP answer came.
void TlsTrustTest::managerTrust_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("errors");
    QTest::addColumn<int>("statusCode");

    QTest::newRow("test root: its server is accepted") << "test root"
                                                       << "good" << QString() << 200;
    QTest::newRow("test root read from the environment") << "environment"
                                                         << "good" << QString() << 200;
    QTest::newRow("test root: an HTTP error after the handshake") << "test root"
                                                                  << "unavailable"
                                                                  << "403/qt 503/http" << 503;
    QTest::newRow("test root: a foreign CA's server is refused") << "test root"
                                                                 << "foreign"
                                                                 << "6/qt" << 0;
    QTest::newRow("built-in root only: the test server is refused") << "built-in"
                                                                    << "good"
                                                                    << "6/qt" << 0;
    QTest::newRow("foreign CA as the root: its server is accepted")
        << "foreign CA"
        << "foreign" << QString() << 200;
    // Together with the row above, this shows that the configured root decides: the same two
    // servers swap roles once the foreign CA takes the test root's place.
    QTest::newRow("foreign CA as the root: the test root's server is refused") << "foreign CA"
                                                                               << "good"
                                                                               << "6/qt" << 0;
}

void TlsTrustTest::managerTrust()
{
    QFETCH(QString, source);
    QFETCH(QString, server);
    QFETCH(QString, errors);
    QFETCH(int, statusCode);

    trust(source);
    HttpRequestManager manager;
    LogCapture log(LogCapture::PassOn);
    auto *request = new HttpRequest;
    request->setMethod("GET")->setUrl(m_servers.url(server, QStringLiteral("/api/version")));
    const RequestResult result = runRequest(manager, request, false, kTlsWaitMs);
    // One finish is expected whatever the outcome, be it success, an HTTP error or a refused
    // handshake.
    QCOMPARE(result.finishedCount, 1);
    QCOMPARE(result.errorCodes(), errors);
    QCOMPARE(result.statusCode, statusCode);
    // Derived from the expected errors, so the log is checked both ways: the "6/qt" rows must log
    // the TLS error, and the 200 and 503 rows must not.
    const bool refused = errors == QLatin1String("6/qt");
    QCOMPARE(log.contains(QStringLiteral("QNetworkReply::sslError:")), refused);
    if (statusCode == 200)
        QCOMPARE(result.content, QByteArray(R"({"version":"test"})"));
}

// With two attempts allowed, the failed first one must stay inside the queue: the caller sees one
// finish and one error. The retry shows only in the log, where four lines naming the error are
// expected for the two attempts.
void TlsTrustTest::refusedHandshakeIsRetried()
{
    trust(QStringLiteral("test root"));
    dwel::network::RetryRequestQueue queue;
    queue.setFailDelay(50);
    HttpRequestManager manager;
    manager.setQueue(&queue);
    manager.setOnline(true);
    manager.setReady(true);

    LogCapture log(LogCapture::PassOn);
    auto *request = new HttpRequest;
    request->setMethod("GET")->setUrl(
        m_servers.url(QStringLiteral("foreign"), QStringLiteral("/")));
    request->setMaxAttempts(2);
    const RequestResult result = runRequest(manager, request, true, kTlsWaitMs);
    QCOMPARE(result.finishedCount, 1);
    QCOMPARE(result.errorCodes(), QStringLiteral("6/qt"));
    QCOMPARE(log.lines().filter(QStringLiteral("SslHandshakeFailedError")).size(), 4);
}

void TlsTrustTest::processDefaultStaysAsItIs()
{
    trust(QStringLiteral("test root"));
    HttpRequestManager manager;
    auto *request = new HttpRequest;
    request->setMethod("GET")->setUrl(
        m_servers.url(QStringLiteral("good"), QStringLiteral("/api/version")));
    // This success shows that the test root is in force. Without it, the checks below would also
    // pass if the root had never been set.
    QCOMPARE(runRequest(manager, request, false, kTlsWaitMs).statusCode, 200);

    const QList<QSslCertificate> root = QSslCertificate::fromData(m_servers.rootCaPem());
    // Guards the call to first() below, which needs a list that is not empty.
    QCOMPARE(root.size(), 1);
    QVERIFY(!QSslConfiguration::defaultConfiguration().caCertificates().contains(root.first()));

    // Other connections of the process do not trust the test root.
    QNetworkAccessManager plain;
    QNetworkReply *reply = plain.get(
        QNetworkRequest(m_servers.url(QStringLiteral("good"), QStringLiteral("/api/version"))));
    // The reply finishes from the event loop, which does not run before wait(), so a spy attached
    // after get() still sees the signal.
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(kTlsWaitMs));
    QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
    reply->deleteLater();
}

// The status travels as an int, so the enum needs no metatype for the data table. Only the foreign
// CA row expects a logged TLS error; the two Offline rows fail without a certificate to judge.
void TlsTrustTest::monitorTrust_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("tlsErrorLogged");

    QTest::newRow("trusted server") << "good" << static_cast<int>(NetworkMonitor::Online) << false;
    // A failed handshake still reached the server.
    QTest::newRow("foreign CA") << "foreign" << static_cast<int>(NetworkMonitor::Online) << true;
    QTest::newRow("closed port") << "closed" << static_cast<int>(NetworkMonitor::Offline) << false;
    QTest::newRow("no TLS answer")
        << "silent" << static_cast<int>(NetworkMonitor::Offline) << false;
}

void TlsTrustTest::monitorTrust()
{
    QFETCH(QString, server);
    QFETCH(int, status);
    QFETCH(bool, tlsErrorLogged);

    trust(QStringLiteral("test root"));
    LogCapture log(LogCapture::PassOn);
    UrlNetworkMonitor monitor;
    monitor.setUrl(m_servers.url(server, QStringLiteral("/api/version")));
    QSignalSpy statusSpy(&monitor, &NetworkMonitor::statusChanged);
    QSignalSpy errorSpy(&monitor, &UrlNetworkMonitor::error);
    monitor.start();
    // Either signal ends the wait. A monitor starts Offline, so the rows that expect Offline see
    // no statusChanged and would run into the time limit if error() were not counted too.
    QTRY_VERIFY_WITH_TIMEOUT(statusSpy.count() + errorSpy.count() > 0, kTlsWaitMs);
    monitor.stop();
    QCOMPARE(static_cast<int>(monitor.status()), status);
    QCOMPARE(log.contains(QStringLiteral("NetworkMonitor QSslError:")), tlsErrorLogged);
}

VORLANE_TEST_MAIN(TlsTrustTest)
#include "TlsTrustTest.moc"
