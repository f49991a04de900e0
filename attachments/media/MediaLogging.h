#pragma once

#include <QLoggingCategory>

// "media_compressor": the compression stage of outgoing images and videos.
Q_DECLARE_LOGGING_CATEGORY(lcMediaCompressor)
// "video_processor": everything done with FFmpeg, FFmpeg's own messages included.
Q_DECLARE_LOGGING_CATEGORY(lcVideoProcessor)
// "video_preview_creator": first pictures of videos for the interface's previews.
Q_DECLARE_LOGGING_CATEGORY(lcVideoPreviewCreator)
