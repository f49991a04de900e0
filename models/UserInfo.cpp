/*
 * Merges two database rows and the account into one set of properties that signal on change.
 * environmentSet connects the sources and then runs update, which sorts the key into own, support
 * or other person; for the last it loads the user row first and lays the contact row over it.
 * Later row changes skip update and go straight to the matching updateWith method. The edited
 * flags shared by these paths decide whether a public value may reach a shown property.
 */
#include "models/UserInfo.h"

#include "app/account/Account.h"
#include "attachments/avatars/AvatarStorage.h"
#include "database/DatabaseManager.h"
#include "messenger/parsing/Base64Utils.h"
#include "models/InfoEnvironment.h"
#include "models/ModelEnvironment.h"
#include "models/ModelValues.h"
#include "models/PinCheck.h"

#include "proto/contact.qpb.h"
#include "proto/user.qpb.h"

#include <QLoggingCategory>
#include <QScopedValueRollback>

Q_LOGGING_CATEGORY(lcUserInfo, "userinfo")

using dwel::persistor::QProtobufPersistObject;

namespace {

// One counter per getter for every object: a new number makes the image provider ask again.
qint64 userAvatarCounter = 0;
qint64 userPublicAvatarCounter = 0;

const QString kSupportAvatar = QStringLiteral("image://avatar/support");

} // namespace

UserInfo::UserInfo(QObject *parent) : InfoObject(parent) { }

// The sources are connected before the update at the end, so a row that its profile request brings
// in later is already followed.
void UserInfo::environmentSet()
{
    linkAccount();
    if (InfoEnvironment *info = infoEnvironment())
        connect(info->infoEvents(), &InfoEvents::retranslated, this, &UserInfo::onRetranslate);
    if (AvatarStorage *avatars = environment()->modelAvatarStorage()) {
        connect(avatars, &AvatarStorage::imageChanged, this, &UserInfo::onAvatarChanged);
        connect(avatars, &AvatarStorage::publicImageChanged, this,
                &UserInfo::onPublicAvatarChanged);
    }
    if (db()) {
        const auto contacts = [this](const ObjectPtrVector &records) {
            onContactsChanged(records);
        };
        follow(db()->contacts(), contacts, contacts,
               [this](const ObjectIdVector &ids) { onContactsRemoved(ids); });
        const auto users = [this](const ObjectPtrVector &records) {
            onUsersChanged(records);
        };
        follow(db()->users(), users, users, {});
    }
    update();
}

// With the own key, setName("Ann") makes nameChanged store Ann in the account; its userNameChanged
// calls setName("Ann") again, which finds no difference and stops. isOwn is asked at each signal
// and not once here, because the key may change after linking.
void UserInfo::linkAccount()
{
    Account *account = infoEnvironment() ? infoEnvironment()->infoAccount() : nullptr;
    if (!account)
        return;
    // The account stores a value only when it differs, which ends the echo.
    // Values that come from the account, its name's stand-in included, are not written back.
    connect(this, &UserInfo::nameChanged, account, [this, account] {
        if (isOwn() && !m_readingAccount)
            account->setUserName(m_name);
    });
    connect(this, &UserInfo::organizationChanged, account, [this, account] {
        if (isOwn() && !m_readingAccount)
            account->setUserOrganization(m_organization);
    });
    connect(this, &UserInfo::positionChanged, account, [this, account] {
        if (isOwn() && !m_readingAccount)
            account->setUserPosition(m_position);
    });
    connect(account, &Account::userNameChanged, this, [this](const QString &value) {
        if (isOwn())
            setName(value);
    });
    connect(account, &Account::userOrganizationChanged, this, [this](const QString &value) {
        if (isOwn())
            setOrganization(value);
    });
    connect(account, &Account::userPositionChanged, this, [this](const QString &value) {
        if (isOwn())
            setPosition(value);
    });
}

bool UserInfo::isOwn() const
{
    return !m_pkHash.isEmpty() && environment() && environment()->isOwnKeyHash(m_pkHash);
}

