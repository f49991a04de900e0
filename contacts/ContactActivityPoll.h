#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QTimer;

namespace vorlane {

// When the contact activity poll asks the server for the contacts' last activity: within
// kSoonMs of a start, then kIntervalMs after each answer. A step runs only while device sync has
// left nothing to wait for; it is skipped while the client is offline or else while no window of
// the application is active, and the wait starts again. A step skipped offline makes the next
// reconnect of the event channel poll within kSoonMs, one skipped without an active window the
// next activation of one. While a request is on its way no step is due, so at most one is in
// flight. The key hashes come from the known contacts (contactId to pkHash), filled at the start
// and following the contacts table's inserts and removals.
//
// The owner sends the request on due() and calls answered() when its answer came, whatever it
// held. GUI thread.
class ContactActivityPoll : public QObject
{
    Q_OBJECT
public:
    static constexpr int kSoonMs = 100;
    static constexpr int kIntervalMs = 30000;

    // syncDone: device sync has left nothing to wait for; online: the API client is online.
    ContactActivityPoll(std::function<bool()> syncDone, std::function<bool()> online,
                        QObject *parent = nullptr);

    // Takes the stored contacts and polls within kSoonMs.
    void start(const QHash<qint64, QString> &contacts);
    // A contact already known keeps its key hash.
    void addContact(qint64 contactId, const QString &pkHash);
    void removeContact(qint64 contactId);

    void setWindowActive(bool active);
    // For a reconnect of the event channel: true when a step was skipped offline, and the poll
    // then runs within kSoonMs; false, changing nothing, otherwise or while sync is not done.
    bool resumeAfterReconnect();
    // The answer to the last due() came: the next step in kIntervalMs.
    void answered();

    // One step of the poll, as the timer runs it.
    void step();
    // The wait before the next step in ms; -1 when none is due.
    int pendingWaitMs() const;

signals:
    // A poll request is due for these key hashes (in the known contacts' order).
    void due(const QList<QString> &pkHashes);

private:
    std::function<bool()> m_syncDone;
    std::function<bool()> m_online;
    QTimer *m_timer;
    QHash<qint64, QString> m_knownContacts;
    bool m_windowActive = true;
    bool m_updateOnReconnect = false;
    bool m_updateOnFocus = false;
};

} // namespace vorlane
