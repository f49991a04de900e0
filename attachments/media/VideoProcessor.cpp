/*
 * Decodes just enough of a video to give one upright picture, reads a file's length, and hands
 * re-encoding to a VideoReencoder. The public getPreview() overloads differ in how they open the
 * input and meet in the private one, which feeds packets to decodePacket() until a frame comes
 * out; imageFromFrame() then turns that frame into RGB. The picture and its rotation travel
 * between these steps in m_frame and m_rotation, so two previews must not overlap on one object.
 */
#include "attachments/media/VideoProcessor.h"

#include "attachments/media/FfmpegLibrary.h"

#include "attachments/media/FfmpegHandles.h"
#include "attachments/media/MediaInput.h"
#include "attachments/media/VideoGeometry.h"
#include "attachments/media/VideoReencoder.h"

#include <QTransform>

namespace vorlane {

namespace {

// Packets of every stream count towards this, so in a file with interleaved audio fewer than 100
// of them are video.
constexpr int maxPreviewPackets = 100;

} // namespace

VideoProcessor::VideoProcessor(QObject *parent) : QObject(parent) { }

QImage VideoProcessor::getPreview(const QByteArray &data, QSize size)
{
    Q_UNUSED(size)
    return getPreview(media::MediaInput::openMemory(data).get());
}

QImage VideoProcessor::getPreview(const QString &path, QSize size)
{
    Q_UNUSED(size)
    return getPreview(media::MediaInput::openFile(path).get());
}

QImage VideoProcessor::getPreview(QIODevice *device, QSize size)
{
    Q_UNUSED(size)
    return getPreview(media::MediaInput::openDevice(device).get());
}

QImage VideoProcessor::getPreview(media::MediaInput *input)
{
    // The loop below may end without a picture and still returns m_frame; without this reset it
    // would hand out the picture of an earlier call.
    m_frame = QImage();
    if (!input)
        return {};
    AVFormatContext *context = input->context();
    input->findStreamInfo();
    const int index
        = media::ffmpeg().av_find_best_stream(context, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return {};
    const AVStream *stream = context->streams[index];
    const AVCodec *codec = media::ffmpeg().avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return {};
    media::CodecContextPtr decoder(media::ffmpeg().avcodec_alloc_context3(codec));
    if (!decoder
        || media::ffmpeg().avcodec_parameters_to_context(decoder.get(), stream->codecpar) < 0
        || media::ffmpeg().avcodec_open2(decoder.get(), codec, nullptr) < 0)
        return {};
    // Has to be set before the first decodePacket(), because imageFromFrame() reads m_rotation as
    // soon as a frame comes out.
    m_rotation = videoRotationAngle(stream);

    media::PacketPtr packet(media::ffmpeg().av_packet_alloc());
    media::FramePtr frame(media::ffmpeg().av_frame_alloc());
    if (!packet || !frame)
        return {};
    bool decoded = false;
    // Ends at the first frame received, even if its conversion gave a null image; the result is
    // then null too.
    for (int count = 0; count < maxPreviewPackets && !decoded; ++count) {
        const int result = media::ffmpeg().av_read_frame(context, packet.get());
        if (result < 0) {
            // A video shorter than the decoder's delay still gives its first picture.
            if (result == AVERROR_EOF)
                decodePacket(nullptr, decoder.get(), frame.get());
            break;
        }
        if (packet->stream_index == index)
            decoded = decodePacket(packet.get(), decoder.get(), frame.get());
        media::ffmpeg().av_packet_unref(packet.get());
    }
    return m_frame;
}

// False covers both an error and a decoder that wants more input, and the caller answers both by
// going on to the next packet. A null packet marks the end of input and makes the decoder release
// what it holds.
bool VideoProcessor::decodePacket(const AVPacket *packet, AVCodecContext *context, AVFrame *frame)
{
    if (media::ffmpeg().avcodec_send_packet(context, packet) < 0)
        return false;
    if (media::ffmpeg().avcodec_receive_frame(context, frame) < 0)
        return false;
    m_frame = imageFromFrame(frame);
    return true;
}

QImage VideoProcessor::imageFromFrame(const AVFrame *frame) const
{
    const int width = frame->width;
    const int height = frame->height;
    if (width <= 0 || height <= 0)
        return {};
    // Source and target have the same size, so this converts the pixel format and scales nothing.
    media::ScalerPtr scaler(
        media::ffmpeg().sws_getContext(width, height, AVPixelFormat(frame->format), width, height,
                                       AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr, nullptr, nullptr));
    if (!scaler)
        return {};
    QImage image(width, height, QImage::Format_RGB888);
    // The scaler may write a little past the last row, hence a padded buffer of its own.
    const int stride = width * 3;
    // The sizes are widened to size_t before multiplying, so a large picture does not overflow
    // int. The buffer comes from av_malloc and has to go back through av_free, hence the deleter.
    std::unique_ptr<uint8_t, decltype(&av_free)> buffer(
        static_cast<uint8_t *>(media::ffmpeg().av_malloc(size_t(stride) * size_t(height) + 64)),
        media::ffmpeg().av_free);
    if (image.isNull() || !buffer)
        return {};
    uint8_t *planes[4] = {buffer.get(), nullptr, nullptr, nullptr};
    int strides[4] = {stride, 0, 0, 0};
    if (media::ffmpeg().sws_scale(scaler.get(), frame->data, frame->linesize, 0, height, planes,
                                  strides)
        != height)
        return {};
    // Copied row by row because QImage pads each row to a multiple of 4 bytes: a width of 5 takes
    // 15 bytes in the buffer but 16 in the image.
    for (int row = 0; row < height; ++row)
        memcpy(image.scanLine(row), buffer.get() + size_t(row) * size_t(stride), size_t(stride));
    if (m_rotation == 0)
        return image;
    // A quarter turn swaps the sides: 1920x1080 turned by 90 comes back as 1080x1920.
    return image.transformed(QTransform().rotate(m_rotation), Qt::FastTransformation);
}

qint64 VideoProcessor::getDurationInSeconds(const QString &path)
{
    const auto input = media::MediaInput::openFile(path);
    if (!input)
        return 0;
    input->findStreamInfo();
    // Counted in AV_TIME_BASE units, a million to the second: 12900000 gives 12.
    const int64_t duration = input->context()->duration;
    if (duration == AV_NOPTS_VALUE || duration <= 0)
        return 0;
    return duration / AV_TIME_BASE;
}

int VideoProcessor::videoRotationAngle(const AVStream *stream)
{
    // The sign is flipped and a fraction is cut off: a display rotation of -90 gives 90.
    return int(-media::displayRotation(stream));
}

bool VideoProcessor::compressToResolution(const QByteArray &input, const QByteArray &output,
                                          int width, int height)
{
    // The whole run happens inside this call and blocks the calling thread; the processor's own
    // members are not touched.
    media::VideoReencoder reencoder(QString::fromUtf8(input), QString::fromUtf8(output),
                                    QSize(width, height));
    return reencoder.run();
}

} // namespace vorlane
