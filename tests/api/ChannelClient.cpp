#include "ChannelClient.h"

#include "support/EventServers.h"

#include <QDeadlineTimer>
#include <QTest>

namespace {

// Generous: login and the first probe on a loaded machine.
constexpr int kConnectTimeoutMs = 60000;

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QTest::qWait(50);
    return condition();
}

} // namespace

bool ChannelClient::create(const EventServers &servers,
                           const vorlane::ApiClient::ChannelTimings &timings, QString *error,
                           const QString &serverAddress)
{
    if (!m_account.createKeys()) {
        *error = QStringLiteral("cannot make the account keys");
        return false;
    }
    m_account.setNetworkProviderAddress(QStringLiteral("http://127.0.0.1:1"));
    m_account.setNetworkDefaultAddress(serverAddress.isEmpty() ? servers.url() : serverAddress);
    m_account.setConfig(QStringLiteral("network.monitor.url"),
                        servers.url() + QStringLiteral("/__control/health"));
    m_manager = std::make_unique<vorlane::NetworkManager>(&m_account);
    m_manager->api()->setChannelTimings(timings);
    return true;
}

bool ChannelClient::connectChannel(QString *error)
{
    api()->logIn();
    if (!waitFor([this] { return api()->isLoggedIn(); }, kConnectTimeoutMs)) {
        *error = QStringLiteral("no login");
        return false;
    }
    if (!waitFor([this] { return api()->getWsConnected(); }, kConnectTimeoutMs)) {
        *error = QStringLiteral("the event channel did not connect");
        return false;
    }
    return true;
}
