// Connectivity of ApiClient: the server address, the proxy selector, the online state and
// the network monitor, and URLs moved onto the chosen server.
#include "api/ApiClient.h"

#include "api/ApiLogging.h"
#include "api/ClientAccount.h"
#include "api/ProviderChoice.h"
#include "api/ServerAddresses.h"
#include "foundation/logger/BoolText.h"
#include "foundation/network/UrlNetworkMonitor.h"
#include "foundation/proxy/ProxySelector.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <QWebSocket>

namespace vorlane {

namespace {

const QString kNetworkUrlKey = QStringLiteral("network.url");
const QString kMonitorUrlKey = QStringLiteral("network.monitor.url");

QString text(const std::string &value)
{
    return QString::fromStdString(value);
}

std::string utf8(const QString &value)
{
    return value.toUtf8().toStdString();
}

QString hostOf(const QString &address)
{
    return QUrl(address).host();
}

} // namespace

void ApiClient::chooseAddresses()
{
    const QString fixed = m_account->fixedServerAddress();
    if (!fixed.isEmpty()) {
        // Whatever the account holds, damaged or not: no provider, no stored proxy address.
        m_serverUrl = fixed;
        qCDebug(lcApiClient).noquote() << "url:" << m_serverUrl << "(fixed)";
        startNetworkMonitor();
        return;
    }
    const ProviderChoice choice = ProviderChoice::choose(
        m_account->config(kNetworkUrlKey).toString(), m_account->networkProviderAddress(),
        m_account->networkDefaultAddress());
    const QString &provider = choice.provider;
    const QString &defaultAddress = choice.defaultAddress;
    if (choice.builtIn) {
        m_account->setNetworkProviderAddress(provider);
        m_account->setNetworkDefaultAddress(defaultAddress);
    }
    setupProxySelector(provider, defaultAddress);
    const QString stored = text(m_proxySelector->readStoredProxyAddress());
    m_serverUrl = stored.isEmpty() ? defaultAddress : stored;
    qCDebug(lcApiClient).noquote() << "providerAddress:" << provider;
    qCDebug(lcApiClient).noquote() << "defaultAddress:" << defaultAddress;
    qCDebug(lcApiClient).noquote() << "proxyAddress:" << stored;
    qCDebug(lcApiClient).noquote() << "url:" << m_serverUrl;
    startNetworkMonitor();
}

void ApiClient::setupProxySelector(const QString &provider, const QString &defaultAddress)
{
    qCDebug(lcApiClient).noquote() << "setupProxySelector" << provider << defaultAddress;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (m_proxySelector) {
        // The old pass may still run; it must not overwrite the new selector's result.
        m_proxySelector->setProxyCheckCallback([] {});
        m_detachedSelectors.push_back(std::move(m_proxySelector));
        QDir dir(folder);
        QFile::remove(dir.filePath(QStringLiteral("connection")));
        QFile::remove(dir.filePath(QStringLiteral("proxyProvider")));
    }
    m_proxySelector = std::make_unique<client_proxy::ProxySelector>();
    qCDebug(lcApiClient).noquote()
        << "setupProxySelector"
        << "Setting proxy selector config storage directory to:" << folder;
    m_proxySelector->setConfigStorageDirectory(utf8(folder));
    m_proxySelector->setProxyProviderAddress(utf8(provider));
    m_proxySelector->setDefaultServerAddress(utf8(defaultAddress));
    // Runs on the selector's thread: hand the result over to ours.
    m_proxySelector->setProxyCheckCallback([this] {
        QMetaObject::invokeMethod(this, &ApiClient::onProxyChecked, Qt::QueuedConnection);
    });
    m_proxySelector->start(true);
}

void ApiClient::updateProxySelector()
{
    if (!m_account || !m_account->fixedServerAddress().isEmpty())
        return;
    const QString provider = m_account->networkProviderAddress();
    const QString defaultAddress = m_account->networkDefaultAddress();
    qCDebug(lcApiClient).noquote() << "updateProxySelector" << provider << defaultAddress;
    setupProxySelector(provider, defaultAddress);
}

void ApiClient::updateProxyAndLogin()
{
    if (m_proxySelector) {
        const QString address = selectedAddress();
        if (!address.isEmpty()) {
            storeSelectedAddress(address);
            qCDebug(lcApiClient).noquote() << "updateProxyAndLogin"
                                           << "Using proxy address:" << m_serverUrl;
        }
        m_proxySelector->start(true);
    }
    logIn();
}

QString ApiClient::selectedAddress() const
{
    return m_proxySelector ? text(m_proxySelector->proxyAddress()) : QString();
}

void ApiClient::storeSelectedAddress(const QString &address)
{
    m_serverUrl = address;
    m_longPollUrl = address;
}

void ApiClient::onProxyChecked()
{
    const QString address = selectedAddress();
    if (address.isEmpty()) {
        qCWarning(lcApiClient) << "Proxy address not received";
        return;
    }
    storeSelectedAddress(address);
    qCDebug(lcApiClient).noquote() << "Received proxy address:" << m_serverUrl;
    emit proxyReceived();
}

void ApiClient::setOnline(bool online)
{
    if (online) {
        const QString address = selectedAddress();
        if (!address.isEmpty())
            storeSelectedAddress(address);
    }
    dwel::network::HttpRequestManager::setOnline(online);
    qCDebug(lcApiClient) << "setOnline" << vorlane::boolText(online)
                         << vorlane::boolText(m_isLoggedIn) << vorlane::boolText(getWsConnected());
    if (!m_account)
        return;
    if (m_isLoggedIn && online && !getWsConnected())
        startLongPoll();
    else if (!online && !m_isLoggedIn && !m_networkMonitor)
        startLongPoll();
}

void ApiClient::startNetworkMonitor()
{
    QString url;
    const QString address = selectedAddress();
    if (!address.isEmpty()) {
        url = address + QStringLiteral("/api/version");
    } else if (m_account) {
        url = m_account->config(kMonitorUrlKey).toString();
        if (addresses::holds(url, addresses::dataCentreHost))
            url.replace(QString::fromLatin1(addresses::dataCentreHost),
                        hostOf(QString::fromLatin1(addresses::productionDefaultServer)));
    }
    qCDebug(lcApiClient).noquote()
        << "startNetworkMonitor" << QUrl(url).path() << static_cast<void *>(m_networkMonitor);
    if (m_networkMonitor) {
        m_networkMonitor->setUrl(QUrl(url));
        return;
    }
    m_networkMonitor = new dwel::network::UrlNetworkMonitor(this);
    m_networkMonitor->setUrl(QUrl(url));
    connect(m_networkMonitor, &dwel::network::NetworkMonitor::statusChanged, this,
            &ApiClient::onNetworkStatusChanged);
    connect(m_networkMonitor, &dwel::network::UrlNetworkMonitor::error, this,
            &ApiClient::startNetworkMonitor);
    m_networkMonitor->start();
}

void ApiClient::stopNetworkMonitor()
{
    qCDebug(lcApiClient) << "stopNetworkMonitor" << static_cast<void *>(m_networkMonitor);
    if (!m_networkMonitor)
        return;
    m_networkMonitor->stop();
    // A probe still running must not reach the client any more.
    disconnect(m_networkMonitor, nullptr, this, nullptr);
    m_networkMonitor->deleteLater();
    m_networkMonitor = nullptr;
}

void ApiClient::onNetworkStatusChanged()
{
    if (!m_networkMonitor)
        return;
    const bool reachable = m_networkMonitor->status() == dwel::network::NetworkMonitor::Online;
    qCDebug(lcApiClient) << "onNetworkStatusChanged" << m_networkMonitor->status();
    if (reachable) {
        clearNetworkCaches();
        if (m_isLoggedIn && m_socket) {
            m_wsReconnecting = true;
            resetLongPollSocket();
        }
    }
    setOnline(reachable);
}

QString ApiClient::selectedHost() const
{
    const QString address = selectedAddress();
    if (address.isEmpty())
        return hostOf(QString::fromLatin1(addresses::productionDefaultServer));
    const QString host = hostOf(address);
    return host.isEmpty() ? address : host;
}

QString ApiClient::getUpdateUrl(const QString &url) const
{
    QUrl parsed(url);
    if (addresses::holds(parsed.host(), addresses::contentDeliveryDomain))
        return url;
    parsed.setHost(selectedHost());
    return parsed.toString();
}

QString ApiClient::getApiUrl(const QString &url) const
{
    QUrl parsed(url);
    if (!selectedAddress().isEmpty()) {
        parsed.setHost(selectedHost());
    } else if (addresses::sameHost(parsed.host(), addresses::developmentHost)) {
        parsed.setHost(QString::fromLatin1(addresses::developmentApi));
    } else if (addresses::sameHost(parsed.host(), addresses::productionHost)) {
        parsed.setHost(hostOf(QString::fromLatin1(addresses::productionDefaultServer)));
    }
    return parsed.toString();
}

} // namespace vorlane
