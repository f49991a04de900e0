#pragma once

#include "api/SyncStatus.h"

#include <QObject>

#include <functional>

namespace vorlane {

class ApiClient;

// What runs after every login and every reconnect of the event channel: for a desktop whose
// device link is finished or completed, and for one whose account is its own (a main device,
// or a desktop not linked to one), all groups are loaded, then messages are fetched, then
// service messages, and then the API client's request queue is released; a completed link and
// an own account go on to queue the sending of pending files, messages and service messages
// and to load the group calls and the unsent call reports. A desktop that is being linked
// fetches nothing: its queue is released and the sending of messages and files is queued.
//
// The sequence drives the managers through stepWanted() and learns the end of a step
// through groupsLoaded(), messagesFetched() and signalMessagesFetched(); the messenger
// connects both sides to the managers. Each wait is a one-shot link made by the step before
// it, so two reconnects before the groups arrive run the message fetch twice, and a fetch
// that ends without its finished signal leaves the sequence waiting until the next login or
// reconnect. A drop of the event channel removes every pending link.
//
// The sync status is read through the function given at construction, each time a decision
// needs it. The client is not owned and must outlive the sequence. GUI thread only.
class ConnectionSequence : public QObject
{
    Q_OBJECT

public:
    // The calls the sequence wants of the managers, named after them.
    enum Step {
        LoadGroups, // GroupManager::loadGroups(true, QString())
        FetchMessages, // MessageManager::getMessages(false, true)
        FetchSignalMessages, // MessageManager::getMessages(true, true)
        SyncMessages,
        SyncFileMessages,
        SyncSignalMessages,
        LoadGroupCalls, // CallManager::loadGroupCalls(QString())
        CheckUnsentCallReports,
    };
    Q_ENUM(Step)

    // The sync manager's status, the one the API client's login reads too.
    using SyncStatusSource = std::function<SyncStatus()>;
    // Whether the account's history may be loaded from the server: a main device, a completed
    // link or a desktop with an account of its own (the sync manager's isSyncSettled()).
    using SettledSource = std::function<bool()>;

    // Sets the request queue ready unless the link is completed: a linked desktop holds its
    // ordinary requests until the sequence ends, one that is not linked yet may send its
    // linking requests at once.
    ConnectionSequence(ApiClient *api, SyncStatusSource syncStatus, SettledSource settled,
                       QObject *parent = nullptr);

public slots:
    void onLoggedIn();
    void onReconnected();
    void onConnectedChanged();

    // The ends of the steps, from GroupManager::groupsLoaded,
    // MessageManager::getMessagesFinished and MessageManager::getSignalingMessagesFinished.
    void groupsLoaded();
    void messagesFetched();
    void signalMessagesFetched();

signals:
    // Emitted at once for the fetch steps and from the event loop, in the order they were
    // queued, for the sending and call steps.
    void stepWanted(vorlane::ConnectionSequence::Step step);

private:
    void loadMessages();
    void loadSignalMessages();
    void finalizeConnection();
    void queueStep(Step step);
    // Runs step once for every link that waited for it; links made meanwhile wait on.
    static void runLinks(int *links, const std::function<void()> &step);

    ApiClient *m_api;
    SyncStatusSource m_syncStatus;
    SettledSource m_settled;
    int m_waitingForGroups = 0;
    int m_waitingForMessages = 0;
    int m_waitingForSignalMessages = 0;
};

} // namespace vorlane
