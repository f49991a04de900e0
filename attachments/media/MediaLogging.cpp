/*
 * Defines the logging categories that the media code shares.
 */
#include "attachments/media/MediaLogging.h"

Q_LOGGING_CATEGORY(lcMediaCompressor, "media_compressor")
Q_LOGGING_CATEGORY(lcVideoProcessor, "video_processor")
Q_LOGGING_CATEGORY(lcVideoPreviewCreator, "video_preview_creator")
