// The client's server addresses, the proxy selector's stored address, the network
// monitor's URL and life, and URLs moved onto the chosen server. Everything stays on
// loopback: the provider and servers named here refuse connections.
#include "MemoryAccount.h"
#include "api/ApiClient.h"
#include "api/ProviderChoice.h"
#include "api/ServerAddresses.h"
#include "crypto/engine/CryptoEngine.h"
#include "foundation/network/UrlNetworkMonitor.h"
#include "support/LogCapture.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTcpServer>
#include <QWebSocket>
#include <QtTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int kConnectivityTimeoutMs = 20000;

QString cacheFile(const char *name)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))
        .filePath(QLatin1String(name));
}

bool writeCacheFile(const char *name, const QByteArray &content)
{
    QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::CacheLocation));
    QFile file(cacheFile(name));
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        && file.write(content) == content.size();
}

// A loopback port nothing listens on.
int closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

QString loopback(const char *scheme, int port)
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(port);
}

} // namespace

class ConnectivityTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void providerChoice_data();
    void providerChoice();
    void settingMatches_data();
    void settingMatches();
    void serverAddress_data();
    void serverAddress();
    void fixedServerWinsEveryChoice_data();
    void fixedServerWinsEveryChoice();
    void monitorUrl_data();
    void monitorUrl();
    void monitorErrorReaimsSameMonitor();
    void updateUrl_data();
    void updateUrl();
    void onlineWithoutLoginOpensNoChannel();
    void updateProxySelectorForgetsStoredAddress();
    void clientWithoutAccount();
    void quitStoresEventId_data();
    void quitStoresEventId();

private:
    // An account aimed at refusing loopback ports.
    void aimAtLoopback(MemoryAccount &account);
};

void ConnectivityTest::init()
{
    QFile::remove(cacheFile("connection"));
    QFile::remove(cacheFile("proxyProvider"));
}

void ConnectivityTest::aimAtLoopback(MemoryAccount &account)
{
    account.setNetworkProviderAddress(loopback("http", closedPort()));
    account.setNetworkDefaultAddress(loopback("https", closedPort()));
    account.setConfig(QStringLiteral("network.monitor.url"),
                      loopback("http", closedPort()) + QStringLiteral("/api/version"));
}

void ConnectivityTest::providerChoice_data()
{
    using namespace vorlane::addresses;
    QTest::addColumn<QString>("networkUrl");
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QString>("defaultAddress");
    QTest::addColumn<QString>("chosenProvider");
    QTest::addColumn<QString>("chosenDefault");
    QTest::addColumn<bool>("builtIn");

    const QString production = QString::fromLatin1(productionProvider);
    const QString productionDefault = QString::fromLatin1(productionDefaultServer);
    const QString development = QString::fromLatin1(developmentServer);
    const QString replaced
        = QStringLiteral("http://") + QLatin1String(replacedProvider) + QLatin1String(":80");

    QTest::newRow("first start") << QString() << QString() << QString() << production
                                 << productionDefault << true;
    QTest::newRow("first start, development host")
        << QStringLiteral("https://") + QLatin1String(developmentHost) + QLatin1String("/x")
        << QString() << QString() << QStringLiteral("http://") + development
        << QStringLiteral("https://") + development << true;
    QTest::newRow("replaced provider") << QString() << replaced << QStringLiteral("https://a.b")
                                       << production << productionDefault << true;
    QTest::newRow("own provider kept")
        << QString() << QStringLiteral("http://own.provider")
        << QStringLiteral("https://own.server") << QStringLiteral("http://own.provider")
        << QStringLiteral("https://own.server") << false;
    QTest::newRow("own provider, empty default kept")
        << QString() << QStringLiteral("http://own.provider") << QString()
        << QStringLiteral("http://own.provider") << QString() << false;
}

void ConnectivityTest::providerChoice()
{
    QFETCH(QString, networkUrl);
    QFETCH(QString, provider);
    QFETCH(QString, defaultAddress);
    const auto choice = vorlane::ProviderChoice::choose(networkUrl, provider, defaultAddress);
    QTEST(choice.provider, "chosenProvider");
    QTEST(choice.defaultAddress, "chosenDefault");
    QTEST(choice.builtIn, "builtIn");
}

void ConnectivityTest::settingMatches_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<bool>("holds");
    QTest::addColumn<bool>("sameHost");
    QTest::newRow("unset setting, address")
        << u"https://any.host/x"_s << QByteArray() << false << false;
    QTest::newRow("unset setting, empty host") << QString() << QByteArray() << false << false;
    QTest::newRow("host in an address")
        << u"https://dev.example/x"_s << QByteArray("dev.example") << true << false;
    QTest::newRow("the host itself")
        << u"dev.example"_s << QByteArray("dev.example") << true << true;
    QTest::newRow("another host") << u"prod.example"_s << QByteArray("dev.example") << false
                                  << false;
}

void ConnectivityTest::settingMatches()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, setting);
    QTEST(vorlane::addresses::holds(text, setting.constData()), "holds");
    QTEST(vorlane::addresses::sameHost(text, setting.constData()), "sameHost");
}

