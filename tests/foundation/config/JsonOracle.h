#pragma once

#include "support/PythonScript.h"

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
    const PythonScript::Result script = PythonScript::run(
        QStringList {QStringLiteral(VORLANE_TESTS_DIR "/foundation/config/json_oracle.py")}
            + arguments,
        input);
    Result result;
    result.ok = script.ok;
    result.output = QString::fromUtf8(script.output).trimmed();
    if (!result.ok)
        result.error = QStringLiteral("python json: ") + script.error;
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
