/*
 * Keeps the account's settings in one map shared by the named accessors and config(). A layout
 * passed to setDashboardLayout() therefore reads back through config() under "dashboard.layout",
 * and setConfig() with "network.default" changes what networkDefaultAddress() returns. The fixed
 * server address is held apart from the map, and the key files go to the temporary folder through
 * path().
 */
#pragma once

#include "api/ClientAccount.h"

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

// An account for tests: its folder is a temporary one, its configuration a map.
class MemoryAccount : public vorlane::ClientAccount
{
public:
    bool isValid() const { return m_folder.isValid(); }
    void setFixedServerAddress(const QString &address) { m_fixedServer = address; }
    QString fixedServerAddress() const override { return m_fixedServer; }
    // Writes a fresh key pair and certificate as the account's key files.
    bool createKeys();
    void setConfig(const QString &key, const QVariant &value) { m_config.insert(key, value); }

    QString path(const QString &name) const override
    {
        return QDir(m_folder.path()).filePath(name);
    }
    // The default comes back only for a key that is not in the map; a stored empty value is
    // returned as it is.
    QVariant config(const QString &key, const QVariant &defaultValue) const override
    {
        return m_config.value(key, defaultValue);
    }
    QString networkProviderAddress() const override { return text("network.provider"); }
    void setNetworkProviderAddress(const QString &address) override
    {
        m_config.insert(QStringLiteral("network.provider"), address);
    }
    QString networkDefaultAddress() const override { return text("network.default"); }
    void setNetworkDefaultAddress(const QString &address) override
    {
        m_config.insert(QStringLiteral("network.default"), address);
    }
    QString wsLastMessageId() const override { return text("ws.lastMessageId"); }
    void setWsLastMessageId(const QString &id) override
    {
        m_config.insert(QStringLiteral("ws.lastMessageId"), id);
    }
    void setShortContactLink(const QString &link) override
    {
        m_config.insert(QStringLiteral("contact.shortLink"), link);
    }
    void setDashboardLayout(const QString &layout) override
    {
        m_config.insert(QStringLiteral("dashboard.layout"), layout);
    }
    QString defaultLayout() const override { return QStringLiteral("[{\"type\":\"default\"}]"); }
    void setCompressionParameters(const QString &parameters) override
    {
        m_config.insert(QStringLiteral("compression.parameters"), parameters);
    }

private:
    // A key that was not set gives an empty string, because an invalid QVariant converts to one.
    QString text(const char *key) const { return m_config.value(QLatin1String(key)).toString(); }

    // Deleted with its contents when the account is destroyed, so the key files do not outlive it.
    QTemporaryDir m_folder;
    QVariantMap m_config;
    QString m_fixedServer;
};
