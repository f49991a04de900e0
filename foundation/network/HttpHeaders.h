#pragma once

#include <QByteArray>
#include <QMap>

namespace dwel::network {

// HTTP header helpers shared by the request layer.

// A token as RFC 9110 defines it: visible ASCII without separators, not empty.
bool isValidHeaderName(const QByteArray &name);

// No control characters other than horizontal tab: a CR or LF in a value would
// split the header and let the value inject headers of its own.
bool isValidHeaderValue(const QByteArray &value);

// The value of the header whose name equals name regardless of letter case; empty
// when there is none.
QByteArray headerValue(const QMap<QByteArray, QByteArray> &headers, const QByteArray &name);

// Whether such a header is present, letter case ignored.
bool hasHeader(const QMap<QByteArray, QByteArray> &headers, const QByteArray &name);

} // namespace dwel::network
