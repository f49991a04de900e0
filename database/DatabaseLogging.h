#pragma once

#include <QLoggingCategory>

// "databasemanager": set-up, tear-down and clearing of the account database; debug level on.
Q_DECLARE_LOGGING_CATEGORY(lcDatabaseManager)
