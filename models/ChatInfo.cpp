/*
 * Mirrors one row of the chats table into properties and writes some of them back. A new key or
 * environment makes update() load the row, later table events reach onChatsChanged() and
 * onChatsRemoved(), and every record found ends in updateWithChatPtr(). The set methods change
 * only this object, while updateMuted(), updateHidden() and updatePinPass() go through write(),
 * which leaves the members alone until the table reports the new record. Turning invalid keeps the
 * last values, so readers must check valid first.
 */
#include "models/ChatInfo.h"

#include "crypto/engine/PinHash.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "models/InfoEnvironment.h"
#include "models/PinCheck.h"

#include "proto/chat.qpb.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcChatInfo, "chatinfo")

using dwel::persistor::QProtobufPersistObject;

namespace {

// Compared with the name as stored, so it has to stay equal to the id that name() passes to
// qtTrId().
const QString kFavoritesTextId = QStringLiteral("Chat.Favorite");

} // namespace

ChatInfo::ChatInfo(QObject *parent) : InfoObject(parent) { }

void ChatInfo::environmentSet()
{
    if (infoEnvironment())
        connect(infoEnvironment()->infoEvents(), &InfoEvents::retranslated, this,
                &ChatInfo::onRetranslate);
    if (!db())
        return;
    const auto changed = [this](const ObjectPtrVector &records) {
        onChatsChanged(records);
    };
    follow(db()->chats(), changed, changed,
           [this](const ObjectIdVector &ids) { onChatsRemoved(ids); });
    // Loads the chat of a key set before the database was there, which setPkHash() could then only
    // remember.
    update();
}

void ChatInfo::setPkHash(const QString &pkHash)
{
    if (pkHash == m_pkHash)
        return;
    m_pkHash = pkHash;
    emit pkHashChanged();
    update();
}

void ChatInfo::update()
{
    if (m_pkHash.isEmpty()) {
        setValid(false);
        return;
    }
    if (!db())
        return;
    const auto chat = QProtobufPersistObject::cast<Proto::Chat>(
        db()->chats()->loadByUnique(QStringLiteral("contactPkHash"), m_pkHash));
    if (chat)
        updateWithChatPtr(chat);
    else
        setValid(false);
}

void ChatInfo::onChatsChanged(const ObjectPtrVector &records)
{
    // The two keys may differ in alphabet only: "ab-_" and "ab+/" name the same chat, and a plain
    // comparison would miss the change.
    const auto chat = firstMatch<Proto::Chat>(records, [this](const Proto::Chat &c) {
        return Utils::isSameBase64(c.contactPkHash(), m_pkHash);
    });
    if (chat)
        updateWithChatPtr(chat);
}

void ChatInfo::onChatsRemoved(const ObjectIdVector &ids)
{
    // Removals come as ids, so the match relies on the id updateWithChatPtr() remembered, -1
    // before the first load.
    if (holdsId(ids, m_chatId))
        setValid(false);
}

// Validity comes last, so a handler of validChanged finds the other properties filled. On a first
// load of a favourites chat with an empty name, setName() is silent and setIsFavorites() then
// signals the translated name.
void ChatInfo::updateWithChatPtr(const QSharedPointer<Proto::Chat> &chat)
{
    if (!chat)
        return;
    m_chatId = chat->chatId();
    setMuted(chat->muted());
    setName(chat->name());
    setHidden(chat->hidden());
    setPinPass(chat->pinPass());
    setIsFavorites(chat->favorites());
    setUnreadCount(chat->unreadCount());
    setValid(true);
}

bool ChatInfo::showsTranslatedName() const
{
    return m_isFavorites && (m_name.isEmpty() || m_name == kFavoritesTextId);
}

QString ChatInfo::name() const
{
    return showsTranslatedName() ? qtTrId("Chat.Favorite") : m_name;
}

void ChatInfo::onRetranslate()
{
    // The language changes only what name() makes of m_name, not m_name itself, so no setter would
    // send this signal.
    if (showsTranslatedName())
        emit nameChanged(name());
}

void ChatInfo::write(const char *operation, const std::function<void(Proto::Chat &)> &change)
{
    if (!m_valid || m_pkHash.isEmpty() || !db())
        return;
    // Starts from the record as stored now, not from the members, so fields changed elsewhere in
    // the meantime are kept.
    const auto stored = QProtobufPersistObject::cast<Proto::Chat>(
        db()->wchats()->loadByUnique(QStringLiteral("contactPkHash"), m_pkHash));
    if (!stored)
        return;
    // A copy: the loaded instance is shared with the persistor's caches.
    Proto::Chat chat = *stored;
    change(chat);
    if (!storeIfChanged(db()->wchats(), *stored, chat))
        qCWarning(lcChatInfo) << operation << "the chat was not stored" << m_pkHash;
}

void ChatInfo::updateMuted(bool muted)
{
    if (!m_valid || m_pkHash.isEmpty())
        return;
    qCDebug(lcChatInfo) << "updateMuted" << m_pkHash << muted;
    write("updateMuted", [muted](Proto::Chat &chat) { chat.setMuted(muted); });
}

void ChatInfo::updateHidden(bool hidden)
{
    if (!m_valid || m_pkHash.isEmpty())
        return;
    qCDebug(lcChatInfo) << "updateHidden" << m_pkHash << hidden;
    write("updateHidden", [hidden](Proto::Chat &chat) { chat.setHidden(hidden); });
}

void ChatInfo::updatePinPass(const QString &pin)
{
    if (!m_valid || m_pkHash.isEmpty())
        return;
    qCDebug(lcChatInfo) << "updatePinPass" << m_pkHash;
    const QString stored = PinHash::make(pin);
    // An empty result for a non-empty PIN means hashing failed; storing it would remove the chat's
    // PIN.
    if (!pin.isEmpty() && stored.isEmpty()) {
        qCWarning(lcChatInfo) << "updatePinPass: the PIN could not be hashed" << m_pkHash;
        return;
    }
    write("updatePinPass", [stored](Proto::Chat &chat) { chat.setPinPass(stored); });
}

bool ChatInfo::checkPinPass(const QString &pin)
{
    return m_valid
        && checkStoredPin(pin, m_pinPass, [this](const QString &right) { updatePinPass(right); });
}

void ChatInfo::setValid(bool valid)
{
    if (assign(m_valid, valid))
        emit validChanged();
}

void ChatInfo::setMuted(bool muted)
{
    if (assign(m_muted, muted))
        emit mutedChanged(muted);
}

void ChatInfo::setName(const QString &name)
{
    // Compares the shown names, not the stored ones: a favourites chat going from an empty name to
    // "Chat.Favorite" changes m_name but shows the same text, so nothing is emitted.
    const QString shown = this->name();
    if (assign(m_name, name) && this->name() != shown)
        emit nameChanged(this->name());
}

void ChatInfo::setHidden(bool hidden)
{
    if (assign(m_hidden, hidden))
        emit hiddenChanged(hidden);
}

void ChatInfo::setIsFavorites(bool isFavorites)
{
    // The favourites chat shows its default name in the user's language.
    const QString shown = name();
    if (!assign(m_isFavorites, isFavorites))
        return;
    emit isFavoritesChanged(isFavorites);
    if (name() != shown)
        emit nameChanged(name());
}

void ChatInfo::setPinPass(const QString &pinPass)
{
    if (assign(m_pinPass, pinPass))
        emit pinPassChanged(pinPass);
}

void ChatInfo::setUnreadCount(qlonglong unreadCount)
{
    if (assign(m_unreadCount, qint64(unreadCount)))
        emit unreadCountChanged(unreadCount);
}
