/*
 * Declares the pool job for one video preview, a QObject as well as a QRunnable so that it can
 * report its image by signal.
 */
#pragma once

#include <QImage>
#include <QObject>
#include <QRunnable>
#include <QSize>
#include <QString>

namespace vorlane::quick {

class EncryptedVideoPreviewImageProvider;

// One "encryptedVideoPreview" request on the provider's pool.
class AsyncEncryptedVideoPreviewResponseRunnable : public QObject, public QRunnable
{
    Q_OBJECT

public:
    AsyncEncryptedVideoPreviewResponseRunnable(const QString &id, QSize size,
                                               EncryptedVideoPreviewImageProvider *provider);
    void run() override;

signals:
    void done(const QImage &image);

private:
    const QString m_id;
    const QSize m_size;
    // Not owned; run() reads its members, so the provider must live until the job has ended.
    EncryptedVideoPreviewImageProvider *m_provider;
};

} // namespace vorlane::quick
