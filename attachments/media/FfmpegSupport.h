#pragma once

#include <QString>

namespace vorlane::media {

// FFmpeg's text for an error code.
QString errorText(int error);

// Sends FFmpeg's own messages to the "video_processor" category (errors as warnings, the
// rest at debug level) instead of standard error. Safe to call from any thread, any number
// of times.
void installLogBridge();

} // namespace vorlane::media
