#pragma once

#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <QtGlobal>

class QRandomGenerator;

// The JSON forms of the media gateway's API as the group call transport speaks it. The
// gateway's ids are 64-bit numbers that a double cannot hold exactly, so they never pass
// through the JSON number type: requests carry a placeholder text where an id goes and the
// serialised text gets the digits; answers are read with a scan of the text, which needs one
// member per line (the gateway sends indented JSON).
namespace vorlane::calls::GatewayJson {

using Numbers = QList<QPair<QString, qint64>>;

// json as indented text without a final line feed, with every placeholder (a text value such as
// "session_id_placeholder", quotes included) replaced by the digits of its number.
QString render(const QJsonObject &json, const Numbers &numbers);

// The number after the first `"<key>":` in text, up to the line end, one trailing comma and
// surrounding white space dropped; 0 when the key is absent or the rest is not a base-10
// 64-bit integer.
qint64 scanNumber(const QString &text, const QString &key);
// The member key of object itself (not of a nested object) as a 64-bit integer, exact; 0
// when it is absent or not an integer.
qint64 integerMember(const QJsonObject &object, const QString &key);

// 12 characters of a-z, A-Z, 0-9, one per pseudo-random byte (byte mod 62).
QString transactionId(QRandomGenerator &generator);

} // namespace vorlane::calls::GatewayJson
