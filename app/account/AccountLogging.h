#pragma once

#include <QLoggingCategory>

// "account": one account's folder and configuration.
Q_DECLARE_LOGGING_CATEGORY(lcAccount)
// "accountmanager": the list of accounts found in the data root.
Q_DECLARE_LOGGING_CATEGORY(lcAccountManager)
// "accountregistrar": making a new account on first start.
Q_DECLARE_LOGGING_CATEGORY(lcAccountRegistrar)
