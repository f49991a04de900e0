#pragma once

#include <QLoggingCategory>

// "avatar_storage": the avatar store, its downloads and uploads; debug level on.
Q_DECLARE_LOGGING_CATEGORY(lcAvatarStorage)
