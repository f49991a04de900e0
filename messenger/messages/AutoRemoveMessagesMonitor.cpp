/*
 * Keeps one timer aimed at the stored message that expires first and deletes that message when its
 * time comes. Construction clears the overdue rows, then listens for inserts and makes the first
 * plan from the database. Each plan goes through planNextMessageRemoval and start; each timeout
 * either plans the same message again or tries the removal and asks the database for the next one.
 * The planned id and time, and the failed id with its retry delay, are the state shared between
 * these steps.
 */
#include "messenger/messages/AutoRemoveMessagesMonitor.h"

#include "database/DatabaseManager.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/message.qpb.h"

#include <QDateTime>
#include <QLoggingCategory>

#include <algorithm>

Q_LOGGING_CATEGORY(lcAutoRemove, "Messages.AutoRemoveMessagesMonitor")

namespace vorlane {

using dwel::persistor::ConditionUtil;
using dwel::persistor::OrderedColumn;
using dwel::persistor::QProtobufPersistObject;

namespace {

dwel::persistor::Condition expiring()
{
    return ConditionUtil::make(QStringLiteral("expiration"), qint64(-1), ConditionUtil::NotEqual);
}

} // namespace

AutoRemoveMessagesMonitor::AutoRemoveMessagesMonitor(DatabaseManager *db, QObject *parent)
    : QObject(parent), m_db(db)
{
    qCDebug(lcAutoRemove) << "AutoRemoveMessagesMonitor";
    // Since -1 is also less than the current time, this condition alone would match the messages
    // that never expire. It has to be joined by And with expiring() to spare them.
    const auto past = ConditionUtil::make(QStringLiteral("expiration"),
                                          QDateTime::currentMSecsSinceEpoch(), ConditionUtil::Less);
    const auto timed = expiring();
    m_db->wmessages()->remove(ConditionUtil::unionAll({&timed, &past}, ConditionUtil::And));
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AutoRemoveMessagesMonitor::onRemoveMessageTimeout);
    connect(m_db->messages().data(), &dwel::persistor::Persistor::inserted, this,
            &AutoRemoveMessagesMonitor::onNewMessagesInDB);
    scheduleNextMessageFromDb();
}

void AutoRemoveMessagesMonitor::scheduleNextMessageFromDb()
{
    const auto first
        = m_db->messages()->load(expiring(), {OrderedColumn(QStringLiteral("expiration"))}, 1, -1);
    if (first.isEmpty())
        return;
    const auto message = QProtobufPersistObject::cast<Proto::Message>(first.first());
    if (message)
        planNextMessageRemoval(message->messageId(), message->expiration());
}

void AutoRemoveMessagesMonitor::planNextMessageRemoval(qint64 messageId, qint64 expiration)
{
    // A timeout leaves the single-shot timer inactive, so planning from there passes this check. A
    // message skipped here is not lost: the load after the next removal finds it.
    if (m_timer.isActive() && m_nextExpiration <= expiration)
        return;
    m_nextExpiration = expiration;
    m_nextMessageId = messageId;
    const qint64 delay
        = std::max<qint64>(0, m_nextExpiration - QDateTime::currentMSecsSinceEpoch());
    qCDebug(lcAutoRemove) << "planNextMessageRemoval"
                          << "Message to remove:" << m_nextMessageId << "at:" << m_nextExpiration
                          << "delay:" << delay;
    start(delay);
}

void AutoRemoveMessagesMonitor::start(qint64 delay)
{
    // The same message first again means its removal failed: wait longer each time.
    if (m_nextMessageId == m_failedMessageId) {
        // For an overdue message that keeps failing, delay is 0 and the waits are 1000, 2000, 4000
        // ... 256000 ms, then 300000 ms each time.
        delay = std::max<qint64>(delay, m_retryDelayMs);
        m_retryDelayMs = std::min(m_retryDelayMs * 2, kMaxRetryMs);
    }
    // The cap comes before the cast: 60 days are 5,184,000,000 ms, which an int cannot hold.
    m_timer.start(int(std::min(delay, kMaxDelayMs)));
}

void AutoRemoveMessagesMonitor::onRemoveMessageTimeout()
{
    // A coarse timer may also fire slightly early, and this check keeps the message until its time
    // has really come.
    if (m_nextExpiration > QDateTime::currentMSecsSinceEpoch()) {
        // A capped delay ran out before the message's time: aim again.
        const qint64 id = m_nextMessageId;
        const qint64 expiration = m_nextExpiration;
        planNextMessageRemoval(id, expiration);
        return;
    }
    qCDebug(lcAutoRemove) << "onRemoveMessageTimeout"
                          << "Message auto-removed, scheduling next one";
    const qint64 removedId = m_nextMessageId;
    // A row that is already gone counts as removed, so a message deleted elsewhere does not start
    // the retries.
    if (m_db->wmessages()->removeById(removedId) || !m_db->messages()->loadById(removedId)) {
        m_failedMessageId = -1;
        m_retryDelayMs = kFirstRetryMs;
    } else {
        // Another message failing starts again at the first delay; the same one keeps its doubled
        // delay.
        if (m_failedMessageId != removedId)
            m_retryDelayMs = kFirstRetryMs;
        m_failedMessageId = removedId;
    }
    m_nextMessageId = -1;
    m_nextExpiration = -1;
    scheduleNextMessageFromDb();
}

void AutoRemoveMessagesMonitor::onNewMessagesInDB(
    const dwel::persistor::Persistor::ObjectPtrVector &messages)
{
    // Only the earliest of the batch matters here, as the database supplies the others later.
    QSharedPointer<Proto::Message> first;
    for (const auto &record : messages) {
        const auto message = QProtobufPersistObject::cast<Proto::Message>(record);
        if (message && message->expiration() != -1
            && (!first || message->expiration() < first->expiration()))
            first = message;
    }
    if (first)
        planNextMessageRemoval(first->messageId(), first->expiration());
}

} // namespace vorlane
