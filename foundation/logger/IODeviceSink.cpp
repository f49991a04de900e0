#include "foundation/logger/IODeviceSink.h"

#include "foundation/logger/DebugMessage.h"

namespace dwel::logger {

IODeviceSink::IODeviceSink(const QSharedPointer<QIODevice> &device) : m_device(device) { }

void IODeviceSink::write(const DebugMessage &message)
{
    if (!m_device || !m_device->isWritable())
        return;
    m_device->write(text(message).toUtf8() + '\n');
}

QIODevice *IODeviceSink::device() const
{
    return m_device.data();
}

} // namespace dwel::logger
