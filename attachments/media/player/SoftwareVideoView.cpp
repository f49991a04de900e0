#include "attachments/media/player/SoftwareVideoView.h"

#include <QLoggingCategory>
#include <QPainter>
#include <QVideoFrameFormat>

#include <algorithm>
#include <array>
#include <optional>

Q_LOGGING_CATEGORY(lcSoftwareVideoView, "SoftwareVideoView")

namespace {

// Where a pixel's samples are in a mapped frame.
struct YuvLayout
{
    int uPlane = 1;
    int vPlane = 2;
    int chromaShiftX = 1; // 4:2:x: one chroma sample across two pixels
    int chromaShiftY = 1; // 4:2:0: one chroma row for two pixel rows
    int chromaStep = 1; // bytes between chroma samples of a row
    int vOffset = 0; // semi-planar and packed: bytes from a U sample to its V sample
    int lumaStep = 1;
    int lumaOffset = 0;
    int uOffset = 0;
    int sampleBytes = 1; // 2: 16-bit little-endian samples, the high byte read
};

std::optional<YuvLayout> yuvLayout(QVideoFrameFormat::PixelFormat format)
{
    using F = QVideoFrameFormat;
    switch (format) {
    case F::Format_YUV420P:
        return YuvLayout {};
    case F::Format_YV12:
        return YuvLayout {2, 1};
    case F::Format_YUV422P:
        return YuvLayout {1, 2, 1, 0};
    case F::Format_NV12:
        return YuvLayout {1, 1, 1, 1, 2, 1};
    case F::Format_NV21:
        return YuvLayout {1, 1, 1, 1, 2, -1, 1, 0, 1};
    case F::Format_P010:
    case F::Format_P016:
        return YuvLayout {1, 1, 1, 1, 4, 2, 2, 0, 0, 2};
    case F::Format_UYVY:
        return YuvLayout {0, 0, 1, 0, 4, 2, 2, 1, 0};
    case F::Format_YUYV:
        return YuvLayout {0, 0, 1, 0, 4, 2, 2, 0, 1};
    default:
        return std::nullopt;
    }
}

// The byte of each colour in a 32-bit pixel, for the orders QImage has no format of.
std::optional<std::array<int, 3>> rgbBytes(QVideoFrameFormat::PixelFormat format)
{
    using F = QVideoFrameFormat;
    switch (format) {
    case F::Format_ARGB8888:
    case F::Format_ARGB8888_Premultiplied:
    case F::Format_XRGB8888:
        return std::array<int, 3> {1, 2, 3};
    case F::Format_ABGR8888:
    case F::Format_XBGR8888:
        return std::array<int, 3> {3, 2, 1};
    default:
        return std::nullopt;
    }
}

QImage reorderedPicture(const QVideoFrame &frame, const std::array<int, 3> &bytes)
{
    QImage picture(frame.width(), frame.height(), QImage::Format_RGB32);
    for (int y = 0; y < frame.height(); ++y) {
        const uchar *in = frame.bits(0) + y * frame.bytesPerLine(0);
        auto *out = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < frame.width(); ++x, in += 4)
            out[x] = qRgb(in[bytes[0]], in[bytes[1]], in[bytes[2]]);
    }
    return picture;
}