// The second comparison lets another Base64 spelling of the held hash pass as no change, since the
// stored form is normalised and the argument may not be.
void UserInfo::setPkHash(const QString &pkHash)
{
    if (pkHash == m_pkHash || Utils::isSameBase64(pkHash, m_pkHash))
        return;
    m_pkHash = QString::fromLatin1(Utils::normalizeBase64Url(pkHash.toUtf8()));
    emit pkHashChanged();
    emit colorChanged();
    update();
}

void UserInfo::update()
{
    if (m_pkHash.isEmpty()) {
        setValid(false);
        return;
    }
    if (!environment())
        return;
    // Own comes before support and the tables, because the own profile is filled from the account
    // and not from rows.
    if (isOwn()) {
        setSelf();
        return;
    }
    if (infoEnvironment() && m_pkHash == infoEnvironment()->supportKeyHash()) {
        setSupport();
        return;
    }
    if (!db())
        return;
    // The user row goes first: updateWithContactPtr falls back to m_userName and its siblings for
    // fields not edited, so they have to be current by then.
    const auto user = QProtobufPersistObject::cast<Proto::User>(
        db()->users()->loadByUnique(QStringLiteral("pkHash"), m_pkHash));
    if (user) {
        updateWithUserPtr(user);
    } else {
        // Not loaded yet (a new sender, a member): it is asked for and followed.
        qCDebug(lcUserInfo) << "update"
                            << "Missing public info for:" << m_pkHash;
        if (infoEnvironment())
            infoEnvironment()->requestProfile(m_pkHash);
    }
    const auto contact = QProtobufPersistObject::cast<Proto::Contact>(
        db()->contacts()->loadByUnique(QStringLiteral("pkHash"), m_pkHash));
    // Either row is enough to be valid; with neither, the object is invalid until onUsersChanged
    // or onContactsChanged finds a row for the key.
    setValid(contact || user);
    if (contact) {
        updateWithContactPtr(contact);
        return;
    }
    // No contact row, so the public values are shown, and the cleared flags let later user rows
    // change them directly.
    setName(m_userName);
    setOrganization(m_userOrganisation);
    setPosition(m_userPosition);
    m_nameEdited = m_organizationEdited = m_positionEdited = false;
    emit avatarChanged();
    emit publicAvatarChanged();
}

void UserInfo::updateWithContactPtr(const QSharedPointer<Proto::Contact> &contact)
{
    if (!contact)
        return;
    qCDebug(lcUserInfo) << "updateWithContactPtr" << contact->pkHash();
    // A name edited to Bob over a public Ann shows Bob; with nameEdited false Ann is shown,
    // whatever name the contact row holds. Organization and position follow the same rule.
    setName(contact->nameEdited() ? contact->name() : m_userName);
    setOrganization(contact->organizationEdited() ? contact->organization() : m_userOrganisation);
    setPosition(contact->positionEdited() ? contact->position() : m_userPosition);
    setLastSeen(ModelValues::utcTime(contact->lastSeen()));
    setHidden(contact->hidden());
    setHidePass(contact->hidePass());
    setPinPass(contact->pinPass());
    setHasMessages(contact->hasMessages());
    // onContactsRemoved gets ids and no key hashes, so the id of the applied row is kept for it.
    m_contactId = contact->contactId();
    m_nameEdited = contact->nameEdited();
    m_organizationEdited = contact->organizationEdited();
    m_positionEdited = contact->positionEdited();
    m_avatarEdited = contact->avatarEdited();
    emit profileEditedChanged();
    emit avatarEditedChanged();
    emit avatarChanged();
    setValid(true);
}

void UserInfo::updateWithUserPtr(const QSharedPointer<Proto::User> &user)
{
    if (!user)
        return;
    qCDebug(lcUserInfo) << "updateWithUserPtr" << user->pkHash();
    setUserFields(*user);
    emit publicAvatarChanged();
    setValid(true);
}

