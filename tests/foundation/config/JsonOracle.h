#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Python's json module as an independent reader and writer of configuration
// files (json_oracle.py next to the tests).
namespace JsonOracle {

struct Result
{
    bool ok = false;
    QString output; // stdout, trimmed
    QString error; // why it failed, for the test's message
};

inline Result run(const QStringList &arguments, const QByteArray &input = {})
{
    QProcess python;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    python.setProcessEnvironment(environment);
    python.start(QStringLiteral(VORLANE_PYTHON),
                 QStringList {QStringLiteral(VORLANE_TEST_SOURCE_DIR "/json_oracle.py")}
                     + arguments);
    Result result;
    if (!python.waitForStarted(60000)) {
        result.error = python.errorString();
        return result;
    }
    python.write(input);
    python.closeWriteChannel();
    python.waitForFinished(120000);
    result.output = QString::fromUtf8(python.readAllStandardOutput()).trimmed();
    result.ok = python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0;
    if (!result.ok)
        result.error
            = QStringLiteral("python json: ") + QString::fromUtf8(python.readAllStandardError());
    return result;
}

// The file's object with sorted keys and no spaces.
inline Result dump(const QString &path)
{
    return run({QStringLiteral("dump"), path});
}

// Writes the JSON text with python's own serialiser (non-ASCII escaped).
inline Result write(const QString &path, const QByteArray &json)
{
    return run({QStringLiteral("write"), path}, json);
}

// The tag of a complete bulk configuration (see BulkConfig.h).
inline Result bulkTag(const QString &path, int count, int size)
{
    return run({QStringLiteral("bulk"), path, QString::number(count), QString::number(size)});
}

} // namespace JsonOracle
