#pragma once

#include <QImage>
#include <QSet>
#include <QVideoFrameFormat>

#include <memory>

class QVideoFrame;
struct SwsContext;

// Video frames as pictures, converted on the CPU by libswscale (QVideoFrame::toImage() would make
// a GL context for it): the 32-bit RGB formats, 8- and 16-bit grey, YUV planar 4:2:0 (8 and 10
// bits) and 4:2:2, semi-planar 4:2:0 (8, 10 and 16 bits) and packed 4:2:2, by the frame's matrix
// (BT.601, BT.709 or BT.2020) and range. Other formats give a null picture and one log line each.
// Keeps the scaler while the frames' format, size, matrix and range stay; one thread at a time.
class VideoFrameConverter
{
public:
    VideoFrameConverter();
    ~VideoFrameConverter();
    VideoFrameConverter(const VideoFrameConverter &) = delete;
    VideoFrameConverter &operator=(const VideoFrameConverter &) = delete;

    // RGB32, or ARGB32 (premultiplied where the frame is) for frames with alpha.
    QImage picture(const QVideoFrame &frame);

private:
    struct FreeScaler
    {
        void operator()(SwsContext *scaler) const;
    };

    // What the scaler was made for.
    struct Setup
    {
        QVideoFrameFormat::PixelFormat format = QVideoFrameFormat::Format_Invalid;
        QSize size;
        QVideoFrameFormat::ColorSpace colorSpace = QVideoFrameFormat::ColorSpace_Undefined;
        QVideoFrameFormat::ColorRange colorRange = QVideoFrameFormat::ColorRange_Unknown;
        bool operator==(const Setup &other) const;
    };

    // The scaler for frames of that setup, sourceFormat their AVPixelFormat; null, with a log
    // line, where swscale has none.
    SwsContext *scalerFor(const Setup &setup, int sourceFormat);

    std::unique_ptr<SwsContext, FreeScaler> m_scaler;
    Setup m_setup;
    QSet<QVideoFrameFormat::PixelFormat> m_unconverted;
};
