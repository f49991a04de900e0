/*
 * Does one image or video job on the thread that runs the slot and reports the path of the result,
 * or an empty path. Both slots end in finish(), which stops the thread's event loop, so a worker
 * serves a single job.
 */
#include "attachments/media/CompressionWorker.h"

#include "attachments/media/MediaLogging.h"
#include "attachments/media/VideoProcessor.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>
#include <QThread>

using namespace Qt::StringLiterals;

namespace vorlane {

namespace {

QString outputPath(const QString &input, const QString &suffix)
{
    // For /tmp/a.b.png and "_compressed.jpg" this gives /tmp/a_compressed.jpg.
    const QFileInfo info(input);
    return info.absoluteDir().absoluteFilePath(info.baseName() + suffix);
}

} // namespace

void CompressionWorker::compressImage(const QString &path, QSize size)
{
    qCDebug(lcMediaCompressor) << "compressImage";
    const QString output = outputPath(path, u"_compressed.jpg"_s);
    const QImage image(path);
    bool saved = false;
    if (!image.isNull()) {
        // Through a staging file, so that a full disk is a failure and leaves no torn file.
        QSaveFile file(output);
        // The steps run left to right, and only commit() puts the file in place; after an earlier
        // failure an existing output stays as it was. A 4000x3000 picture with a 1280x1280 size
        // becomes 1280x960.
        saved = file.open(QIODevice::WriteOnly)
            && QImageWriter(&file, "jpg")
                   .write(image.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation))
            && file.commit();
    }
    finish(saved ? output : QString());
}

void CompressionWorker::compressVideo(const QString &path, QSize size)
{
    qCDebug(lcMediaCompressor) << "compressVideo";
    const QString output = outputPath(path, u"_compressed.mp4"_s);
    VideoProcessor processor;
    const bool done = processor.compressToResolution(path.toUtf8(), output.toUtf8(), size.width(),
                                                     size.height());
    finish(done ? output : QString());
}

void CompressionWorker::finish(const QString &path)
{
    // Emitted before quit(), so that the result is on its way while the worker still exists; the
    // end of the thread may delete it.
    emit resultReady(path);
    thread()->quit();
}

} // namespace vorlane
