#pragma once

#include "attachments/media/CompressionQueue.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariantMap>

class Account;
class AvatarStorage;
class DatabaseManager;
class FileRevealer;

namespace vorlane {

class AttachmentCryptor;
class OwnKeyHash;
class MediaCompressor;
class NetworkManager;

// The attachment files of the account and the first stages of their pipeline: the copy stage
// (a picked file copied into the account folder under a fresh UUID, then on to compression or
// encryption) and the compression stage's hold on the table (through MediaCompressor), plus
// saving plain copies for the user and the small file helpers. The pipeline deletes only files
// it made, never the picked file. GUI thread; log category "FileManager".
class FileManager : public QObject, public CompressionQueue
{
    Q_OBJECT

public:
    // All borrowed from the messenger and outliving the file manager.
    FileManager(Account *account, NetworkManager *net, DatabaseManager *db,
                AttachmentCryptor *cryptor, QObject *parent = nullptr);
    ~FileManager() override;

    QString folder() const { return m_folder; }
    MediaCompressor *compressor() const { return m_compressor; }

    // A plain copy of the attachment (decimal id) in the Downloads folder under its shown name
    // made safe, or under the first numbered form of it that is free; a copy saved before (the
    // same content digest, kept in the record's md5Hash) is found instead of written again, and
    // a foreign file or a link under the name is never touched. The copy is written through a
    // staging file once its content verified. Emits fileSaved and reveals the copy through the
    // revealer (savedFileNotShown when it cannot, telling whether the copy was there before);
    // returns its path, empty on failure (saveFailed, unless no record has the id).
    Q_INVOKABLE QString saveFile(const QString &attachmentId);
    // What shows the saved copies in the desktop's file manager. Borrowed; unset, no copy is
    // shown and each save reports savedFileNotShown.
    void setFileRevealer(FileRevealer *revealer);
    // The one retry of a record that is not usable (any state but Loading): it goes back to the
    // stage that failed, read from its fields and files, and an outgoing message goes back to
    // "persisted". False when nothing was changed.
    Q_INVOKABLE bool reloadAttachment(const QString &attachmentId);
    // Base64 of the MD5 digest of the content; empty when the file cannot be read.
    QString getFileHash(const QString &path) const;
    static QString getFileHash(const QByteArray &content);
    // Deletes a file of the account folder; paths outside it are refused.
    void removeFile(const QString &path) const;
    QString previewPath(const QString &id, const QSize &size) const;

    // What contact cards read: the own key hashes and the avatars. Borrowed; unset, every hash is
    // someone else's and cards carry no avatar.
    void setContactCardSources(const OwnKeyHash *ownKeyHash, AvatarStorage *avatars);
    // Writes the card of the own account or of a stored contact to "<contactId>.contact" in the
    // account folder and returns its path; empty for a hash that names no one.
    QString createContactFile(const QString &pkHash);
    // Stores the key hash of a received contact card in its record.
    Q_INVOKABLE void processContactFile(const QString &attachmentId);
    // The key hash of a received card (URL-safe Base64); empty when it has none.
    Q_INVOKABLE QString getHashFromAttachment(const QString &attachmentId) const;
    // Stores the latitude and longitude of a received location file in its record.
    Q_INVOKABLE void getLocationInfo(const QString &attachmentId);
    // Records the stored still of a video attachment (a file of the account folder) as its
    // preview path; other paths, ids and kinds are ignored.
    void recordVideoPreview(const QString &attachmentId, const QString &path);

    // CompressionQueue.
    std::optional<Proto::Attachment> oldestInCompression() override;
    bool moveToEncrypting(qint64 attachmentId,
                          const std::optional<QString> &decryptedPath) override;

public slots:
    void copyToApplicationDirectory();

signals:
    void fileSaved(const QString &attachmentId);
    void cancelProcessing(const QString &attachmentId);
    // The account folder holds its own copy of a file the user picked: the pipeline never reads
    // the picked file again.
    void pickedFileCopied(const QString &path);
    // saveFile made no copy in folder (the Downloads folder).
    void saveFailed(const QString &attachmentId, const QString &folder);
    // The copy at path is saved (written now, or found there from an earlier save), and no file
    // manager could show it.
    void savedFileNotShown(const QString &path, bool savedBefore);

private:
    void onCopied(qint64 attachmentId, const QString &copyPath, const QString &internalName);
    // Compression or Encrypting for a record whose copy is made, by the parameters in force.
    Proto::LoadingStateGadget::LoadingState stageAfterCopy(const Proto::Attachment &record) const;
    Proto::LoadingStateGadget::LoadingState restartFrom(Proto::Attachment &record) const;
    // A file the pipeline may read or delete: one that lies inside the account folder.
    bool isOwnFile(const QString &path) const;
    void takeFeatureFlags(const QVariantMap &flags);
    // The plaintext of a small stored attachment; *ok false when it did not decrypt.
    QByteArray decryptedContent(const QString &attachmentId, bool *ok) const;

    Account *m_account;
    NetworkManager *m_net;
    DatabaseManager *m_db;
    AttachmentCryptor *m_cryptor;
    QString m_folder;
    QSet<qint64> m_copying;
    MediaCompressor *m_compressor = nullptr;
    const OwnKeyHash *m_ownKeyHash = nullptr;
    AvatarStorage *m_avatars = nullptr;
    QPointer<FileRevealer> m_revealer;
    // Copies found from an earlier save whose showing has not settled yet.
    QSet<QString> m_earlierCopiesShown;
};

} // namespace vorlane
