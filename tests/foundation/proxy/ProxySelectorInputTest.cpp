// What the selector reads and writes: its files, the provider's list in good and bad
// shape, the sources it accepts addresses from, and what reaches the log.

#include "SelectorHarness.h"
#include "support/TestMain.h"

#include <QDir>

using namespace Qt::StringLiterals;
using client_proxy::ProxySelector;

class ProxySelectorInputTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void filesHaveExactContents();
    void withoutStorageFolderNoFileIsTouched();
    void rootCaCopyIsNotTrusted();
    void badProviderListKeepsDefault_data();
    void badProviderListKeepsDefault();
    void onlyHttpsFromEverySource_data();
    void onlyHttpsFromEverySource();
    void candidatesAreCappedAndDeduplicated_data();
    void candidatesAreCappedAndDeduplicated();
    void logHoldsNoQueryOrUserInfo();

private:
    // Runs one pass and waits for its callback.
    bool runPass(ProxySelector &selector, PassWatcher &watcher);

    SelectorHarness m_harness;
};

void ProxySelectorInputTest::initTestCase()
{
    QString error;
    QVERIFY2(m_harness.start(&error), qPrintable(error));
}

void ProxySelectorInputTest::init()
{
    m_harness.reset();
}

void ProxySelectorInputTest::cleanup()
{
    m_harness.reportFailure();
}

bool ProxySelectorInputTest::runPass(ProxySelector &selector, PassWatcher &watcher)
{
    const int before = watcher.calls();
    selector.start(false);
    return watcher.waitForCalls(before + 1, SelectorHarness::passTimeout);
}

