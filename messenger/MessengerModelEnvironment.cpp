/*
 * Forwards each accessor to the Messenger method that already gives the answer under another name,
 * so the two can't differ.
 */
#include "messenger/Messenger.h"

namespace vorlane {

DatabaseManager *Messenger::modelDatabase() const
{
    return db();
}

AvatarStorage *Messenger::modelAvatarStorage() const
{
    return avatarStorage();
}

bool Messenger::isOwnKeyHash(const QString &pkHash) const
{
    return isMyPkHash(pkHash);
}

QByteArray Messenger::ownKeyHash(bool urlSafe) const
{
    return selfPkHash(urlSafe);
}

QByteArray Messenger::syncKeyHash(bool urlSafe) const
{
    return syncPkHash(urlSafe);
}

} // namespace vorlane
