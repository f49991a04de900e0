/*
 * Runs outside programs as child processes and hands their results back to the tests. A batch of
 * requests goes as one JSON array to a Python script's standard input, and the answers return as
 * an array on its standard output, matched by position. Single requests take the same path as a
 * batch of one, with bytes carried in JSON as hex text. Shell scripts run separately and return
 * their raw output and error streams.
 */
#include "CryptoOracle.h"

#include <QJsonDocument>
#include <QProcess>

namespace CryptoOracle {

namespace {

// Milliseconds, applied to each wait separately: one minute to start, four to finish.
constexpr int startTimeout = 60000;
constexpr int runTimeout = 240000;

} // namespace

QJsonArray run(const QJsonArray &requests, QString *error)
{
    QProcess helper;
    helper.start(QStringLiteral(VORLANE_PYTHON),
                 {QStringLiteral(VORLANE_CRYPTO_TEST_DIR "/crypto_oracle.py")});
    if (!helper.waitForStarted(startTimeout)) {
        *error = helper.errorString();
        return {};
    }
    helper.write(QJsonDocument(requests).toJson(QJsonDocument::Compact));
    // Ends the helper's input, so that a read to end of file can return; without it both sides
    // could wait for each other.
    helper.closeWriteChannel();
    if (!helper.waitForFinished(runTimeout) || helper.exitStatus() != QProcess::NormalExit
        || helper.exitCode() != 0) {
        *error = QString::fromUtf8(helper.readAllStandardError());
        return {};
    }
    const QJsonArray answers = QJsonDocument::fromJson(helper.readAllStandardOutput()).array();
    // Output that is not a JSON array parses as an empty one, so it is caught here too, for
    // example as 0 of 3.
    if (answers.size() != requests.size()) {
        *error = QStringLiteral("the oracle answered %1 of %2 requests")
                     .arg(answers.size())
                     .arg(requests.size());
        return {};
    }
    return answers;
}

QJsonObject ask(const QJsonObject &request)
{
    QString error;
    const QJsonArray answers = run({request}, &error);
    // One request needs one answer, so empty means run failed. Its text goes under the same key as
    // a rejection by the oracle.
    if (answers.isEmpty())
        return {{QStringLiteral("error"), error}};
    return answers.first().toObject();
}

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// A value that is missing or not a string gives empty bytes.
QByteArray unhex(const QJsonValue &value)
{
    return QByteArray::fromHex(value.toString().toLatin1());
}

Command shell(const QString &script, const QString &workingFolder)
{
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    // With -e the script stops at the first failing command, so a later success cannot hide it.
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-ec"), script});
    Command command;
    if (!process.waitForStarted(startTimeout)) {
        command.error = process.errorString().toUtf8();
        return command;
    }
    process.closeWriteChannel();
    process.waitForFinished(runTimeout);
    command.output = process.readAllStandardOutput();
    command.error = process.readAllStandardError();
    command.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return command;
}

} // namespace CryptoOracle
