#include "app/account/AccountLogging.h"

Q_LOGGING_CATEGORY(lcAccount, "account")
Q_LOGGING_CATEGORY(lcAccountManager, "accountmanager")
Q_LOGGING_CATEGORY(lcAccountRegistrar, "accountregistrar")
