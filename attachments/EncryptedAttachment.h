#pragma once

#include "crypto/engine/FileCipher.h"

#include <QByteArray>
#include <QString>

namespace Proto {
class Attachment;
}

namespace vorlane {

// One attachment's key triple. A record without an AES key is an RSA envelope (Asymmetric),
// opened with the group's or the account's private key.
class EncryptedAttachment
{
public:
    enum EncryptionType { Symmetric = 0, Asymmetric = 1 };

    EncryptedAttachment() = default;
    EncryptedAttachment(const QByteArray &aesKey, const QByteArray &iv, const QByteArray &hmacKey,
                        const QString &path);
    EncryptedAttachment(const Proto::Attachment &record, const QString &path);

    qint64 attachmentId() const { return m_attachmentId; }
    EncryptionType encryptionType() const { return m_encryptionType; }
    QByteArray aesKey() const { return m_aesKey; }
    QByteArray iv() const { return m_iv; }
    QByteArray hmackKey() const { return m_hmacKey; }
    QString path() const { return m_path; }

private:
    qint64 m_attachmentId = 0;
    EncryptionType m_encryptionType = Symmetric;
    QByteArray m_aesKey;
    QByteArray m_iv;
    QByteArray m_hmacKey;
    QString m_path;
};

} // namespace vorlane
