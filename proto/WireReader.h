#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace QtProtobuf {

// Reads proto3 wire format with the checks protobuf applies: truncated or overlong varints,
// lengths past the end, field number 0, invalid wire types, unmatched groups and invalid UTF-8
// in string fields all make the read fail. Fields the schema does not know (or that arrive with
// another wire type) are skipped.
class WireReader
{
public:
    WireReader() = default;
    explicit WireReader(QByteArrayView data) noexcept
        : m_pos(data.data()), m_end(data.data() + data.size())
    { }

    bool atEnd() const noexcept { return m_pos == m_end; }

    bool readVarint(quint64 &value) noexcept
    {
        if (m_pos != m_end && uchar(*m_pos) < 0x80) {
            value = uchar(*m_pos++);
            return true;
        }
        return readLongVarint(value);
    }
    bool readTag(quint32 &tag) noexcept;
    bool readInt64(qint64 &value) noexcept;
    // Keeps the low 32 bits, as protobuf does for int32 and enumeration fields.
    bool readInt32(qint32 &value) noexcept;
    template<typename Enum>
    bool readEnum(Enum &value) noexcept
    {
        qint32 number = 0;
        if (!readInt32(number))
            return false;
        value = Enum(number);
        return true;
    }
    bool readBool(bool &value) noexcept;
    bool readDouble(double &value) noexcept;
    bool readString(QString &value);
    bool readBytes(QByteArray &value);
    // Points `message` at the bytes of a length-delimited embedded message.
    bool readMessage(WireReader &message) noexcept;
    bool skipField(quint32 tag) noexcept;

private:
    bool readLongVarint(quint64 &value) noexcept;
    bool readLength(qsizetype &length) noexcept;
    bool skip(qsizetype count) noexcept;
    bool skipGroup(quint32 fieldNumber, int depth) noexcept;

    const char *m_pos = nullptr;
    const char *m_end = nullptr;
};

} // namespace QtProtobuf
