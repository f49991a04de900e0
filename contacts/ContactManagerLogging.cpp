/*
 * Defines the logging category "contactmanager", which the ContactManager sources write to.
 */
#include "contacts/ContactManagerLogging.h"

Q_LOGGING_CATEGORY(lcContactManager, "contactmanager")
