#include "WireOracle.h"

#include <QJsonDocument>
#include <QProcess>

namespace WireOracle {

QJsonArray run(const QJsonArray &requests, QString *error)
{
    QProcess helper;
    helper.start(QStringLiteral(VORLANE_PYTHON),
                 {QStringLiteral(VORLANE_TEST_SOURCE_DIR "/wire_oracle.py"),
                  QStringLiteral(VORLANE_PROTO_PYTHON_DIR)});
    if (!helper.waitForStarted(60000)) {
        *error = helper.errorString();
        return {};
    }
    helper.write(QJsonDocument(requests).toJson(QJsonDocument::Compact));
    helper.closeWriteChannel();
    if (!helper.waitForFinished(240000) || helper.exitStatus() != QProcess::NormalExit
        || helper.exitCode() != 0) {
        *error = QString::fromUtf8(helper.readAllStandardError());
        return {};
    }
    const QJsonArray answers = QJsonDocument::fromJson(helper.readAllStandardOutput()).array();
    if (answers.size() != requests.size())
        *error = QStringLiteral("the oracle answered %1 of %2 requests")
                     .arg(answers.size())
                     .arg(requests.size());
    return answers;
}

QJsonObject encodeRequest(const QString &type, const QJsonObject &json)
{
    return {{QStringLiteral("op"), QStringLiteral("encode")},
            {QStringLiteral("type"), type},
            {QStringLiteral("json"), json}};
}

QJsonObject decodeRequest(const QString &type, const QByteArray &bytes)
{
    return {{QStringLiteral("op"), QStringLiteral("decode")},
            {QStringLiteral("type"), type},
            {QStringLiteral("hex"), QString::fromLatin1(bytes.toHex())}};
}

QJsonObject schemaRequest()
{
    return {{QStringLiteral("op"), QStringLiteral("schema")}};
}

} // namespace WireOracle
