#include "proto/QProtobufMessage.h"

#include <QMetaProperty>

QProtobufMessage::~QProtobufMessage() = default;

QMetaProperty QProtobufMessage::findProperty(QAnyStringView name) const
{
    const QMetaObject *meta = metaObject();
    return meta->property(meta->indexOfProperty(name.toString().toLatin1().constData()));
}

QVariant QProtobufMessage::property(QAnyStringView name) const
{
    const QMetaProperty property = findProperty(name);
    if (!property.isValid())
        return {};
    // The gadget's accessors expect the address of the complete record.
    return property.readOnGadget(dynamic_cast<const void *>(this));
}

bool QProtobufMessage::setProperty(QAnyStringView name, const QVariant &value)
{
    const QMetaProperty property = findProperty(name);
    return property.isWritable() && property.writeOnGadget(dynamic_cast<void *>(this), value);
}
