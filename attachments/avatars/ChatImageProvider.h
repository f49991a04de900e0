#pragma once

#include <QMutex>
#include <QQuickAsyncImageProvider>
#include <QSet>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <QThreadStorage>

class DatabaseReader;

namespace vorlane {
class AttachmentDecryptor;
}

namespace vorlane::quick {

// The "chat" image provider: image attachments, decrypted off the interface's threads on a pool
// of its own. Records are read through a connection of each pool thread's own (DatabaseReader),
// so no request waits for the GUI or the database thread and no connection serves two threads. An
// attachment whose file does not authenticate or whose content does not decode gives a null image;
// it is remembered (for the encrypted file as it is) so that it is not decrypted again, and nothing
// is cached for it.
//
// The decryptor is not owned and must outlive the provider; the pool is waited for when the
// provider (owned by the QML engine) goes; a thread's connection closes when the thread ends, at
// the latest then.
class ChatImageProvider : public QQuickAsyncImageProvider
{
public:
    ChatImageProvider(const vorlane::AttachmentDecryptor *decryptor, const QString &filesFolder);
    ~ChatImageProvider() override;

    QQuickImageResponse *requestImageResponse(const QString &id,
                                              const QSize &requestedSize) override;

    const vorlane::AttachmentDecryptor *decryptor() const { return m_decryptor; }
    QString filesFolder() const { return m_filesFolder; }
    // The calling pool thread's reader, made on its first request; null when the database does
    // not open, and then not kept, so that the next request tries again.
    DatabaseReader *threadReader();
    bool hasFailed(const QString &mark) const;
    void markFailed(const QString &mark);

private:
    const vorlane::AttachmentDecryptor *m_decryptor;
    QString m_filesFolder;
    mutable QMutex m_failedLock;
    QSet<QString> m_failed;
    // Each thread's reader is deleted as the thread ends; declared before the pool so that it
    // outlives the pool's threads.
    QThreadStorage<DatabaseReader *> m_readers;
    QThreadPool m_pool;
};

} // namespace vorlane::quick
