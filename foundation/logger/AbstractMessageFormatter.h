#pragma once

#include "foundation/logger/AbstractMessageProcessor.h"

#include <QString>

namespace dwel::logger {

// A processor that fills a record's formatted text with format().
class AbstractMessageFormatter : public AbstractMessageProcessor
{
public:
    int type() const override;
    bool process(DebugMessage &message) override;
    virtual QString format(const DebugMessage &message) = 0;
};

} // namespace dwel::logger
