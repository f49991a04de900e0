/*
 * Holds back group items until the group, and for service messages the sender, is known, then
 * reads them in order of arrival. Each group has a queue whose state says what it is waiting for;
 * drain is the one place that reads items or starts a request, and it returns whenever a request
 * is needed. The group manager's signals or the pause timer set the queue to Idle and call drain
 * again. An emptied queue is erased, so an existing queue means that items are waiting or being
 * read.
 */
#include "messenger/messages/GroupWaits.h"

#include "groups/GroupManager.h"
#include "messenger/messages/MessageManagerLogging.h"

#include <QTimer>

#include <utility>

namespace vorlane {

GroupWaits::GroupWaits(GroupManager *groups, Checks checks, QObject *parent)
    : QObject(parent), m_groups(groups), m_checks(std::move(checks))
{
    // Whoever asked: a load that stored the group or its members serves every waiting item.
    connect(m_groups, &GroupManager::groupLoaded, this,
            [this](const QString &uuid, bool) { onGroupLoaded(uuid); });
    connect(m_groups, &GroupManager::groupsLoaded, this, [this] {
        // keys() is a copy and each queue is looked up afresh, because drain may erase queues
        // while this loop runs.
        for (const QString &uuid : m_queues.keys()) {
            const auto it = m_queues.find(uuid);
            if (it == m_queues.end()
                || (it->state != State::LoadingGroup && it->state != State::Pausing)
                || !m_checks.groupStored(uuid))
                continue;
            it->state = State::Idle;
            drain(uuid);
        }
    });
    connect(m_groups, &GroupManager::groupMembersLoaded, this,
            [this](const QString &uuid, bool) { onMembersLoaded(uuid); });
}

bool GroupWaits::mustWait(const Item &item) const
{
    // An existing queue is reason enough to wait: otherwise a new item would overtake the older
    // ones.
    return m_queues.contains(item.groupudid) || !m_checks.groupStored(item.groupudid)
        || !m_checks.senderKnown(item);
}

void GroupWaits::add(const Item &item, bool signaling)
{
    Queue &queue = m_queues[item.groupudid];
    queue.entries.append(Entry {item, signaling});
    // Any other state means a request, a pause or a reading is under way, and that will reach the
    // new entry too.
    if (queue.state != State::Idle)
        return;
    queue.groupFailures = 0;
    drain(item.groupudid);
}

void GroupWaits::drain(const QString &groupUuid)
{
    for (;;) {
        auto it = m_queues.find(groupUuid);
        if (it == m_queues.end())
            return;
        Queue &queue = *it;
        if (queue.entries.isEmpty()) {
            m_queues.erase(it);
            return;
        }
        if (!m_checks.groupStored(groupUuid)) {
            if (queue.groupFailures >= kGroupLoadTries) {
                qCWarning(lcMessageManager)
                    << "processMessages"
                    << "Group not loaded; its items wait for the next one:" << groupUuid;
                queue.state = State::Idle;
                return;
            }
            // The state is set before the request, so that a signal sent during the call already
            // finds it.
            queue.state = State::LoadingGroup;
            m_groups->loadGroups(false, groupUuid);
            return;
        }
        const Entry &first = queue.entries.first();
        // Only service messages need a known sender. Once the list was loaded for an entry it is
        // read regardless, which keeps an unknown sender from causing endless loads.
        if (first.signaling && !first.membersLoaded && !m_checks.senderKnown(first.item)) {
            qCDebug(lcMessageManager)
                << "processMessages"
                << "Sender not in the member list; loading it for group" << groupUuid;
            queue.state = State::LoadingMembers;
            m_groups->getGroupInfo(groupUuid);
            return;
        }
        const Entry entry = queue.entries.takeFirst();
        // What the reading sets off cannot start a second drain of this queue meanwhile.
        queue.state = State::Reading;
        m_checks.read(entry.item, entry.signaling);
        // Looked up again because reading may have changed the hash, which would leave the old
        // iterator and reference dangling.
        if (const auto again = m_queues.find(groupUuid); again != m_queues.end())
            again->state = State::Idle;
    }
}

void GroupWaits::onGroupLoaded(const QString &groupUuid)
{
    const auto it = m_queues.find(groupUuid);
    if (it == m_queues.end() || it->state != State::LoadingGroup)
        return;
    if (m_checks.groupStored(groupUuid)) {
        it->state = State::Idle;
        drain(groupUuid);
        return;
    }
    const int failures = ++it->groupFailures;
    it->state = State::Pausing;
    // The pause is 1000 ms after the first failure, 2000 after the second and 32000 after the
    // sixth; after that one drain gives up unless the group has been stored meanwhile.
    QTimer::singleShot(kFirstGroupLoadRetryMs << (failures - 1), this, [this, groupUuid] {
        const auto due = m_queues.find(groupUuid);
        // The group may have arrived during the pause and its queue been served, so the timer acts
        // only on a queue still pausing.
        if (due == m_queues.end() || due->state != State::Pausing)
            return;
        due->state = State::Idle;
        drain(groupUuid);
    });
}

void GroupWaits::onMembersLoaded(const QString &groupUuid)
{
    const auto it = m_queues.find(groupUuid);
    if (it == m_queues.end() || it->state != State::LoadingMembers)
        return;
    // Entries added after this point are not marked and may ask for the list again.
    for (Entry &entry : it->entries)
        entry.membersLoaded = true;
    it->state = State::Idle;
    drain(groupUuid);
}

} // namespace vorlane
