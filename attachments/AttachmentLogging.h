#pragma once

#include <QLoggingCategory>

// The attachment pipeline's categories; debug level on.
Q_DECLARE_LOGGING_CATEGORY(lcFileManager) // "FileManager"
Q_DECLARE_LOGGING_CATEGORY(lcAttachmentCryptor) // "attachment_cryptor"
Q_DECLARE_LOGGING_CATEGORY(lcLoadingManager) // "LoadingManager"
Q_DECLARE_LOGGING_CATEGORY(lcDownloadingTask) // "DownloadingTask"
Q_DECLARE_LOGGING_CATEGORY(lcUploadingTask) // "UploadingTask"
