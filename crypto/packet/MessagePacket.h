#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QList>

// The packed form of a message body: one JSON document followed by byte chunks.
//   [1: N = chunks + 1][4 x N: start offsets, little-endian][compact JSON][chunk 1]...[chunk N-1]
// Offsets count from the packet's start; the parts follow one another with nothing between
// them, the last running to the end. Writers and readers of every client speak this layout.
//
// A plain value. isValid() is true only after packed bytes were read whole. Failures are logged
// at critical level in "messagepacket".
class MessagePacket
{
public:
    // At most 254 chunks fit the count byte.
    static constexpr int maxChunks = 254;

    MessagePacket(const QJsonDocument &document, const QList<QByteArray> &chunks);
    // Reads the packed bytes; ask isValid() for the outcome.
    explicit MessagePacket(const QByteArray &packed);

    // Reads a packed layout into this packet (the chunks read are appended); false, with the
    // flag false, on any failure. Never allocates more than the input holds.
    bool unpack(const QByteArray &packed);
    // The packed layout; empty, with a critical line, for more than 254 chunks or a packet whose
    // offsets do not fit 32 bits.
    QByteArray pack() const;

    const QJsonDocument &document() const { return m_document; }
    const QList<QByteArray> &chunks() const { return m_chunks; }
    bool isValid() const { return m_valid; }

private:
    QJsonDocument m_document;
    QList<QByteArray> m_chunks;
    bool m_valid = false;
};
