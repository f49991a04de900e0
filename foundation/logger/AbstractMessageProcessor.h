#pragma once

#include <QSharedPointer>

namespace dwel::logger {

struct DebugMessage;

// A node of the logger's processor tree. Processors are held through
// QSharedPointer and may be shared by several holders; they run under the
// logger's mutex, one record at a time, and lock nothing themselves.
class AbstractMessageProcessor
{
public:
    // Kinds returned by type(). Kind 1 is unused. A processor of kind Sink must
    // derive from AbstractMessageSink and one of kind Handler from MessageHandler.
    enum Kind { Plain = 0, Formatter = 2, Sink = 3, Handler = 4 };

    virtual ~AbstractMessageProcessor();
    virtual int type() const;
    // May change the record. Returning false stops the enclosing handler's chain.
    virtual bool process(DebugMessage &message) = 0;
};

using MessageProcessorPtr = QSharedPointer<AbstractMessageProcessor>;

} // namespace dwel::logger
