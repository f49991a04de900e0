#include "persistor/QProtobufPersistObject.h"

#include "persistor/PersistorLogging.h"

#include <QHash>
#include <QMetaProperty>

namespace dwel::persistor {

namespace {

struct PropertyIndex
{
    QString name;
    // Invalid when the type has no property of that name.
    QMetaProperty property;
};

// Property lookups by name are linear in the meta-object; loads and writes read the same few names
// of one record type over and over, mostly through the very same string objects. So indexes are
// kept per thread under the meta-object and the address of the name's characters, and a hit is
// confirmed by comparing the name. The property itself is kept: making it again from its index
// costs as much as reading it.
QVariant readProperty(const QProtobufMessage &record, const QString &name)
{
    thread_local QHash<std::pair<const QMetaObject *, const QChar *>, PropertyIndex> indexes;
    // Names made afresh for each call would pile up; a full cache starts over.
    if (indexes.size() > 1024)
        indexes.clear();
    const QMetaObject *meta = record.metaObject();
    PropertyIndex &entry = indexes[{meta, name.constData()}];
    if (entry.name != name || entry.name.isNull()) {
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        entry = {name, index < 0 ? QMetaProperty() : meta->property(index)};
    }
    if (!entry.property.isValid())
        return {};
    return entry.property.readOnGadget(dynamic_cast<const void *>(&record));
}

} // namespace

QVariant getObjectValue(const QProtobufMessage &record, const QString &path)
{
    const qsizetype dot = path.indexOf(u'.');
    QVariant value = readProperty(record, dot < 0 ? path : path.left(dot));
    if (!value.isValid()) {
        qCCritical(LC).noquote() << "getObjectValue: Shouldn't happen - failed to find field"
                                 << path;
        return {};
    }
    if (dot < 0)
        return value;
    const auto *nested = value.value<QProtobufMessage *>();
    return nested ? getObjectValue(*nested, path.mid(dot + 1)) : QVariant();
}

QProtobufPersistObject::QProtobufPersistObject(const QSharedPointer<QProtobufMessage> &message)
    : m_message(message)
{ }

bool QProtobufPersistObject::isNull() const
{
    return m_message.isNull();
}

QVariant QProtobufPersistObject::value(const QString &fieldName) const
{
    return m_message ? getObjectValue(*m_message, fieldName) : QVariant();
}

void QProtobufPersistObject::logParseFailure(const char *typeName, qsizetype size)
{
    qCWarning(LC).noquote() << "parse: Failed to parse a stored" << typeName << "of" << size
                            << "bytes";
}

} // namespace dwel::persistor
