#pragma once

#include <QString>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace dwel::persistor {

// Copies the write-ahead log of a database file into the file from a thread and connection of its
// own, every interval while it runs and once more as it stops, each time as far as no reader
// needs the log (a passive checkpoint): for a long write whose connection has its own automatic
// checkpoints off, so that the copying runs beside the write instead of after it.
class LogCheckpointer
{
public:
    LogCheckpointer(const QString &path, std::chrono::milliseconds interval);
    // Stops without the last checkpoint.
    ~LogCheckpointer();

    LogCheckpointer(const LogCheckpointer &) = delete;
    LogCheckpointer &operator=(const LogCheckpointer &) = delete;

    // Ends the thread, after one last checkpoint when asked; true when that one copied the whole
    // log (and when none was asked).
    bool stop(bool lastCheckpoint);

private:
    void run(const QString &path, std::chrono::milliseconds interval);

    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    bool m_lastCheckpoint = false;
    bool m_complete = true;
    std::thread m_thread;
};

} // namespace dwel::persistor
