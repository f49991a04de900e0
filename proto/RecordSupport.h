#pragma once

#include "proto/QProtobufMessage.h"

#include <QList>
#include <QMetaType>

#include <cstring>

// Helpers shared by the generated record classes.
namespace QtProtobuf {

// Doubles count as equal when their bits are: equality then agrees with the serialized bytes
// (-0.0 is written, 0.0 is not) and a NaN equals itself, so a record always equals its copy.
inline bool sameDouble(double lhs, double rhs) noexcept
{
    quint64 lhsBits;
    quint64 rhsBits;
    static_assert(sizeof lhsBits == sizeof(double));
    std::memcpy(&lhsBits, &lhs, sizeof lhsBits);
    std::memcpy(&rhsBits, &rhs, sizeof rhsBits);
    return lhsBits == rhsBits;
}
inline bool isDefaultDouble(double value) noexcept
{
    return sameDouble(value, 0.0);
}

// The value a oneof getter returns while the oneof holds another member or none. Never written:
// the setters of the holding record store copies.
template<typename Record>
Record &emptyRecord()
{
    static Record empty;
    return empty;
}

// Registers Record and QList<Record> by name, and the conversion from the pointer type of a oneof
// member's property to the common base.
template<typename Record>
void registerRecordType()
{
    qRegisterMetaType<Record>();
    qRegisterMetaType<QList<Record>>();
    QMetaType::registerConverter<Record *, QProtobufMessage *>();
    // The oneof members' properties hand out read-only pointers.
    QMetaType::registerConverter<const Record *, const QProtobufMessage *>();
}

} // namespace QtProtobuf
