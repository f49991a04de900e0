#pragma once

#include "app/platform/DragFileProvider.h"
#include "crypto/engine/FileCipher.h"
#include "crypto/openssl/OpenSslPointers.h"

#include <QSharedPointer>
#include <QString>

class DatabaseReader;
class QIODevice;

namespace Proto {
class Attachment;
}

namespace vorlane {

class CryptoEngine;

// The plain content of stored attachment files, decrypted on the calling thread. Records, and
// the group of a message for attachments without keys of their own, are read through a
// DatabaseReader of the caller's, so any thread may decrypt without reaching the database
// manager's connections. A decryption succeeds only when the whole file authenticated (a file
// under the attachment's keys) or opened (an envelope sealed for the group's or the account's
// key); otherwise nothing it wrote is kept in the output.
//
// It also writes the decrypted copies the window's drag-out hands to other programs. The
// engine is not owned and must outlive the decryptor; only its file functions are used.
class AttachmentDecryptor : public core::DragFileProvider
{
public:
    AttachmentDecryptor(const QString &databasePath, const CryptoEngine *engine);

    QString databasePath() const { return m_databasePath; }

    // The attachment record of that id on the reader's connection; null when there is none or
    // the table cannot be read.
    static QSharedPointer<Proto::Attachment> loadRecord(DatabaseReader &reader, qint64 id);

    // The private key of the group the message was sent in; null for a one-to-one message, a
    // group that is not stored or a key that does not parse.
    static EvpPkeyPtr groupPrivateKey(DatabaseReader &reader, qint64 messageId);

    // The record's keys, decoded from their Base64 text; empty keys for an attachment that is
    // an envelope.
    static FileKeys keysOf(const Proto::Attachment &record);

    // Decrypts source, a file of the record's form, into output (open for writing).
    bool decrypt(DatabaseReader &reader, const Proto::Attachment &record, QIODevice *source,
                 QIODevice *output) const;

    // The attachment of that decimal id, decrypted into a new file at targetPath.
    bool writeDecryptedFile(const QString &attachmentId, const QString &targetPath) override;

private:
    QString m_databasePath;
    const CryptoEngine *m_engine;
};

} // namespace vorlane
