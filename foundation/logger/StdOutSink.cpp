#include "foundation/logger/StdOutSink.h"

#include "foundation/logger/StandardStream.h"

namespace dwel::logger {

void StdOutSink::write(const DebugMessage &message)
{
    StandardStream::writeLine(stdout, text(message));
}

} // namespace dwel::logger
