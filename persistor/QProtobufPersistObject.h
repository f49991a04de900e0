#pragma once

#include "persistor/PersistableObject.h"

#include "proto/QProtobufMessage.h"

#include <QByteArray>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

namespace dwel::persistor {

// The value of the record's field at path. A dotted path reads a field of a nested record ("a.b");
// a nested record that is not set gives an invalid value. A name that is not a field of the record
// logs a critical line and gives an invalid value.
QVariant getObjectValue(const QProtobufMessage &record, const QString &path);

// A stored object holding one protocol record (null allowed). The record is shared, not copied:
// cast<T>() hands out the very instance the persistor, caches and windows hold, so writes through
// it change what they all see. The object column holds the record's wire encoding.
class QProtobufPersistObject : public PersistableObject
{
public:
    explicit QProtobufPersistObject(const QSharedPointer<QProtobufMessage> &message);

    bool isNull() const override;
    QVariant value(const QString &fieldName) const override;
    // Through readers found once per list of names and record type, for the thread.
    void values(const QList<QString> &fieldNames, QVariant *out) const override;

    QSharedPointer<QProtobufMessage> message() const { return m_message; }

    // A new T decoded from bytes, wrapped in a new Object; null, with a warning, when the bytes do
    // not decode.
    template<typename T, typename Object = QProtobufPersistObject>
    static PersistableObjectPtr parse(const QByteArray &bytes)
    {
        const auto record = QSharedPointer<T>::create();
        if (!record->deserializeFresh(bytes)) {
            logParseFailure(T::staticMetaObject.className(), bytes.size());
            return {};
        }
        return QSharedPointer<Object>::create(record);
    }

    // The wire encoding of the object's record of type T; empty when it holds none.
    template<typename T>
    static QByteArray dump(const PersistableObjectPtr &object)
    {
        const QSharedPointer<T> record = cast<T>(object);
        return record ? record->serialize() : QByteArray();
    }

    // The record held by object, sharing it; null for a null pointer, another kind of object, no
    // record or a record of another type.
    template<typename T>
    static QSharedPointer<T> cast(const PersistableObjectPtr &object)
    {
        const auto *holder = dynamic_cast<const QProtobufPersistObject *>(object.data());
        return holder ? qSharedPointerDynamicCast<T>(holder->m_message) : QSharedPointer<T>();
    }

    // A new object holding a copy of record (a default T when none is given).
    template<typename T>
    static PersistableObjectPtr create(const T &record = T())
    {
        return QSharedPointer<QProtobufPersistObject>::create(QSharedPointer<T>::create(record));
    }

    // The parse, dump and hash functions for a table of T records.
    template<typename T>
    static ObjectBuilder builder()
    {
        return {&parse<T, QProtobufPersistObject>, &dump<T>, &PersistableObject::hash};
    }

private:
    static void logParseFailure(const char *typeName, qsizetype size);

    QSharedPointer<QProtobufMessage> m_message;
};

} // namespace dwel::persistor
