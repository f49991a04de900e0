/*
 * Binds the shared handle to groups: the uuid is the handle's key, and the cache's holdGroup
 * supplies the object that info returns.
 */
#include "models/SharedGroupInfo.h"

#include "models/InfoCache.h"

SharedGroupInfo::SharedGroupInfo(QObject *parent) : SharedInfoHandle(parent) { }

void SharedGroupInfo::setUuid(const QString &uuid)
{
    if (setKey(uuid))
        emit uuidChanged();
}

GroupInfo *SharedGroupInfo::info() const
{
    return static_cast<GroupInfo *>(object());
}

InfoObject *SharedGroupInfo::holdFrom(InfoCache &cache, const QString &key)
{
    return cache.holdGroup(key);
}
