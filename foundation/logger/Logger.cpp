#include "foundation/logger/Logger.h"

#include "foundation/logger/DefaultFormatter.h"
#include "foundation/logger/FileSink.h"
#include "foundation/logger/MessageHandler.h"
#include "foundation/logger/PrettyFormatter.h"
#include "foundation/logger/RotatingFileSink.h"
#include "foundation/logger/StdErrSink.h"
#include "foundation/logger/StdOutSink.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <cstdlib>
#include <utility>

namespace dwel::logger {

namespace {

// The logger messageHandler reaches, and the handler calls holding it. The destructor clears
// the logger and waits until no call holds it, so a message from any thread, at any time, is
// either handled by a live logger or dropped. Never freed: threads may log until the process
// ends.
struct CurrentLogger
{
    QMutex mutex;
    QWaitCondition released;
    Logger *logger = nullptr;
    int holders = 0;
};

CurrentLogger &current()
{
    static CurrentLogger *const state = new CurrentLogger;
    return *state;
}

// The current logger, held for one handler call; null when there is none.
class HeldLogger
{
public:
    HeldLogger()
    {
        CurrentLogger &state = current();
        QMutexLocker locker(&state.mutex);
        m_logger = state.logger;
        if (m_logger)
            ++state.holders;
    }

    ~HeldLogger()
    {
        if (!m_logger)
            return;
        CurrentLogger &state = current();
        QMutexLocker locker(&state.mutex);
        if (--state.holders == 0)
            state.released.wakeAll();
    }

    Q_DISABLE_COPY_MOVE(HeldLogger)

    Logger *get() const { return m_logger; }

private:
    Logger *m_logger = nullptr;
};

// Asks the logger thread to end once it has handled the records posted before.
constexpr QEvent::Type stopThreadEvent = QEvent::Type(2001);

// The logger instance() made.
Logger *instanceLogger = nullptr;
// The handler instance() replaced, given back by shutdown().
QtMessageHandler previousHandler = nullptr;

void deleteInstance()
{
    delete std::exchange(instanceLogger, nullptr);
}

} // namespace

Logger::LogEvent::LogEvent(const DebugMessage &message) : QEvent(Type), m_message(message) { }

DebugMessage &Logger::LogEvent::message()
{
    return m_message;
}

Logger *Logger::instance()
{
    static const bool made = [] {
        instanceLogger = new Logger;
        {
            CurrentLogger &state = current();
            QMutexLocker locker(&state.mutex);
            state.logger = instanceLogger;
        }
        const QtMessageHandler replaced = qInstallMessageHandler(&Logger::messageHandler);
        if (replaced != &Logger::messageHandler)
            previousHandler = replaced;
        // Deleted as the application object goes, before the static objects that formatting
        // and writing use (Qt's among them) are destroyed at exit; at exit in a process
        // without an application object.
        qAddPostRoutine(&deleteInstance);
        std::atexit(&deleteInstance);
        return true;
    }();
    Q_UNUSED(made)
    return instanceLogger;
}

void Logger::messageHandler(QtMsgType type, const QMessageLogContext &context,
                            const QString &message)
{
    const HeldLogger held;
    Logger *logger = held.get();
    if (!logger)
        return;

    QMutexLocker locker(&logger->m_mutex);
    DebugMessage record(type, context, message);
    // Qt ends the process right after a fatal message, so it is never queued and
    // the buffered file sinks are flushed: otherwise the line that explains the
    // crash would be lost with everything buffered before it.
    if (type != QtFatalMsg && logger->m_thread && logger->m_thread->isRunning()
        && !logger->m_threadStopping) {
        QCoreApplication::postEvent(logger, new LogEvent(record), Qt::NormalEventPriority);
        return;
    }
    logger->m_root->process(record);
    if (type == QtFatalMsg)
        logger->m_root->flushSinks();
}

Logger::Logger() : m_root(QSharedPointer<MessageHandler>::create())
{
    qRegisterMetaType<DebugMessage>("dwel::logger::DebugMessage");
}

Logger::~Logger()
{
    {
        CurrentLogger &state = current();
        QMutexLocker locker(&state.mutex);
        if (state.logger == this) {
            state.logger = nullptr;
            while (state.holders > 0)
                state.released.wait(&state.mutex);
        }
    }
    stopThread();
    flushSinks();
    if (m_thread && m_thread->isFinished())
        delete m_thread.data();
}

void Logger::configure(const Sinks &sinks, const QString &filePath, int maxFileSize, int maxFiles,
                       bool threaded)
{
    QMutexLocker locker(&m_mutex);
    m_root->clear();
    DefaultFormatter::instance()->setFormatter(PrettyFormatter::instance());

    if (sinks.testFlag(StdOut))
        m_root->append(QSharedPointer<StdOutSink>::create());
    if (sinks.testFlag(StdErr))
        m_root->append(QSharedPointer<StdErrSink>::create());
    if (sinks.testFlag(ExtraStdErr))
        m_root->append(QSharedPointer<StdErrSink>::create());
    if (!filePath.isEmpty()) {
        if (sinks.testFlag(File))
            m_root->append(QSharedPointer<FileSink>::create(filePath));
        if (sinks.testFlag(RotatingFile))
            m_root->append(
                QSharedPointer<RotatingFileSink>::create(filePath, maxFileSize, maxFiles));
    }

    if (threaded)
        startThread();
}

void Logger::startThread()
{
    if (!m_thread) {
        m_thread = new QThread;
        m_threadStopping = false;
        connect(m_thread.data(), &QThread::finished, m_thread.data(), &QObject::deleteLater);
        m_thread->start(QThread::InheritPriority);
    }
    if (thread() != m_thread)
        moveToThread(m_thread);
}

void Logger::setFilterRules(const QString &rules)
{
    QString lines = rules;
    lines.replace(QLatin1Char(';'), QLatin1Char('\n'));
    QLoggingCategory::setFilterRules(lines);
}

void Logger::shutdown()
{
    stopThread();
    flushSinks();
    if (!previousHandler)
        return;
    const QtMessageHandler replaced = qInstallMessageHandler(previousHandler);
    if (replaced != &Logger::messageHandler)
        qInstallMessageHandler(replaced);
    previousHandler = nullptr;
}

void Logger::customEvent(QEvent *event)
{
    if (event->type() == stopThreadEvent) {
        // stopThread() posts under the lock: the thread may end, and its event dispatcher go,
        // only once that post has woken it.
        QMutexLocker locker(&m_mutex);
        QThread::currentThread()->quit();
        return;
    }
    if (event->type() != LogEvent::Type)
        return;
    auto *logEvent = dynamic_cast<LogEvent *>(event);
    if (!logEvent)
        return;
    QMutexLocker locker(&m_mutex);
    m_root->process(logEvent->message());
}

void Logger::stopThread()
{
    QThread *loggerThread = m_thread;
    if (!loggerThread || loggerThread == QThread::currentThread())
        return;
    {
        // Under the handler's lock: every record posted before the stop request is handled
        // by the thread, every later one on its own thread.
        QMutexLocker locker(&m_mutex);
        if (!loggerThread->isRunning())
            return;
        if (!m_threadStopping) {
            m_threadStopping = true;
            QCoreApplication::postEvent(this, new QEvent(stopThreadEvent), Qt::NormalEventPriority);
        }
    }
    loggerThread->wait();
}

void Logger::flushSinks()
{
    QMutexLocker locker(&m_mutex);
    m_root->flushSinks();
}

} // namespace dwel::logger
