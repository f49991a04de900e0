/*
 * Mirrors one stored group row, chosen by m_uuid, into properties. A direct load in update() and
 * the table notifications both end in updateWithGroupPtr(), which copies the row field by field.
 * The update* slots that write go the other way: storedGroup() loads the row, a copy is changed
 * and storeIfChanged() writes it, while the properties stay untouched until a row is applied
 * again. When the group is missing or removed only the valid flag falls; the other fields keep
 * their last values.
 */
#include "models/GroupInfo.h"

#include "attachments/avatars/AvatarStorage.h"
#include "crypto/engine/PinHash.h"
#include "database/DatabaseManager.h"
#include "models/ModelEnvironment.h"
#include "models/ModelValues.h"
#include "models/PinCheck.h"

#include "proto/chat.qpb.h"
#include "proto/group.qpb.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcGroupInfo, "groupinfo")

using dwel::persistor::QProtobufPersistObject;

namespace {

// Shared by all GroupInfo objects, so two objects showing the same group never produce the same
// avatar address within a run.
qint64 groupAvatarCounter = 0;

} // namespace

GroupInfo::GroupInfo(QObject *parent) : InfoObject(parent)
{
    // hasAvatar is derived: whoever emits avatarChanged also gets it recomputed and need not set
    // it.
    connect(this, &GroupInfo::avatarChanged, this, &GroupInfo::refreshHasAvatar);
}

void GroupInfo::environmentSet()
{
    // Connected before the database check, so images are followed even when there is no database.
    if (AvatarStorage *avatars = environment()->modelAvatarStorage())
        connect(avatars, &AvatarStorage::imageChanged, this, &GroupInfo::onAvatarStored);
    if (!db())
        return;
    const auto groups = [this](const ObjectPtrVector &records) {
        onGroupsChanged(records);
    };
    // Inserts and updates share one handler: a group whose row arrives after its uuid was set
    // becomes valid by the insert.
    follow(db()->groups(), groups, groups,
           [this](const ObjectIdVector &ids) { onGroupsRemoved(ids); });
    // Removed ids do not tell the group: every removal recounts.
    follow(
        db()->groupMembers(),
        [this](const ObjectPtrVector &records) { onGroupMembersInserted(records); }, {},
        [this](const ObjectIdVector &) { updateMembersCount(); });
    // The uuid may have been set before the environment came, when update() had no database to
    // load from.
    update();
}

void GroupInfo::setUuid(const QString &uuid)
{
    if (uuid == m_uuid)
        return;
    m_uuid = uuid;
    emit uuidChanged();
    // The colour is computed from the uuid alone, so it changes here and nowhere else.
    emit colorChanged();
    update();
}

void GroupInfo::update()
{
    if (m_uuid.isEmpty()) {
        setValid(false);
        return;
    }
    // Without a database nothing is known about the group, so valid is left as it was.
    if (!db())
        return;
    const auto group = QProtobufPersistObject::cast<Proto::Group>(
        db()->groups()->loadByUnique(QStringLiteral("uuid"), m_uuid));
    if (!group) {
        setValid(false);
        return;
    }
    updateWithGroupPtr(group);
    // The count comes from another table and is not part of the row; rows applied by
    // onGroupsChanged() do not recount.
    updateMembersCount();
}

void GroupInfo::updateWithGroupPtr(const QSharedPointer<Proto::Group> &group)
{
    if (!group)
        return;
    // Set before avatarChanged is emitted, because avatar() reads it first.
    m_isSupport = group->isSupport();
    emit isSupportChanged();
    setName(group->name());
    // Emitted for every applied row, changed or not; it also runs refreshHasAvatar().
    emit avatarChanged();
    // Removals report ids only, so the id is kept for onGroupsRemoved().
    m_groupId = group->groupId();
    setPinPass(group->pinPass());
    setHidden(group->hidden());
    setMuted(group->muted());
    // Last, so that a validChanged handler finds the other fields already filled.
    setValid(true);
}

void GroupInfo::updateMembersCount()
{
    if (m_uuid.isEmpty() || !db())
        return;
    setMembersCount(db()->groupMembers()->loadCount(ModelValues::equal("groupUuid", m_uuid)));
}

void GroupInfo::onGroupsChanged(const ObjectPtrVector &records)
{
    const auto group = firstMatch<Proto::Group>(
        records, [this](const Proto::Group &g) { return g.uuid() == m_uuid; });
    if (group)
        updateWithGroupPtr(group);
}

void GroupInfo::onGroupsRemoved(const ObjectIdVector &ids)
{
    if (holdsId(ids, m_groupId))
        setValid(false);
}

void GroupInfo::onGroupMembersInserted(const ObjectPtrVector &records)
{
    // One matching record is enough: twenty members inserted in one batch cause a single count.
    const auto member = firstMatch<Proto::GroupMember>(
        records, [this](const Proto::GroupMember &m) { return m.groupUuid() == m_uuid; });
    if (member)
        updateMembersCount();
}

void GroupInfo::onAvatarStored(const QString &id)
{
    // Images are reported for other ids too; a group's image is stored under its uuid.
    if (m_valid && id == m_uuid)
        emit avatarChanged();
}

