/*
 * Uses the key hash itself as the handle's key and has the cache hold the matching user object for
 * it.
 */
#include "models/SharedUserInfo.h"

#include "models/InfoCache.h"

SharedUserInfo::SharedUserInfo(QObject *parent) : SharedInfoHandle(parent) { }

void SharedUserInfo::setPkHash(const QString &pkHash)
{
    if (setKey(pkHash))
        emit pkHashChanged();
}

UserInfo *SharedUserInfo::info() const
{
    return static_cast<UserInfo *>(object());
}

InfoObject *SharedUserInfo::holdFrom(InfoCache &cache, const QString &key)
{
    return cache.holdUser(key);
}
