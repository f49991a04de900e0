/*
 * Turns a batch of requests into one run of the Python helper: the array goes out as compact JSON
 * and the helper's output is parsed as an array of answers.
 */
#include "WireOracle.h"

#include "support/PythonScript.h"

#include <QJsonDocument>

namespace WireOracle {

// Writes error only on failure and never clears it, so pass in an empty string and test it
// afterwards.
QJsonArray run(const QJsonArray &requests, QString *error)
{
    const PythonScript::Result result
        = PythonScript::run({QStringLiteral(VORLANE_TESTS_DIR "/proto/wire_oracle.py"),
                             QStringLiteral(VORLANE_PROTO_PYTHON_DIR)},
                            QJsonDocument(requests).toJson(QJsonDocument::Compact));
    if (!result.ok) {
        *error = result.error;
        return {};
    }
    const QJsonArray answers = QJsonDocument::fromJson(result.output).array();
    // Output that is not a JSON array parses as empty and is caught here too, as 0 of the requests
    // answered.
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
    // Bytes travel as hex text, since JSON strings cannot carry raw bytes.
    return {{QStringLiteral("op"), QStringLiteral("decode")},
            {QStringLiteral("type"), type},
            {QStringLiteral("hex"), QString::fromLatin1(bytes.toHex())}};
}

QJsonObject schemaRequest()
{
    return {{QStringLiteral("op"), QStringLiteral("schema")}};
}

} // namespace WireOracle
