/*
 * Launches one interpreter per call and blocks until it ends. A failed start, a timeout or a bad
 * exit leaves ok false with a reason in error, and output is filled only once the process has
 * ended.
 */
#include "PythonScript.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace PythonScript {

namespace {

// Generous: a loaded CI machine may take long to start Python and import protobuf.
constexpr int kScriptStartTimeoutMs = 60000;
constexpr int kRunTimeoutMs = 240000;

} // namespace

Result run(const QStringList &arguments, const QByteArray &input)
{
    QProcess python;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    python.setProcessEnvironment(environment);
    python.start(QStringLiteral(VORLANE_PYTHON), arguments);

    Result result;
    if (!python.waitForStarted(kScriptStartTimeoutMs)) {
        result.error = QStringLiteral("cannot start python: ") + python.errorString();
        return result;
    }
    python.write(input);
    // The channel closes once the queued input is written, which gives the script its end of file.
    // Without it, a script that reads to the end would wait until the run timeout.
    python.closeWriteChannel();
    if (!python.waitForFinished(kRunTimeoutMs)) {
        python.kill();
        python.waitForFinished(5000);
        result.error
            = QStringLiteral("python did not finish within %1 s").arg(kRunTimeoutMs / 1000);
        return result;
    }
    result.output = python.readAllStandardOutput();
    // A crash has no meaningful exit code, so both the exit status and a zero code are required.
    result.ok = python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
    if (!result.ok)
        result.error = QStringLiteral("python exited with %1: ").arg(python.exitCode())
            + QString::fromUtf8(python.readAllStandardError());
    return result;
}

} // namespace PythonScript
