#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace vorlane {

class CryptoEngine;

// The encrypted form of an authenticated call's parameters: the object plus a random
// "pepper" of 50 to 100 printable ASCII characters ("!" to "~"), written compactly,
// encrypted as a data block under the session key and sent as URL-safe Base64 with "=".
namespace RequestEnvelope {

QString pepper();

// The request text R for the parameters, or empty when the engine cannot encrypt (no
// session key): such a request must not be sent.
QByteArray seal(const QJsonObject &parameters, const CryptoEngine &engine);

} // namespace RequestEnvelope

} // namespace vorlane
