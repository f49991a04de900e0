#pragma once

#include "attachments/media/CompressionParameters.h"
#include "proto/attachment.qpb.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

class Account;
class QThread;

namespace vorlane {

class CompressionQueue;

// The compression stage of outgoing attachments. compress() takes the oldest attachment in
// Compression; an image or video whose longer side exceeds the limit in force is made smaller
// on a thread of its own (an image scaled and written as JPEG, a video re-encoded by
// VideoProcessor) and the record then points at "<base>_compressed.jpg" or ".mp4" beside the
// copy; any other record moves on unchanged. Jobs run one after another, oldest first. The
// stage also keeps the compression parameters in force, from the account's stored text.
//
// Lives on the GUI thread; jobs come back through queued signals only, so nothing on the job
// threads ever waits for the GUI thread. Destroying the compressor stops the running jobs and
// waits for their threads; their results are dropped and their records stay in Compression.
class MediaCompressor : public QObject
{
    Q_OBJECT
    Q_PROPERTY(vorlane::CompressionParameters compressionParameters READ compressionParameters
                   NOTIFY compressionParametersChanged)

public:
    enum CompressionQuality {
        Default = 0, // compress when the parameters enable it for the file's kind
        Original = 1, // never compress this file
    };
    Q_ENUM(CompressionQuality)

    // Both are borrowed and outlive the compressor.
    MediaCompressor(Account *account, CompressionQueue *queue, QObject *parent = nullptr);
    ~MediaCompressor() override;

    CompressionParameters compressionParameters() const { return m_parameters; }
    // Always emits compressionParametersChanged, also for an unchanged value.
    void setCompressionParameters(const CompressionParameters &parameters);

public slots:
    // Starts at most one job; the attachments table's updated signal calls it.
    void compress();

signals:
    void compressionParametersChanged(const vorlane::CompressionParameters &parameters);
    void startImageCompression(const QString &path, QSize size);
    void startVideoCompression(const QString &path, QSize size);
    // The decimal attachment id of a job to stop; its result is then dropped.
    void cancel(const QString &attachmentId);

private:
    void takeParameterText(const QString &text);
    void startJob(const Proto::Attachment &attachment, const CompressionParameters &parameters);
    void onResult(qint64 attachmentId, const QString &path);
    void onCancel(const QString &attachmentId);

    QPointer<Account> m_account;
    CompressionQueue *m_queue;
    QMap<qint64, QThread *> m_threads; // running jobs that were not cancelled
    CompressionParameters m_parameters;
};

} // namespace vorlane
