#pragma once

#include "foundation/logger/AbstractMessageSink.h"

namespace dwel::logger {

// Writes each line in UTF-8 to the process's standard error and flushes it.
class StdErrSink : public AbstractMessageSink
{
public:
    void write(const DebugMessage &message) override;
};

} // namespace dwel::logger
