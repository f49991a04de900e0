/*
 * Times the activity requests with a single-shot timer that is started again by hand. step()
 * either emits due() and leaves the timer stopped until answered(), or sets a flag for the reason
 * it was skipped and waits once more. setWindowActive and resumeAfterReconnect use up those flags
 * to cut the wait short.
 */
#include "contacts/ContactActivityPoll.h"

#include <QTimer>

#include <utility>

namespace vorlane {

ContactActivityPoll::ContactActivityPoll(std::function<bool()> syncDone,
                                         std::function<bool()> online, QObject *parent)
    : QObject(parent), m_syncDone(std::move(syncDone)), m_online(std::move(online)),
      m_timer(new QTimer(this))
{
    m_timer->setTimerType(Qt::VeryCoarseTimer);
    m_timer->setSingleShot(true);
    m_timer->setInterval(kIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &ContactActivityPoll::step);
}

void ContactActivityPoll::start(const QHash<qint64, QString> &contacts)
{
    m_knownContacts = contacts;
    m_timer->start(kSoonMs);
}

void ContactActivityPoll::addContact(qint64 contactId, const QString &pkHash)
{
    if (!m_knownContacts.contains(contactId))
        m_knownContacts.insert(contactId, pkHash);
}

void ContactActivityPoll::removeContact(qint64 contactId)
{
    m_knownContacts.remove(contactId);
}

void ContactActivityPoll::setWindowActive(bool active)
{
    m_windowActive = active;
    // If sync is not done the flag stays set, so a later activation can still bring the poll
    // forward.
    if (active && m_updateOnFocus && m_syncDone()) {
        m_timer->start(kSoonMs);
        m_updateOnFocus = false;
    }
}

bool ContactActivityPoll::resumeAfterReconnect()
{
    if (!m_syncDone() || !m_updateOnReconnect)
        return false;
    m_timer->start(kSoonMs);
    m_updateOnReconnect = false;
    return true;
}

void ContactActivityPoll::answered()
{
    m_timer->start(kIntervalMs);
}

void ContactActivityPoll::step()
{
    // Ends without starting the timer or setting a flag, so the poll rests until another call
    // starts the timer.
    if (!m_syncDone())
        return;
    if (!m_online()) {
        m_updateOnReconnect = true;
        m_timer->start(kIntervalMs);
        return;
    }
    if (!m_windowActive) {
        m_updateOnFocus = true;
        m_timer->start(kIntervalMs);
        return;
    }
    emit due(m_knownContacts.values());
}

int ContactActivityPoll::pendingWaitMs() const
{
    // start(ms) also replaces the timer's interval, so this is the full length of the current
    // wait, 100 or 30000, not the time left.
    return m_timer->isActive() ? m_timer->interval() : -1;
}

} // namespace vorlane
