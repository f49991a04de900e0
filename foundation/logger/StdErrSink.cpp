#include "foundation/logger/StdErrSink.h"

#include "foundation/logger/StandardStream.h"

namespace dwel::logger {

void StdErrSink::write(const DebugMessage &message)
{
    StandardStream::writeLine(stderr, text(message));
}

} // namespace dwel::logger
