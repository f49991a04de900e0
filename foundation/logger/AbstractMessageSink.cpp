#include "foundation/logger/AbstractMessageSink.h"

#include "foundation/logger/DebugMessage.h"
#include "foundation/logger/DefaultFormatter.h"

namespace dwel::logger {

AbstractMessageSink::AbstractMessageSink() : m_formatter(DefaultFormatter::instance()) { }

int AbstractMessageSink::type() const
{
    return Sink;
}

bool AbstractMessageSink::process(DebugMessage &message)
{
    if (!m_formatter) {
        write(message);
        return true;
    }
    DebugMessage copy(message);
    m_formatter->process(copy);
    write(copy);
    return true;
}

bool AbstractMessageSink::flush()
{
    return true;
}

void AbstractMessageSink::setFormatter(const MessageProcessorPtr &formatter)
{
    m_formatter = formatter;
}

QString AbstractMessageSink::text(const DebugMessage &message)
{
    return message.formatted.isNull() ? message.message : message.formatted;
}

} // namespace dwel::logger
