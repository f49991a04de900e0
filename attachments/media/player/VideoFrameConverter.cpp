/*
 * Turns video frames into QImages with libswscale. picture() looks the pixel format up in
 * sourceOf(), gets a scaler from scalerFor(), maps the frame into memory and converts it in one
 * call. The scaler and the setup it was made for are kept between calls, so a run of like frames
 * sets it up once. Input and output have the same size: the pixel format and colour encoding
 * change.
 */
#include "attachments/media/player/VideoFrameConverter.h"

#include <QLoggingCategory>
#include <QVideoFrame>

extern "C" {
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <array>
#include <optional>

Q_LOGGING_CATEGORY(lcVideoFrameConverter, "VideoFrameConverter")

namespace {

struct Source
{
    AVPixelFormat format = AV_PIX_FMT_NONE;
    // The scaler writes the same byte layout whatever is chosen here; this tells Qt whether the
    // alpha byte counts and whether the colours are already multiplied by it.
    QImage::Format picture = QImage::Format_RGB32;
    bool swappedChroma = false; // the V plane before the U plane
};

std::optional<Source> sourceOf(QVideoFrameFormat::PixelFormat format)
{
    using F = QVideoFrameFormat;
    // Qt names the 32-bit RGB formats by their bytes in memory, as FFmpeg does.
    switch (format) {
    case F::Format_ARGB8888:
        return Source {AV_PIX_FMT_ARGB, QImage::Format_ARGB32};
    case F::Format_ARGB8888_Premultiplied:
        return Source {AV_PIX_FMT_ARGB, QImage::Format_ARGB32_Premultiplied};
    case F::Format_XRGB8888:
        return Source {AV_PIX_FMT_0RGB};
    case F::Format_BGRA8888:
        return Source {AV_PIX_FMT_BGRA, QImage::Format_ARGB32};
    case F::Format_BGRA8888_Premultiplied:
        return Source {AV_PIX_FMT_BGRA, QImage::Format_ARGB32_Premultiplied};
    case F::Format_BGRX8888:
        return Source {AV_PIX_FMT_BGR0};
    case F::Format_ABGR8888:
        return Source {AV_PIX_FMT_ABGR, QImage::Format_ARGB32};
    case F::Format_XBGR8888:
        return Source {AV_PIX_FMT_0BGR};
    case F::Format_RGBA8888:
        return Source {AV_PIX_FMT_RGBA, QImage::Format_ARGB32};
    case F::Format_RGBX8888:
        return Source {AV_PIX_FMT_RGB0};
    case F::Format_YUV420P:
        return Source {AV_PIX_FMT_YUV420P};
    case F::Format_YV12:
        // The planes are those of YUV420P with the chroma pair the other way round, so picture()
        // swaps two pointers and the same FFmpeg format serves.
        return Source {AV_PIX_FMT_YUV420P, QImage::Format_RGB32, true};
    case F::Format_YUV422P:
        return Source {AV_PIX_FMT_YUV422P};
    case F::Format_YUV420P10:
        return Source {AV_PIX_FMT_YUV420P10LE};
    case F::Format_UYVY:
        return Source {AV_PIX_FMT_UYVY422};
    case F::Format_YUYV:
        return Source {AV_PIX_FMT_YUYV422};
    case F::Format_NV12:
        return Source {AV_PIX_FMT_NV12};
    case F::Format_NV21:
        return Source {AV_PIX_FMT_NV21};
    case F::Format_P010:
        return Source {AV_PIX_FMT_P010LE};
    case F::Format_P016:
        return Source {AV_PIX_FMT_P016LE};
    case F::Format_Y8:
        return Source {AV_PIX_FMT_GRAY8};
    case F::Format_Y16:
        return Source {AV_PIX_FMT_GRAY16LE};
    default:
        return std::nullopt;
    }
}

int colorSpaceOf(QVideoFrameFormat::ColorSpace space)
{
    switch (space) {
    case QVideoFrameFormat::ColorSpace_BT709:
        return SWS_CS_ITU709;
    case QVideoFrameFormat::ColorSpace_BT2020:
        return SWS_CS_BT2020;
    // Everything else, an undefined space included, is read as BT.601.
    default:
        return SWS_CS_ITU601;
    }
}

bool isGrey(AVPixelFormat format)
{
    return format == AV_PIX_FMT_GRAY8 || format == AV_PIX_FMT_GRAY16LE;
}

bool isRgb(AVPixelFormat format)
{
    switch (format) {
    case AV_PIX_FMT_ARGB:
    case AV_PIX_FMT_0RGB:
    case AV_PIX_FMT_BGRA:
    case AV_PIX_FMT_BGR0:
    case AV_PIX_FMT_ABGR:
    case AV_PIX_FMT_0BGR:
    case AV_PIX_FMT_RGBA:
    case AV_PIX_FMT_RGB0:
        return true;
    default:
        return false;
    }
}

} // namespace

VideoFrameConverter::VideoFrameConverter() = default;

VideoFrameConverter::~VideoFrameConverter() = default;

void VideoFrameConverter::FreeScaler::operator()(SwsContext *scaler) const
{
    sws_freeContext(scaler);
}

QImage VideoFrameConverter::picture(const QVideoFrame &frame)
{
    const QVideoFrameFormat::PixelFormat format = frame.pixelFormat();
    const std::optional<Source> source = sourceOf(format);
    if (!source) {
        // Warned about once per format, or a playing video would log a line for every frame.
        if (!m_unconverted.contains(format)) {
            m_unconverted.insert(format);
            qCWarning(lcVideoFrameConverter) << "picture"
                                             << "No conversion of the video format" << format;
        }
        return {};
    }
    const QVideoFrameFormat surface = frame.surfaceFormat();
    // Fetched before the frame is mapped, so a failure here leaves nothing to unmap.
    SwsContext *scaler = scalerFor(
        {format, frame.size(), surface.colorSpace(), surface.colorRange()}, source->format);
    if (!scaler)
        return {};
    const int width = frame.width();
    const int height = frame.height();

    // map() is not const, so a second handle to the same frame data is mapped.
    QVideoFrame mapped = frame;
    if (!mapped.map(QVideoFrame::ReadOnly))
        return {};
    // Packed formats fill one entry, NV12 two and planar YUV three; the rest stay null.
    std::array<const uint8_t *, 4> planes {};
    std::array<int, 4> strides {};
    for (int plane = 0; plane < mapped.planeCount() && plane < 4; ++plane) {
        planes[plane] = mapped.bits(plane);
        strides[plane] = mapped.bytesPerLine(plane);
    }
    if (source->swappedChroma) {
        std::swap(planes[1], planes[2]);
        std::swap(strides[1], strides[2]);
    }
    QImage picture(width, height, source->picture);
    uint8_t *const out[4] = {picture.bits(), nullptr, nullptr, nullptr};
    const int outStrides[4] = {int(picture.bytesPerLine()), 0, 0, 0};
    // The image is null when its memory cannot be had; counting zero rows instead of returning
    // lets the frame still be unmapped below.
    const int rows = picture.isNull()
        ? 0
        : sws_scale(scaler, planes.data(), strides.data(), 0, height, out, outStrides);
    mapped.unmap();
    // swscale returns the rows it wrote, so an error or a short count gives a null picture.
    return rows == height ? picture : QImage();
}

// Matrix and range count as well as format and size, because scalerFor() fixes them in the scaler
// when it is made.
bool VideoFrameConverter::Setup::operator==(const Setup &other) const
{
    return format == other.format && size == other.size && colorSpace == other.colorSpace
        && colorRange == other.colorRange;
}

// Ownership passes through sws_getCachedContext(): release() gives the old context up, and the
// call either returns it for reuse or frees it, so the result has to go back into m_scaler.
SwsContext *VideoFrameConverter::scalerFor(const Setup &setup, int sourceFormat)
{
    // Kept while the frames stay alike (swscale's own cache remakes the scaler of some formats,
    // BGR0, on every call); a setup it has no scaler for is not tried again.
    if (setup == m_setup)
        return m_scaler.get();
    const auto format = AVPixelFormat(sourceFormat);
    const int width = setup.size.width();
    const int height = setup.size.height();
    // RGB32 is BGRA in memory on little-endian machines: FFmpeg's native-endian AV_PIX_FMT_RGB32.
    m_scaler.reset(sws_getCachedContext(m_scaler.release(), width, height, format, width, height,
                                        AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr));
    // Recorded even when the scaler is null: the check at the top then returns that null for like
    // frames.
    m_setup = setup;
    if (!m_scaler) {
        qCWarning(lcVideoFrameConverter)
            << "scalerFor"
            << "No scaler for the video format" << setup.format << setup.size;
        return nullptr;
    }
    // RGB input has no YUV matrix to set. For the others, an unknown range means full for Y8 but
    // limited for NV12.
    if (!isRgb(format)) {
        // Grey frames are full range unless they say otherwise, as swscale takes them.
        const bool full = setup.colorRange == QVideoFrameFormat::ColorRange_Full
            || (isGrey(format) && setup.colorRange == QVideoFrameFormat::ColorRange_Unknown);
        // With limited input, luma 16 becomes 0 and 235 becomes 255. The output is full range (the
        // 1), brightness is 0, and contrast and saturation are 1.0 in 16.16 fixed point, which is
        // 65536.
        sws_setColorspaceDetails(m_scaler.get(),
                                 sws_getCoefficients(colorSpaceOf(setup.colorSpace)), full,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
    }
    return m_scaler.get();
}
