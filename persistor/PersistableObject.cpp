/*
 * Supplies default behaviour for stored objects: a bulk read that asks value() field by field, and
 * an MD5 hash.
 */
#include "persistor/PersistableObject.h"

#include <QCryptographicHash>

namespace dwel::persistor {

PersistableObject::~PersistableObject() = default;

void PersistableObject::values(const QList<QString> &fieldNames, QVariant *out) const
{
    // The order matters: prepareRow takes the results by position, so an override must keep it.
    for (const QString &name : fieldNames)
        *out++ = value(name);
}

QByteArray PersistableObject::hash(const PersistableObjectPtr &object, const QByteArray &bytes)
{
    Q_UNUSED(object)
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
}

} // namespace dwel::persistor
