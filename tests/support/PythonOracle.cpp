/*
 * Keeps one Python process for each script and argument list and exchanges single lines with it.
 * request() starts the process when it is not running, writes a line and blocks until a line comes
 * back, the process ends or the time is up. Nothing here locks, so requests belong on one thread,
 * one after another. The registry owns the oracles and deletes them when the application object is
 * destroyed, so a reference from shared() must not be used after that.
 */
#include "PythonOracle.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

namespace {

// Generous, as for one-shot scripts: a loaded CI machine may take long to start Python and
// import its modules, and a request may carry much work.
constexpr int kPythonStartTimeoutMs = 60000;
constexpr int kAnswerTimeoutMs = 240000;
constexpr int kPythonStopTimeoutMs = 15000;

QHash<QString, PythonOracle *> &oracles()
{
    static QHash<QString, PythonOracle *> running;
    return running;
}

} // namespace

PythonOracle &PythonOracle::shared(const QString &script, const QStringList &arguments)
{
    // A static's initializer runs once, so stopAll() is registered once however often shared() is
    // called.
    static const bool stoppedAtExit = [] {
        qAddPostRoutine(&PythonOracle::stopAll);
        return true;
    }();
    Q_UNUSED(stoppedAtExit);
    // The zero character cannot occur in a program argument, so the lists {"a b"} and {"a", "b"}
    // get different keys. A new key starts with a null pointer, which is filled in through the
    // reference.
    PythonOracle *&oracle = oracles()[(QStringList {script} + arguments).join(QChar(0))];
    if (!oracle)
        oracle = new PythonOracle(script, arguments);
    return *oracle;
}

PythonOracle::PythonOracle(const QString &script, const QStringList &arguments)
    : m_script(script), m_arguments(arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    m_process.setProcessEnvironment(environment);
}

PythonOracle::~PythonOracle()
{
    stop();
}

void PythonOracle::stopAll()
{
    for (PythonOracle *oracle : std::as_const(oracles()))
        delete oracle;
    oracles().clear();
}

bool PythonOracle::ensureStarted(QString *error)
{
    // A process that has died is replaced here, and whatever the script held in memory is lost
    // with it.
    if (m_process.state() == QProcess::Running)
        return true;
    m_process.start(QStringLiteral(VORLANE_PYTHON), QStringList {m_script} + m_arguments);
    if (m_process.waitForStarted(kPythonStartTimeoutMs))
        return true;
    *error = QStringLiteral("cannot start python: ") + m_process.errorString();
    return false;
}

PythonScript::Result PythonOracle::request(const QByteArray &line)
{
    PythonScript::Result result;
    if (!ensureStarted(&result.error))
        return result;
    m_process.write(line + '\n');
    const QDeadlineTimer deadline(kAnswerTimeoutMs);
    while (!m_process.canReadLine() && m_process.state() == QProcess::Running
           && !deadline.hasExpired())
        m_process.waitForReadyRead(static_cast<int>(qMax<qint64>(1, deadline.remainingTime())));
    // Asked again because a script may answer and then end: a complete line that has arrived still
    // counts.
    if (!m_process.canReadLine()) {
        result.error = failure(
            deadline.hasExpired()
                ? QStringLiteral("python did not answer within %1 s").arg(kAnswerTimeoutMs / 1000)
                : QStringLiteral("python stopped"));
        return result;
    }
    // What it wrote to standard error for an answered request is not kept: as for a one-shot
    // script, it only matters when the request fails.
    const QByteArray stderrText = m_process.readAllStandardError();
    // Takes exactly one line. A script that printed two would have the second read as the answer
    // to the next request.
    result.output = m_process.readLine();
    result.output.chop(1);
    const QJsonObject failed = QJsonDocument::fromJson(result.output).object();
    // {"error": "x"} fails, while {"error": "x", "n": 1} is an answer. So is a JSON array or
    // number, which gives an empty object here.
    result.ok = !(failed.size() == 1 && failed.value(QLatin1String("error")).isString());
    if (!result.ok)
        result.error = QStringLiteral("python failed the request: ")
            + failed.value(QLatin1String("error")).toString() + QString::fromUtf8(stderrText);
    return result;
}

QString PythonOracle::failure(const QString &what)
{
    // After a timeout the process must go, or its late answer would be taken for that of the next
    // request.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    QString exit;
    // A killed process has no exit code of its own, so none is printed for it.
    if (m_process.exitStatus() == QProcess::NormalExit)
        exit = QStringLiteral(" (exit %1)").arg(m_process.exitCode());
    return what + exit + QStringLiteral(": ") + QString::fromUtf8(m_process.readAllStandardError());
}

void PythonOracle::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // The closed input asks the script to end by itself; it is killed if it has not done so within
    // 15 seconds.
    m_process.closeWriteChannel();
    if (!m_process.waitForFinished(kPythonStopTimeoutMs)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}
