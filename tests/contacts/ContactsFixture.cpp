#include "ContactsFixture.h"

#include "contacts/ChatManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/Peer.h"
#include "persistor/QProtobufPersistObject.h"

#include "proto/chat.qpb.h"

#include <QCryptographicHash>
#include <QTest>

using dwel::persistor::QProtobufPersistObject;

// The hashes count from 0 whatever firstId is: groupChats(10, 2) gives ids 10 and 11 with
// {group-0} and {group-1}, so a second call repeats the hashes under other ids.
dwel::persistor::Persistor::ObjectPtrVector groupChats(qint64 firstId, int count)
{
    dwel::persistor::Persistor::ObjectPtrVector chats;
    for (int i = 0; i < count; ++i) {
        Proto::Chat chat;
        chat.setChatId(firstId + i);
        chat.setContactPkHash(QStringLiteral("{group-%1}").arg(i));
        chat.setGroupUuid(chat.contactPkHash());
        chats.append(QProtobufPersistObject::create(chat));
    }
    return chats;
}

namespace {

// The padding is kept, so a 32-byte digest becomes 44 characters; the two alphabets differ only in
// the characters for 62 and 63.
QString hashOf(const char *seed, QByteArray::Base64Options options)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toBase64(options));
}

} // namespace

namespace TestHashes {
QString own()
{
    return hashOf("own", QByteArray::Base64UrlEncoding);
}
QString ownStandard()
{
    return hashOf("own", QByteArray::Base64Encoding);
}
QString alice()
{
    return hashOf("alice", QByteArray::Base64UrlEncoding);
}
QString bob()
{
    return hashOf("bob", QByteArray::Base64UrlEncoding);
}
} // namespace TestHashes

bool FakeChatEnvironment::isMyPkHash(const QString &pkHash) const
{
    return Utils::isSameBase64(pkHash, TestHashes::own());
}

QString FakeChatEnvironment::myPkHash(bool urlEncoded) const
{
    return urlEncoded ? TestHashes::own() : TestHashes::ownStandard();
}

QString FakeChatEnvironment::selfPkHash(bool urlEncoded) const
{
    return myPkHash(urlEncoded);
}

void FakeChatEnvironment::markMessageRead(qint64 messageId)
{
    // Recorded before the lookup, so an id without a row is still listed.
    marked.append(messageId);
    const auto message
        = QProtobufPersistObject::cast<Proto::Message>(db->wmessages()->loadById(messageId));
    if (!message)
        return;
    message->setStatus(QStringLiteral("read"));
    // Written before the chat is told, so that a count taken from the database finds the message
    // read.
    db->wmessages()->persist({QProtobufPersistObject::create(*message)});
    vorlane::Peer peer(
        vorlane::PeerData {vorlane::PeerData::PeerTypeUser, message->senderPkHash()});
    chats->updateUnreadCount(&peer, true);
}

// Members are destroyed in reverse order, so the database closes before its folder is removed.
DatabaseFixture::DatabaseFixture()
    : m_path(m_dir.filePath(QStringLiteral("account.sqlite"))),
      m_db(std::make_unique<DatabaseManager>(m_path))
{ }

bool DatabaseFixture::storeMessage(const Proto::Message &message)
{
    const auto transaction = m_db->beginWritableTransaction();
    const bool stored = m_db->wmessages()->persist({QProtobufPersistObject::create(message)});
    // The outcome is handed on, so a failed write does not end its transaction as a success.
    m_db->endWritableTransaction(transaction, stored);
    return stored;
}

void DatabaseFixture::settle()
{
    // Change signals hop from the database thread to this one and start further writes.
    for (int i = 0; i < 6; ++i)
        QTest::qWait(15);
}

Proto::Message makeMessage(qint64 id, const QString &sender, const QString &receiver, qint64 time,
                           bool incoming, const QString &status, const QString &text,
                           const QString &groupUuid)
{
    Proto::Message message;
    message.setMessageId(id);
    message.setRemoteMessageId(id);
    message.setSenderPkHash(sender);
    message.setReceiverPkHash(receiver);
    message.setTime(time);
    message.setIncoming(incoming);
    message.setStatus(status);
    message.setText(text);
    message.setGroupUuid(groupUuid);
    return message;
}
