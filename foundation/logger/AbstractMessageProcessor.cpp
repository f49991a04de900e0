#include "foundation/logger/AbstractMessageProcessor.h"

namespace dwel::logger {

AbstractMessageProcessor::~AbstractMessageProcessor() = default;

int AbstractMessageProcessor::type() const
{
    return Plain;
}

} // namespace dwel::logger
