#include "proto/WireWriter.h"

namespace QtProtobuf {

void WireWriter::writeString(quint32 tag, QStringView value)
{
    writeVarint(tag);
    char *slot = m_out;
    m_out = m_utf8.appendToBuffer(slot + varintSize(quint64(value.size() * 3)), value);
    finishLength(slot, varintSize(quint64(value.size() * 3)));
}

void WireWriter::finishLength(char *slot, int reserved) noexcept
{
    char *payload = slot + reserved;
    const quint64 length = quint64(m_out - payload);
    const int needed = varintSize(length);
    char *end = m_out;
    if (needed < reserved) {
        std::memmove(slot + needed, payload, size_t(length));
        end -= reserved - needed;
    }
    m_out = slot;
    writeVarint(length);
    m_out = end;
}

} // namespace QtProtobuf
