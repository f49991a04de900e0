#include "foundation/logger/MessageHandler.h"

#include "foundation/logger/AbstractMessageSink.h"

namespace dwel::logger {

int MessageHandler::type() const
{
    return Handler;
}

bool MessageHandler::process(DebugMessage &message)
{
    for (const MessageProcessorPtr &processor : std::as_const(m_processors)) {
        if (!processor->process(message))
            break;
    }
    return true;
}

void MessageHandler::append(const MessageProcessorPtr &processor)
{
    if (processor)
        m_processors.append(processor);
}

void MessageHandler::clear()
{
    m_processors.clear();
}

void MessageHandler::flushSinks()
{
    for (const MessageProcessorPtr &processor : std::as_const(m_processors)) {
        switch (processor->type()) {
        case Handler:
            static_cast<MessageHandler *>(processor.data())->flushSinks();
            break;
        case Sink:
            static_cast<AbstractMessageSink *>(processor.data())->flush();
            break;
        default:
            break;
        }
    }
}

} // namespace dwel::logger
