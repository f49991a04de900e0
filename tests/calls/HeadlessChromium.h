#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

// Debian's chromium for the call page's tests: headless, a fresh profile per run, and the
// browser's own log at hand for every failure.
namespace headlesschromium {

constexpr int kTimeoutMs = 60000;

QString executable();

// The arguments every run takes, before its own.
QStringList arguments(const QString &profile, const QSize &window);

// What a run left behind; `failure()` carries the end of the browser's own log for the report.
struct Run
{
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    bool ok() const { return finished && exitCode == 0; }
    QByteArray failure() const;
};

// Runs the browser to its end (a --dump-dom or --screenshot run).
Run run(const QSize &window, const QStringList &arguments);

// Whether the browser renders an inline page on this machine; when not, `log` says why. A test
// skips on a machine without what Chromium needs rather than failing every page case.
bool runsHere(QByteArray *log);

} // namespace headlesschromium