QImage yuvPicture(const QVideoFrame &frame, const YuvLayout &layout)
{
    const QVideoFrameFormat format = frame.surfaceFormat();
    const bool bt709 = format.colorSpace() == QVideoFrameFormat::ColorSpace_BT709
        || format.colorSpace() == QVideoFrameFormat::ColorSpace_BT2020;
    const bool full = format.colorRange() == QVideoFrameFormat::ColorRange_Full;
    // R = Y + rv V, G = Y - gu U - gv V, B = Y + bu U, Y and the chroma scaled to full range.
    const double kr = bt709 ? 0.2126 : 0.299;
    const double kb = bt709 ? 0.0722 : 0.114;
    const double rv = 2 * (1 - kr);
    const double bu = 2 * (1 - kb);
    const double gu = bu * kb / (1 - kr - kb);
    const double gv = rv * kr / (1 - kr - kb);
    const double lumaScale = full ? 1.0 : 255.0 / 219.0;
    const double chromaScale = full ? 1.0 : 255.0 / 224.0;
    const int lumaBase = full ? 0 : 16;

    const int width = frame.width();
    const int height = frame.height();
    QImage picture(width, height, QImage::Format_RGB32);
    const int high = layout.sampleBytes - 1;
    const uchar *luma = frame.bits(0);
    const uchar *u = frame.bits(layout.uPlane) + layout.uOffset + high;
    const uchar *v = frame.bits(layout.vPlane) + layout.uOffset + layout.vOffset + high;
    const int lumaStride = frame.bytesPerLine(0);
    const int chromaStride = frame.bytesPerLine(layout.uPlane);
    for (int y = 0; y < height; ++y) {
        auto *out = reinterpret_cast<QRgb *>(picture.scanLine(y));
        const uchar *lumaRow = luma + y * lumaStride + layout.lumaOffset + high;
        const int chromaRow = (y >> layout.chromaShiftY) * chromaStride;
        for (int x = 0; x < width; ++x) {
            const int chroma = chromaRow + (x >> layout.chromaShiftX) * layout.chromaStep;
            const double yy = (lumaRow[x * layout.lumaStep] - lumaBase) * lumaScale;
            const double uu = (u[chroma] - 128) * chromaScale;
            const double vv = (v[chroma] - 128) * chromaScale;
            const auto channel = [](double value) {
                return std::clamp(int(value + 0.5), 0, 255);
            };
            out[x] = qRgb(channel(yy + rv * vv), channel(yy - gu * uu - gv * vv),
                          channel(yy + bu * uu));
        }
    }
    return picture;
}

} // namespace

SoftwareVideoView::SoftwareVideoView(QQuickItem *output) : QQuickPaintedItem(output)
{
    setParentItem(output);
    // Under the output's children of the default stacking order.
    setZ(-1);
    setAcceptedMouseButtons(Qt::NoButton);
    connect(output, &QQuickItem::widthChanged, this, &SoftwareVideoView::fillOutput);
    connect(output, &QQuickItem::heightChanged, this, &SoftwareVideoView::fillOutput);
    fillOutput();
}

void SoftwareVideoView::setFrame(const QVideoFrame &frame)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_frame = frame;
    }
    update();
}

bool SoftwareVideoView::hasFrame() const
{
    const QMutexLocker lock(&m_mutex);
    return m_frame.isValid();
}

void SoftwareVideoView::paint(QPainter *painter)
{
    QVideoFrame frame;
    {
        const QMutexLocker lock(&m_mutex);
        frame = m_frame;
    }
    if (!frame.isValid())
        return;
    const QImage shown = picture(frame);
    if (shown.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(fitted(shown.size(), boundingRect()), shown);
}

QRectF SoftwareVideoView::fitted(const QSizeF &picture, const QRectF &box)
{
    if (picture.isEmpty() || box.isEmpty())
        return {};
    const QSizeF size = picture.scaled(box.size(), Qt::KeepAspectRatio);
    return {box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(),
            size.height()};
}

QImage SoftwareVideoView::picture(const QVideoFrame &frame)
{
    QVideoFrame mapped = frame;
    if (!mapped.map(QVideoFrame::ReadOnly))
        return {};
    const QVideoFrameFormat::PixelFormat format = mapped.pixelFormat();
    QImage picture;
    if (const QImage::Format rgb = QVideoFrameFormat::imageFormatFromPixelFormat(format);
        rgb != QImage::Format_Invalid)
        picture
            = QImage(mapped.bits(0), mapped.width(), mapped.height(), mapped.bytesPerLine(0), rgb)
                  .copy();
    else if (const std::optional<std::array<int, 3>> bytes = rgbBytes(format))
        picture = reorderedPicture(mapped, *bytes);
    else if (const std::optional<YuvLayout> layout = yuvLayout(format))
        picture = yuvPicture(mapped, *layout);
    else
        qCWarning(lcSoftwareVideoView) << "picture"
                                       << "No conversion of the video format" << format;
    mapped.unmap();
    return picture;
}

void SoftwareVideoView::fillOutput()
{
    setSize(parentItem()->size());
}
