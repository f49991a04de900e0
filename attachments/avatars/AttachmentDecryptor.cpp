/*
 * Decrypts stored attachment files in one of two ways, chosen by the record: with its own keys
 * when it holds an AES key, otherwise as an envelope, through the crypto engine and the private
 * key of the message's group. Records, messages and groups are read through the caller's reader;
 * writeDecryptedFile makes a reader of its own for the length of the call.
 */
#include "attachments/avatars/AttachmentDecryptor.h"

#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseReader.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/attachment.qpb.h"
#include "proto/group.qpb.h"
#include "proto/message.qpb.h"

#include <QFile>

using dwel::persistor::QProtobufPersistObject;

namespace vorlane {

// Goes from the message to its group uuid, from there to the group record, and decodes that
// record's Base64 DER text into a key the returned pointer owns.
EvpPkeyPtr AttachmentDecryptor::groupPrivateKey(DatabaseReader &reader, qint64 messageId)
{
    const auto messages = reader.persistor(DatabaseManager::PersistorMessages);
    const auto groups = reader.persistor(DatabaseManager::PersistorGroups);
    if (!messages || !groups)
        return {};
    const auto message
        = QProtobufPersistObject::cast<Proto::Message>(messages->loadById(messageId));
    if (!message || message->groupUuid().isEmpty())
        return {};
    const auto group = QProtobufPersistObject::cast<Proto::Group>(
        groups->loadByUnique(QStringLiteral("uuid"), message->groupUuid()));
    if (!group)
        return {};
    return EvpPkeyPtr(CryptoEngine::makePrivateKeyFromB64Der(group->privateKey().toLocal8Bit()));
}

AttachmentDecryptor::AttachmentDecryptor(const QString &databasePath, const CryptoEngine *engine)
    : m_databasePath(databasePath), m_engine(engine)
{ }

QSharedPointer<Proto::Attachment> AttachmentDecryptor::loadRecord(DatabaseReader &reader, qint64 id)
{
    const auto attachments = reader.persistor(DatabaseManager::PersistorAttachments);
    if (!attachments)
        return {};
    return QProtobufPersistObject::cast<Proto::Attachment>(attachments->loadById(id));
}

FileKeys AttachmentDecryptor::keysOf(const Proto::Attachment &record)
{
    // The AES key alone decides the form: without it the IV and HMAC texts are ignored.
    const QByteArray aesKey = QByteArray::fromBase64(record.aesKey().toLatin1());
    if (aesKey.isEmpty())
        return {};
    return {aesKey, QByteArray::fromBase64(record.iv().toLatin1()),
            QByteArray::fromBase64(record.hmacKey().toLatin1())};
}

bool AttachmentDecryptor::decrypt(DatabaseReader &reader, const Proto::Attachment &record,
                                  QIODevice *source, QIODevice *output) const
{
    const FileKeys keys = keysOf(record);
    if (!keys.isEmpty())
        return FileCipher::decrypt(source, output, keys.aesKey, keys.iv, keys.hmacKey);
    // The engine is lent a raw pointer, so groupKey has to live until the call returns. It is null
    // for a one-to-one message.
    const EvpPkeyPtr groupKey = groupPrivateKey(reader, record.messageId());
    return m_engine && m_engine->asymmetricDecrypt(source, output, groupKey.get());
}

bool AttachmentDecryptor::writeDecryptedFile(const QString &attachmentId, const QString &targetPath)
{
    // toLongLong returns 0 for text that is no number; the flag tells that apart from a real 0.
    bool isNumber = false;
    const qint64 id = attachmentId.toLongLong(&isNumber);
    if (!isNumber)
        return false;
    DatabaseReader reader(m_databasePath);
    const auto record = loadRecord(reader, id);
    if (!record)
        return false;
    QFile source(record->encryptedPath());
    QFile target(targetPath);
    // The source is opened first: if that fails, the target is neither created nor truncated.
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly))
        return false;
    return decrypt(reader, *record, &source, &target);
}

} // namespace vorlane
