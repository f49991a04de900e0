#pragma once

#include "api/ClientAccount.h"

#include <QString>

#include <memory>

class Account;

// The account as the network layer sees it during a development run that names its server in
// the environment variable VORLANE_SERVER (a local stand-in whose port changes from run to
// run): the server address, the default address and the reachability probe come from that
// server whatever the account's provider and any stored proxy address say, everything else from
// the account. Nothing of the override is stored, so the
// account's file keeps its own addresses. The account is not owned.
class ServerOverrideAccount : public vorlane::ClientAccount
{
public:
    // Null when VORLANE_SERVER is not set.
    static std::unique_ptr<ServerOverrideAccount> fromEnvironment(Account *account);

    ServerOverrideAccount(Account *account, const QString &server);

    QString fixedServerAddress() const override { return m_server; }
    QString path(const QString &name) const override;
    QVariant config(const QString &key, const QVariant &defaultValue = {}) const override;
    QString networkProviderAddress() const override;
    void setNetworkProviderAddress(const QString &address) override;
    QString networkDefaultAddress() const override;
    void setNetworkDefaultAddress(const QString &address) override;
    QString wsLastMessageId() const override;
    void setWsLastMessageId(const QString &id) override;
    void setShortContactLink(const QString &link) override;
    void setDashboardLayout(const QString &layout) override;
    QString defaultLayout() const override;
    void setCompressionParameters(const QString &parameters) override;

private:
    Account *m_account;
    QString m_server;
};
