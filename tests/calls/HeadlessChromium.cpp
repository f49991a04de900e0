/*
 * Starts chromium as a child process, waits for its exit and returns output, log and exit code in
 * a Run. run() joins the shared arguments with the caller's own and gives each run a temporary
 * profile. runsHere() is one such run, whose printed page tells whether the browser works at all,
 * and failure() turns a Run into text for a report.
 */
#include "HeadlessChromium.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace headlesschromium {

QString executable()
{
    return QStandardPaths::findExecutable(QStringLiteral("chromium"));
}

// None of the browser's own traffic: this machine's network is closed. Shared memory goes to
// TMPDIR, as a container's /dev/shm may be small or missing.
QStringList arguments(const QString &profile, const QSize &window)
{
    return {QStringLiteral("--headless"),
            QStringLiteral("--no-sandbox"),
            QStringLiteral("--disable-gpu"),
            QStringLiteral("--disable-dev-shm-usage"),
            QStringLiteral("--disable-quic"),
            QStringLiteral("--no-first-run"),
            QStringLiteral("--disable-background-networking"),
            QStringLiteral("--disable-component-update"),
            QStringLiteral("--disable-sync"),
            QStringLiteral("--allow-file-access-from-files"),
            QStringLiteral("--user-data-dir=%1").arg(profile),
            QStringLiteral("--window-size=%1,%2").arg(window.width()).arg(window.height())};
}

QByteArray Run::failure() const
{
    return QByteArray(finished ? "exit code " + QByteArray::number(exitCode) : "no exit")
        + "; chromium's log ends:\n" + err.right(3000);
}

Run run(const QSize &window, const QStringList &extra)
{
    Run result;
    const QTemporaryDir profile;
    QProcess process;
    process.start(executable(), arguments(profile.path(), window) + extra);
    result.finished = process.waitForFinished(kTimeoutMs);
    if (!result.finished) {
        // Past kTimeoutMs the browser is killed and waited for, so that it no longer uses the
        // profile when that directory is removed at return.
        process.kill();
        process.waitForFinished();
    }
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    // A crash counts as finished but has no useful exit code, so it becomes -1 and ok() stays
    // false.
    if (result.finished)
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

bool runsHere(QByteArray *log)
{
    const Run probe = run(QSize(200, 100),
                          {QStringLiteral("--dump-dom"),
                           QStringLiteral("data:text/html,<pre id=\"probe\">ready</pre>")});
    if (probe.out.contains("<pre id=\"probe\">ready</pre>"))
        return true;
    *log = "headless Chromium does not run here: " + probe.failure();
    return false;
}

} // namespace headlesschromium
