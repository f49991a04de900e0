#pragma once

#include "foundation/logger/AbstractMessageSink.h"
#include "foundation/logger/DebugMessage.h"

#include <QObject>

namespace dwel::logger {

// Emits each formatted record as a signal, on the thread that processes it;
// receivers on other threads get it through a queued connection. A SignalSink
// held by a shared pointer in a handler must not also be given a parent.
class SignalSink : public QObject, public AbstractMessageSink
{
    Q_OBJECT

public:
    explicit SignalSink(QObject *parent = nullptr);

    void write(const DebugMessage &message) override;

signals:
    void message(dwel::logger::DebugMessage dmesg);
};

} // namespace dwel::logger
