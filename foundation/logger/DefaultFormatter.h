#pragma once

#include "foundation/logger/AbstractMessageProcessor.h"

namespace dwel::logger {

// Delegates to an inner formatter unless the record is already formatted.
// Every sink starts with the shared instance(), so its inner formatter decides
// the format of all sinks at once.
class DefaultFormatter : public AbstractMessageProcessor
{
public:
    // The process-wide instance, created on first use around
    // QtLogMessageFormatter::instance().
    static QSharedPointer<DefaultFormatter> instance();

    explicit DefaultFormatter(const MessageProcessorPtr &formatter);

    // Always returns true; the inner formatter's result is not passed on.
    bool process(DebugMessage &message) override;
    void setFormatter(const MessageProcessorPtr &formatter);

private:
    MessageProcessorPtr m_formatter;
};

} // namespace dwel::logger
