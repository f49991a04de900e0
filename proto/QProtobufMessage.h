#pragma once

#include <QAnyStringView>
#include <QByteArray>
#include <QByteArrayView>
#include <QMetaObject>
#include <QVariant>

// Common base of every generated record class.
//
// A holder that does not know the concrete type (the persistence layer keeps records as
// QSharedPointer<QProtobufMessage>) reads and writes fields by property name, serializes and
// parses through this interface, and gets the concrete record back with dynamic_cast or
// qSharedPointerDynamicCast. The base holds no data; copies of a record share its field block
// (see the generated classes).
class QProtobufMessage
{
    Q_GADGET

public:
    virtual ~QProtobufMessage();

    // The concrete record's meta-object; its properties are the record's fields in field-number
    // order.
    virtual const QMetaObject *metaObject() const = 0;

    // The property's value, or an invalid QVariant when the record has no such property.
    QVariant property(QAnyStringView name) const;
    // Converts the value to the property's type; false when there is no such writable property
    // or the value does not convert.
    bool setProperty(QAnyStringView name, const QVariant &value);

    // The record in the proto3 binary wire format: fields in field-number order, fields at their
    // default left out, so equal records give equal bytes.
    virtual QByteArray serialize() const = 0;
    // Replaces the whole record with the one encoded in data. On malformed input returns false
    // and leaves the record as it was.
    virtual bool deserialize(QByteArrayView data) = 0;
    // As deserialize, for a record just made and not yet shared: without the copy that keeps the
    // record as it was, so that malformed input leaves it partly read (to be dropped).
    virtual bool deserializeFresh(QByteArrayView data) = 0;

protected:
    QProtobufMessage() = default;
    QProtobufMessage(const QProtobufMessage &) = default;
    QProtobufMessage(QProtobufMessage &&) noexcept = default;
    QProtobufMessage &operator=(const QProtobufMessage &) = default;
    QProtobufMessage &operator=(QProtobufMessage &&) noexcept = default;

private:
    QMetaProperty findProperty(QAnyStringView name) const;
};
