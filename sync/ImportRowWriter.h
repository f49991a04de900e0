#pragma once

#include "persistor/Persistor.h"

#include <QFuture>
#include <QList>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace vorlane {

// The rows of an import stage that makes its records one by one from a source loop: the records
// are worked out into rows (prepare, one item at a time) on the pool's threads a batch at a time
// while the loop reads the next ones, and written by a thread of their own batch after batch, in
// the order the batches came, each by one call of write. The loop hands an item over once it is
// complete and touches it no more. A batch no pool thread has taken yet when the writer comes to
// it is worked out by the writer, so that an import that holds the pool's only thread still
// ends. After a failed write the batches are worked out but not written.
template<typename Item>
class ImportRowWriter
{
public:
    using Rows = dwel::persistor::Persistor::BulkRows;
    using Prepare = std::function<dwel::persistor::Persistor::BulkRow(const Item &item)>;
    // Writes one batch; false when it failed. Rows left out for a unique key stored already are
    // counted in duplicates.
    using Write = std::function<bool(Rows rows, qsizetype *duplicates)>;

    ImportRowWriter(QThreadPool *pool, qsizetype batchSize, Prepare prepare, Write write)
        : m_pool(pool), m_batchSize(batchSize), m_prepare(std::move(prepare)),
          m_write(std::move(write)), m_thread([this] { run(); })
    { }
    ~ImportRowWriter() { finish(); }
    ImportRowWriter(const ImportRowWriter &) = delete;
    ImportRowWriter &operator=(const ImportRowWriter &) = delete;

    void append(Item item)
    {
        m_batch.append(std::move(item));
        if (m_batch.size() == m_batchSize)
            startBatch();
    }

    // Writes what is left and waits for it; false when a write failed.
    bool finish()
    {
        if (m_thread.joinable()) {
            startBatch();
            {
                const std::lock_guard lock(m_mutex);
                m_closed = true;
            }
            m_wake.notify_one();
            m_thread.join();
        }
        return !m_failed;
    }

    bool failed() const { return m_failed; }
    // Rows left out for a unique key stored already; read after finish.
    qsizetype duplicates() const { return m_duplicates; }
    qsizetype count() const { return m_count; }

private:
    void startBatch()
    {
        if (m_batch.isEmpty())
            return;
        m_count += m_batch.size();
        QFuture<Rows> batch
            = QtConcurrent::run(m_pool, [prepare = &m_prepare, batch = std::exchange(m_batch, {})] {
                  Rows rows;
                  rows.reserve(batch.size());
                  for (const Item &item : batch)
                      rows.append((*prepare)(item));
                  return rows;
              });
        {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(batch));
        }
        m_wake.notify_one();
    }

    void run()
    {
        for (;;) {
            QFuture<Rows> batch;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_queue.empty() || m_closed; });
                if (m_queue.empty())
                    return;
                batch = std::move(m_queue.front());
                m_queue.pop_front();
            }
            // Taken out of the future: the write gets rows of its own to reorder and free.
            Rows rows = batch.takeResult();
            if (!m_failed && !m_write(std::move(rows), &m_duplicates))
                m_failed = true;
        }
    }

    QThreadPool *m_pool;
    const qsizetype m_batchSize;
    // Read by the pool's tasks, which all end before the writer's thread does.
    const Prepare m_prepare;
    const Write m_write;
    QList<Item> m_batch;
    qsizetype m_count = 0;
    qsizetype m_duplicates = 0;
    std::atomic_bool m_failed = false;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<QFuture<Rows>> m_queue;
    bool m_closed = false;
    // Last: started once everything it reads is in place.
    std::thread m_thread;
};

} // namespace vorlane
