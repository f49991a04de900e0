/*
 * Writes contact cards and reads received cards and location files. createContactFile gathers its
 * data from the account or the contacts table; the receiving methods decrypt the attachment into
 * memory through decryptedContent and let ContactCardFiles parse it, and processContactFile and
 * getLocationInfo then persist the result in the record. setContactCardSources has to run before
 * the own hash is recognised or an avatar is found.
 */
#include "app/account/Account.h"
#include "attachments/AttachmentCryptor.h"
#include "attachments/AttachmentLogging.h"
#include "attachments/AttachmentRecords.h"
#include "attachments/ContactCardFiles.h"
#include "attachments/FileManager.h"
#include "attachments/OwnKeyHash.h"
#include "attachments/avatars/AvatarStorage.h"
#include "database/DatabaseManager.h"
#include "persistor/QProtobufPersistObject.h"
#include "proto/contact.qpb.h"

#include <QBuffer>
#include <QFile>

namespace vorlane {

void FileManager::setContactCardSources(const OwnKeyHash *ownKeyHash, ::AvatarStorage *avatars)
{
    m_ownKeyHash = ownKeyHash;
    m_avatars = avatars;
}

QString FileManager::createContactFile(const QString &pkHash)
{
    qCDebug(lcFileManager) << "createContactFile" << pkHash;
    // An empty hash never counts as the own one, nor does any hash while no key source is set;
    // both go to the contact lookup.
    const bool own = m_ownKeyHash && !pkHash.isEmpty() && m_ownKeyHash->isMyPkHash(pkHash);
    Proto::Contact contact;
    if (own) {
        contact.setPkHash(m_ownKeyHash->myPkHash(true));
        contact.setName(m_account->userName());
        contact.setOrganization(m_account->userOrganization());
        contact.setPosition(m_account->userPosition());
    } else {
        const auto stored = dwel::persistor::QProtobufPersistObject::cast<Proto::Contact>(
            m_db->contacts()->loadByUnique(QStringLiteral("pkHash"), pkHash));
        if (!stored) {
            qCWarning(lcFileManager) << "createContactFile"
                                     << "no such contact";
            return {};
        }
        contact = *stored;
    }
    // The own card needs its own test: avatarEdited is not set on the contact built above, so the
    // first condition alone would ask for the public avatar.
    const bool publicAvatar = !contact.avatarEdited() && !own;
    const QImage avatar = m_avatars ? m_avatars->getImage(pkHash, QSize(), publicAvatar) : QImage();
    // A stored contact with id 42 gets "42.contact"; writing its card again replaces the old
    // content.
    const QString path = m_folder + QLatin1Char('/') + QString::number(contact.contactId())
        + QStringLiteral(".contact");
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        // Narrowed before the write, so the card's content does not pass through a file with wider
        // permissions.
        AttachmentRecords::makePrivate(path);
        file.write(ContactCardFiles::write(contact, avatar));
    } else {
        qCWarning(lcFileManager) << "createContactFile"
                                 << "cannot write the card:" << file.errorString();
    }
    return path;
}

// Whatever reached the buffer before a failure is dropped, so callers get the whole plaintext or
// nothing. ok is written unconditionally and must not be null.
QByteArray FileManager::decryptedContent(const QString &attachmentId, bool *ok) const
{
    QByteArray content;
    QBuffer buffer(&content);
    *ok = m_cryptor->decryptToBuffer(attachmentId, buffer);
    return *ok ? content : QByteArray();
}

void FileManager::processContactFile(const QString &attachmentId)
{
    qCDebug(lcFileManager) << "processContactFile" << attachmentId;
    const auto record = AttachmentRecords::load(m_db, attachmentId.toLongLong());
    if (!record || !record->hasContact())
        return;
    bool decrypted = false;
    const QByteArray card = decryptedContent(attachmentId, &decrypted);
    if (!decrypted) {
        qCWarning(lcFileManager) << "processContactFile"
                                 << "the card does not decrypt" << attachmentId;
        return;
    }
    // The sub-message is copied, changed and set back, which keeps its other fields.
    Proto::AttachmentContact kind = record->contact();
    kind.setPkHash(ContactCardFiles::keyHashOf(card));
    record->setContact(kind);
    AttachmentRecords::persist(m_db, *record);
}

QString FileManager::getHashFromAttachment(const QString &attachmentId) const
{
    bool decrypted = false;
    // The flag needs no check here: a failed decryption reaches keyHashOf as empty bytes. The
    // record is neither read nor changed.
    return ContactCardFiles::keyHashOf(decryptedContent(attachmentId, &decrypted));
}

void FileManager::getLocationInfo(const QString &attachmentId)
{
    qCDebug(lcFileManager) << "getLocationInfo" << attachmentId;
    const auto record = AttachmentRecords::load(m_db, attachmentId.toLongLong());
    if (!record || !record->hasLocation())
        return;
    bool decrypted = false;
    const QByteArray file = decryptedContent(attachmentId, &decrypted);
    // Going on would replace the stored coordinates with whatever empty content parses to.
    if (!decrypted) {
        qCWarning(lcFileManager) << "getLocationInfo"
                                 << "the location does not decrypt" << attachmentId;
        return;
    }
    const ContactCardFiles::Location location = ContactCardFiles::locationOf(file);
    Proto::AttachmentLocation kind = record->location();
    kind.setLatitude(location.latitude);
    kind.setLongitude(location.longitude);
    record->setLocation(kind);
    AttachmentRecords::persist(m_db, *record);
}

} // namespace vorlane
