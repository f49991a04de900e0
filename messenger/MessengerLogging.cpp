/*
 * Defines the logging category, which filter rules address as "messenger".
 */
#include "messenger/MessengerLogging.h"

Q_LOGGING_CATEGORY(lcMessenger, "messenger")
