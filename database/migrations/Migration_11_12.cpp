/*
 * Builds user records out of the contacts and carries contact data over to group members. Plain
 * SQL first adds the two member columns; a DatabaseManager then loads the contacts, and one loop
 * edits them in memory while collecting new users and changed members. The three sets are stored
 * after the loop, inside the same writable transaction that covered the load. Account data comes
 * through the hooks and decides which contact is the account's own.
 */
#include "database/migrations/Migration_11_12.h"

#include "database/DatabaseManager.h"
#include "database/migrations/MigrationSupport.h"

#include "proto/contact.qpb.h"
#include "proto/group.qpb.h"
#include "proto/user.qpb.h"

#include <QDateTime>
#include <QFileInfo>

namespace {
Q_LOGGING_CATEGORY(lcMigration11To12, "migration_11_12", QtDebugMsg)

// Whether the avatars folder holds a file named after the key hash; a hash that is not a single
// path component names no file.
bool hasAvatarFile(const QString &avatarsPath, const QString &pkHash)
{
    if (avatarsPath.isEmpty() || pkHash.isEmpty() || pkHash.contains(u'/')
        || pkHash == QLatin1String("..") || pkHash == QLatin1String("."))
        return false;
    return QFileInfo(avatarsPath + u'/' + pkHash).isFile();
}

} // namespace

using dwel::persistor::PersistableObjectPtrVector;
using dwel::persistor::QProtobufPersistObject;

Migration_11_12::Migration_11_12(const QString &databasePath, MigrationHooks hooks)
    : m_databasePath(databasePath), m_hooks(std::move(hooks))
{ }

bool Migration_11_12::execute()
{
    qCDebug(lcMigration11To12) << "Executing migration to version" << 12;
    if (!MigrationSupport::execEach(
            m_databasePath,
            {"ALTER TABLE groupMember ADD COLUMN isFriend INTEGER DEFAULT 0",
             "ALTER TABLE groupMember ADD COLUMN lastSeen INTEGER DEFAULT 0"}))
        return false;

    DatabaseManager db(m_databasePath);
    const auto transaction = db.beginWritableTransaction();
    const auto contacts = db.wcontacts()->load({}, {}, -1, -1);
    // Ids count up from the clock in milliseconds, so they are distinct within a run: a start of
    // 5000 gives three contacts 5000, 5001 and 5002.
    qint64 nextUserId = QDateTime::currentMSecsSinceEpoch();
    const MigrationAccount account = m_hooks.firstAccount().value_or(MigrationAccount());

    PersistableObjectPtrVector users;
    PersistableObjectPtrVector members;
    for (const auto &contact : MigrationSupport::records<Proto::Contact>(contacts)) {
        const auto userObject = QProtobufPersistObject::create<Proto::User>();
        const auto user = QProtobufPersistObject::cast<Proto::User>(userObject);
        user->setUserId(nextUserId++);
        user->setPkHash(contact->pkHash());
        // The account's own contact takes its profile from the account; an empty syncPkHash
        // matches no contact, so each user is then filled from its contact.
        if (!account.syncPkHash.isEmpty()
            && MigrationSupport::isSameBase64(account.syncPkHash, contact->pkHash())) {
            user->setName(account.userName);
            user->setOrganisation(account.userOrganization);
            user->setPosition(account.userPosition);
        } else {
            user->setName(contact->name().isEmpty() ? MigrationSupport::unknownContactName()
                                                    : contact->name());
            user->setOrganisation(contact->organization());
            user->setPosition(contact->position());
        }
        user->setTimeProfileUpdate(0);
        contact->setNameEdited(true);
        // The flags follow the user's values, which for the own contact come from the account:
        // organisation "Sales" with no position gives true and false.
        contact->setOrganizationEdited(!user->organisation().isEmpty());
        contact->setPositionEdited(!user->position().isEmpty());
        contact->setAvatarEdited(hasAvatarFile(account.avatarsPath, contact->pkHash()));
        users.append(userObject);

        const auto memberObject
            = db.wgroupMembers()->loadByUnique(QStringLiteral("contactPkHash"), contact->pkHash());
        // A contact with no member record still gets its user; only the member update is skipped.
        if (const auto member = QProtobufPersistObject::cast<Proto::GroupMember>(memberObject)) {
            member->setLastSeen(contact->lastSeen());
            member->setIsFriend(true);
            members.append(memberObject);
        }
    }
    db.wcontacts()->persist(contacts, -1);
    db.wusers()->persist(users, -1);
    if (!members.isEmpty())
        db.wgroupMembers()->persist(members, -1);
    db.endWritableTransaction(transaction, true);
    return true;
}