bool GroupInfo::hasPrivateImage() const
{
    // The environment is null until it has been set, and the storage may be missing as well.
    AvatarStorage *avatars = environment() ? environment()->modelAvatarStorage() : nullptr;
    return avatars && !m_uuid.isEmpty() && !avatars->getImagePath(m_uuid, QSize(), false).isEmpty();
}

void GroupInfo::refreshHasAvatar()
{
    setHasAvatar(hasPrivateImage());
}

QString GroupInfo::avatar() const
{
    // The support group has a fixed address, whatever image is stored for its uuid.
    if (m_isSupport)
        return QStringLiteral("image://avatar/support");
    if (!hasPrivateImage())
        return {};
    return QStringLiteral("image://avatar/%1?q=%2").arg(m_uuid).arg(++groupAvatarCounter);
}

int GroupInfo::color() const
{
    return ModelValues::avatarColorIndex(m_uuid);
}

QSharedPointer<Proto::Group> GroupInfo::storedGroup(const char *operation) const
{
    // Gate for the write operations: without a valid group they get null and return without
    // writing.
    if (!m_valid || m_uuid.isEmpty() || !db())
        return {};
    qCDebug(lcGroupInfo) << operation << m_uuid;
    return QProtobufPersistObject::cast<Proto::Group>(
        db()->wgroups()->loadByUnique(QStringLiteral("uuid"), m_uuid));
}

void GroupInfo::updatePinPass(const QString &pin)
{
    const auto stored = storedGroup("updatePinPass");
    if (!stored)
        return;
    const QString hash = PinHash::make(pin);
    // An empty hash is stored only for an empty PIN, which means removal. Storing it after a
    // failed hash would silently drop the PIN.
    if (!pin.isEmpty() && hash.isEmpty()) {
        qCWarning(lcGroupInfo) << "updatePinPass: the PIN could not be hashed" << m_uuid;
        return;
    }
    // Copies: loaded instances are shared with the persistors' caches.
    Proto::Group group = *stored;
    group.setPinPass(hash);
    // Needs the untouched loaded row beside the copy to tell whether anything changed.
    storeIfChanged(db()->wgroups(), *stored, group);
}

void GroupInfo::updateMuted(bool muted)
{
    const auto stored = storedGroup("updateMuted");
    if (!stored)
        return;
    // A copy for the same reason as in updatePinPass().
    Proto::Group group = *stored;
    group.setMuted(muted);
    storeIfChanged(db()->wgroups(), *stored, group);
}

void GroupInfo::updateHidden(bool hidden)
{
    const auto stored = storedGroup("updateHidden");
    if (!stored)
        return;
    Proto::Group group = *stored;
    group.setHidden(hidden);
    // From here on every path must reach endWritableTransaction(), so there is no early return
    // below.
    const auto transaction = db()->beginWritableTransaction();
    bool ok = true;
    const auto storedChat = QProtobufPersistObject::cast<Proto::Chat>(
        db()->wchats()->loadByUnique(QStringLiteral("groupUuid"), m_uuid));
    // A group without a chat row is fine: ok stays true and only the group is stored.
    if (storedChat) {
        Proto::Chat chat = *storedChat;
        chat.setHidden(hidden);
        ok = storeIfChanged(db()->wchats(), *storedChat, chat);
    }
    // After a failed chat write the group write is skipped, and ok ends the transaction as failed.
    ok = ok && storeIfChanged(db()->wgroups(), *stored, group);
    db()->endWritableTransaction(transaction, ok);
}

bool GroupInfo::checkPinPass(const QString &pin)
{
    // An invalid group refuses every PIN. The callback stores the hash when the match was against
    // a PIN kept in the clear.
    return m_valid
        && checkStoredPin(pin, m_pinPass, [this](const QString &right) { updatePinPass(right); });
}

void GroupInfo::setValid(bool valid)
{
    // assign() tells whether the value changed, so setting the same value again emits nothing; the
    // setters below rely on this too.
    if (assign(m_valid, valid))
        emit validChanged();
}

void GroupInfo::setName(const QString &name)
{
    if (!assign(m_name, name))
        return;
    emit nameChanged();
    // displayName reads the same field as name, so both must be announced.
    emit displayNameChanged();
}

void GroupInfo::setHasAvatar(bool hasAvatar)
{
    if (assign(m_hasAvatar, hasAvatar))
        emit hasAvatarChanged(hasAvatar);
}

void GroupInfo::setPinPass(const QString &pinPass)
{
    if (assign(m_pinPass, pinPass))
        emit pinPassChanged();
}

void GroupInfo::setMembersCount(qlonglong membersCount)
{
    if (assign(m_membersCount, qint64(membersCount)))
        emit membersCountChanged(membersCount);
}

void GroupInfo::setHidden(bool hidden)
{
    if (assign(m_hidden, hidden))
        emit hiddenChanged();
}

void GroupInfo::setMuted(bool muted)
{
    if (assign(m_muted, muted))
        emit mutedChanged(muted);
}
