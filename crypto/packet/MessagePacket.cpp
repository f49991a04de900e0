/*
 * Converts between a JSON document with byte chunks and one packed byte array. Packing computes
 * the whole size first, then writes the count, the offset table and the parts in a single pass.
 * Unpacking checks the count and offsets before it reads the parts in order, and sets the valid
 * flag only at the very end.
 */
#include "crypto/packet/MessagePacket.h"

#include <QDataStream>
#include <QIODevice>
#include <QLoggingCategory>

#include <limits>
#include <vector>

namespace {

Q_LOGGING_CATEGORY(lcMessagePacket, "messagepacket")

constexpr int streamVersion = QDataStream::Qt_5_1; // version 13

QDataStream &prepared(QDataStream &stream)
{
    // Both directions go through here, so count and offsets use the same byte order; QDataStream
    // would default to big-endian.
    stream.setVersion(streamVersion);
    stream.setByteOrder(QDataStream::LittleEndian);
    return stream;
}

} // namespace

MessagePacket::MessagePacket(const QJsonDocument &document, const QList<QByteArray> &chunks)
    : m_document(document), m_chunks(chunks)
{ }

MessagePacket::MessagePacket(const QByteArray &packed)
{
    unpack(packed);
}

QByteArray MessagePacket::pack() const
{
    const QByteArray json
        = m_document.isNull() ? QByteArray() : m_document.toJson(QJsonDocument::Compact);
    const quint32 parts = quint32(m_chunks.size()) + 1;
    // With JSON of 2 bytes and chunks of 3 and 5 there are 3 parts: 1 + 12 + 2 + 3 + 5 = 23 bytes,
    // with offsets 13, 15 and 18.
    quint64 size = 1 + 4 * quint64(parts) + quint64(json.size());
    quint64 lastStart = size;
    for (const QByteArray &chunk : m_chunks) {
        lastStart = size;
        size += quint64(chunk.size());
    }
    // Only start offsets are stored, so the last chunk's start must fit 32 bits while its end may
    // lie beyond.
    if (m_chunks.size() > maxChunks || lastStart > std::numeric_limits<quint32>::max()) {
        qCCritical(lcMessagePacket).noquote()
            << "pack"
            << "Cannot pack" << m_chunks.size() << "chunks in" << size << "bytes";
        return {};
    }

    QByteArray packed;
    packed.reserve(qsizetype(size));
    QDataStream stream(&packed, QIODevice::WriteOnly);
    prepared(stream) << quint8(parts);
    quint32 offset = 1 + 4 * parts;
    stream << offset;
    offset += quint32(json.size());
    for (const QByteArray &chunk : m_chunks) {
        stream << offset;
        offset += quint32(chunk.size());
    }
    // Raw writes are needed because streaming a QByteArray with << would put a length in front of
    // it.
    stream.writeRawData(json.constData(), int(json.size()));
    for (const QByteArray &chunk : m_chunks)
        stream.writeRawData(chunk.constData(), int(chunk.size()));
    return packed;
}

bool MessagePacket::unpack(const QByteArray &packed)
{
    // Cleared first, so a failed second read does not leave the flag from an earlier success.
    m_valid = false;
    if (packed.isEmpty()) {
        qCCritical(lcMessagePacket).noquote() << "unpack"
                                              << "Packet is empty!";
        return false;
    }
    QDataStream stream(packed);
    quint8 count = 0;
    prepared(stream) >> count;
    if (count == 0) {
        qCCritical(lcMessagePacket).noquote() << "unpack"
                                              << "Invalid chunks count: 0";
        return false;
    }
    // The table must be present in full before it is read: a count of 3 needs at least 13 bytes.
    if (packed.size() < 1 + 4 * qsizetype(count)) {
        qCCritical(lcMessagePacket).noquote()
            << "unpack"
            << "Packet size" << packed.size() << "is too small for the number of chunks:" << count;
        return false;
    }
    std::vector<quint32> offsets(count);
    for (quint32 &offset : offsets)
        stream >> offset;
    for (size_t i = 1; i < offsets.size(); ++i) {
        if (offsets[i] <= offsets[i - 1]) {
            qCCritical(lcMessagePacket).noquote() << "unpack"
                                                  << "Invalid chunk start position";
            return false;
        }
    }

    // Parts are read one after another from the end of the offset table; the offsets only
    // give their lengths. A length past the input's end makes the stream run short.
    const qint64 size = packed.size();
    for (size_t j = 0; j < offsets.size(); ++j) {
        // The last part has no following offset and ends with the packet. Offsets 13, 15 and 18 in
        // 23 bytes give lengths 2, 3 and 5.
        const qint64 end = j + 1 < offsets.size() ? qint64(offsets[j + 1]) : size;
        const qint64 length = end - qint64(offsets[j]);
        const qint64 left = size - stream.device()->pos();
        // Bounding the length by what is left keeps a forged offset from causing a large
        // allocation.
        QByteArray part(qsizetype(qBound<qint64>(0, length, left)), Qt::Uninitialized);
        // The stream keeps its first error status, so the single check after the loop catches a
        // bad length in any part.
        if (length < 0 || length > left)
            stream.setStatus(QDataStream::ReadPastEnd);
        if (stream.readRawData(part.data(), int(part.size())) != part.size())
            stream.setStatus(QDataStream::ReadPastEnd);
        if (j == 0)
            m_document = QJsonDocument::fromJson(part);
        else
            m_chunks.append(part);
    }
    // Document and chunks may already hold parts of a broken packet here, so they count only when
    // isValid() is true.
    if (stream.status() != QDataStream::Ok) {
        qCCritical(lcMessagePacket).noquote() << "unpack"
                                              << "Error reading data from packet";
        return false;
    }
    m_valid = true;
    return true;
}
