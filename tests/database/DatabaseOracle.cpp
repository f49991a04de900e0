/*
 * Turns each call into a compact JSON request to a shared Python helper and picks the wanted field
 * out of the JSON reply.
 */
#include "DatabaseOracle.h"

#include "support/PythonOracle.h"

#include <QJsonDocument>
#include <QTest>

namespace DatabaseOracle {

namespace {

QJsonObject ask(const QJsonObject &request)
{
    const auto result
        = PythonOracle::shared(QStringLiteral(VORLANE_TESTS_DIR "/database/database_oracle.py"), {})
              .request(QJsonDocument(request).toJson(QJsonDocument::Compact));
    // qFail() records the failure but does not by itself end the test, so the caller goes on with
    // an empty object, whose missing fields read as false or an empty array.
    if (!result.ok) {
        QTest::qFail(qPrintable(QStringLiteral("sqlite oracle failed: ") + result.error), __FILE__,
                     __LINE__);
        return {};
    }
    return QJsonDocument::fromJson(result.output).object();
}

} // namespace

bool runFixture(const QString &db, const QString &name)
{
    return ask({{QStringLiteral("op"), QStringLiteral("script")},
                {QStringLiteral("db"), db},
                {QStringLiteral("file"),
                 QStringLiteral(VORLANE_TESTS_DIR "/database/fixtures/") + name}})
        .value(QStringLiteral("ok"))
        .toBool();
}

QJsonArray query(const QString &db, const QString &sql, const QVariantList &params)
{
    return ask({{QStringLiteral("op"), QStringLiteral("query")},
                {QStringLiteral("db"), db},
                {QStringLiteral("sql"), sql},
                {QStringLiteral("params"), QJsonArray::fromVariantList(params)}})
        .value(QStringLiteral("rows"))
        .toArray();
}

QJsonValue scalar(const QString &db, const QString &sql, const QVariantList &params)
{
    // With no rows, at(0) is undefined and becomes an empty object, so the result is a null value,
    // the same as for an SQL NULL.
    const QJsonObject row = query(db, sql, params).at(0).toObject();
    return row.isEmpty() ? QJsonValue() : *row.begin();
}

QJsonObject schema(const QString &db)
{
    return ask({{QStringLiteral("op"), QStringLiteral("schema")}, {QStringLiteral("db"), db}});
}

} // namespace DatabaseOracle
