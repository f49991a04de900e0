// A child process for the logger tests: installs the logger on its real standard
// streams and logs what the test asks for.
//
//   LoggerHelper lines <sinks> <path> <threaded 0|1>
//       configures the logger and logs the script read from standard input, one
//       record per line: "<thread index>\t<type>\t<category>\t<message>", where
//       thread index 0 is the main thread, type is a QtMsgType value (fatal
//       excluded) and the category "<null>" stands for a missing category.
//   LoggerHelper fatal <sinks> <path>
//       logs a warning, then a fatal message, which ends the process.
//   LoggerHelper restore | foreign
//       checks which handler receives messages around shutdown().
//   LoggerHelper filters <rules>
//       sets the filter rules and logs debug, info and warning messages in the
//       categories dwel.a and dwel.b.
//   LoggerHelper teardown <sinks> <path> <threaded 0|1>
//       pool threads log "worker <i> line <n>" in a loop, the main thread logs
//       "last line before exit", and the process exits without shutdown(): the
//       logger is destroyed while the threads still log.
//
// <sinks> is a comma-separated list of Logger::Sink names, "none", or a
// hexadecimal flag value ("0x2c").

#include "foundation/logger/Logger.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QSemaphore>
#include <QTextStream>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <array>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

using dwel::logger::Logger;

namespace {

Logger::Sinks parseSinks(const QString &names)
{
    bool isNumber = false;
    const int value = names.toInt(&isNumber, 0);
    if (isNumber)
        return Logger::Sinks::fromInt(value);
    Logger::Sinks sinks;
    for (const QString &name : names.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        if (name == QLatin1String("StdOut"))
            sinks |= Logger::StdOut;
        else if (name == QLatin1String("StdErr"))
            sinks |= Logger::StdErr;
        else if (name == QLatin1String("ExtraStdErr"))
            sinks |= Logger::ExtraStdErr;
        else if (name == QLatin1String("File"))
            sinks |= Logger::File;
        else if (name == QLatin1String("RotatingFile"))
            sinks |= Logger::RotatingFile;
    }
    return sinks;
}

void logRecord(QtMsgType type, const QByteArray &category, bool nullCategory, const QString &text)
{
    const QMessageLogger logger(__FILE__, __LINE__, Q_FUNC_INFO,
                                nullCategory ? nullptr : category.constData());
    const QByteArray utf8 = text.toUtf8();
    switch (type) {
    case QtDebugMsg:
        logger.debug("%s", utf8.constData());
        break;
    case QtWarningMsg:
        logger.warning("%s", utf8.constData());
        break;
    case QtCriticalMsg:
        logger.critical("%s", utf8.constData());
        break;
    case QtInfoMsg:
        logger.info("%s", utf8.constData());
        break;
    case QtFatalMsg:
        break;
    }
}

// A thread that runs jobs one at a time until it is destroyed. The workers of a
// script all stay alive to its end, so that no two of them share a thread id.
class Worker
{
public:
    Worker()
        : m_thread(QThread::create([this] {
              for (;;) {
                  m_ready.acquire();
                  if (!m_job)
                      return;
                  m_job();
                  m_done.release();
              }
          }))
    {
        m_thread->start();
    }

    ~Worker()
    {
        m_job = nullptr;
        m_ready.release();
        m_thread->wait();
    }

    void run(const std::function<void()> &job)
    {
        m_job = job;
        m_ready.release();
        m_done.acquire();
    }

private:
    QSemaphore m_ready;
    QSemaphore m_done;
    std::function<void()> m_job;
    std::unique_ptr<QThread> m_thread;
};

int runLines(QCoreApplication &app, const QStringList &args)
{
    const bool threaded = args.value(4) == QLatin1String("1");
    Logger *logger = Logger::instance();
    logger->configure(parseSinks(args.value(2)), args.value(3), 0, 0, threaded);
    // As the program does: the logger ends with the application.
    QObject::connect(
        &app, &QCoreApplication::aboutToQuit, logger, [logger] { logger->shutdown(); },
        Qt::DirectConnection);

    std::vector<std::unique_ptr<Worker>> workers;
    QTextStream input(stdin);
    QString line;
    while (input.readLineInto(&line)) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() != 4)
            continue;
        const auto type = QtMsgType(fields.at(1).toInt());
        const bool nullCategory = fields.at(2) == QLatin1String("<null>");
        const QByteArray category = fields.at(2).toUtf8();
        const QString message = fields.at(3);
        const auto job = [=] {
            logRecord(type, category, nullCategory, message);
        };
        const auto thread = size_t(fields.at(0).toInt());
        if (thread == 0) {
            job();
            continue;
        }
        while (workers.size() < thread)
            workers.push_back(std::make_unique<Worker>());
        workers[thread - 1]->run(job);
    }
    workers.clear();

    if (threaded) {
        // Events reach the logger thread in order: once this call has run there,
        // every record posted before it has been written.
        QMetaObject::invokeMethod(
            logger, [] {}, Qt::BlockingQueuedConnection);
        QThread *loggerThread = logger->thread();
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        app.exec();
        // Shutting down at aboutToQuit has ended the logger thread; let it delete itself.
        loggerThread->wait();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return 0;
}

