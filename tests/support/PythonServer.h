#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs a Python fixture script (of this folder, or at an absolute path) for the life of the
// object. The script
// prints one line on standard output once it serves, and stops when its standard input
// closes; its standard error goes to the test's. The destructor closes that input and
// waits for the script to stop, killing it if it does not.
class PythonServer
{
public:
    PythonServer();
    ~PythonServer();
    PythonServer(const PythonServer &) = delete;
    PythonServer &operator=(const PythonServer &) = delete;

    // Starts script (a file name in this folder, or an absolute path) with arguments and waits for
    // its first line, which it returns without the line end; empty, with the reason in *error, when
    // the script did not start or printed nothing in time.
    QByteArray start(const QString &script, const QStringList &arguments, QString *error);

private:
    QProcess m_process;
};
