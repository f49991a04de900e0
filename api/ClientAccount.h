#pragma once

#include <QString>
#include <QVariant>

namespace vorlane {

// What the API client and the network manager read and write of the account: its files
// and the few configuration keys of the connection. The application's Account provides
// it; tests give an in-memory one. Setters store only a changed value. Not owned by its
// users; it outlives them. GUI thread only.
class ClientAccount
{
public:
    virtual ~ClientAccount() = default;

    // The absolute path of a file or folder name inside the account folder.
    virtual QString path(const QString &name) const = 0;
    // A server that replaces every address choice (a development run's own server): no proxy
    // provider is asked and no stored proxy address is used. Empty for none.
    virtual QString fixedServerAddress() const { return {}; }
    // One configuration value; an unset key reads as defaultValue.
    virtual QVariant config(const QString &key, const QVariant &defaultValue = {}) const = 0;

    // "network.provider": the proxy-list provider's address.
    virtual QString networkProviderAddress() const = 0;
    virtual void setNetworkProviderAddress(const QString &address) = 0;
    // "network.default": the default server address.
    virtual QString networkDefaultAddress() const = 0;
    virtual void setNetworkDefaultAddress(const QString &address) = 0;
    // "ws.lastMessageId": the newest accepted event id, "time:tag".
    virtual QString wsLastMessageId() const = 0;
    virtual void setWsLastMessageId(const QString &id) = 0;
    // "contact.shortLink".
    virtual void setShortContactLink(const QString &link) = 0;
    // "dashboard.layout": the dashboard layout, a JSON array text.
    virtual void setDashboardLayout(const QString &layout) = 0;
    // The built-in dashboard layout, stored when the server names none.
    virtual QString defaultLayout() const = 0;
    // "compression.parameters": the media compression parameters, as the server sends them.
    virtual void setCompressionParameters(const QString &parameters) = 0;
};

} // namespace vorlane