void ProxySelectorInputTest::filesHaveExactContents()
{
    const NginxTlsServers &servers = m_harness.servers();
    const QString folder = m_harness.storagePath() + u"/nested/cache"_s;
    QVERIFY(servers.setProviderList(R"({"proxies": []})"));

    ProxySelector selector;
    selector.setConfigStorageDirectory(folder.toStdString());
    auto content = [&](const char *name) {
        QFile file(folder + u'/' + QLatin1String(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    };
    QCOMPARE(content("rootCa"), servers.rootCaPem());
    QCOMPARE(content("rootCa"), QByteArray::fromStdString(dwel::network::rootCertificatePem()));

    selector.setProxyProviderAddress(servers.http("plain"));
    QCOMPARE(content("proxyProvider"), QByteArray::fromStdString(servers.http("plain")));
    QCOMPARE(selector.proxyProviderAddress(), servers.http("plain"));

    selector.setAdditionalServerAddresses({servers.https("unavailable"), servers.https("good")});
    QCOMPARE(content("proxies.list"),
             QByteArray::fromStdString(servers.https("unavailable") + '\n' + servers.https("good")
                                       + '\n'));

    QCOMPARE(selector.readStoredProxyAddress(), std::string());
    QVERIFY(m_harness.log().contains(u"connection file does not exist"_s));

    PassWatcher watcher;
    selector.setProxyCheckCallback(watcher.callback());
    QVERIFY(runPass(selector, watcher));
    QVERIFY(m_harness.log().contains(u"testing connection to: "_s
                                     + QString::fromStdString(servers.https("unavailable"))));
    QCOMPARE(content("connection"), QByteArray::fromStdString(servers.https("good")));
    QCOMPARE(selector.readStoredProxyAddress(), servers.https("good"));

    // Every call writes the whole file again.
    selector.setProxyProviderAddress("http://127.0.0.1:1");
    QCOMPARE(content("proxyProvider"), QByteArray("http://127.0.0.1:1"));
    selector.setAdditionalServerAddresses({});
    QCOMPARE(content("proxies.list"), QByteArray());
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
             QStringList({u"connection"_s, u"proxies.list"_s, u"proxyProvider"_s, u"rootCa"_s}));
}

void ProxySelectorInputTest::withoutStorageFolderNoFileIsTouched()
{
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_harness.storagePath()));

    ProxySelector selector;
    selector.setProxyProviderAddress(m_harness.servers().http("plain"));
    selector.setAdditionalServerAddresses({m_harness.servers().https("good")});
    QCOMPARE(selector.readStoredProxyAddress(), std::string());
    QCOMPARE(selector.proxyProviderAddress(), std::string());
    QVERIFY(m_harness.log().contains(u"failed to open proxy provider file for writing"_s));
    QVERIFY(
        m_harness.log().contains(u"readStoredProxyAddress() - configStorageDirectory is empty"_s));
    QVERIFY(QDir::setCurrent(previous));
    QCOMPARE(QDir(m_harness.storagePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

void ProxySelectorInputTest::rootCaCopyIsNotTrusted()
{
    const NginxTlsServers &servers = m_harness.servers();
    PassWatcher watcher;
    // The foreign server is the only candidate: a pass that stopped at the first winner could
    // otherwise end before its connection is refused.
    auto selector = m_harness.makeSelector({std::string(), servers.https("foreign"), {}}, watcher);

    // Whoever can write the cache folder cannot add a trusted authority.
    QFile rootCa(m_harness.filePath("rootCa"));
    QVERIFY(rootCa.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QVERIFY(rootCa.write(servers.foreignCaPem()) > 0);
    rootCa.close();

    QVERIFY(runPass(*selector, watcher));
    QVERIFY(selector->proxyAddress() != servers.https("foreign"));
    QVERIFY(m_harness.log().contains(u"connection failed for: "_s
                                     + QString::fromStdString(servers.https("foreign"))));
}

void ProxySelectorInputTest::badProviderListKeepsDefault_data()
{
    QTest::addColumn<QString>("provider");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("logged");
    QTest::addColumn<int>("candidates");

    const QString plain = u"http://127.0.0.1:{plain}"_s;
    QTest::newRow("malformed JSON")
        << plain << QByteArray(R"({"proxies": [)") << u"proxy list is not valid JSON"_s << 1;
    QTest::newRow("not JSON") << plain << QByteArray("<html>502 Bad Gateway</html>")
                              << u"proxy list is not valid JSON"_s << 1;
    QTest::newRow("empty body") << plain << QByteArray() << u"proxy list is not valid JSON"_s << 1;
    QTest::newRow("proxies not an array")
        << plain << QByteArray(R"({"proxies": {"proxy_address": "https://localhost:{good}"}})")
        << uR"(proxy list has no "proxies" array)"_s << 1;
    QTest::newRow("root is an array")
        << plain << QByteArray(R"([{"proxy_address": "https://localhost:{good}"}])")
        << uR"(proxy list has no "proxies" array)"_s << 1;
    QTest::newRow("entries without proxy_address")
        << plain << QByteArray(R"({"proxies": [{"address": "https://localhost:{good}"}, 7,
                          "https://localhost:{good}", {"proxy_address": 5}, null]})")
        << uR"(proxy entry 4 has no "proxy_address" string)"_s << 1;
    QByteArray huge = R"({"proxies": [)";
    for (int i = 0; huge.size() <= 1100 * 1024; ++i) // still over 1 MiB once expanded
        huge += R"({"proxy_address": "https://localhost:{good}/)" + QByteArray::number(i)
            + R"("}, )";
    huge += R"({"proxy_address": "https://localhost:{good}"}]})";
    QTest::newRow("body over the size limit")
        << plain << huge << u"proxy list body exceeds 1048576 bytes, ignoring it"_s << 1;
    QTest::newRow("deeply nested")
        << plain << QByteArray(100000, '[') << u"proxy list is not valid JSON"_s << 1;
    QTest::newRow("comments are allowed")
        << plain
        << QByteArray("// list\n{\"proxies\": [/* one */ {\"proxy_address\": "
                      "\"https://127.0.0.1:{unavailable}\"}]}")
        << u"adding proxy from list: https://127.0.0.1:{unavailable}"_s << 2;
    QTest::newRow("provider answers 404")
        << u"http://127.0.0.1:{plain}/missing"_s << QByteArray() << u"HTTP request failed"_s << 1;
    QTest::newRow("provider refuses connections")
        << u"http://127.0.0.1:{closed}"_s << QByteArray() << u"Poco exception caught"_s << 1;
    QTest::newRow("provider address not a URI")
        << u"http://[127.0.0.1"_s << QByteArray() << u"Poco exception caught"_s << 1;
    QTest::newRow("provider speaks TLS")
        << u"https://127.0.0.1:{good}"_s << QByteArray(R"({"proxies": []})")
        << u"found 0 proxies in list"_s << 1;
}

void ProxySelectorInputTest::badProviderListKeepsDefault()
{
    QFETCH(QString, provider);
    QFETCH(QByteArray, body);
    QFETCH(QString, logged);
    QFETCH(int, candidates);
    const NginxTlsServers &servers = m_harness.servers();
    QVERIFY(servers.setProviderList(servers.expand(QString::fromUtf8(body)).toUtf8()));

    PassWatcher watcher;
    auto selector = m_harness.makeSelector(
        {servers.expand(provider).toStdString(), servers.https("good"), {}}, watcher);
    QVERIFY(runPass(*selector, watcher));

    QVERIFY2(m_harness.log().contains(servers.expand(logged)), qPrintable(logged));
    QVERIFY(m_harness.log().contains(u"total addresses to test: "_s + QString::number(candidates)));
    QCOMPARE(selector->proxyAddress(), servers.https("good"));
}

void ProxySelectorInputTest::onlyHttpsFromEverySource_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("defaultAddress");
    QTest::addColumn<QStringList>("local");

    const QString plain = u"http://127.0.0.1:{plain}"_s;
    QTest::newRow("provider list") << QStringList {plain} << QString() << QStringList();
    QTest::newRow("default server") << QStringList() << plain << QStringList();
    QTest::newRow("proxies.list") << QStringList() << QString() << QStringList {plain};
    QTest::newRow("other schemes")
        << QStringList {u"ftp://127.0.0.1:{plain}"_s} << u"127.0.0.1:{plain}"_s
        << QStringList {u"HTTP://127.0.0.1:{plain}"_s};
}

