#pragma once

#include "foundation/logger/AbstractMessageSink.h"

#include <QIODevice>

namespace dwel::logger {

// Writes each line, in UTF-8 with a trailing "\n", to a device in one write call,
// without flushing. Writes nothing while the device is null or not open for
// writing: a failed write would raise a warning, and in threaded mode that
// warning would come back into the logger as a new record that fails again.
class IODeviceSink : public AbstractMessageSink
{
public:
    explicit IODeviceSink(const QSharedPointer<QIODevice> &device);

    void write(const DebugMessage &message) override;

protected:
    QIODevice *device() const;

private:
    QSharedPointer<QIODevice> m_device;
};

} // namespace dwel::logger
