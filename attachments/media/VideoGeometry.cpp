/*
 * Computes even-sided video sizes that fit a box, and reads a stream's rotation from its display
 * matrix.
 */
#include "attachments/media/VideoGeometry.h"

#include "attachments/media/FfmpegLibrary.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <cmath>

namespace vorlane {

QSize calculateAspectRatio(int width, int height, int maxWidth, int maxHeight)
{
    if (width <= 0 || height <= 0 || maxWidth <= 0 || maxHeight <= 0)
        return {};
    const double ratio = double(width) / height;
    const double target = double(maxWidth) / maxHeight;
    int newWidth = maxWidth;
    int newHeight = maxHeight;
    // A source wider than the box keeps the full width: 500 by 333 in 320 by 320 gives a height of
    // 213.12, rounded to 213 and then cut to 212 below.
    if (ratio > target)
        newHeight = int(std::lround(maxWidth / ratio));
    else
        newWidth = int(std::lround(ratio * maxHeight));
    return {newWidth / 2 * 2, newHeight / 2 * 2};
}

namespace media {

double displayRotation(const AVStream *stream)
{
    size_t size = 0;
    const uint8_t *matrix
        = media::ffmpeg().av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
    if (!matrix || size < 9 * sizeof(int32_t))
        return 0;
    const double angle
        = media::ffmpeg().av_display_rotation_get(reinterpret_cast<const int32_t *>(matrix));
    // A degenerate matrix yields NaN, which would spread through later arithmetic, so it counts as
    // no rotation.
    return std::isfinite(angle) ? angle : 0;
}

} // namespace media
} // namespace vorlane
