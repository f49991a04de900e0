/*
 * Builds the key triple from raw bytes or from a stored record, whose Base64 text fields are
 * decoded here.
 */
#include "attachments/EncryptedAttachment.h"

#include "proto/attachment.qpb.h"

namespace vorlane {

EncryptedAttachment::EncryptedAttachment(const QByteArray &aesKey, const QByteArray &iv,
                                         const QByteArray &hmacKey, const QString &path)
    : m_aesKey(aesKey), m_iv(iv), m_hmacKey(hmacKey), m_path(path)
{ }

EncryptedAttachment::EncryptedAttachment(const Proto::Attachment &record, const QString &path)
    : m_attachmentId(record.attachmentId()),
      m_aesKey(QByteArray::fromBase64(record.aesKey().toLatin1())),
      m_iv(QByteArray::fromBase64(record.iv().toLatin1())),
      m_hmacKey(QByteArray::fromBase64(record.hmacKey().toLatin1())), m_path(path)
{
    // Judged on the decoded key bytes; the raw-key constructor makes no such choice and keeps the
    // header's defaults, Symmetric and id 0.
    m_encryptionType = m_aesKey.isEmpty() ? Asymmetric : Symmetric;
}

} // namespace vorlane
