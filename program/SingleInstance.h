#pragma once

#include <QLocalServer>
#include <QSharedMemory>
#include <QString>

class QWindow;

// The single-instance lock of one instance key: a one-byte shared-memory segment and a local
// server of that name. The first process takes both (a segment or socket left by a crashed
// process is cleared first); any other process only connects to the first one's server,
// which raises the first one's window, and then ends. GUI thread only.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &key);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this process now holds the lock.
    bool acquire();
    // For a process that did not get the lock: pokes the first instance (waiting at most
    // 30 s for it to answer).
    void activateFirstInstance();
    // Raises window whenever another instance connects; before any window exists, the
    // window that first receives the focus.
    void raiseOnConnection();

private:
    void connectWindow(QWindow *window);
    static void activate(QWindow *window);

    QString m_key;
    QSharedMemory m_memory;
    QLocalServer m_server;
};
