/*
 * Installs a process-wide Qt message handler and keeps what it receives for a test to search. Qt
 * calls a plain function, which finds the live object through a static pointer; one static mutex
 * guards that pointer and the list. Only one capture may live at a time, as there is a single
 * pointer.
 */
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <mutex>

// Collects every Qt log message while it lives, from any thread, instead of printing
// it. dump() prints what was collected, for a failed test.
class LogCapture
{
public:
    struct Entry
    {
        QtMsgType type;
        QString category;
        QString message;
    };

    LogCapture()
    {
        std::lock_guard<std::mutex> lock(mutex());
        current() = this;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        // A handler call waiting on another thread gets the lock after this body, finds no current
        // capture and drops its message.
        std::lock_guard<std::mutex> lock(mutex());
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Returns a copy, so callers walk it without the lock. The mutex is not recursive: logging
    // through Qt while holding it would deadlock.
    QList<Entry> entries() const
    {
        std::lock_guard<std::mutex> lock(mutex());
        return m_entries;
    }

    // The messages that contain fragment.
    QStringList matching(const QString &fragment) const
    {
        QStringList found;
        for (const Entry &entry : entries()) {
            if (entry.message.contains(fragment))
                found.append(entry.message);
        }
        return found;
    }

    bool contains(const QString &fragment) const { return !matching(fragment).isEmpty(); }

    // Index of the first message containing fragment, or -1.
    qsizetype indexOf(const QString &fragment) const
    {
        // Messages are kept in order of arrival, so comparing two indexes tells which came first.
        const QList<Entry> all = entries();
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (all[i].message.contains(fragment))
                return i;
        }
        return -1;
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex());
        m_entries.clear();
    }

    void dump() const
    {
        // Written with fprintf because a Qt log call would be captured again.
        for (const Entry &entry : entries())
            std::fprintf(stderr, "  [%s] %s\n", qPrintable(entry.category),
                         qPrintable(entry.message));
    }

private:
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static LogCapture *&current()
    {
        static LogCapture *capture = nullptr;
        return capture;
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        std::lock_guard<std::mutex> lock(mutex());
        if (current())
            current()->m_entries.append(
                {type, QString::fromUtf8(context.category ? context.category : ""), message});
    }

    QtMessageHandler m_previous = nullptr;
    QList<Entry> m_entries;
};
