#pragma once

#include "attachments/avatars/AttachmentDecryptor.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "proto/attachment.qpb.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// An account folder with its database and attachment files encrypted as the pipeline stores
// them, for the tests of what shows and plays stored attachments.
class StoredAttachments
{
public:
    StoredAttachments();

    bool isValid() const { return m_dir.isValid(); }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QString filesFolder() const { return path(QStringLiteral("files")); }
    const vorlane::AttachmentDecryptor *decryptor() const { return m_decryptor.get(); }

    // Stores a record of that id whose encrypted file holds content under fresh keys; a video
    // record when video is set, else an image one. Its internal file name is a fresh UUID.
    Proto::Attachment add(qint64 id, const QByteArray &content, bool video);
    void persist(const Proto::Attachment &record);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DatabaseManager> m_db;
    std::unique_ptr<vorlane::CryptoEngine> m_engine;
    std::unique_ptr<vorlane::AttachmentDecryptor> m_decryptor;
};
