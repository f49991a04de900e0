/*
 * Turns each call into a JSON object, sends it to one shared Python process and hands back the
 * answer. The public functions differ only in the keys they fill in: "tool" picks the work, and
 * the rest are its parameters. All of them pass through ask(), which takes the printed text out of
 * the reply.
 */
#include "SyncTools.h"

#include "support/PythonOracle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace SyncTools {

namespace {

PythonScript::Result ask(const QJsonObject &request)
{
    PythonScript::Result result
        = PythonOracle::shared(QStringLiteral(VORLANE_TESTS_DIR "/support/sync_tools.py"),
                               {QStringLiteral("serve")})
              .request(QJsonDocument(request).toJson(QJsonDocument::Compact));
    // Only a successful reply is unwrapped; a failed one keeps its error as it came.
    if (result.ok)
        result.output = QJsonDocument::fromJson(result.output)
                            .object()
                            .value(QLatin1String("output"))
                            .toString()
                            .toUtf8();
    return result;
}

QByteArray dump(const QString &tool, const QString &path)
{
    const PythonScript::Result result
        = ask({{QStringLiteral("tool"), tool}, {QStringLiteral("db"), path}});
    // The reason is returned in place of the content, so a failed comparison in a test shows it.
    return result.ok ? result.output : QByteArray("dump failed: ") + result.error.toUtf8();
}

} // namespace

PythonScript::Result run(const QString &script, const QStringList &arguments)
{
    return ask({{QStringLiteral("tool"), script},
                {QStringLiteral("args"), QJsonArray::fromStringList(arguments)}});
}

QByteArray databaseContent(const QString &path)
{
    return dump(QStringLiteral("content"), path);
}

QByteArray databaseIndexes(const QString &path)
{
    return dump(QStringLiteral("indexes"), path);
}

PythonScript::Result pick(const QString &path, const QString &sql)
{
    return ask({{QStringLiteral("tool"), QStringLiteral("pick")},
                {QStringLiteral("db"), path},
                {QStringLiteral("sql"), sql}});
}

} // namespace SyncTools
