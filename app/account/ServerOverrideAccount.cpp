#include "app/account/ServerOverrideAccount.h"

#include "app/account/Account.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcServerOverrideAccount, "serveroverrideaccount")

std::unique_ptr<ServerOverrideAccount> ServerOverrideAccount::fromEnvironment(Account *account)
{
    const QString server = qEnvironmentVariable("VORLANE_SERVER");
    if (server.isEmpty())
        return nullptr;
    qCInfo(lcServerOverrideAccount) << "Server from VORLANE_SERVER:" << server;
    return std::make_unique<ServerOverrideAccount>(account, server);
}

ServerOverrideAccount::ServerOverrideAccount(Account *account, const QString &server)
    : m_account(account), m_server(server)
{ }

QString ServerOverrideAccount::path(const QString &name) const
{
    return m_account->path(name);
}

QVariant ServerOverrideAccount::config(const QString &key, const QVariant &defaultValue) const
{
    if (key == QLatin1String("network.url"))
        return m_server;
    if (key == QLatin1String("network.monitor.url"))
        return m_server + QStringLiteral("/api/version");
    return m_account->config(key, defaultValue);
}

QString ServerOverrideAccount::networkProviderAddress() const
{
    return m_account->networkProviderAddress();
}

void ServerOverrideAccount::setNetworkProviderAddress(const QString &address)
{
    m_account->setNetworkProviderAddress(address);
}

QString ServerOverrideAccount::networkDefaultAddress() const
{
    return m_server;
}

void ServerOverrideAccount::setNetworkDefaultAddress(const QString &) { }

QString ServerOverrideAccount::wsLastMessageId() const
{
    return m_account->wsLastMessageId();
}

void ServerOverrideAccount::setWsLastMessageId(const QString &id)
{
    m_account->setWsLastMessageId(id);
}

void ServerOverrideAccount::setShortContactLink(const QString &link)
{
    m_account->setShortContactLink(link);
}

void ServerOverrideAccount::setDashboardLayout(const QString &layout)
{
    m_account->setDashboardLayout(layout);
}

QString ServerOverrideAccount::defaultLayout() const
{
    return m_account->defaultLayout();
}

void ServerOverrideAccount::setCompressionParameters(const QString &parameters)
{
    m_account->setCompressionParameters(parameters);
}
