#include "proto/WireReader.h"

#include "proto/SharedStrings.h"

#include <QtEndian>

namespace QtProtobuf {

namespace {

enum WireType : quint32 {
    Varint = 0,
    Fixed64 = 1,
    LengthDelimited = 2,
    StartGroup = 3,
    EndGroup = 4,
    Fixed32 = 5,
};

// Protobuf's default limit on nested groups.
constexpr int MaxGroupDepth = 100;

} // namespace

bool WireReader::readLongVarint(quint64 &value) noexcept
{
    quint64 result = 0;
    for (int shift = 0; shift < 70 && m_pos != m_end; shift += 7) {
        const uchar byte = uchar(*m_pos++);
        result |= quint64(byte & 0x7f) << shift;
        if (byte < 0x80) {
            value = result;
            return true;
        }
    }
    return false; // truncated, or longer than ten bytes
}

bool WireReader::readTag(quint32 &tag) noexcept
{
    quint64 value = 0;
    if (!readVarint(value) || value > 0xffffffffu || (value >> 3) == 0)
        return false;
    tag = quint32(value);
    return true;
}

bool WireReader::readInt64(qint64 &value) noexcept
{
    quint64 raw = 0;
    if (!readVarint(raw))
        return false;
    value = qint64(raw);
    return true;
}

bool WireReader::readInt32(qint32 &value) noexcept
{
    quint64 raw = 0;
    if (!readVarint(raw))
        return false;
    value = qint32(quint32(raw));
    return true;
}

bool WireReader::readBool(bool &value) noexcept
{
    quint64 raw = 0;
    if (!readVarint(raw))
        return false;
    value = raw != 0;
    return true;
}

bool WireReader::readDouble(double &value) noexcept
{
    if (m_end - m_pos < qsizetype(sizeof(double)))
        return false;
    value = qFromLittleEndian<double>(m_pos);
    m_pos += sizeof(double);
    return true;
}

bool WireReader::readLength(qsizetype &length) noexcept
{
    quint64 raw = 0;
    if (!readVarint(raw) || raw > quint64(m_end - m_pos))
        return false;
    length = qsizetype(raw);
    return true;
}

bool WireReader::readString(QString &value)
{
    qsizetype length = 0;
    if (!readLength(length))
        return false;
    const QByteArrayView utf8(m_pos, length);
    SharedStrings *shared = SharedStrings::current();
    // Bytes equal to those of a kept string were checked when it was kept.
    if (const QString *kept = shared ? shared->find(utf8) : nullptr) {
        value = *kept;
    } else {
        if (!utf8.isValidUtf8())
            return false;
        value = QString::fromUtf8(utf8);
        if (shared)
            shared->keep(utf8, value);
    }
    m_pos += length;
    return true;
}

bool WireReader::readBytes(QByteArray &value)
{
    qsizetype length = 0;
    if (!readLength(length))
        return false;
    value = QByteArray(m_pos, length);
    m_pos += length;
    return true;
}

bool WireReader::readMessage(WireReader &message) noexcept
{
    qsizetype length = 0;
    if (!readLength(length))
        return false;
    message.m_pos = m_pos;
    message.m_end = m_pos + length;
    m_pos += length;
    return true;
}

bool WireReader::skip(qsizetype count) noexcept
{
    if (m_end - m_pos < count)
        return false;
    m_pos += count;
    return true;
}

bool WireReader::skipField(quint32 tag) noexcept
{
    quint64 ignored = 0;
    qsizetype length = 0;
    switch (tag & 7) {
    case Varint:
        return readVarint(ignored);
    case Fixed64:
        return skip(8);
    case LengthDelimited:
        return readLength(length) && skip(length);
    case StartGroup:
        return skipGroup(tag >> 3, 1);
    case Fixed32:
        return skip(4);
    default: // an end group without its start, or an undefined wire type
        return false;
    }
}

bool WireReader::skipGroup(quint32 fieldNumber, int depth) noexcept
{
    if (depth > MaxGroupDepth)
        return false;
    quint32 tag = 0;
    while (readTag(tag)) {
        if ((tag & 7) == EndGroup)
            return (tag >> 3) == fieldNumber;
        const bool skipped
            = (tag & 7) == StartGroup ? skipGroup(tag >> 3, depth + 1) : skipField(tag);
        if (!skipped)
            return false;
    }
    return false;
}

} // namespace QtProtobuf
