/*
 * Answers the models' questions about the account's keys from fixed constants; ownKeyHash() alone
 * heeds the alphabet flag.
 */
#include "ModelTestDatabase.h"

bool ModelTestDatabase::isOwnKeyHash(const QString &pkHash) const
{
    return pkHash == kOwnKeyHash;
}

QByteArray ModelTestDatabase::ownKeyHash(bool urlSafe) const
{
    return (urlSafe ? kOwnKeyHash : kOwnKeyHashStandard).toLatin1();
}

QByteArray ModelTestDatabase::syncKeyHash(bool) const
{
    return kSyncKeyHash.toLatin1();
}
