/*
 * Asks a Python helper script about a database file: each public function builds a small JSON
 * request, and run starts the script with it, checks the outcome and parses the printed answer. A
 * request always holds an op and the database path; table, key, sql or params are added where the
 * op needs them. Nothing is kept between calls, so each answer comes from its own run of the
 * script.
 */
#include "SqliteOracle.h"

#include "support/PythonScript.h"

#include <QJsonDocument>
#include <QTest>

namespace SqliteOracle {

namespace {

QJsonValue paramValue(const QVariant &value)
{
    // JSON has no type for bytes, so they travel as hex text: the two bytes 01 ff become {"hex":
    // "01ff"}.
    if (value.typeId() == QMetaType::QByteArray)
        return QJsonObject {
            {QStringLiteral("hex"), QString::fromLatin1(value.toByteArray().toHex())}};
    return QJsonValue::fromVariant(value);
}

QJsonValue run(const QJsonObject &request)
{
    const PythonScript::Result result
        = PythonScript::run({QStringLiteral(VORLANE_TESTS_DIR "/persistor/sqlite_oracle.py")},
                            QJsonDocument(request).toJson(QJsonDocument::Compact));
    if (!result.ok) {
        // qFail records the failure but does not leave the calling test function; the null value
        // returned next turns into an empty object or array there.
        QTest::qFail(qPrintable(QStringLiteral("sqlite oracle: ") + result.error), __FILE__,
                     __LINE__);
        return {};
    }
    QJsonParseError error;
    // fromJson wants an array or object at the top, so the brackets let a bare null or number
    // through as well.
    const QJsonDocument answer = QJsonDocument::fromJson("[" + result.output + "]", &error);
    if (error.error != QJsonParseError::NoError) {
        QTest::qFail("sqlite oracle: unreadable answer", __FILE__, __LINE__);
        return {};
    }
    return answer.array().first();
}

QJsonObject request(const QString &op, const QString &db)
{
    return {{QStringLiteral("op"), op}, {QStringLiteral("db"), db}};
}

} // namespace

QJsonObject schema(const QString &db, const QString &table)
{
    QJsonObject r = request(QStringLiteral("schema"), db);
    r[QStringLiteral("table")] = table;
    return run(r).toObject();
}

QJsonArray rows(const QString &db, const QString &table, const QString &key)
{
    QJsonObject r = request(QStringLiteral("rows"), db);
    r[QStringLiteral("table")] = table;
    r[QStringLiteral("key")] = key;
    return run(r).toArray();
}

QJsonObject query(const QString &db, const QString &sql, const QVariant &params)
{
    QJsonObject r = request(QStringLiteral("query"), db);
    r[QStringLiteral("sql")] = sql;
    // A map gives named parameters, another valid value positional ones; an invalid variant sends
    // no params at all.
    if (params.typeId() == QMetaType::QVariantMap) {
        QJsonObject named;
        const QVariantMap map = params.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            named[it.key()] = paramValue(it.value());
        r[QStringLiteral("params")] = named;
    } else if (params.isValid()) {
        QJsonArray positional;
        for (const QVariant &value : params.toList())
            positional.append(paramValue(value));
        r[QStringLiteral("params")] = positional;
    }
    return run(r).toObject();
}

QJsonArray integrity(const QString &db)
{
    return run(request(QStringLiteral("integrity"), db)).toArray();
}

QByteArray bytes(const QJsonValue &value)
{
    return QByteArray::fromHex(value.toObject()[QStringLiteral("hex")].toString().toLatin1());
}

} // namespace SqliteOracle
