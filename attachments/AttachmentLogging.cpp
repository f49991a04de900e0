#include "attachments/AttachmentLogging.h"

Q_LOGGING_CATEGORY(lcFileManager, "FileManager", QtDebugMsg)
Q_LOGGING_CATEGORY(lcAttachmentCryptor, "attachment_cryptor", QtDebugMsg)
Q_LOGGING_CATEGORY(lcLoadingManager, "LoadingManager", QtDebugMsg)
Q_LOGGING_CATEGORY(lcDownloadingTask, "DownloadingTask", QtDebugMsg)
Q_LOGGING_CATEGORY(lcUploadingTask, "UploadingTask", QtDebugMsg)
