/*
 * Creates, copies, compares and fills protobuf records through QMetaType and QMetaObject, so
 * callers need only type names and the common base. Both create and copy let the meta type build
 * an untyped object, which adopt turns into an owning base pointer. fillFromJson walks a JSON
 * object, converts plain values with jsonValue and calls itself for nested records. Where Qt wants
 * an untyped address, dynamic_cast to a void pointer supplies that of the complete object, not of
 * its base part.
 */
#include "RecordsByName.h"

#include <QJsonArray>
#include <QMetaProperty>

#include <cmath>
#include <limits>

namespace RecordsByName {

QByteArray cppTypeName(const QString &protoName)
{
    return protoName.toLatin1().replace('.', "::");
}

namespace {

RecordPtr adopt(const QMetaType &type, void *object)
{
    if (!object)
        return {};
    QProtobufMessage *base = nullptr;
    // The base part need not share the object's address, so the pointer is converted as a typed
    // one: for Proto::Message the source type is looked up as Proto::Message*.
    const QMetaType pointerType = QMetaType::fromName(QByteArray(type.name()) + '*');
    if (!QMetaType::convert(pointerType, &object, QMetaType::fromType<QProtobufMessage *>(),
                            &base)) {
        // Without a base pointer nothing owns the object yet, and only its own type knows how to
        // destroy it.
        type.destroy(object);
        return {};
    }
    return RecordPtr(base);
}

QMetaType typeOf(const QProtobufMessage &record)
{
    return QMetaType::fromName(record.metaObject()->className());
}

bool fail(QString *error, const QString &message)
{
    *error = message;
    return false;
}

bool jsonInt64(const QJsonValue &json, qlonglong *value)
{
    // Text is parsed as an integer, so "9007199254740993", which a double cannot hold, arrives
    // exact. Booleans, objects and arrays read as empty text, which fails to parse.
    bool ok = json.isDouble();
    if (ok)
        *value = qlonglong(json.toDouble());
    else
        *value = json.toString().toLongLong(&ok);
    return ok;
}

bool jsonDouble(const QJsonValue &json, double *value)
{
    if (json.isDouble()) {
        *value = json.toDouble();
        return true;
    }
    const QString text = json.toString();
    bool ok = true;
    if (text == u"NaN")
        *value = std::numeric_limits<double>::quiet_NaN();
    else if (text == u"Infinity")
        *value = std::numeric_limits<double>::infinity();
    else if (text == u"-Infinity")
        *value = -std::numeric_limits<double>::infinity();
    else
        *value = text.toDouble(&ok);
    return ok;
}

bool jsonValue(const QMetaProperty &property, const QJsonValue &json, QVariant *value)
{
    if (property.isEnumType()) {
        bool known = json.isDouble();
        // A number is accepted without looking for a matching key; for a name, keyToValue sets
        // known.
        const int number = known
            ? json.toInt()
            : property.enumerator().keyToValue(json.toString().toLatin1().constData(), &known);
        *value = QVariant(property.metaType(), &number);
        return known;
    }
    switch (property.metaType().id()) {
    case QMetaType::LongLong: {
        qlonglong number = 0;
        const bool ok = jsonInt64(json, &number);
        *value = number;
        return ok;
    }
    case QMetaType::Int:
        *value = json.toInt();
        return json.isDouble();
    case QMetaType::Bool:
        *value = json.toBool();
        return json.isBool();
    case QMetaType::Double: {
        double number = 0;
        const bool ok = jsonDouble(json, &number);
        *value = number;
        return ok;
    }
    case QMetaType::QString:
        *value = json.toString();
        return json.isString();
    case QMetaType::QByteArray: {
        const auto decoded = QByteArray::fromBase64Encoding(json.toString().toLatin1());
        *value = decoded.decoded;
        return json.isString() && decoded;
    }
    // Other property types, lists among them, are refused, which fillFromJson reports as a bad
    // value.
    default:
        return false;
    }
}

} // namespace

RecordPtr create(const QByteArray &cppName)
{
    const QMetaType type = QMetaType::fromName(cppName);
    return type.isValid() ? adopt(type, type.create()) : RecordPtr();
}

RecordPtr create(const QString &protoName)
{
    return create(cppTypeName(protoName));
}

RecordPtr copy(const QProtobufMessage &record)
{
    const QMetaType type = typeOf(record);
    return adopt(type, type.create(dynamic_cast<const void *>(&record)));
}

bool equal(const QProtobufMessage &lhs, const QProtobufMessage &rhs)
{
    const QMetaType type = typeOf(lhs);
    // The types must match first, because equals reads both addresses as objects of lhs's type.
    return type == typeOf(rhs)
        && type.equals(dynamic_cast<const void *>(&lhs), dynamic_cast<const void *>(&rhs));
}

const QProtobufMessage *member(const QVariant &pointerProperty)
{
    return pointerProperty.value<const QProtobufMessage *>();
}

QVariant memberPointer(const QMetaProperty &property, QProtobufMessage &record)
{
    void *object = dynamic_cast<void *>(&record);
    // The variant copies the pointer, not the record, hence the address of object. The caller
    // still owns record and must keep it alive while the variant is used.
    return QVariant(property.metaType(), &object);
}

// Fields written before a failing key keep their new values.
bool fillFromJson(QProtobufMessage &record, const QJsonObject &json, QString *error)
{
    const QMetaObject *meta = record.metaObject();
    for (auto it = json.begin(); it != json.end(); ++it) {
        const QByteArray name = it.key().toLatin1();
        int index = meta->indexOfProperty(name.constData());
        if (index < 0)
            index = meta->indexOfProperty(name + "_p");
        // An unknown key leaves index at -1, which gives an invalid property that is not writable,
        // so one check covers unknown and read-only fields.
        const QMetaProperty property = meta->property(index);
        if (!property.isWritable())
            return fail(error,
                        QStringLiteral("%1 has no field %2")
                            .arg(QLatin1String(meta->className()), it.key()));
        QVariant value;
        // Declared outside the branch so that the record value points to lives until writeOnGadget
        // has returned.
        RecordPtr nested;
        if (property.metaType().flags().testFlag(QMetaType::PointerToGadget)) {
            nested = create(QByteArray(property.metaType().metaObject()->className()));
            if (!nested || !fillFromJson(*nested, it.value().toObject(), error))
                return false;
            value = memberPointer(property, *nested);
        } else if (!jsonValue(property, it.value(), &value)) {
            return fail(error, QStringLiteral("bad value for %1").arg(it.key()));
        }
        if (!property.writeOnGadget(dynamic_cast<void *>(&record), value))
            return fail(error, QStringLiteral("cannot write %1").arg(it.key()));
    }
    return true;
}

} // namespace RecordsByName
