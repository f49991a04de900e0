#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Runs /usr/bin/python3 once to its end: the arguments name a script (or "-c" and code)
// and what follows; input goes to its standard input. For independent oracles that read
// a request and print their answer. Python speaks UTF-8 on its streams whatever the
// locale.
namespace PythonScript {

struct Result
{
    bool ok = false; // ran to its end and exited 0
    QByteArray output; // standard output
    QString error; // why it failed, with its standard error, for the test's message
};

Result run(const QStringList &arguments, const QByteArray &input = {});

} // namespace PythonScript
