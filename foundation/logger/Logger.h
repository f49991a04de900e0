#pragma once

#include "foundation/logger/DebugMessage.h"

#include <QEvent>
#include <QFlags>
#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <QSharedPointer>

class QThread;

namespace dwel::logger {

class MessageHandler;

// The process-wide log: Qt's message handler, which turns every message into a
// DebugMessage and passes it through a tree of processors (formatters and sinks).
//
// instance() creates the logger and installs the handler; shutdown() flushes the
// sinks and gives the handler back. All handling is serialized by one recursive
// mutex, so sinks see one record at a time from any number of threads. In
// threaded mode records are posted to a logger thread and formatted and written
// there; a fatal message is always written and flushed at once, before Qt ends
// the process.
//
// The logger is deleted as the application object goes. Its destructor waits for the
// handler calls in flight and for the logger thread to handle what was posted to it, then
// flushes the sinks; messages logged afterwards, from any thread, are dropped.
class Logger : public QObject
{
    Q_OBJECT

public:
    enum Sink {
        StdOut = 0x01,
        StdErr = 0x02,
        ExtraStdErr = 0x10, // a second standard-error sink
        File = 0x40,
        RotatingFile = 0x80,
    };
    Q_DECLARE_FLAGS(Sinks, Sink)

    // Carries a copy of one record to the logger thread.
    class LogEvent : public QEvent
    {
    public:
        static constexpr QEvent::Type Type = QEvent::Type(2000);

        explicit LogEvent(const DebugMessage &message);
        DebugMessage &message();

    private:
        DebugMessage m_message;
    };

    // The first call, on the main thread before other threads log, creates the
    // logger and installs messageHandler, remembering the handler it replaces.
    // Null once the logger is deleted.
    static Logger *instance();
    static void messageHandler(QtMsgType type, const QMessageLogContext &context,
                               const QString &message);

    ~Logger() override;

    // Replaces all sinks with the flagged ones, formatted by PrettyFormatter.
    // File sinks are added only for a non-empty path; no sink drops every message.
    void configure(const Sinks &sinks, const QString &filePath, int maxFileSize, int maxFiles,
                   bool threaded);
    // Moves processing to the logger thread, creating it when there is none. Called on the
    // main thread, whose event loop deletes the thread once shutdown() has ended it.
    void startThread();
    // Rules as for QLoggingCategory::setFilterRules, with ";" also separating rules.
    void setFilterRules(const QString &rules);
    // Ends the logger thread once it has handled the records posted to it (later ones are
    // handled on their own threads), flushes the sinks and reinstalls the remembered handler,
    // unless another handler replaced this logger's meanwhile, which then stays installed. The
    // program calls it when the application is about to quit, before its event loop stops.
    void shutdown();

protected:
    void customEvent(QEvent *event) override;

private:
    Logger();

    // Waits for the logger thread to handle the records posted before and to end.
    void stopThread();
    void flushSinks();

    QSharedPointer<MessageHandler> m_root;
    QRecursiveMutex m_mutex;
    QPointer<QThread> m_thread;
    // Set under the mutex once the thread is asked to stop: records are no longer posted.
    bool m_threadStopping = false;
};

} // namespace dwel::logger

Q_DECLARE_OPERATORS_FOR_FLAGS(dwel::logger::Logger::Sinks)
