#pragma once

#include <QObject>
#include <QSize>
#include <QString>

namespace vorlane {

// Does one compression job on the thread it was moved to, reports it and ends that thread's
// event loop. Output files lie beside the input, named after its base name (up to the first
// dot) with "_compressed.jpg" or "_compressed.mp4"; an existing one is replaced.
class CompressionWorker : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

public slots:
    // Scaled to fit size (aspect ratio kept, fast transformation) and written as JPEG of the
    // writer's default quality.
    void compressImage(const QString &path, QSize size);
    void compressVideo(const QString &path, QSize size);

signals:
    // The smaller file, or an empty path when the job failed or was stopped.
    void resultReady(const QString &path);

private:
    void finish(const QString &path);
};

} // namespace vorlane
