#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct AVStream;

namespace vorlane {

namespace media {
class MediaInput;
}

// The one place that talks to FFmpeg: the first picture of a video as an upright image, the
// duration of a media file, and the re-encode of a video to H.264 at a bounded size with its
// other streams copied. Inputs are opened as untrusted (see media::MediaInput). A processor
// serves one thread at a time; make one for each use on the thread that uses it.
class VideoProcessor : public QObject
{
    Q_OBJECT

public:
    explicit VideoProcessor(QObject *parent = nullptr);

    // The first picture of the best video stream, turned upright; a null image when there is
    // none within the first 100 packets or the data is no accepted video. size is not used.
    QImage getPreview(const QByteArray &data, QSize size);
    QImage getPreview(const QString &path, QSize size);
    // From a seekable device open for reading, read only as far as the first picture needs.
    QImage getPreview(QIODevice *device, QSize size);

    // Whole seconds, truncated; 0 when the file does not open or its length is unknown.
    static qint64 getDurationInSeconds(const QString &path);

    // Degrees to turn a decoded picture clockwise on screen so that it stands upright.
    static int videoRotationAngle(const AVStream *stream);

    // Re-encodes the best video stream of input to H.264 (YUV 4:2:0, constant quality 23)
    // scaled to fit width by height, into output (the muxer follows from its suffix); audio
    // and subtitles the container can hold are copied, the rest left out. True only when the
    // whole input was read and the file was written and closed; on failure, on a write error
    // or when the running thread is asked to stop (QThread::requestInterruption) it returns
    // false and removes what it wrote. Paths are UTF-8.
    bool compressToResolution(const QByteArray &input, const QByteArray &output, int width,
                              int height);

private:
    QImage getPreview(media::MediaInput *input);
    bool decodePacket(const AVPacket *packet, AVCodecContext *context, AVFrame *frame);
    QImage imageFromFrame(const AVFrame *frame) const;

    QImage m_frame;
    int m_rotation = 0;
};

} // namespace vorlane
