#pragma once

#include "foundation/logger/AbstractMessageProcessor.h"

#include <QString>

namespace dwel::logger {

// A processor that writes records to a destination.
//
// Each sink formats a copy of the record with its own formatter (the shared
// DefaultFormatter::instance() unless replaced; null writes the record as it is),
// so the record handed on to the next processor is never changed. A sink writes
// the record's formatted text, or its message while it is not formatted.
class AbstractMessageSink : public AbstractMessageProcessor
{
public:
    AbstractMessageSink();

    int type() const override;
    bool process(DebugMessage &message) override;
    virtual void write(const DebugMessage &message) = 0;
    // Does nothing and returns true unless the sink buffers its output.
    virtual bool flush();

    void setFormatter(const MessageProcessorPtr &formatter);

protected:
    static QString text(const DebugMessage &message);

private:
    MessageProcessorPtr m_formatter;
};

} // namespace dwel::logger
