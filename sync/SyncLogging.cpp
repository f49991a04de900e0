/*
 * Defines the "syncmanager" logging category, enabled from debug level up by default.
 */
#include "sync/SyncLogging.h"

Q_LOGGING_CATEGORY(lcSync, "syncmanager", QtDebugMsg)
