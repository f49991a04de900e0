#pragma once

#include "crypto/module/HmacSha256.h"

#include <QSemaphore>

#include <array>
#include <atomic>
#include <memory>
#include <thread>

namespace vorlane {

// HMAC-SHA256 of a stream computed on a thread of its own, so that hashing a file overlaps the
// caller's cipher and device work: the caller fills the buffer it is given with the next piece
// of the stream and submits it; the worker hashes the pieces in order. A few buffers circulate,
// so the caller only waits when it runs that far ahead. The worker starts with the second
// piece: a stream of one piece is hashed by finish() on the caller's thread. A process that may
// run on one core only hashes every piece on the caller's thread as it is submitted: a second
// thread would only take turns with it.
//
// One producer thread (the caller); not copyable. The worker stops at finish() or destruction.
class ConcurrentHmac
{
public:
    // Each buffer holds bufferSize bytes; they are allocated as they are first needed.
    explicit ConcurrentHmac(qint64 bufferSize);
    ~ConcurrentHmac();
    Q_DISABLE_COPY_MOVE(ConcurrentHmac)

    // Keys the HMAC with the first 16 bytes of key.
    bool start(const unsigned char *key);
    // The buffer for the next piece; waits while every buffer is still being hashed.
    unsigned char *buffer();
    // Hands the buffer's first length bytes to the worker.
    void submit(qint64 length);
    // Waits for every piece submitted and writes the 32-byte MAC.
    bool finish(unsigned char *mac);

private:
    static constexpr int bufferCount = 4;

    struct Piece
    {
        std::unique_ptr<unsigned char[]> bytes;
        qint64 length = 0;
    };

    // Hashes the next filled piece; false at the end of the stream.
    bool hashNext(int index);
    void stop();

    const qint64 m_bufferSize;
    const bool m_inline;
    HmacSha256 m_hmac;
    std::array<Piece, bufferCount> m_pieces;
    QSemaphore m_free {bufferCount};
    QSemaphore m_filled;
    int m_next = 0;
    int m_submitted = 0;
    bool m_holding = false;
    bool m_started = false;
    std::atomic<bool> m_failed {false};
    std::thread m_worker;
};

} // namespace vorlane