// Each public value is stored in its own field whatever the flags say. With m_nameEdited true, a
// public rename from Ann to Anna changes userName and leaves name alone; with it false, both
// change. On a new object the flags start true, so the shown names wait for the second half of
// update.
void UserInfo::setUserFields(const Proto::User &user)
{
    if (assign(m_userName, user.name()))
        emit userNameChanged(m_userName);
    if (!m_nameEdited)
        setName(user.name());
    if (assign(m_userOrganisation, user.organisation()))
        emit userOrganisationChanged();
    if (!m_organizationEdited)
        setOrganization(user.organisation());
    if (assign(m_userPosition, user.position()))
        emit userPositionChanged();
    if (!m_positionEdited)
        setPosition(user.position());
    if (assign(m_userAvatar, user.avatar()))
        emit userAvatarChanged();
    if (assign(m_userLastUpdate, user.timeProfileUpdate()))
        emit userLastUpdateChanged();
}

QString UserInfo::ownName() const
{
    Account *account = infoEnvironment() ? infoEnvironment()->infoAccount() : nullptr;
    const QString accountName = account ? account->userName() : QString();
    //% "My contact"
    return accountName.isEmpty() ? qtTrId("Defaults.MyContactName") : accountName;
}

// setPkHash runs update when the key differs, so this method can be entered again from within;
// that inner call finds the hash already equal and goes no deeper, and the outer one then applies
// the same values again.
void UserInfo::setSelf()
{
    Account *account = infoEnvironment() ? infoEnvironment()->infoAccount() : nullptr;
    const QString organization = account ? account->userOrganization() : QString();
    const QString position = account ? account->userPosition() : QString();
    // A linked desktop's profile is shown under the desktop's own key.
    setPkHash(QString::fromLatin1(environment()->ownKeyHash(true)));
    {
        // The setters' signals reach the linkAccount handlers while this scope lasts, and the flag
        // stops them from storing the default name as the account's own.
        const QScopedValueRollback<bool> reading(m_readingAccount, true);
        setName(ownName());
        setOrganization(organization);
        setPosition(position);
    }
    setLastSeen(QDateTime::currentDateTime());
    setHidden(false);
    setHidePass(QString());
    setPinPass(QString());
    // All marked edited, so a user row with the own key updates the public fields but cannot
    // replace the account's values, and avatar takes the non-public picture.
    m_nameEdited = m_organizationEdited = m_positionEdited = m_avatarEdited = true;
    emit avatarChanged();
    emit profileEditedChanged();
    emit avatarEditedChanged();
    m_contactId = -1;
    setValid(true);
}

void UserInfo::setSupport()
{
    // Set before the signals, because avatar answers with the support picture only once it is
    // true.
    m_isSupport = true;
    emit isSupportChanged(true);
    //% "Vorlane Support"
    m_name = qtTrId("ChatListViewController.SupportNameVorlane");
    emit nameChanged();
    emit displayNameChanged();
    emit avatarChanged();
    m_contactId = -1;
    setValid(true);
}

void UserInfo::onContactsChanged(const ObjectPtrVector &records)
{
    const auto contact = firstMatch<Proto::Contact>(records, [this](const Proto::Contact &c) {
        return Utils::isSameBase64(c.pkHash(), m_pkHash);
    });
    if (contact)
        updateWithContactPtr(contact);
}

void UserInfo::onContactsRemoved(const ObjectIdVector &ids)
{
    // An id of -1 means no contact row is applied, so removals pass by; clearing it below keeps a
    // second report of the same id from counting.
    if (m_contactId < 0 || !holdsId(ids, m_contactId))
        return;
    qCDebug(lcUserInfo) << "onContactsRemoved"
                        << "Contact removed:" << m_pkHash;
    // The page of the person closes on it, as it does for a removed group; the last values stay.
    m_contactId = -1;
    setValid(false);
}

void UserInfo::onUsersChanged(const ObjectPtrVector &records)
{
    const auto user = firstMatch<Proto::User>(records, [this](const Proto::User &u) {
        return Utils::isSameBase64(u.pkHash(), m_pkHash);
    });
    if (user)
        updateWithUserPtr(user);
}

void UserInfo::onAvatarChanged(const QString &id)
{
    if (m_valid && Utils::isSameBase64(id, m_pkHash))
        emit avatarChanged();
}

void UserInfo::onPublicAvatarChanged(const QString &id)
{
    if (m_valid && Utils::isSameBase64(id, m_pkHash))
        emit publicAvatarChanged();
}

