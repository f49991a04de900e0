#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// The independent references of the crypto tests: crypto_oracle.py (python3-cryptography and
// python3-asn1crypto), run once per batch of requests, and the openssl command line.
namespace CryptoOracle {

// Answers in request order; empty, with *error set, when the helper fails.
QJsonArray run(const QJsonArray &requests, QString *error);
// One request; the answer's "error" key is set when the oracle rejected it.
QJsonObject ask(const QJsonObject &request);

QString hex(const QByteArray &bytes);
QByteArray unhex(const QJsonValue &value);

struct Command
{
    bool ok = false; // started and exited with code 0
    QByteArray output;
    QByteArray error;
};

// A /bin/sh script in the given working folder, so that several openssl calls cost one spawn.
Command shell(const QString &script, const QString &workingFolder);

} // namespace CryptoOracle
