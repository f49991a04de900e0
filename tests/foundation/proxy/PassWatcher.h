#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

// Counts the calls of a proxy-check callback, which arrive on the selector's thread.
class PassWatcher
{
public:
    std::function<void()> callback()
    {
        return [this] {
            std::lock_guard<std::mutex> lock(m_mutex);
            ++m_calls;
            m_changed.notify_all();
        };
    }

    int calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

    // True once the callback has run at least count times.
    bool waitForCalls(int count, std::chrono::milliseconds timeout)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, timeout, [&] { return m_calls >= count; });
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_calls = 0;
};