void ConnectivityTest::serverAddress_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<bool>("usesStored");

    QTest::newRow("no stored address") << QByteArray() << false;
    QTest::newRow("stored https address") << QByteArray("https://127.0.0.1:9") << true;
    // The selector takes only https addresses from its file.
    QTest::newRow("stored http address ignored") << QByteArray("http://127.0.0.1:9") << false;
}

void ConnectivityTest::serverAddress()
{
    QFETCH(QByteArray, stored);
    QFETCH(bool, usesStored);
    if (!stored.isEmpty())
        QVERIFY(writeCacheFile("connection", stored));
    MemoryAccount account;
    aimAtLoopback(account);
    const QString provider = account.networkProviderAddress();
    vorlane::CryptoEngine engine;
    vorlane::ApiClient client(&engine, &account);

    QCOMPARE(client.serverUrl(),
             usesStored ? QString::fromLatin1(stored) : account.networkDefaultAddress());
    QCOMPARE(client.selectedAddress(), usesStored ? QString::fromLatin1(stored) : QString());
    // A provider of our own is left as it is.
    QCOMPARE(account.networkProviderAddress(), provider);
}

void ConnectivityTest::fixedServerWinsEveryChoice_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("empty provider") << QString() << QByteArray();
    QTest::newRow("own provider, stored proxy address")
        << QStringLiteral("http://127.0.0.1:1") << QByteArray("https://127.0.0.1:9");
}

void ConnectivityTest::fixedServerWinsEveryChoice()
{
    QFETCH(QString, provider);
    QFETCH(QByteArray, stored);
    if (!stored.isEmpty())
        QVERIFY(writeCacheFile("connection", stored));
    MemoryAccount account;
    aimAtLoopback(account);
    account.setNetworkProviderAddress(provider);
    const QString fixed = loopback("http", closedPort());
    account.setFixedServerAddress(fixed);
    vorlane::CryptoEngine engine;
    vorlane::ApiClient client(&engine, &account);
    QCOMPARE(client.serverUrl(), fixed);
    client.updateProxySelector();
    QCOMPARE(client.serverUrl(), fixed);
    QVERIFY(client.selectedAddress().isEmpty());
}

void ConnectivityTest::monitorUrl_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("configured");
    QTest::addColumn<QString>("expected");

    const QString dataCentre = QString::fromLatin1(vorlane::addresses::dataCentreHost);
    const QString production
        = QUrl(QString::fromLatin1(vorlane::addresses::productionDefaultServer)).host();
    const QString closed = loopback("http", closedPort());
    QTest::newRow("selected address wins")
        << QByteArray("https://127.0.0.1:9") << closed + QStringLiteral("/elsewhere")
        << QStringLiteral("https://127.0.0.1:9/api/version");
    QTest::newRow("configured url") << QByteArray() << closed + QStringLiteral("/api/version")
                                    << closed + QStringLiteral("/api/version");
    QTest::newRow("data-centre host replaced")
        << QByteArray() << closed + QLatin1Char('/') + dataCentre + QLatin1Char('/') + dataCentre
        << closed + QLatin1Char('/') + production + QLatin1Char('/') + production;
}

void ConnectivityTest::monitorUrl()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, configured);
    if (!stored.isEmpty())
        QVERIFY(writeCacheFile("connection", stored));
    MemoryAccount account;
    aimAtLoopback(account);
    account.setConfig(QStringLiteral("network.monitor.url"), configured);
    vorlane::CryptoEngine engine;
    vorlane::ApiClient client(&engine, &account);
    QVERIFY(client.networkMonitor());
    QTEST(client.networkMonitor()->url().toString(), "expected");
}

void ConnectivityTest::monitorErrorReaimsSameMonitor()
{
    MemoryAccount account;
    aimAtLoopback(account);
    vorlane::CryptoEngine engine;
    LogCapture log(LogCapture::PassOn);
    vorlane::ApiClient client(&engine, &account);
    auto *monitor = client.networkMonitor();
    QVERIFY(monitor);
    QSignalSpy errors(monitor, &dwel::network::UrlNetworkMonitor::error);
    // The first probe runs at once and is refused.
    QTRY_VERIFY_WITH_TIMEOUT(errors.count() >= 1, kConnectivityTimeoutMs);
    QCOMPARE(client.networkMonitor(), monitor);
    QCOMPARE(client.findChildren<dwel::network::UrlNetworkMonitor *>().size(), 1);
    QVERIFY(log.matching(QStringLiteral("startNetworkMonitor")).size() >= 2);
    QVERIFY(!client.isOnline());
}

