#pragma once

#include <QLoggingCategory>

// "messagemanager": the message manager, whose parts live in several files, and its queues.
Q_DECLARE_LOGGING_CATEGORY(lcMessageManager)
