#pragma once

#include <QString>

#include <optional>

// The time stamps of message documents: "yyyy-MM-dd HH:mm:ss.zzz" in UTC, whatever the local
// time zone of either side.
namespace vorlane::MessageTime {

QString format(qint64 msecsSinceEpoch);
// Milliseconds since the epoch; none for any other text (milliseconds missing included).
std::optional<qint64> parse(const QString &text);

} // namespace vorlane::MessageTime
