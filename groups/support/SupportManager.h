#pragma once

#include "groups/NewGroupStructure.h"
#include "messenger/messages/SupportChatSource.h"
#include "messenger/parsing/Peer.h"

#include <QObject>
#include <QPointer>
#include <QString>

class AppSettings;
class DatabaseManager;

namespace vorlane {

class GroupManager;
class MessageManager;

// The support chat: a group with the support account. The manager adopts the stored support
// group, creates it on the main device when it is missing (one creation at a time: a load of the
// groups while its request is on its way starts no second one; one that failed or stopped before
// its request is tried again at the next load), shows it as supportGroup and posts the device
// description into it when that changed. The managers and settings are not owned; settings may be
// null (nothing is remembered then). GUI thread.
class SupportManager : public QObject, public SupportChatSource
{
    Q_OBJECT
    Q_PROPERTY(vorlane::Peer *supportGroup READ supportGroup NOTIFY supportGroupChanged)
    Q_PROPERTY(QString supportPkHash READ supportPkHash CONSTANT)

public:
    SupportManager(AppSettings *settings, MessageManager *messages, GroupManager *groups,
                   DatabaseManager *db, QObject *parent = nullptr);

    // The support account's key hash: the build's VORLANE_SUPPORT_PK_HASH unless a development
    // server's support account was set.
    static QString supportPkHash();
    static void setSupportPkHash(const QString &pkHash);

    Peer *supportGroup() const { return m_supportGroup; }
    QString supportGroupUuid() const override;
    QString supportAccountPkHash() const override { return supportPkHash(); }
    void sendDeviceInfo();
    // Sends the program's log archive as a file message to the support chat; the message id, 0
    // while there is no support chat.
    Q_INVOKABLE qulonglong sendLogsToSupport();
    // Forgets the support group: a new, empty peer replaces the old one, which is deleted
    // from the event loop (the interface may still hold it).
    void clear();

public slots:
    void onGroupsLoaded();
    void onGroupCreated(NewGroupStructure *group, bool success);

signals:
    void supportGroupChanged();
    // The main device makes the favourites chat along with the support group.
    void favoritesChatWanted();

private:
    // The stored support group's uuid; empty when there is none.
    QString storedSupportGroup() const;
    void adopt(const QString &uuid);

    QPointer<Peer> m_supportGroup;
    GroupManager *m_groups;
    DatabaseManager *m_db;
    AppSettings *m_settings;
    MessageManager *m_messages;
    // What the support group is created from; its operation id stays the same for every try.
    NewGroupStructure m_supportStructure;
};

} // namespace vorlane
