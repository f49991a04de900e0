/*
 * Carries an image id and a requested size to a pool thread, where run() does the work and the
 * done signal hands the picture back.
 */
#pragma once

#include <QImage>
#include <QObject>
#include <QRunnable>
#include <QSize>
#include <QString>

namespace vorlane::quick {

class MediaViewerImageProvider;

// One "viewer" request on the provider's pool.
class AsyncMediaViewerImageResponseRunnable : public QObject, public QRunnable
{
    Q_OBJECT

public:
    AsyncMediaViewerImageResponseRunnable(const QString &id, QSize size,
                                          MediaViewerImageProvider *provider);
    void run() override;

signals:
    void done(const QImage &image);

private:
    QImage load() const;

    // Copies fixed at construction, so the pool thread reads them without a lock.
    const QString m_id;
    const QSize m_size;
    MediaViewerImageProvider *m_provider;
};

} // namespace vorlane::quick
