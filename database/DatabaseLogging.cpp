/*
 * Defines the category the database code logs under, from debug level up.
 */
#include "database/DatabaseLogging.h"

Q_LOGGING_CATEGORY(lcDatabaseManager, "databasemanager", QtDebugMsg)
