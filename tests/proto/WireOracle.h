#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// Runs Google's protobuf (python3-protobuf, over the same schema) on a batch of requests in one
// process; the requests and answers are those of wire_oracle.py.
namespace WireOracle {

// The answers in request order; empty, with error set, when the helper fails.
QJsonArray run(const QJsonArray &requests, QString *error);

QJsonObject encodeRequest(const QString &type, const QJsonObject &json);
QJsonObject decodeRequest(const QString &type, const QByteArray &bytes);
QJsonObject schemaRequest();

} // namespace WireOracle
