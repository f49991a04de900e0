#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace dwel::persistor {

class Field;

// Value and identifier helpers of the SQL layer.
namespace utils {

// Every character outside A-Z, a-z, 0-9 and "_" replaced with "_". Identifiers reach SQL only in
// this form and are never quoted.
QString escapeFieldName(const QString &name);
// The named-parameter form of an escaped name: ":" + name.
QString makeBindName(const QString &name);

// The value as an SQL literal: numbers in decimal (doubles with 17 significant digits, so they read
// back unchanged), text, dates, times, UUIDs and characters in single quotes with inner quotes
// doubled, bytes as x'hex', an invalid value as an empty text. For constants written by code
// (column defaults, diagnostics); values from outside are bound, never written as literals.
QString variantToString(const QVariant &value);

// True for an invalid value and for a null string or byte array, an invalid date, time or date and
// time, and a null UUID.
bool isVariantNull(const QVariant &value);
// True for zero numbers and false, empty text or bytes, the null UUID, the zero character and dates
// and times that convert to 0; false for an invalid value and for any other type.
bool isVariantEmpty(const QVariant &value);

QList<QString> toStringList(const QList<QVariant> &values);

// -1, 0 or 1 by Qt's ordering of the two values; 1 also when they cannot be ordered.
int compareVariants(const QVariant &lhs, const QVariant &rhs);

// The SQL column type of the field's value type: INTEGER, REAL, TEXT, BLOB or NUMERIC; an empty
// text and a warning for a type without one.
QString fieldTypeAsString(const Field &field);

// The value's type name and, for text and bytes, its length: what the bind trace logs in place of
// the value.
QString describeValue(const QVariant &value);

} // namespace utils
} // namespace dwel::persistor
