/*
 * Runs checkpoints on a thread with its own connection, which waits on a condition variable
 * between them. stop() sets the flags under the mutex, wakes the thread and joins it, so the
 * result is read after the thread has ended.
 */
#include "persistor/LogCheckpointer.h"

#include "persistor/PersistorDatabase.h"
#include "persistor/PersistorLogging.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace dwel::persistor {

namespace {

// A passive checkpoint; true when it copied every frame of the log.
bool checkpoint(PersistorDatabase &database)
{
    try {
        SQLite::Statement statement(*database.connection(), "PRAGMA wal_checkpoint(PASSIVE);");
        return statement.executeStep() && statement.getColumn(0).getInt() == 0
            && statement.getColumn(1).getInt() == statement.getColumn(2).getInt();
    } catch (const std::exception &error) {
        qCWarning(LC).noquote() << "checkpoint:" << error.what();
        return false;
    }
}

} // namespace

// m_thread is declared last, so the mutex, condition and flags exist before run() uses them.
LogCheckpointer::LogCheckpointer(const QString &path, std::chrono::milliseconds interval)
    : m_thread([this, path, interval] { run(path, interval); })
{ }

LogCheckpointer::~LogCheckpointer()
{
    stop(false);
}

bool LogCheckpointer::stop(bool lastCheckpoint)
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // The destructor calls again after an explicit stop(); joining a second time would throw.
        if (m_stopping)
            return m_complete;
        m_stopping = true;
        m_lastCheckpoint = lastCheckpoint;
    }
    m_wake.notify_one();
    m_thread.join();
    return m_complete;
}

void LogCheckpointer::run(const QString &path, std::chrono::milliseconds interval)
{
    PersistorDatabase database(path);
    const bool open = database.open();
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_wake.wait_for(lock, interval, [this] { return m_stopping; })) {
        // Unlocked while copying, so stop() can set its flags meanwhile.
        lock.unlock();
        if (open)
            checkpoint(database);
        lock.lock();
    }
    if (m_lastCheckpoint) {
        lock.unlock();
        const bool complete = open && checkpoint(database);
        lock.lock();
        m_complete = complete;
        if (!complete)
            qCWarning(LC).noquote()
                << "checkpoint: The log of" << path << "is left in part to the next checkpoint";
    }
    lock.unlock();
    database.close();
}

} // namespace dwel::persistor
