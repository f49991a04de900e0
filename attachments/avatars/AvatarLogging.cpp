/*
 * Holds the single definition behind the category its header declares.
 */
#include "attachments/avatars/AvatarLogging.h"

Q_LOGGING_CATEGORY(lcAvatarStorage, "avatar_storage", QtDebugMsg)
