/*
 * Keeps one peer pointed at the group chat with the support account and posts a description of
 * this device there. The peer is filled at construction from the database, or later through
 * adopt(), which runs when a load of the groups turns up a stored group or when a creation
 * succeeds. If none is stored, onGroupsLoaded asks the group manager to create one and the outcome
 * comes back through onGroupCreated. An empty peer id means that there is no support chat.
 */
#include "groups/support/SupportManager.h"

#include "app/settings/AppSettings.h"
#include "database/DatabaseManager.h"
#include "groups/GroupManager.h"
#include "groups/NewGroupStructure.h"
#include "messenger/messages/MessageContent.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/SendMessageData.h"
#include "messenger/parsing/Peer.h"
#include "persistor/QProtobufPersistObject.h"
#include "sync/SyncManager.h"

#include "proto/group.qpb.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSysInfo>

Q_LOGGING_CATEGORY(lcSupportManager, "SupportManager")

namespace vorlane {

namespace {

constexpr int kDeviceInfoType = 104;

// Hands out a reference, so setSupportPkHash overwrites the value later calls read; the static
// takes the build's hash on first use.
QString &supportHash()
{
    static QString hash = QStringLiteral(VORLANE_SUPPORT_PK_HASH);
    return hash;
}

} // namespace

SupportManager::SupportManager(AppSettings *settings, MessageManager *messages,
                               GroupManager *groups, DatabaseManager *db, QObject *parent)
    : QObject(parent), m_supportGroup(new Peer(this)), m_groups(groups), m_db(db),
      m_settings(settings), m_messages(messages)
{
    // Fills the peer without a signal or a device message; with a group found here, onGroupsLoaded
    // returns at its first check.
    const QString uuid = storedSupportGroup();
    if (!uuid.isEmpty()) {
        m_supportGroup->setPeerId(uuid);
        m_supportGroup->setType(PeerData::PeerTypeGroup);
        qCDebug(lcSupportManager) << "SupportManager"
                                  << "Support group found:" << uuid;
    }
    connect(m_groups, &GroupManager::groupsLoaded, this, &SupportManager::onGroupsLoaded);
    connect(m_groups, &GroupManager::groupCreated, this, &SupportManager::onGroupCreated);
}

QString SupportManager::supportPkHash()
{
    return supportHash();
}

void SupportManager::setSupportPkHash(const QString &pkHash)
{
    supportHash() = pkHash;
}

QString SupportManager::storedSupportGroup() const
{
    const auto rows = m_db->groups()->load(dwel::persistor::ConditionUtil::make(
        QStringLiteral("isSupport"), true, dwel::persistor::ConditionUtil::Equal));
    // Only the first matching row counts; no row or a null cast result gives an empty uuid.
    const auto group = rows.isEmpty()
        ? nullptr
        : dwel::persistor::QProtobufPersistObject::cast<Proto::Group>(rows.first());
    return group ? group->uuid() : QString();
}

void SupportManager::adopt(const QString &uuid)
{
    // Id and type are set before the signal and the message, because sendDeviceInfo takes its
    // receiver from both.
    m_supportGroup->setPeerId(uuid);
    m_supportGroup->setType(PeerData::PeerTypeGroup);
    emit supportGroupChanged();
    sendDeviceInfo();
}

void SupportManager::onGroupsLoaded()
{
    if (!m_supportGroup->peerId().isEmpty() && m_supportGroup->type() != PeerData::PeerTypeUnkown)
        return;
    const QString uuid = storedSupportGroup();
    if (!uuid.isEmpty()) {
        adopt(uuid);
        return;
    }
    // A linked desktop gets the support group with the main device's data.
    const SyncManager *sync = m_groups->syncManager();
    // Without a sync manager the device's role is unknown, so nothing is created then either.
    if (!sync || !(sync->isMaster() || sync->isStandalone()))
        return;
    // Only a request on its way holds a new creation back: one that stopped before it (keys
    // missing or not to be made) is made again.
    if (m_groups->isCreating(m_supportStructure.operationId())) {
        qCDebug(lcSupportManager) << "onGroupsLoaded"
                                  << "The support group is being created";
        return;
    }
    qCDebug(lcSupportManager) << "onGroupsLoaded"
                              << "Creating support group";
    // createGroup gets the address of a member, which outlives this call; the outcome arrives
    // through groupCreated.
    m_supportStructure.setParticipants({supportPkHash()});
    m_supportStructure.setIsSupport(true);
    m_supportStructure.setName(QStringLiteral("Support desktop"));
    m_groups->createGroup(&m_supportStructure);
    emit favoritesChatWanted();
}

void SupportManager::onGroupCreated(NewGroupStructure *group, bool success)
{
    // Ordinary groups and failed creations are passed over; after a failure the peer stays empty,
    // so the next onGroupsLoaded can try again.
    if (group && group->isSupport() && success)
        adopt(group->uuid());
}

void SupportManager::sendDeviceInfo()
{
    const QString info = QStringLiteral("Device: %1, %2, version %3")
                             .arg(QSysInfo::prettyProductName(), QSysInfo::currentCpuArchitecture(),
                                  QCoreApplication::applicationVersion());
    // Without settings there is nothing to compare with, so the text is sent on every call.
    if (m_settings && info == m_settings->deviceInfo()) {
        qCDebug(lcSupportManager) << "sendDeviceInfo"
                                  << "Device and app info didn't change";
        return;
    }
    SendMessageData data;
    auto *content = new MessageContent(&data);
    content->setText(info);
    data.setReceivers({PeerData {m_supportGroup->type(), m_supportGroup->peerId()}});
    data.setSilent(true);
    data.setSystemType(kDeviceInfoType);
    data.setSignaling(true);
    data.setContent(content);
    m_messages->sendMessage(&data);
    if (m_settings) {
        m_settings->setDeviceInfo(info);
        if (m_settings->config())
            m_settings->config()->sync();
    }
}

void SupportManager::clear()
{
    if (m_supportGroup)
        m_supportGroup->deleteLater();
    // Replaced before the signal, so receivers find the empty peer; its empty id lets
    // onGroupsLoaded look up or create the group again.
    m_supportGroup = new Peer(this);
    emit supportGroupChanged();
}

} // namespace vorlane
