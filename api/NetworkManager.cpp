#include "api/NetworkManager.h"

#include "api/ApiClient.h"
#include "api/ClientAccount.h"
#include "crypto/engine/CryptoEngine.h"
#include "foundation/logger/BoolText.h"
#include "foundation/network/NetworkRequest.h"
#include "foundation/network/RetryRequestQueue.h"
#include "foundation/network/UrlNetworkMonitor.h"

#include <QDir>
#include <QLoggingCategory>

namespace vorlane {

Q_LOGGING_CATEGORY(lcNetworkManager, "networkmanager")

namespace {

std::unique_ptr<CryptoEngine> loadedEngine(const ClientAccount &account, bool *hasKeys)
{
    auto engine = std::make_unique<CryptoEngine>();
    // Failures are the engine's to log.
    *hasKeys = engine->loadKeys(account.path(QStringLiteral("user.key")),
                                account.path(QStringLiteral("userpub.key")))
        && engine->loadCert(account.path(QStringLiteral("user.crt")));
    const QString pubkeys = account.path(QStringLiteral("pubkeys"));
    if (!pubkeys.isEmpty()) {
        QDir().mkpath(pubkeys);
        engine->loadPubkeys(pubkeys);
    }
    return engine;
}

} // namespace

NetworkManager::NetworkManager(ClientAccount *account, QObject *parent) : QObject(parent)
{
    qCDebug(lcNetworkManager) << "NetworkManager";
    m_engine = loadedEngine(*account, &m_hasKeys);
    m_api = new ApiClient(m_engine.get(), account, this);
    connect(m_api, &ApiClient::onlineChanged, this, &NetworkManager::onlineChanged);
    connect(m_api, &ApiClient::readyChanged, this, &NetworkManager::readyChanged);
    connect(m_api, &ApiClient::readyChanged, this, &NetworkManager::updateConnected);
    connect(m_api, &ApiClient::wsReconnectHackChanged, this, &NetworkManager::updateConnected);
    connect(m_api, &ApiClient::wsConnectedChanged, this, &NetworkManager::apiOnlineChanged);
    connect(m_api, &ApiClient::wsOfflineChanged, this, &NetworkManager::apiOfflineChanged);
    connect(m_api, &ApiClient::appNeedUpdate, this, &NetworkManager::appNeedUpdate);
    m_queue = new dwel::network::RetryRequestQueue(this);
    m_api->setQueue(m_queue);
}

NetworkManager::~NetworkManager()
{
    // Waiting requests end before the queue goes, and the client before the engine it points
    // to.
    m_closing = true;
    m_queue->clean();
    delete m_api;
}

void NetworkManager::send(dwel::network::Request *request, bool urgent)
{
    if (!request)
        return;
    if (m_closing) {
        qCDebug(lcNetworkManager) << "send: closing, dropped" << request;
        request->deleteLater();
        return;
    }
    if (urgent)
        request->setPriority(kUrgentPriority);
    m_api->send(request, true);
}

bool NetworkManager::isOnline() const
{
    return m_api->isOnline();
}

bool NetworkManager::isReady() const
{
    return m_api->isReady();
}

void NetworkManager::updateConnected()
{
    const bool connected = m_api->isReady() || m_api->wsReconnectHack();
    if (connected == m_connected)
        return;
    m_connected = connected;
    emit connectedChanged();
}

void NetworkManager::cleanQueue()
{
    m_queue->clean();
}

void NetworkManager::apiOnlineChanged()
{
    qCDebug(lcNetworkManager) << "apiOnlineChanged" << vorlane::boolText(m_api->getWsConnected());
    if (m_api->getWsConnected() && m_api->networkMonitor())
        m_api->stopNetworkMonitor();
}

void NetworkManager::apiOfflineChanged()
{
    qCDebug(lcNetworkManager) << "apiOfflineChanged" << vorlane::boolText(m_api->getWsConnected());
    if (m_api->getWsOffline() && !m_api->networkMonitor())
        m_api->startNetworkMonitor();
}

} // namespace vorlane