void ConnectivityTest::updateUrl_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("update");
    QTest::addColumn<QString>("api");

    const QString cdn = QString::fromLatin1(vorlane::addresses::contentDeliveryDomain);
    const QString production
        = QUrl(QString::fromLatin1(vorlane::addresses::productionDefaultServer)).host();
    const QString productionHost = QString::fromLatin1(vorlane::addresses::productionHost);
    const QString developmentHost = QString::fromLatin1(vorlane::addresses::developmentHost);
    const QString developmentApi = QString::fromLatin1(vorlane::addresses::developmentApi);

    QTest::newRow("cdn unchanged")
        << QByteArray("https://127.0.0.1:9")
        << QStringLiteral("https://files.") + cdn + QLatin1String("/p.deb?x=1")
        << QStringLiteral("https://files.") + cdn + QLatin1String("/p.deb?x=1")
        << QStringLiteral("https://127.0.0.1/p.deb?x=1");
    // The selected address's host only: the URL keeps its own scheme, port, path and query.
    QTest::newRow("selected host, own port")
        << QByteArray("https://127.0.0.1:9") << QStringLiteral("http://dl.example.org:8080/a/b?v=2")
        << QStringLiteral("http://127.0.0.1:8080/a/b?v=2")
        << QStringLiteral("http://127.0.0.1:8080/a/b?v=2");
    QTest::newRow("nothing selected")
        << QByteArray() << QStringLiteral("https://dl.example.org/a")
        << QStringLiteral("https://") + production + QLatin1String("/a")
        << QStringLiteral("https://dl.example.org/a");
    QTest::newRow("production host, nothing selected")
        << QByteArray() << QStringLiteral("https://") + productionHost + QLatin1String("/v")
        << QStringLiteral("https://") + production + QLatin1String("/v")
        << QStringLiteral("https://") + production + QLatin1String("/v");
    QTest::newRow("development host, nothing selected")
        << QByteArray() << QStringLiteral("https://") + developmentHost + QLatin1String("/v")
        << QStringLiteral("https://") + production + QLatin1String("/v")
        << QStringLiteral("https://") + developmentApi + QLatin1String("/v");
}

void ConnectivityTest::updateUrl()
{
    QFETCH(QByteArray, stored);
    QFETCH(QString, url);
    if (!stored.isEmpty())
        QVERIFY(writeCacheFile("connection", stored));
    MemoryAccount account;
    aimAtLoopback(account);
    vorlane::CryptoEngine engine;
    vorlane::ApiClient client(&engine, &account);
    QTEST(client.getUpdateUrl(url), "update");
    QTEST(client.getApiUrl(url), "api");
}

void ConnectivityTest::onlineWithoutLoginOpensNoChannel()
{
    QVERIFY(writeCacheFile("connection", "https://127.0.0.1:9"));
    MemoryAccount account;
    aimAtLoopback(account);
    vorlane::CryptoEngine engine;
    vorlane::ApiClient client(&engine, &account);
    client.setServerUrl(account.networkDefaultAddress());
    QSignalSpy online(&client, &vorlane::ApiClient::onlineChanged);

    client.setOnline(true);
    QCOMPARE(online.count(), 1);
    // Going online takes the selected address, but opens nothing before login.
    QCOMPARE(client.serverUrl(), QStringLiteral("https://127.0.0.1:9"));
    QCOMPARE(client.longPollUrl(), QStringLiteral("https://127.0.0.1:9"));
    QVERIFY(client.findChildren<QWebSocket *>().isEmpty());
    QVERIFY(!client.getWsConnected());
}

void ConnectivityTest::updateProxySelectorForgetsStoredAddress()
{
    QVERIFY(writeCacheFile("connection", "https://127.0.0.1:9"));
    MemoryAccount account;
    aimAtLoopback(account);
    vorlane::CryptoEngine engine;
    vorlane::ApiClient client(&engine, &account);
    QCOMPARE(client.selectedAddress(), QStringLiteral("https://127.0.0.1:9"));

    client.updateProxySelector();
    QVERIFY(!QFile::exists(cacheFile("connection")));
    // Nothing on loopback answers, so nothing is selected; the address stays until then.
    QCOMPARE(client.selectedAddress(), QString());
    QCOMPARE(client.serverUrl(), QStringLiteral("https://127.0.0.1:9"));
}

void ConnectivityTest::clientWithoutAccount()
{
    vorlane::CryptoEngine engine;
    vorlane::ApiClient client(&engine);
    QVERIFY(!client.networkMonitor());
    QCOMPARE(client.serverUrl(), QString());
    QCOMPARE(client.selectedAddress(), QString());
    client.setOnline(true);
    QVERIFY(client.findChildren<QWebSocket *>().isEmpty());
}

void ConnectivityTest::quitStoresEventId_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("written");

    // Written back even when no event came in this run.
    QTest::newRow("loaded id written back") << "1700000000:5"
                                            << "1700000000:5";
    QTest::newRow("unbelievable id reset") << "4102444801:1"
                                           << "0:0";
    QTest::newRow("nothing stored") << QString() << "0:0";
}

void ConnectivityTest::quitStoresEventId()
{
    QFETCH(QString, stored);
    MemoryAccount account;
    aimAtLoopback(account);
    account.setWsLastMessageId(stored);
    vorlane::CryptoEngine engine;
    vorlane::ApiClient client(&engine, &account);
    QVERIFY(client.networkMonitor());
    // As the program connects it.
    connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &client,
            &vorlane::ApiClient::onAboutToQuit);

    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    QTEST(account.wsLastMessageId(), "written");
    QVERIFY(!client.networkMonitor());
}

VORLANE_TEST_MAIN(ConnectivityTest)
#include "ConnectivityTest.moc"
