#pragma once

#include <QLoggingCategory>

// "messenger": the messenger and its connection sequence.
Q_DECLARE_LOGGING_CATEGORY(lcMessenger)
