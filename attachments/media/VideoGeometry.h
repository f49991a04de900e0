#pragma once

#include <QSize>

struct AVStream;

namespace vorlane {

// The largest size of the source's aspect ratio that fits maxWidth by maxHeight (it enlarges
// as well as reduces), each side rounded half away from zero and then down to an even
// number, as YUV 4:2:0 needs. An empty size for a source without width or height.
QSize calculateAspectRatio(int width, int height, int maxWidth, int maxHeight);

namespace media {

// The counter-clockwise rotation in degrees of the stream's display matrix (as
// av_display_rotation_get gives it); 0 without one or for a matrix that is no rotation.
// FFmpeg 5.1 keeps the matrix in the stream's side data; a decoder's context never sees it.
double displayRotation(const AVStream *stream);

} // namespace media
} // namespace vorlane
