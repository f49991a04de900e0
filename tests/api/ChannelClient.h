#pragma once

#include "MemoryAccount.h"
#include "StandInServer.h"
#include "api/ApiClient.h"
#include "api/NetworkManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <memory>

class EventServers;

// One account's network manager aimed at the servers of an EventServers: the default
// server address is nginx's, the proxy provider a refusing port, the network monitor
// probes the stand-in server's health call through nginx.
class ChannelClient
{
public:
    // Makes the account and its keys and the manager, with the channel's timings; the
    // default server is serverAddress, or nginx's plain-HTTP address when it is empty.
    bool create(const EventServers &servers, const vorlane::ApiClient::ChannelTimings &timings,
                QString *error, const QString &serverAddress = {});
    // Logs in and waits until the event channel is connected.
    bool connectChannel(QString *error);

    MemoryAccount &account() { return m_account; }
    vorlane::NetworkManager *manager() const { return m_manager.get(); }
    vorlane::ApiClient *api() const { return m_manager->api(); }
    // Destroys the manager, as the program's close does.
    void closeManager() { m_manager.reset(); }

private:
    MemoryAccount m_account;
    std::unique_ptr<vorlane::NetworkManager> m_manager;
};
