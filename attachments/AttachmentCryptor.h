#pragma once

#include "attachments/EncryptedAttachment.h"
#include "attachments/avatars/AttachmentDecryptor.h"
#include "crypto/openssl/OpenSslPointers.h"

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

class DatabaseManager;
class DatabaseReader;
class QIODevice;

namespace vorlane {

class CryptoEngine;

struct DecryptTask
{
    qint64 attachmentId = 0;
    QByteArray targetPath; // UTF-8
};

// The encryption stage of the attachment pipeline and the decryption of stored attachment files.
// encrypt() takes the oldest record in Encrypting, encrypts its plain copy on the global pool
// under a fresh key triple into "<folder>/<internalFileName>.encrypt" and moves the record to
// Loading (or Error); the plain copies go once the keys are stored. Only one encryption runs at a
// time; an attachment is never encrypted and decrypted by this object at once. Every decryption
// writes its target only after the whole file verified. GUI thread, except decryptToBuffer() and
// getGroupPrivateKey(), which run on the caller's thread over the readable persistors.
class AttachmentCryptor : public QObject
{
    Q_OBJECT

public:
    // The engine and the database are borrowed and outlive the cryptor; folder receives the
    // encrypted files.
    AttachmentCryptor(CryptoEngine *crypto, DatabaseManager *db, const QString &folder,
                      QObject *parent = nullptr);

    Q_INVOKABLE void pushDecryptTask(const vorlane::DecryptTask &task);
    // Writes the plaintext of the attachment (decimal id) into device, which it opens write-only
    // and leaves closed; false when nothing verified was written.
    bool decryptToBuffer(const QString &attachmentId, QIODevice &device) const;
    // The plaintext into a new file at targetPath, renamed into place once verified; on failure
    // no file is left at targetPath.
    bool decryptToFile(qint64 attachmentId, const QString &targetPath) const;
    // The plaintext into a file created new at targetPath: staged beside it and moved into
    // place only when nothing (no file, no link, dangling or not) has that name by then, so an
    // entry at targetPath is never replaced or written through.
    bool decryptToNewFile(qint64 attachmentId, const QString &targetPath) const;
    // Base64 of the MD5 digest of the verified plaintext, read through the decrypting device
    // (an envelope, which is small, through memory); empty when it does not decrypt.
    QString contentDigest(qint64 attachmentId) const;
    // The private key of the group the message belongs to; null for none.
    EvpPkeyPtr getGroupPrivateKey(qint64 messageId) const;

    // The encrypted file for a record; records without an internal file name (forwarded ones)
    // are named after their own id, so no two records share a file.
    QString encryptedPathFor(const Proto::Attachment &record) const;

public slots:
    void encrypt();
    void decrypt();

signals:
    void encrypted();
    void decrypted();

private:
    bool decryptRecord(DatabaseReader &reader, const Proto::Attachment &record,
                       QIODevice &output) const;
    // ownCopies: the plain files the pipeline made for the record, removed once it is sent from
    // the encrypted file.
    void onEncrypted(qint64 attachmentId, const std::optional<EncryptedAttachment> &result,
                     const QStringList &ownCopies);

    DatabaseManager *m_db;
    QString m_folder;
    AttachmentDecryptor m_decryptor;
    QList<DecryptTask> m_decryptQueue;
    QSet<qint64> m_inProgress;
};

} // namespace vorlane

Q_DECLARE_METATYPE(vorlane::DecryptTask)
