#include "foundation/logger/QtLogMessageFormatter.h"

#include "foundation/logger/DebugMessage.h"

namespace dwel::logger {

QSharedPointer<QtLogMessageFormatter> QtLogMessageFormatter::instance()
{
    static const QSharedPointer<QtLogMessageFormatter> formatter
        = QSharedPointer<QtLogMessageFormatter>::create();
    return formatter;
}

QString QtLogMessageFormatter::format(const DebugMessage &message)
{
    return qFormatLogMessage(message.type, message.context, message.message);
}

} // namespace dwel::logger
