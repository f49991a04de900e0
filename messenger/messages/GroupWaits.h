#pragma once

#include "api/requests/MessageRequests.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace vorlane {

class GroupManager;

// Fetched items of a group that cannot be read yet: the group is not stored (its invitation may
// come after its messages), or a service message comes from a sender the stored member list
// does not hold (the list may not be loaded yet, and a member's removal would be refused). Per
// group the items wait in their order behind one request at a time: the group's record, asked
// again after 1, 2, 4 ... s while it fails (kGroupLoadTries in all; a later item of the group
// starts over), or the member list, which the group manager retries itself. Once the member list
// is loaded or given up, the items waiting then are read whatever it holds. Items wait in memory
// only. The group manager is not owned. GUI thread.
class GroupWaits : public QObject
{
    Q_OBJECT

public:
    using Item = GetMessageResponse::Message;
    struct Checks
    {
        std::function<bool(const QString &groupUuid)> groupStored;
        // Whether the member list may decide on the item's sender: the account, or a member.
        std::function<bool(const Item &item)> senderKnown;
        // Reads the item, now that it may be read.
        std::function<void(const Item &item, bool signaling)> read;
    };

    static constexpr int kGroupLoadTries = 6;
    static constexpr int kFirstGroupLoadRetryMs = 1000;

    GroupWaits(GroupManager *groups, Checks checks, QObject *parent = nullptr);

    // Whether a service message of a group must wait before it is read.
    bool mustWait(const Item &item) const;
    void add(const Item &item, bool signaling);

private:
    struct Entry
    {
        Item item;
        bool signaling = false;
        bool membersLoaded = false;
    };
    enum class State { Idle, LoadingGroup, Pausing, LoadingMembers, Reading };
    struct Queue
    {
        QList<Entry> entries;
        State state = State::Idle;
        int groupFailures = 0;
    };

    void drain(const QString &groupUuid);
    void onGroupLoaded(const QString &groupUuid);
    void onMembersLoaded(const QString &groupUuid);

    GroupManager *m_groups;
    Checks m_checks;
    QHash<QString, Queue> m_queues;
};

} // namespace vorlane
