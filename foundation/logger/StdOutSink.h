#pragma once

#include "foundation/logger/AbstractMessageSink.h"

namespace dwel::logger {

// Writes each line in UTF-8 to the process's standard output and flushes it.
class StdOutSink : public AbstractMessageSink
{
public:
    void write(const DebugMessage &message) override;
};

} // namespace dwel::logger
