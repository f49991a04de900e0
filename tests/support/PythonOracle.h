#pragma once

#include "PythonScript.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// A Python oracle script kept running for the whole test program, so that a test asking it
// many times pays for Python's start and imports once. The script reads one request per line
// on its standard input and answers each with one line of JSON on its standard output; the
// object {"error": text} alone is a failed request. It stops when its standard input closes.
// shared() makes the instance on first use; all of them are stopped, cleanly, before the
// application object goes. Requests wait for their answer blocking, so they work inside the
// event loops of QTest's waits.
class PythonOracle
{
public:
    // The oracle that runs script (a path) with arguments, started by its first request.
    static PythonOracle &shared(const QString &script, const QStringList &arguments);

    PythonOracle(const PythonOracle &) = delete;
    PythonOracle &operator=(const PythonOracle &) = delete;

    // Sends line (without line end) and returns the answer line without its line end. Not ok
    // when the script failed the request, did not start, did not answer in time or died (its
    // standard error is in the error then); it is started again for the next request.
    PythonScript::Result request(const QByteArray &line);

private:
    PythonOracle(const QString &script, const QStringList &arguments);
    ~PythonOracle();

    bool ensureStarted(QString *error);
    QString failure(const QString &what);
    void stop();
    static void stopAll();

    const QString m_script;
    const QStringList m_arguments;
    QProcess m_process;
};
