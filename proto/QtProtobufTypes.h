#pragma once

#include <QtGlobal>

// Value types of the schema's integer fields, under the names the record API uses.
namespace QtProtobuf {
using int64 = qint64;
using int32 = qint32;
} // namespace QtProtobuf
