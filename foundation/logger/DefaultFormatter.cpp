#include "foundation/logger/DefaultFormatter.h"

#include "foundation/logger/DebugMessage.h"
#include "foundation/logger/QtLogMessageFormatter.h"

namespace dwel::logger {

QSharedPointer<DefaultFormatter> DefaultFormatter::instance()
{
    static const QSharedPointer<DefaultFormatter> formatter
        = QSharedPointer<DefaultFormatter>::create(QtLogMessageFormatter::instance());
    return formatter;
}

DefaultFormatter::DefaultFormatter(const MessageProcessorPtr &formatter)
    : m_formatter(formatter) { }

bool DefaultFormatter::process(DebugMessage &message)
{
    if (message.formatted.isNull() && m_formatter)
        m_formatter->process(message);
    return true;
}

void DefaultFormatter::setFormatter(const MessageProcessorPtr &formatter)
{
    m_formatter = formatter;
}

} // namespace dwel::logger
