#pragma once

#include "foundation/logger/AbstractMessageProcessor.h"

#include <QList>

namespace dwel::logger {

// An ordered list of processors, itself a processor, so handlers nest.
class MessageHandler : public AbstractMessageProcessor
{
public:
    int type() const override;
    // Runs the processors in order until one returns false; always returns true,
    // so a nested handler never stops its parent.
    bool process(DebugMessage &message) override;

    // A null processor is not added.
    void append(const MessageProcessorPtr &processor);
    void clear();
    // Flushes every sink under this handler, depth-first.
    void flushSinks();

private:
    QList<MessageProcessorPtr> m_processors;
};

} // namespace dwel::logger