void UserInfo::onRetranslate()
{
    if (m_isSupport) {
        //% "Vorlane Support"
        m_name = qtTrId("ChatListViewController.SupportNameVorlane");
        emit nameChanged();
        emit displayNameChanged();
    } else if (isOwn()) {
        // The stand-in of an empty account name is not the user's: it is not written back.
        const QScopedValueRollback<bool> reading(m_readingAccount, true);
        setName(ownName());
    } else if (m_name.isEmpty()) {
        // The display name is the stand-in of an empty name.
        emit displayNameChanged();
    }
}

QString UserInfo::displayName() const
{
    //% "Unknown contact"
    return m_name.isEmpty() ? qtTrId("AppMainController.UnknownContact") : m_name;
}

int UserInfo::color() const
{
    return ModelValues::avatarColorIndex(m_pkHash);
}

// Without storage, key or stored file there is no picture, and the callers then return an empty
// address.
bool UserInfo::hasImage(bool isPublic) const
{
    AvatarStorage *avatars = environment() ? environment()->modelAvatarStorage() : nullptr;
    return avatars && !m_pkHash.isEmpty()
        && !avatars->getImagePath(m_pkHash, QSize(), isPublic).isEmpty();
}

QString UserInfo::avatar() const
{
    if (m_isSupport)
        return kSupportAvatar;
    // The user's own picture is chosen when m_avatarEdited is set, the public one otherwise;
    // neither falls back to the other.
    const bool isPublic = !m_avatarEdited;
    if (!hasImage(isPublic))
        return {};
    // Two reads in a row give q=1 and then q=2, while a read without a picture uses up no number.
    // The key can stand in the address unescaped, as URL-safe Base64 has no slash, plus or percent
    // sign.
    const qint64 query = ++userAvatarCounter;
    return isPublic ? QStringLiteral("image://avatar/%1?public=true&q=%2").arg(m_pkHash).arg(query)
                    : QStringLiteral("image://avatar/%1?q=%2").arg(m_pkHash).arg(query);
}

QString UserInfo::publicAvatar() const
{
    if (!hasImage(true))
        return {};
    return QStringLiteral("image://avatar/%1?public=true&q=%2")
        .arg(m_pkHash)
        .arg(++userPublicAvatarCounter);
}

bool UserInfo::profileEdited() const
{
    return m_nameEdited || m_organizationEdited || m_positionEdited || m_avatarEdited;
}

// While the object is invalid the answer is false without a look at the PIN. The callback lets
// checkStoredPin have a PIN stored through updatePinPass, which writes the contact row; m_pinPass
// changes only when that row comes back.
bool UserInfo::checkPinPass(const QString &pin)
{
    return m_valid
        && checkStoredPin(pin, m_pinPass, [this](const QString &right) { updatePinPass(right); });
}

// assign stores the value and reports whether it differed, the pattern of the plain setters below;
// an equal value is silent, which keeps bindings from running for nothing.
void UserInfo::setValid(bool valid)
{
    if (assign(m_valid, valid))
        emit validChanged();
}

void UserInfo::setName(const QString &name)
{
    if (!assign(m_name, name))
        return;
    emit nameChanged();
    emit displayNameChanged();
}

void UserInfo::setOrganization(const QString &organization)
{
    if (assign(m_organization, organization))
        emit organizationChanged();
}

void UserInfo::setPosition(const QString &position)
{
    if (assign(m_position, position))
        emit positionChanged();
}

void UserInfo::setLastSeen(const QDateTime &lastSeen)
{
    if (assign(m_lastSeen, lastSeen))
        emit lastSeenChanged();
}

void UserInfo::setHidden(bool hidden)
{
    if (assign(m_hidden, hidden))
        emit hiddenChanged();
}

void UserInfo::setHidePass(const QString &hidePass)
{
    if (assign(m_hidePass, hidePass))
        emit hidePassChanged();
}

void UserInfo::setPinPass(const QString &pinPass)
{
    if (assign(m_pinPass, pinPass))
        emit pinPassChanged();
}

void UserInfo::setHasMessages(bool hasMessages)
{
    if (assign(m_hasMessages, hasMessages))
        emit hasMessagesChanged(hasMessages);
}
