#include "persistor/QProtobufPersistObject.h"

#include "persistor/PersistorLogging.h"

#include <QHash>
#include <QMetaProperty>

#include <algorithm>

namespace dwel::persistor {

namespace {

// A property read straight through the gadget's static meta-call, as QMetaProperty::readOnGadget
// reads it, without its look-ups at every call.
class PropertyReader
{
public:
    PropertyReader() = default;
    explicit PropertyReader(const QMetaProperty &property)
        : m_index(property.relativePropertyIndex()), m_type(property.metaType()),
          m_property(property)
    {
        // A property of type QVariant is read into the variant itself: left to Qt.
        if (m_type != QMetaType::fromType<QVariant>())
            m_call = property.enclosingMetaObject()->d.static_metacall;
    }

    // Invalid for a name the type has no property of.
    bool isValid() const { return m_property.isValid(); }

    QVariant read(const QProtobufMessage &record) const
    {
        return readGadget(dynamic_cast<const void *>(&record));
    }

    // gadget: the record as its most derived type, which a reader of each field needs.
    QVariant readGadget(const void *gadget) const
    {
        if (!m_call)
            return m_property.readOnGadget(gadget);
        QVariant value(m_type);
        int status = -1;
        void *argv[] = {value.data(), &value, &status};
        m_call(reinterpret_cast<QObject *>(const_cast<void *>(gadget)), QMetaObject::ReadProperty,
               m_index, argv);
        return value;
    }

private:
    QMetaObject::Data::StaticMetacallFunction m_call = nullptr;
    int m_index = -1;
    QMetaType m_type;
    QMetaProperty m_property;
};

struct PropertyIndex
{
    QString name;
    PropertyReader reader;
};

// Property lookups by name are linear in the meta-object; loads and writes read the same few names
// of one record type over and over, mostly through the very same string objects. So readers are
// kept per thread under the meta-object and the address of the name's characters, and a hit is
// confirmed by comparing the name.
const PropertyReader &propertyReader(const QMetaObject *meta, const QString &name)
{
    thread_local QHash<std::pair<const QMetaObject *, const QChar *>, PropertyIndex> indexes;
    // Names made afresh for each call would pile up; a full cache starts over.
    if (indexes.size() > 1024)
        indexes.clear();
    PropertyIndex &entry = indexes[{meta, name.constData()}];
    if (entry.name != name || entry.name.isNull()) {
        const int index = meta->indexOfProperty(name.toLatin1().constData());
        entry = {name, index < 0 ? PropertyReader() : PropertyReader(meta->property(index))};
    }
    return entry.reader;
}

QVariant readProperty(const QProtobufMessage &record, const QString &name)
{
    const PropertyReader &reader = propertyReader(record.metaObject(), name);
    return reader.isValid() ? reader.read(record) : QVariant();
}

// The readers of a list of field names, one per name; an invalid one for a dotted path or a name
// the type lacks, read through getObjectValue. Kept per thread under the meta-object and the
// list's storage: the kept copy holds that storage, so no other list comes to that address
// meanwhile, and a list that changes moves to storage of its own.
struct FieldReaders
{
    QList<QString> names;
    QList<PropertyReader> readers;
};

const FieldReaders &fieldReaders(const QMetaObject *meta, const QList<QString> &names)
{
    thread_local QHash<std::pair<const QMetaObject *, const QString *>, FieldReaders> lists;
    if (lists.size() > 64)
        lists.clear();
    FieldReaders &entry = lists[{meta, names.constData()}];
    if (entry.names.constData() != names.constData() || entry.names.size() != names.size()) {
        entry = {names, {}};
        for (const QString &name : names)
            entry.readers.append(name.contains(u'.') ? PropertyReader()
                                                     : propertyReader(meta, name));
    }
    return entry;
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

void QProtobufPersistObject::values(const QList<QString> &fieldNames, QVariant *out) const
{
    if (!m_message) {
        std::fill(out, out + fieldNames.size(), QVariant());
        return;
    }
    const FieldReaders &readers = fieldReaders(m_message->metaObject(), fieldNames);
    const void *gadget = dynamic_cast<const void *>(m_message.get());
    for (qsizetype i = 0; i < fieldNames.size(); ++i) {
        const PropertyReader &reader = readers.readers.at(i);
        out[i] = reader.isValid() ? reader.readGadget(gadget)
                                  : getObjectValue(*m_message, fieldNames.at(i));
    }
}

void QProtobufPersistObject::logParseFailure(const char *typeName, qsizetype size)
{
    qCWarning(LC).noquote() << "parse: Failed to parse a stored" << typeName << "of" << size
                            << "bytes";
}

} // namespace dwel::persistor
