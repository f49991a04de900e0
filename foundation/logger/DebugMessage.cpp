#include "foundation/logger/DebugMessage.h"

#include <QThread>

namespace dwel::logger {

DebugMessage::DebugMessage()
    : time(QDateTime::currentDateTime()), threadId(QThread::currentThreadId())
{ }

DebugMessage::DebugMessage(QtMsgType type, const QMessageLogContext &context,
                           const QString &message)
    : type(type), message(message), time(QDateTime::currentDateTime()),
      threadId(QThread::currentThreadId())
{
    this->context.version = context.version;
    this->context.line = context.line;
    this->context.file = context.file;
    this->context.function = context.function;
    this->context.category = context.category;
}

DebugMessage::DebugMessage(const DebugMessage &other)
{
    *this = other;
}

DebugMessage &DebugMessage::operator=(const DebugMessage &other)
{
    if (this == &other)
        return *this;
    type = other.type;
    context.version = other.context.version;
    context.line = other.context.line;
    // QByteArray(nullptr) is empty; constData() of an empty array is "", never null.
    file = QByteArray(other.context.file);
    function = QByteArray(other.context.function);
    category = QByteArray(other.context.category);
    context.file = file.constData();
    context.function = function.constData();
    context.category = category.constData();
    message = other.message;
    time = other.time;
    threadId = other.threadId;
    formatted = other.formatted;
    return *this;
}

} // namespace dwel::logger
