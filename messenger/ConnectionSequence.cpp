#include "messenger/ConnectionSequence.h"

#include "api/ApiClient.h"
#include "messenger/MessengerLogging.h"

#include <utility>

namespace vorlane {

ConnectionSequence::ConnectionSequence(ApiClient *api, SyncStatusSource syncStatus,
                                       SettledSource settled, QObject *parent)
    : QObject(parent), m_api(api), m_syncStatus(std::move(syncStatus)),
      m_settled(std::move(settled))
{
    m_api->setReady(m_syncStatus() != SyncStatus::Completed);
    connect(m_api, &ApiClient::loggedIn, this, &ConnectionSequence::onLoggedIn);
    connect(m_api, &ApiClient::wsReconnected, this, &ConnectionSequence::onReconnected);
    connect(m_api, &ApiClient::wsConnectedChanged, this, &ConnectionSequence::onConnectedChanged);
}

void ConnectionSequence::onLoggedIn()
{
    qCDebug(lcMessenger) << "onLoggedIn";
    onReconnected();
}

void ConnectionSequence::onReconnected()
{
    qCDebug(lcMessenger) << "onReconnected";
    // Linking under way: the account's history comes with the main device's snapshot. A
    // desktop with an account of its own fetches what arrived while it was away, or it would
    // wait for the next push to see it.
    if (m_syncStatus() < SyncStatus::Finished && !m_settled()) {
        m_api->setReady(true);
        queueStep(SyncMessages);
        queueStep(SyncFileMessages);
        return;
    }
    ++m_waitingForGroups;
    emit stepWanted(LoadGroups);
}

void ConnectionSequence::onConnectedChanged()
{
    if (m_api->getWsConnected())
        return;
    // A sequence cut by a drop stops where it is; the next reconnect starts a new one.
    m_waitingForGroups = 0;
    m_waitingForMessages = 0;
    m_waitingForSignalMessages = 0;
}

void ConnectionSequence::groupsLoaded()
{
    runLinks(&m_waitingForGroups, [this] { loadMessages(); });
}

void ConnectionSequence::messagesFetched()
{
    runLinks(&m_waitingForMessages, [this] { loadSignalMessages(); });
}

void ConnectionSequence::signalMessagesFetched()
{
    runLinks(&m_waitingForSignalMessages, [this] { finalizeConnection(); });
}

void ConnectionSequence::loadMessages()
{
    qCDebug(lcMessenger) << "loadMessages";
    ++m_waitingForMessages;
    emit stepWanted(FetchMessages);
}

void ConnectionSequence::loadSignalMessages()
{
    qCDebug(lcMessenger) << "loadSignalMessages";
    ++m_waitingForSignalMessages;
    emit stepWanted(FetchSignalMessages);
}

void ConnectionSequence::finalizeConnection()
{
    qCDebug(lcMessenger) << "finalizeConnection";
    m_api->setReady(true);
    if (!m_settled())
        return;
    for (Step step : {SyncFileMessages, SyncMessages, SyncSignalMessages, LoadGroupCalls,
                      CheckUnsentCallReports})
        queueStep(step);
}

void ConnectionSequence::queueStep(Step step)
{
    QMetaObject::invokeMethod(
        this, [this, step] { emit stepWanted(step); }, Qt::QueuedConnection);
}

void ConnectionSequence::runLinks(int *links, const std::function<void()> &step)
{
    // Like Qt's one-shot connections: each link fires once, and those made while the step
    // runs wait for the next signal.
    for (int pending = std::exchange(*links, 0); pending > 0; --pending)
        step();
}

} // namespace vorlane
