/*
 * A thread sleeps on a condition variable until the bound passes or the destructor sets m_stopping
 * under the shared mutex.
 */
#include "program/QuitWatchdog.h"

#include "foundation/logger/StandardStream.h"

#include <unistd.h>

QuitWatchdog::QuitWatchdog(std::chrono::milliseconds bound, End end)
    : m_bound(bound), m_end(end ? std::move(end) : End([](int code) { ::_exit(code); }))
{ }

QuitWatchdog::~QuitWatchdog()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_stopped.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void QuitWatchdog::arm(int exitCode)
{
    // A thread that has run to its end stays joinable until joined, so this also turns away a late
    // second call.
    if (m_thread.joinable())
        return;
    m_thread = std::thread([this, exitCode] { run(exitCode); });
}

void QuitWatchdog::run(int exitCode)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate ignores spurious wake-ups and sees a stop set before the wait began.
    if (m_stopped.wait_for(lock, m_bound, [this] { return m_stopping; }))
        return;
    dwel::logger::StandardStream::writeLine(
        stderr,
        QStringLiteral("The end of the program took longer than %1 ms after its stores were "
                       "closed: it ends now")
            .arg(m_bound.count()));
    m_end(exitCode);
}
