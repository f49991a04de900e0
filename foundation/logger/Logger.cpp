#include "foundation/logger/Logger.h"

#include "foundation/logger/DefaultFormatter.h"
#include "foundation/logger/FileSink.h"
#include "foundation/logger/MessageHandler.h"
#include "foundation/logger/PrettyFormatter.h"
#include "foundation/logger/RotatingFileSink.h"
#include "foundation/logger/StdErrSink.h"
#include "foundation/logger/StdOutSink.h"

#include <QAtomicPointer>
#include <QCoreApplication>
#include <QLoggingCategory>
#include <QThread>

#include <memory>

namespace dwel::logger {

namespace {

// The logger messageHandler reaches; cleared by its destructor.
QAtomicPointer<Logger> currentLogger;
// The handler instance() replaced, given back by shutdown().
QtMessageHandler previousHandler = nullptr;

} // namespace

Logger::LogEvent::LogEvent(const DebugMessage &message) : QEvent(Type), m_message(message) { }

DebugMessage &Logger::LogEvent::message()
{
    return m_message;
}

Logger *Logger::instance()
{
    static const std::unique_ptr<Logger> holder = [] {
        std::unique_ptr<Logger> logger(new Logger);
        currentLogger.storeRelease(logger.get());
        const QtMessageHandler replaced = qInstallMessageHandler(&Logger::messageHandler);
        if (replaced != &Logger::messageHandler)
            previousHandler = replaced;
        return logger;
    }();
    return holder.get();
}

void Logger::messageHandler(QtMsgType type, const QMessageLogContext &context,
                            const QString &message)
{
    Logger *logger = currentLogger.loadAcquire();
    if (!logger)
        return;

    QMutexLocker locker(&logger->m_mutex);
    DebugMessage record(type, context, message);
    // Qt ends the process right after a fatal message, so it is never queued and
    // the buffered file sinks are flushed: otherwise the line that explains the
    // crash would be lost with everything buffered before it.
    if (type != QtFatalMsg && logger->m_thread && logger->m_thread->isRunning()) {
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
    currentLogger.testAndSetOrdered(this, nullptr);
    flushSinks();
    if (m_thread)
        m_thread->quit();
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
    if (m_thread)
        m_thread->quit();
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
    if (event->type() != LogEvent::Type)
        return;
    auto *logEvent = dynamic_cast<LogEvent *>(event);
    if (!logEvent)
        return;
    QMutexLocker locker(&m_mutex);
    m_root->process(logEvent->message());
}

void Logger::flushSinks()
{
    QMutexLocker locker(&m_mutex);
    m_root->flushSinks();
}

} // namespace dwel::logger
