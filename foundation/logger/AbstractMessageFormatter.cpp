#include "foundation/logger/AbstractMessageFormatter.h"

#include "foundation/logger/DebugMessage.h"

namespace dwel::logger {

int AbstractMessageFormatter::type() const
{
    return Formatter;
}

bool AbstractMessageFormatter::process(DebugMessage &message)
{
    message.formatted = format(message);
    return true;
}

} // namespace dwel::logger
