#pragma once

#include "PassWatcher.h"

#include "support/LogCapture.h"
#include "support/NginxTlsServers.h"

#include "foundation/network/RootCertificate.h"
#include "foundation/proxy/ProxySelector.h"
#include "foundation/proxy/SpdlogQtBridge.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <list>
#include <memory>
#include <string>

// What one selector is given before start().
struct SelectorSetup
{
    std::string provider; // empty: none
    std::string defaultAddress;
    std::list<std::string> local; // lines of proxies.list; empty: no file
};

// Shared by the selector tests: the servers, the captured log (which arrives through
// the spdlog bridge) and a fresh storage folder per test function.
class SelectorHarness
{
public:
    static constexpr std::chrono::seconds passTimeout {45};

    // Call from initTestCase: QtTest installs its own message handler before that.
    bool start(QString *error)
    {
        m_log = std::make_unique<LogCapture>();
        client_proxy::installSpdlogQtBridge();
        if (!m_servers.start(error))
            return false;
        dwel::network::setRootCertificatePem(m_servers.rootCaPem().toStdString());
        return true;
    }

    const NginxTlsServers &servers() const { return m_servers; }
    LogCapture &log() { return *m_log; }

    // A new storage folder, and the log cleared.
    void reset()
    {
        m_storage = std::make_unique<QTemporaryDir>();
        m_log->clear();
    }

    // Dumps the log when the current test failed.
    void reportFailure() const
    {
        if (QTest::currentTestFailed()) {
            std::fprintf(stderr, "captured log of the failed test:\n");
            m_log->dump();
        }
    }

    QString storagePath() const { return m_storage->path(); }
    QString filePath(const char *name) const
    {
        return m_storage->path() + QLatin1Char('/') + QLatin1String(name);
    }
    QByteArray fileContent(const char *name) const
    {
        QFile file(filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    std::unique_ptr<client_proxy::ProxySelector> makeSelector(const SelectorSetup &setup,
                                                              PassWatcher &watcher)
    {
        auto selector = std::make_unique<client_proxy::ProxySelector>();
        selector->setConfigStorageDirectory(storagePath().toStdString());
        selector->setProxyProviderAddress(setup.provider);
        selector->setDefaultServerAddress(setup.defaultAddress);
        if (!setup.local.empty())
            selector->setAdditionalServerAddresses(setup.local);
        selector->setProxyCheckCallback(watcher.callback());
        return selector;
    }

    // The address list of a table row: "{server}" placeholders, one address per entry.
    std::list<std::string> addresses(const QStringList &texts) const
    {
        std::list<std::string> list;
        for (const QString &text : texts)
            list.push_back(m_servers.expand(text).toStdString());
        return list;
    }

    // A provider list body naming the addresses.
    QByteArray providerList(const QStringList &texts) const
    {
        QByteArray body = "{\"proxies\": [";
        bool first = true;
        for (const std::string &address : addresses(texts)) {
            if (!first)
                body += ", ";
            first = false;
            body += "{\"proxy_address\": \"" + QByteArray::fromStdString(address) + "\"}";
        }
        return body + "]}";
    }

private:
    std::unique_ptr<LogCapture> m_log;
    NginxTlsServers m_servers;
    std::unique_ptr<QTemporaryDir> m_storage;
};
