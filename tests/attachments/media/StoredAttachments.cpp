/*
 * Builds a temporary account folder with a database and encrypted attachment files. The
 * constructor sets up folder, database, engine and decryptor in that order; adding an attachment
 * then encrypts its content into a file and stores a record carrying the Base64 keys in the
 * database whose path the decryptor was given.
 */
#include "StoredAttachments.h"

#include "persistor/QProtobufPersistObject.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QUuid>

using dwel::persistor::QProtobufPersistObject;

StoredAttachments::StoredAttachments()
{
    QDir().mkpath(filesFolder());
    m_db = std::make_unique<DatabaseManager>(path(QStringLiteral("vorlane.sqlite")));
    m_engine = std::make_unique<vorlane::CryptoEngine>();
    // The decryptor gets a raw pointer to the engine, so m_engine is declared before it and is
    // destroyed after it.
    m_decryptor
        = std::make_unique<vorlane::AttachmentDecryptor>(m_db->databasePath(), m_engine.get());
}

Proto::Attachment StoredAttachments::add(qint64 id, const QByteArray &content, bool video)
{
    // QBuffer takes a pointer to a non-const array, hence the copy.
    QByteArray plain = content;
    QBuffer input(&plain);
    input.open(QIODevice::ReadOnly);
    const QString encrypted = path(QStringLiteral("file%1.encrypt").arg(id));
    // WriteOnly truncates, so adding an id again replaces its file.
    QFile output(encrypted);
    output.open(QIODevice::WriteOnly);
    const vorlane::FileKeys keys
        = vorlane::CryptoEngine::symmetricEncrypt(&input, &output, {}, {}, {});
    Proto::Attachment record;
    record.setAttachmentId(id);
    record.setMessageId(id);
    record.setEncryptedPath(encrypted);
    record.setFileName(video ? QStringLiteral("clip.mp4") : QStringLiteral("picture.png"));
    record.setInternalFileName(QUuid::createUuid().toString(QUuid::WithoutBraces));
    record.setAesKey(QString::fromLatin1(keys.aesKey.toBase64()));
    record.setIv(QString::fromLatin1(keys.iv.toBase64()));
    record.setHmacKey(QString::fromLatin1(keys.hmacKey.toBase64()));
    if (video)
        record.setVideo(Proto::AttachmentVideo());
    else
        record.setImage(Proto::AttachmentImage());
    persist(record);
    return record;
}

void StoredAttachments::persist(const Proto::Attachment &record)
{
    m_db->invoke([&] { m_db->wattachments()->persist({QProtobufPersistObject::create(record)}); },
                 true);
}