void recordingHandler(const char *name, const QString &message)
{
    std::printf("%s:%s\n", name, message.toUtf8().constData());
    std::fflush(stdout);
}

void handlerA(QtMsgType, const QMessageLogContext &, const QString &message)
{
    recordingHandler("A", message);
}

void handlerB(QtMsgType, const QMessageLogContext &, const QString &message)
{
    recordingHandler("B", message);
}

int runHandlers(bool foreign)
{
    qInstallMessageHandler(handlerA);
    Logger *logger = Logger::instance();
    logger->configure(Logger::StdOut, QString(), 0, 0, false);
    qInfo("one");
    if (foreign)
        qInstallMessageHandler(handlerB);
    qInfo("two");
    logger->shutdown();
    qInfo("three");
    return 0;
}

int runFilters(const QString &rules)
{
    static const QLoggingCategory a("dwel.a");
    static const QLoggingCategory b("dwel.b");
    Logger *logger = Logger::instance();
    logger->configure(Logger::StdOut, QString(), 0, 0, false);
    logger->setFilterRules(rules);
    for (const QLoggingCategory *category : {&a, &b}) {
        qCDebug((*category)) << "debug";
        qCInfo((*category)) << "info";
        qCWarning((*category)) << "warning";
    }
    return 0;
}

// Pool threads that log numbered lines until the pool is destroyed.
class LoggingPool
{
public:
    static constexpr int workers = 6;

    LoggingPool() { m_pool.setMaxThreadCount(workers); }

    ~LoggingPool()
    {
        m_stop = true;
        m_pool.waitForDone();
    }

    void start()
    {
        for (int i = 0; i < workers; ++i) {
            m_pool.start([this, i] {
                for (int n = 0; !m_stop; ++n) {
                    qInfo("worker %d line %d", i, n);
                    m_logged[size_t(i)] = n + 1;
                }
            });
        }
    }

    void waitUntilEachLogged(int lines) const
    {
        for (const std::atomic<int> &logged : m_logged) {
            while (logged < lines)
                QThread::yieldCurrentThread();
        }
    }

private:
    QThreadPool m_pool;
    std::atomic<bool> m_stop {false};
    std::array<std::atomic<int>, workers> m_logged {};
};

int runTeardown(const QStringList &args)
{
    // Made before the logger, so that at exit the logger goes first, while the threads log.
    static LoggingPool pool;
    Logger *logger = Logger::instance();
    logger->configure(parseSinks(args.value(2)), args.value(3), 0, 0,
                      args.value(4) == QLatin1String("1"));
    pool.start();
    pool.waitUntilEachLogged(50);
    qInfo("last line before exit");
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString mode = args.value(1);
    if (mode == QLatin1String("lines"))
        return runLines(app, args);
    if (mode == QLatin1String("fatal")) {
        Logger::instance()->configure(parseSinks(args.value(2)), args.value(3), 0, 0, false);
        qWarning("before the end");
        qFatal("the end");
    }
    if (mode == QLatin1String("restore") || mode == QLatin1String("foreign"))
        return runHandlers(mode == QLatin1String("foreign"));
    if (mode == QLatin1String("filters"))
        return runFilters(args.value(2));
    if (mode == QLatin1String("teardown"))
        return runTeardown(args);
    std::fprintf(stderr, "unknown mode\n");
    return 2;
}