void ProxySelectorInputTest::onlyHttpsFromEverySource()
{
    QFETCH(QStringList, listed);
    QFETCH(QString, defaultAddress);
    QFETCH(QStringList, local);
    const NginxTlsServers &servers = m_harness.servers();
    QVERIFY(servers.setProviderList(m_harness.providerList(listed)));

    PassWatcher watcher;
    auto selector = m_harness.makeSelector({servers.http("plain"),
                                            servers.expand(defaultAddress).toStdString(),
                                            m_harness.addresses(local)},
                                           watcher);
    QVERIFY(runPass(*selector, watcher));

    // The plain server answers 200 on /api/version: only the scheme keeps it out.
    QVERIFY(m_harness.log().contains(u"skipping address that is not https: "_s));
    QVERIFY(m_harness.log().contains(u"total addresses to test: 0"_s));
    QCOMPARE(selector->proxyAddress(), std::string());
    QVERIFY(!QFile::exists(m_harness.filePath("connection")));
}

void ProxySelectorInputTest::candidatesAreCappedAndDeduplicated_data()
{
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("local");
    QTest::addColumn<int>("candidates");
    QTest::addColumn<QStringList>("logged");

    QStringList many;
    for (int i = 0; i < 100; ++i)
        many << u"https://127.0.0.1:{closed}/p%1"_s.arg(i);
    QStringList moreLocal;
    for (int i = 0; i < 10; ++i)
        moreLocal << u"https://127.0.0.1:{closed}/q%1"_s.arg(i);
    QTest::newRow("long lists")
        << many << moreLocal << 32
        << QStringList {
               u"proxy list limit of 24 reached, skipping the rest"_s,
               u"candidate limit of 32 reached, skipping: https://127.0.0.1:{closed}/q7"_s};
    QTest::newRow("duplicates")
        << QStringList {u"https://127.0.0.1:{unavailable}"_s, u"https://127.0.0.1:{unavailable}"_s,
                        u"https://127.0.0.1:{good}"_s}
        << QStringList {u"https://127.0.0.1:{unavailable}"_s} << 2
        << QStringList {u"skipping duplicate address: https://127.0.0.1:{unavailable}"_s,
                        u"skipping duplicate address: https://127.0.0.1:{good}"_s};
}

void ProxySelectorInputTest::candidatesAreCappedAndDeduplicated()
{
    QFETCH(QStringList, listed);
    QFETCH(QStringList, local);
    QFETCH(int, candidates);
    QFETCH(QStringList, logged);
    const NginxTlsServers &servers = m_harness.servers();
    QVERIFY(servers.setProviderList(m_harness.providerList(listed)));

    PassWatcher watcher;
    auto selector = m_harness.makeSelector(
        {servers.http("plain"), servers.https("good"), m_harness.addresses(local)}, watcher);
    QVERIFY(runPass(*selector, watcher));

    for (const QString &line : logged)
        QVERIFY2(m_harness.log().contains(servers.expand(line)), qPrintable(line));
    QVERIFY(m_harness.log().contains(u"total addresses to test: "_s + QString::number(candidates)));
    QCOMPARE(m_harness.log().matching(u"testing connection to: "_s).size(), candidates);
    QCOMPARE(selector->proxyAddress(), servers.https("good"));
}

void ProxySelectorInputTest::logHoldsNoQueryOrUserInfo()
{
    const NginxTlsServers &servers = m_harness.servers();
    QVERIFY(servers.setProviderList(
        m_harness.providerList({u"https://127.0.0.1:{unavailable}/?key=SECRET1"_s,
                                u"https://user:SECRET2@127.0.0.1:{closed}"_s})));
    const std::string provider = servers.http("plain") + "/?token=SECRET3#SECRET4";

    PassWatcher watcher;
    auto selector = m_harness.makeSelector({servers.http("plain"),
                                            servers.https("unavailable") + "?session=SECRET5",
                                            {"https://127.0.0.1:1/path?SECRET6"}},
                                           watcher);
    QVERIFY(runPass(*selector, watcher));
    selector->setProxyProviderAddress(provider);
    QVERIFY(runPass(*selector, watcher));

    QVERIFY(m_harness.log().contains(u"testing connection to: https://127.0.0.1:1/path"_s));
    QVERIFY(m_harness.log().contains(u"fetching proxy list from: "_s
                                     + QString::fromStdString(servers.http("plain")) + u"/"_s));
    const QStringList leaked = m_harness.log().matching(u"SECRET"_s);
    QVERIFY2(leaked.isEmpty(), qPrintable(leaked.join(u'\n')));
}

VORLANE_TEST_MAIN(ProxySelectorInputTest)
#include "ProxySelectorInputTest.moc"
