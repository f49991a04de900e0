#include "foundation/logger/SignalSink.h"

namespace dwel::logger {

SignalSink::SignalSink(QObject *parent) : QObject(parent) { }

void SignalSink::write(const DebugMessage &message)
{
    emit this->message(message);
}

} // namespace dwel::logger
