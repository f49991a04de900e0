/*
 * Runs the system tool as a child process and reduces its start, its run time and its exit status
 * to one result.
 */
#include "app/updater/Unzip.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>

Q_LOGGING_CATEGORY(lcUnzip, "unzip")

namespace utils {

namespace {

const QString kUnzipTool = QStringLiteral("/usr/bin/unzip");
constexpr int kUnzipTimeoutMs = 10 * 60 * 1000;

} // namespace

bool unzip(const QString &path)
{
    const QFileInfo archive(path);
    const QString folder = archive.absolutePath();
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardInputFile(QProcess::nullDevice());
    // Discarded: a full output pipe would stall the tool; the exit status tells the outcome.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    // The arguments go as a list, without a shell, so spaces in the path need no quoting.
    process.start(kUnzipTool,
                  {QStringLiteral("-o"), QStringLiteral("-qq"), archive.absoluteFilePath(),
                   QStringLiteral("-d"), folder});
    if (!process.waitForStarted()) {
        qCWarning(lcUnzip) << "unzip"
                           << "cannot start" << kUnzipTool << process.errorString();
        return false;
    }
    if (!process.waitForFinished(kUnzipTimeoutMs)) {
        qCWarning(lcUnzip) << "unzip"
                           << "did not end in time";
        // The killed process is waited for, so that the QProcess is not destroyed while it still
        // runs.
        process.kill();
        process.waitForFinished();
        return false;
    }
    // exitCode means something only after a normal exit; a non-zero code counts as failure, even
    // unzip's 1 for warnings.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qCWarning(lcUnzip) << "unzip"
                           << "failed with status" << process.exitCode();
        return false;
    }
    return true;
}

} // namespace utils
