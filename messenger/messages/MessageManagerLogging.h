#pragma once

#include <QLoggingCategory>

// "messagemanager": the message manager, whose parts live in several files.
Q_DECLARE_LOGGING_CATEGORY(lcMessageManager)
