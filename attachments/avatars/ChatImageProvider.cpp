/*
 * Hands each image request to a runnable on the provider's pool and keeps what those runnables
 * share: one database reader for each pool thread and a locked set of marks for attachments that
 * failed. The readers need no lock, as each thread sees only its own. The destructor waits for the
 * pool, because running jobs hold a plain pointer to the provider.
 */
#include "attachments/avatars/ChatImageProvider.h"

#include "attachments/avatars/AsyncChatImageResponseRunnable.h"
#include "attachments/avatars/AsyncImageResponse.h"
#include "attachments/avatars/AttachmentDecryptor.h"

#include "database/DatabaseReader.h"

namespace vorlane::quick {

ChatImageProvider::ChatImageProvider(const AttachmentDecryptor *decryptor,
                                     const QString &filesFolder)
    : m_decryptor(decryptor), m_filesFolder(filesFolder)
{ }

ChatImageProvider::~ChatImageProvider()
{
    // Runnables still use this provider.
    m_pool.waitForDone();
}

QQuickImageResponse *ChatImageProvider::requestImageResponse(const QString &id,
                                                             const QSize &requestedSize)
{
    return new AsyncImageResponse<AsyncChatImageResponseRunnable>(
        new AsyncChatImageResponseRunnable(id, requestedSize, this), &m_pool);
}

DatabaseReader *ChatImageProvider::threadReader()
{
    if (!m_readers.hasLocalData())
        m_readers.setLocalData(new DatabaseReader(m_decryptor->databasePath()));
    DatabaseReader *reader = m_readers.localData();
    // A missing attachments persistor is taken as a database that did not open.
    if (reader->persistor(DatabaseManager::PersistorAttachments))
        return reader;
    // Setting null makes QThreadStorage delete the reader it held, so the local pointer is
    // dangling from here on.
    m_readers.setLocalData(nullptr);
    return nullptr;
}

bool ChatImageProvider::hasFailed(const QString &mark) const
{
    QMutexLocker locker(&m_failedLock);
    return m_failed.contains(mark);
}

void ChatImageProvider::markFailed(const QString &mark)
{
    QMutexLocker locker(&m_failedLock);
    m_failed.insert(mark);
}

} // namespace vorlane::quick
