#pragma once

#include "proto/QtProtobufTypes.h"

#include <QList>
#include <QMetaEnum>
#include <QMetaType>
#include <QString>

#include <limits>

namespace QtProtobuf {

// Registers Enum, QList<Enum> and conversions of QList<Enum> to and from QList<int64> (the
// numbers) and QList<QString> (the keys). A number outside int32 or a string that is no key
// fails the conversion; so does a number without a key when converted to keys.
template<typename Enum>
void registerEnumListConverters()
{
    using EnumList = QList<Enum>;
    using NumberList = QList<int64>;
    using KeyList = QList<QString>;
    qRegisterMetaType<Enum>();
    qRegisterMetaType<EnumList>();

    QMetaType::registerConverter<EnumList, NumberList>([](const EnumList &values) {
        NumberList numbers;
        numbers.reserve(values.size());
        for (const Enum value : values)
            numbers.append(int64(value));
        return numbers;
    });
    QMetaType::registerConverterFunction(
        [](const void *from, void *to) {
            const auto &numbers = *static_cast<const NumberList *>(from);
            EnumList values;
            values.reserve(numbers.size());
            for (const int64 number : numbers) {
                if (number < std::numeric_limits<int32>::min()
                    || number > std::numeric_limits<int32>::max())
                    return false;
                values.append(Enum(number));
            }
            *static_cast<EnumList *>(to) = std::move(values);
            return true;
        },
        QMetaType::fromType<NumberList>(), QMetaType::fromType<EnumList>());

    QMetaType::registerConverterFunction(
        [](const void *from, void *to) {
            const auto &values = *static_cast<const EnumList *>(from);
            const QMetaEnum meta = QMetaEnum::fromType<Enum>();
            KeyList keys;
            keys.reserve(values.size());
            for (const Enum value : values) {
                const char *key = meta.valueToKey(int(value));
                if (!key)
                    return false;
                keys.append(QString::fromLatin1(key));
            }
            *static_cast<KeyList *>(to) = std::move(keys);
            return true;
        },
        QMetaType::fromType<EnumList>(), QMetaType::fromType<KeyList>());
    QMetaType::registerConverterFunction(
        [](const void *from, void *to) {
            const auto &keys = *static_cast<const KeyList *>(from);
            const QMetaEnum meta = QMetaEnum::fromType<Enum>();
            EnumList values;
            values.reserve(keys.size());
            for (const QString &key : keys) {
                bool known = false;
                const int value = meta.keyToValue(key.toLatin1().constData(), &known);
                if (!known)
                    return false;
                values.append(Enum(value));
            }
            *static_cast<EnumList *>(to) = std::move(values);
            return true;
        },
        QMetaType::fromType<KeyList>(), QMetaType::fromType<EnumList>());
}

} // namespace QtProtobuf
