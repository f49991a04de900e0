#include "crypto/module/Records.h"

#include <cstring>

namespace CryptoModule {

void packData(unsigned char **cursor, quint64 length, const unsigned char *source)
{
    for (quint64 i = 0; i < recordHeaderSize; ++i)
        (*cursor)[i] = static_cast<unsigned char>(length >> (8 * i));
    if (length > 0)
        std::memcpy(*cursor + recordHeaderSize, source, length);
    *cursor += recordHeaderSize + length;
}

quint64 unpackData(const unsigned char *start, const unsigned char **data)
{
    quint64 length = 0;
    for (quint64 i = recordHeaderSize; i-- > 0;)
        length = (length << 8) | start[i];
    *data = start + recordHeaderSize;
    return length;
}

bool isResponseValid(const unsigned char *buffer, quint64 length)
{
    if (!buffer || length == 0)
        return false;
    quint64 offset = 0;
    while (length - offset >= recordHeaderSize) {
        const unsigned char *data = nullptr;
        const quint64 recordLength = unpackData(buffer + offset, &data);
        const quint64 left = length - offset - recordHeaderSize;
        if (recordLength > left)
            return false;
        offset += recordHeaderSize + recordLength;
        if (offset == length)
            return true;
    }
    return false;
}

} // namespace CryptoModule
