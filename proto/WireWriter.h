#pragma once

#include <QByteArrayView>
#include <QStringEncoder>
#include <QStringView>
#include <QtEndian>

#include <cstring>

namespace QtProtobuf {

constexpr int varintSize(quint64 value) noexcept
{
    int size = 1;
    while (value >= 0x80) {
        value >>= 7;
        ++size;
    }
    return size;
}

// Upper bounds of encoded sizes (payload with its length prefix), used to size the output once.
constexpr qsizetype MaxVarintSize = 10;
inline qsizetype maxStringSize(QStringView value) noexcept
{
    // UTF-8 takes at most three bytes per UTF-16 unit.
    const qsizetype bound = value.size() * 3;
    return varintSize(quint64(bound)) + bound;
}
inline qsizetype maxBytesSize(QByteArrayView value) noexcept
{
    return varintSize(quint64(value.size())) + value.size();
}
inline qsizetype maxMessageSize(qsizetype bound) noexcept
{
    return varintSize(quint64(bound)) + bound;
}

// Writes proto3 wire format into a buffer that the caller sized with the bounds above. Length
// prefixes are reserved at their bound and shrunk afterwards, so every length ends up in its
// shortest form and the output is canonical.
class WireWriter
{
public:
    explicit WireWriter(char *out) noexcept : m_out(out) { }

    char *position() const noexcept { return m_out; }

    void writeVarint(quint64 value) noexcept
    {
        while (value >= 0x80) {
            *m_out++ = char(value | 0x80);
            value >>= 7;
        }
        *m_out++ = char(value);
    }
    void writeInt64(quint32 tag, qint64 value) noexcept
    {
        writeVarint(tag);
        writeVarint(quint64(value));
    }
    // A negative int32 is sign-extended to ten bytes, as protobuf does.
    void writeInt32(quint32 tag, qint32 value) noexcept { writeInt64(tag, value); }
    void writeBool(quint32 tag, bool value) noexcept
    {
        writeVarint(tag);
        *m_out++ = char(value ? 1 : 0);
    }
    void writeDouble(quint32 tag, double value) noexcept
    {
        writeVarint(tag);
        qToLittleEndian(value, m_out);
        m_out += sizeof(double);
    }
    void writeString(quint32 tag, QStringView value);
    void writeBytes(quint32 tag, QByteArrayView value) noexcept
    {
        writeVarint(tag);
        writeVarint(quint64(value.size()));
        if (!value.isEmpty())
            std::memcpy(m_out, value.data(), size_t(value.size()));
        m_out += value.size();
    }

    // An embedded message of at most `bound` bytes: beginMessage returns the reserved length
    // slot, the caller writes the message, endMessage fills in the length.
    char *beginMessage(quint32 tag, qsizetype bound) noexcept
    {
        writeVarint(tag);
        char *slot = m_out;
        m_out += varintSize(quint64(bound));
        return slot;
    }
    void endMessage(char *slot, qsizetype bound) noexcept
    {
        finishLength(slot, varintSize(quint64(bound)));
    }

private:
    void finishLength(char *slot, int reserved) noexcept;

    char *m_out;
    QStringEncoder m_utf8 {QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};

} // namespace QtProtobuf
