#include "contacts/ChatManager.h"

#include "database/DatabaseManager.h"
#include "messenger/parsing/Peer.h"
#include "persistor/ConditionUtil.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"
#include "proto/message.qpb.h"

namespace vorlane {

using dwel::persistor::ConditionUtil;
using dwel::persistor::QProtobufPersistObject;

ChatManager::ChatManager(Account *account, DatabaseManager *db, NetworkManager *net,
                         SyncManager *sync, AvatarStorage *avatarStorage, QObject *parent)
    : QObject(parent), m_db(db)
{
    Q_UNUSED(account)
    Q_UNUSED(net)
    Q_UNUSED(sync)
    Q_UNUSED(avatarStorage)
}

void ChatManager::updateUnreadCount(Peer *peer, bool notify)
{
    Q_UNUSED(notify)
    const bool group = peer->type() == PeerData::PeerTypeGroup;
    const auto chat = QProtobufPersistObject::cast<Proto::Chat>(m_db->wchats()->loadByUnique(
        group ? QStringLiteral("groupUuid") : QStringLiteral("contactPkHash"), peer->peerId()));
    if (!chat)
        return;
    const auto inChat
        = ConditionUtil::make(group ? QStringLiteral("groupUuid") : QStringLiteral("senderPkHash"),
                              peer->peerId(), ConditionUtil::Equal);
    const auto incoming
        = ConditionUtil::make(QStringLiteral("incoming"), true, ConditionUtil::Equal);
    const auto unread = ConditionUtil::make(QStringLiteral("status"), QStringLiteral("read"),
                                            ConditionUtil::NotEqual);
    const int count = int(m_db->wmessages()->loadCount(
        ConditionUtil::unionAll({&inChat, &incoming, &unread}, ConditionUtil::And)));
    if (chat->unreadCount() == count)
        return;
    chat->setUnreadCount(count);
    m_db->wchats()->persist({QProtobufPersistObject::create(*chat)});
}

} // namespace vorlane
