#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QString>

class QWindow;

// The single-instance lock of one instance key: a lock file in the user's runtime folder and a
// local server of that name. The first process takes both (a lock file or socket left by a
// crashed process is cleared first); any other process only connects to the first one's
// server, which raises the first one's window, and then ends. GUI thread only.
class SingleInstance
{
public:
    explicit SingleInstance(const QString &key);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when this process now holds the lock. Called before the application name is set:
    // the lock file names the process by its executable, which is how a living holder is told
    // from a process that reused a crashed holder's id.
    bool acquire();
    // For a process that did not get the lock: pokes the first instance (waiting at most
    // 30 s for it to answer).
    void activateFirstInstance();
    // Raises window whenever another instance connects; before any window exists, the
    // window that first receives the focus.
    void raiseOnConnection();

    // The lock file of key in the runtime folder.
    static QString lockPath(const QString &key);

private:
    void connectWindow(QWindow *window);
    static void activate(QWindow *window);

    QString m_key;
    QLockFile m_lock;
    QLocalServer m_server;
};
