#pragma once

#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

namespace dwel::persistor {

class PersistableObject;
using PersistableObjectPtr = QSharedPointer<PersistableObject>;
using PersistableObjectPtrVector = QList<PersistableObjectPtr>;

// A stored object as the persistor sees it: field values by name, nothing of its type. Objects are
// shared, never copied: every holder of a pointer sees the same instance.
class PersistableObject
{
public:
    virtual ~PersistableObject();

    virtual bool isNull() const = 0;
    // The value of the named field; an invalid value when there is none.
    virtual QVariant value(const QString &fieldName) const = 0;
    // The values of the named fields into out (one per name), each as value() gives it: for
    // writes that read the same fields of many objects.
    virtual void values(const QList<QString> &fieldNames, QVariant *out) const;

    // The MD5 digest of bytes (16 raw bytes); the object itself is not consulted, so equal bytes
    // give equal hashes.
    static QByteArray hash(const PersistableObjectPtr &object, const QByteArray &bytes);
};

// How a persistor turns the objects of its table into bytes and back.
struct ObjectBuilder
{
    // Bytes of the object column to an object; null when the bytes do not decode. The bytes may
    // be the statement's own, gone after the call: the object keeps copies of what it needs.
    PersistableObjectPtr (*parse)(const QByteArray &bytes) = nullptr;
    // An object to the bytes of the object column.
    QByteArray (*dump)(const PersistableObjectPtr &object) = nullptr;
    // The content hash of an object from the bytes just dumped.
    QByteArray (*hash)(const PersistableObjectPtr &object, const QByteArray &bytes) = nullptr;
};

} // namespace dwel::persistor

Q_DECLARE_METATYPE(dwel::persistor::PersistableObjectPtr)
