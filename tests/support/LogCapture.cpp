/*
 * Installs a Qt message handler that records messages in the one active capture. One mutex guards
 * both the pointer to that capture and its entries, because the static handler may run on any
 * thread while the test reads. The query methods work on a copy taken by entries(), so they hold
 * no lock while they search. The destructor puts the earlier handler back, which makes the
 * capture's lifetime the recording period.
 */
#include "LogCapture.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// Guards the active capture and its entries: messages arrive from any thread.
std::mutex &captureMutex()
{
    // Built on first use, so a message logged during static initialisation finds it ready.
    static std::mutex mutex;
    return mutex;
}

LogCapture *activeCapture = nullptr;

} // namespace

LogCapture::LogCapture(Forwarding forwarding) : m_forwarding(forwarding)
{
    std::lock_guard<std::mutex> lock(captureMutex());
    if (activeCapture) {
        // Written straight to stderr: a Qt log call here would enter handle(), which waits for the
        // mutex this thread already holds.
        std::fprintf(stderr, "LogCapture: another capture is still active\n");
        std::abort();
    }
    activeCapture = this;
    // Still under the lock: a message on another thread that reaches handle() at once waits until
    // m_previous is set.
    m_previous = qInstallMessageHandler(&LogCapture::handle);
}

LogCapture::~LogCapture()
{
    std::lock_guard<std::mutex> lock(captureMutex());
    qInstallMessageHandler(m_previous);
    activeCapture = nullptr;
}

QList<LogCapture::Entry> LogCapture::entries() const
{
    // The copy is made under the lock, so callers can walk it while other threads go on logging.
    std::lock_guard<std::mutex> lock(captureMutex());
    return m_entries;
}

QStringList LogCapture::lines() const
{
    QStringList lines;
    for (const Entry &entry : entries())
        lines.append(entry.category + QStringLiteral(": ") + entry.message);
    return lines;
}

QStringList LogCapture::messages(QtMsgType type, const QString &category) const
{
    QStringList found;
    for (const Entry &entry : entries()) {
        // The category must match exactly; "default" finds the messages that came without one.
        if (entry.type == type && entry.category == category)
            found.append(entry.message);
    }
    return found;
}

QStringList LogCapture::matching(const QString &fragment) const
{
    QStringList found;
    for (const Entry &entry : entries()) {
        if (entry.message.contains(fragment))
            found.append(entry.message);
    }
    return found;
}

bool LogCapture::contains(const QString &fragment) const
{
    return indexOf(fragment) >= 0;
}

qsizetype LogCapture::indexOf(const QString &fragment) const
{
    // One snapshot for the whole search, so the index fits the order of arrival even if messages
    // come in meanwhile.
    const QList<Entry> all = entries();
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (all[i].message.contains(fragment))
            return i;
    }
    return -1;
}

void LogCapture::clear()
{
    std::lock_guard<std::mutex> lock(captureMutex());
    m_entries.clear();
}

void LogCapture::dump() const
{
    for (const Entry &entry : entries())
        std::fprintf(stderr, "  [%s] %s\n", qPrintable(entry.category), qPrintable(entry.message));
}

void LogCapture::handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    QtMessageHandler passOn = nullptr;
    {
        std::lock_guard<std::mutex> lock(captureMutex());
        // A message may have entered the handler just before the destructor took the lock; it
        // finds no capture and is dropped.
        if (!activeCapture)
            return;
        activeCapture->m_entries.append(
            {type,
             context.category ? QString::fromUtf8(context.category) : QStringLiteral("default"),
             message});
        // Copied while the lock is held, since the capture may be destroyed once it is released.
        if (activeCapture->m_forwarding == PassOn)
            passOn = activeCapture->m_previous;
    }
    // Outside the lock: the previous handler may log, or take its own locks.
    if (passOn)
        passOn(type, context, message);
}
