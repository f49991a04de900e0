#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Bounds the end of the program once its stores are closed: arm() starts a thread that, unless
// the watchdog goes first, ends the process with the exit code it was given once the bound has
// passed, whatever the rest of the end is doing (a window waiting for a render thread that never
// returns, a pool's task that does not end). It writes one line on standard error before, as
// the log may be shut down or going by then. How it ends the process is given for tests; by
// default _exit(). Armed once; the destructor stops the count and joins the thread.
class QuitWatchdog
{
public:
    using End = std::function<void(int exitCode)>;

    static constexpr std::chrono::milliseconds kBound {5000};

    explicit QuitWatchdog(std::chrono::milliseconds bound = kBound, End end = {});
    ~QuitWatchdog();

    QuitWatchdog(const QuitWatchdog &) = delete;
    QuitWatchdog &operator=(const QuitWatchdog &) = delete;

    // Starts the count, once; a later call changes nothing.
    void arm(int exitCode);

private:
    void run(int exitCode);

    const std::chrono::milliseconds m_bound;
    const End m_end;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::thread m_thread;
};
