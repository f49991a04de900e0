#pragma once

#include "foundation/logger/AbstractMessageFormatter.h"

namespace dwel::logger {

// Formats with Qt's message pattern (QT_MESSAGE_PATTERN or qSetMessagePattern).
class QtLogMessageFormatter : public AbstractMessageFormatter
{
public:
    // The process-wide instance, created on first use.
    static QSharedPointer<QtLogMessageFormatter> instance();

    QString format(const DebugMessage &message) override;
};

} // namespace dwel::logger
