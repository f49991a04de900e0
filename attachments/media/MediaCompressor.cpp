#include "attachments/media/MediaCompressor.h"

#include "app/account/Account.h"
#include "attachments/media/CompressionQueue.h"
#include "attachments/media/CompressionWorker.h"
#include "attachments/media/MediaLogging.h"

#include <QFile>
#include <QThread>

#include <algorithm>

namespace vorlane {

namespace {

// Whether the record's stored dimensions exceed the limit in force for its kind; a side equal
// to the limit does not, and a limit of 0 or below (missing from the server's text) is none.
bool needsCompression(const Proto::Attachment &attachment, const CompressionParameters &parameters)
{
    if (attachment.hasImage()) {
        const Proto::AttachmentImage &image = attachment.image();
        return parameters.imageCompressionEnabled && parameters.imageSize > 0
            && std::max(image.width(), image.height()) > parameters.imageSize;
    }
    if (attachment.hasVideo()) {
        const Proto::AttachmentVideo &video = attachment.video();
        return parameters.videoCompressionEnabled && parameters.videoSize > 0
            && std::max(video.width(), video.height()) > parameters.videoSize;
    }
    return false;
}

} // namespace

MediaCompressor::MediaCompressor(Account *account, CompressionQueue *queue, QObject *parent)
    : QObject(parent), m_account(account), m_queue(queue)
{
    if (m_account) {
        const QString text = m_account->compressionParameters();
        if (!text.isEmpty())
            setCompressionParameters(compressionParametersInForce(text));
        connect(m_account, &Account::compressionParametersChanged, this,
                &MediaCompressor::takeParameterText);
    }
    connect(this, &MediaCompressor::cancel, this, &MediaCompressor::onCancel);
}

MediaCompressor::~MediaCompressor()
{
    // Job threads are children so that none outlives the compressor; a video job stops at
    // its next step, an image job runs to its end.
    const QList<QThread *> threads = findChildren<QThread *>(Qt::FindDirectChildrenOnly);
    for (QThread *thread : threads) {
        thread->requestInterruption();
        thread->quit();
    }
    for (QThread *thread : threads)
        thread->wait();
}

void MediaCompressor::setCompressionParameters(const CompressionParameters &parameters)
{
    m_parameters = parameters;
    emit compressionParametersChanged(m_parameters);
}

void MediaCompressor::takeParameterText(const QString &text)
{
    setCompressionParameters(compressionParametersInForce(text));
}

void MediaCompressor::compress()
{
    qCDebug(lcMediaCompressor) << "compress";
    const std::optional<Proto::Attachment> attachment = m_queue->oldestInCompression();
    if (!attachment)
        return;
    const qint64 id = attachment->attachmentId();
    // The running job's record stays the oldest in Compression, so jobs run one at a time.
    if (m_threads.contains(id))
        return;
    const CompressionParameters parameters = m_parameters;
    if (!needsCompression(*attachment, parameters)) {
        qCDebug(lcMediaCompressor) << "compress"
                                   << "no need to compress attachment:" << id;
        m_queue->moveToEncrypting(id, std::nullopt);
        return;
    }
    qCDebug(lcMediaCompressor) << "compress"
                               << "starting compression of attachment:" << id;
    startJob(*attachment, parameters);
}

void MediaCompressor::startJob(const Proto::Attachment &attachment,
                               const CompressionParameters &parameters)
{
    const qint64 id = attachment.attachmentId();
    auto *thread = new QThread(this);
    m_threads.insert(id, thread);
    auto *worker = new CompressionWorker;
    worker->moveToThread(thread);
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(worker, &CompressionWorker::resultReady, this,
            [this, id](const QString &path) { onResult(id, path); });

    // Connected for this one job only: a worker that is still winding down must not take the
    // next one. Posted before the thread starts: the worker ends its thread once the job is
    // done, and a thread that could take the job while the post still wakes it might free the
    // event dispatcher that wake-up reads.
    const QString path = attachment.decryptedPath();
    if (attachment.hasImage()) {
        const auto job = connect(this, &MediaCompressor::startImageCompression, worker,
                                 &CompressionWorker::compressImage);
        emit startImageCompression(path, QSize(parameters.imageSize, parameters.imageSize));
        disconnect(job);
    } else {
        const auto job = connect(this, &MediaCompressor::startVideoCompression, worker,
                                 &CompressionWorker::compressVideo);
        emit startVideoCompression(path, QSize(parameters.videoSize, parameters.videoSize));
        disconnect(job);
    }
    thread->start(QThread::InheritPriority);
}

void MediaCompressor::onResult(qint64 attachmentId, const QString &path)
{
    qCDebug(lcMediaCompressor) << "operator()"
                               << "compression finished" << attachmentId << path;
    // A cancelled job's result is dropped, and so is one whose record went meanwhile: the
    // plain output belongs to no record then.
    if (!m_threads.remove(attachmentId)) {
        if (!path.isEmpty())
            QFile::remove(path);
        return;
    }
    if (!m_queue->moveToEncrypting(attachmentId, path)) {
        qCDebug(lcMediaCompressor) << "operator()"
                                   << "attachment no longer stored:" << attachmentId;
        if (!path.isEmpty())
            QFile::remove(path);
    }
}

void MediaCompressor::onCancel(const QString &attachmentId)
{
    bool ok = false;
    const qint64 id = attachmentId.toLongLong(&ok, 10);
    if (QThread *thread = ok ? m_threads.take(id) : nullptr)
        thread->requestInterruption();
}

} // namespace vorlane
