#include "contacts/ChatManager.h"

#include "contacts/ChatEnvironment.h"
#include "contacts/ChatManagerLogging.h"
#include "contacts/LocalRowIds.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/Peer.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"

#include <QAtomicInteger>

namespace vorlane {

using dwel::persistor::QProtobufPersistObject;

namespace {

const char kFavoritesNameId[] = "Chat.Favorite";

QString translatedFavoritesName()
{
    return qtTrId(kFavoritesNameId);
}

// Process-wide, so that every address handed out differs and the image is reloaded.
QAtomicInteger<quint64> favoritesAvatarSerial;

} // namespace

QString ChatManager::favoritesKey() const
{
    return m_environment ? m_environment->myPkHash(true) : QString();
}

void ChatManager::createFavorites()
{
    qCDebug(lcChatManager) << "createFavorites";
    const QString key = favoritesKey();
    if (key.isEmpty()) {
        qCWarning(lcChatManager) << "createFavorites"
                                 << "The account's key hash is not known";
        return;
    }
    // A desktop acts under its main device's key hash once it is linked. The favourites chat it
    // made under its own key before (while it showed its link) is the account's one: it takes
    // the linked key, with its name (the notes are the messages between the user's hashes,
    // either of them). Beside a favourites chat of the linked key it is a leftover and goes.
    const QString own = m_environment->selfPkHash(true);
    const auto earlier = QProtobufPersistObject::cast<Proto::Chat>(
        own == key ? nullptr : m_db->chats()->loadByUnique(QStringLiteral("contactPkHash"), own));
    const bool leftover = earlier && earlier->favorites();
    if (m_db->chats()->loadByUnique(QStringLiteral("contactPkHash"), key)) {
        if (!leftover)
            return;
        qCInfo(lcChatManager) << "createFavorites"
                              << "The favourites chat left under the own key is removed";
        const auto transaction = m_db->beginWritableTransaction();
        const bool removed = m_db->wchats()->removeByField(QStringLiteral("contactPkHash"), own);
        m_db->endWritableTransaction(transaction, removed);
        return;
    }
    const auto transaction = m_db->beginWritableTransaction();
    if (leftover) {
        qCDebug(lcChatManager) << "createFavorites"
                               << "The favourites chat of the own key moves to the linked one";
        earlier->setContactPkHash(key);
        const bool moved = m_db->wchats()->persist({QProtobufPersistObject::create(*earlier)}, -1);
        m_db->endWritableTransaction(transaction, moved);
        return;
    }
    Proto::Chat chat;
    // The contacts' and the groups' chats are made by other writers, also within the same
    // millisecond, and an upsert by a taken id would replace that chat.
    qint64 last = 0;
    chat.setChatId(LocalRowIds::next(m_db->wchats(), &last));
    chat.setContactPkHash(key);
    chat.setName(translatedFavoritesName());
    chat.setFavorites(true);
    const bool stored = m_db->wchats()->persist({QProtobufPersistObject::create(chat)}, -1);
    m_db->endWritableTransaction(transaction, stored);
}

void ChatManager::updateFavoritesName(const QString &name, bool notify)
{
    qCDebug(lcChatManager) << "updateFavoritesName" << name;
    const auto transaction = m_db->beginWritableTransaction();
    const QString key = favoritesKey();
    const auto chat = QProtobufPersistObject::cast<Proto::Chat>(
        key.isEmpty() ? nullptr
                      : m_db->wchats()->loadByUnique(QStringLiteral("contactPkHash"), key));
    if (!chat) {
        qCWarning(lcChatManager) << "updateFavoritesName"
                                 << "Favorites chat not found by hash:" << key;
        m_db->endWritableTransaction(transaction, false);
        return;
    }
    if (chat->name() == name) {
        m_db->endWritableTransaction(transaction, false);
        return;
    }
    chat->setName(name);
    m_db->wchats()->persist({QProtobufPersistObject::create(*chat)}, -1);
    m_db->endWritableTransaction(transaction, true);
    if (notify)
        emit favoritesUpdateWanted(QJsonObject {{QStringLiteral("name"), name}});
}

void ChatManager::translateFavoritesName()
{
    qCDebug(lcChatManager) << "translateFavoritesName";
    const auto transaction = m_db->beginWritableTransaction();
    const QString key = favoritesKey();
    const auto chat = QProtobufPersistObject::cast<Proto::Chat>(
        key.isEmpty() ? nullptr
                      : m_db->wchats()->loadByUnique(QStringLiteral("contactPkHash"), key));
    if (!chat) {
        // Until the support chat's set-up makes it (a first start), there is none to name.
        qCDebug(lcChatManager) << "translateFavoritesName"
                               << "No favorites chat yet for hash:" << key;
        m_db->endWritableTransaction(transaction, false);
        return;
    }
    const QString name = chat->name();
    const QString translated = translatedFavoritesName();
    const bool isDefault = name.isEmpty() || name == QLatin1String(kFavoritesNameId)
        || m_favoritesDefaults.contains(name);
    if (!isDefault || name == translated) {
        m_db->endWritableTransaction(transaction, false);
        return;
    }
    chat->setName(translated);
    m_db->wchats()->persist({QProtobufPersistObject::create(*chat)}, -1);
    m_db->endWritableTransaction(transaction, true);
}

void ChatManager::refreshFavorites()
{
    const QString key = favoritesKey();
    if (key.isEmpty() || !m_db->chats()->loadByUnique(QStringLiteral("contactPkHash"), key))
        return;
    Peer peer(PeerData {PeerData::PeerTypeUser, key});
    updateLastMessage(&peer, true);
    updateUnreadCount(&peer, false);
}

QString ChatManager::favoritesAvatar() const
{
    const quint64 serial = favoritesAvatarSerial.fetchAndAddOrdered(1) + 1;
    return QStringLiteral("image://avatar/favorites?q=%1").arg(serial);
}

void ChatManager::onAvatarChanged(const QString &id)
{
    if (id != QLatin1String("favorites"))
        return;
    qCDebug(lcChatManager) << "onAvatarChanged"
                           << "Updating favorites avatar";
    emit favoritesAvatarChanged();
}

} // namespace vorlane
