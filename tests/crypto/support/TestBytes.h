#pragma once

#include <QByteArray>
#include <QRandomGenerator>

#include <cstdlib>

// Byte helpers shared by the crypto tests.
namespace TestBytes {

inline const unsigned char *raw(const QByteArray &bytes)
{
    return reinterpret_cast<const unsigned char *>(bytes.constData());
}

// Copies a malloc'd buffer handed out by the code under test and frees it.
inline QByteArray take(unsigned char *buffer, qint64 length)
{
    const QByteArray copy = buffer && length > 0
        ? QByteArray(reinterpret_cast<const char *>(buffer), length)
        : QByteArray();
    std::free(buffer);
    return copy;
}

// Reproducible pseudo-random bytes.
inline QByteArray pattern(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

} // namespace TestBytes
