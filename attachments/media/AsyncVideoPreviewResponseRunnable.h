#pragma once

#include <QImage>
#include <QObject>
#include <QRunnable>
#include <QSize>
#include <QString>

namespace vorlane::quick {

// One "videoPreview" request on the provider's pool: the first picture of a local video.
class AsyncVideoPreviewResponseRunnable : public QObject, public QRunnable
{
    Q_OBJECT

public:
    AsyncVideoPreviewResponseRunnable(const QString &id, QSize size);
    void run() override;

signals:
    void done(const QImage &image);

private:
    const QString m_path;
    const QSize m_size;
};

} // namespace vorlane::quick
