/*
 * Passes stream pieces through a ring of four buffers from one producer to a hashing thread.
 * m_free counts the buffers that may be filled, m_filled those ready to hash. submit() and the
 * worker step through the ring in the same order. start() must succeed first, or finish() returns
 * false.
 */
#include "crypto/engine/ConcurrentHmac.h"

#include <QThread>

namespace vorlane {

namespace {

// The length that tells the worker the stream has ended.
constexpr qint64 endOfStream = -1;

} // namespace

ConcurrentHmac::ConcurrentHmac(qint64 bufferSize)
    : m_bufferSize(bufferSize), m_inline(QThread::idealThreadCount() < 2)
{ }

ConcurrentHmac::~ConcurrentHmac()
{
    stop();
}

bool ConcurrentHmac::start(const unsigned char *key)
{
    m_started = m_hmac.init(key);
    return m_started;
}

unsigned char *ConcurrentHmac::buffer()
{
    if (!m_holding) {
        m_free.acquire();
        m_holding = true;
    }
    Piece &piece = m_pieces[size_t(m_next)];
    if (!piece.bytes)
        piece.bytes.reset(new unsigned char[size_t(m_bufferSize)]);
    return piece.bytes.get();
}

void ConcurrentHmac::submit(qint64 length)
{
    // Takes a slot if none is held, so the end mark from stop() also waits for a free one.
    buffer();
    if (m_inline) {
        if (!m_failed && !m_hmac.update(m_pieces[size_t(m_next)].bytes.get(), quint64(length)))
            m_failed = true;
        m_holding = false;
        m_free.release();
        m_next = (m_next + 1) % bufferCount;
        return;
    }
    m_pieces[size_t(m_next)].length = length;
    m_holding = false;
    m_next = (m_next + 1) % bufferCount;
    m_filled.release();
    // The worker begins at index 0 and finds both pieces waiting, since m_filled already counts
    // them.
    if (++m_submitted == 2 && length != endOfStream)
        m_worker = std::thread([this] {
            int index = 0;
            while (hashNext(index))
                index = (index + 1) % bufferCount;
        });
}

bool ConcurrentHmac::finish(unsigned char *mac)
{
    if (!m_started)
        return false;
    if (m_worker.joinable())
        stop();
    else if (!m_inline && m_submitted == 1)
        hashNext(0);
    return !m_failed && m_hmac.final(mac);
}

bool ConcurrentHmac::hashNext(int index)
{
    m_filled.acquire();
    const Piece &piece = m_pieces[size_t(index)];
    if (piece.length == endOfStream)
        return false;
    // After a failure pieces are still taken and released, or the producer would hang in buffer().
    if (!m_failed && !m_hmac.update(piece.bytes.get(), quint64(piece.length)))
        m_failed = true;
    m_free.release();
    return true;
}

void ConcurrentHmac::stop()
{
    if (!m_worker.joinable())
        return;
    submit(endOfStream);
    m_worker.join();
}

} // namespace vorlane
