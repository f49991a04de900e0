/*
 * Imports a contact from a JSON card file. The file is parsed into a map, its key hash is
 * normalised and validated, and then the contact is stored, its public key requested and the
 * embedded picture handed to the avatar storage. The avatar step reads and checks the file again
 * by itself, so it can also be called alone.
 */
#include "contacts/ContactManager.h"

#include "app/account/Account.h"
#include "attachments/avatars/AvatarStorage.h"
#include "contacts/ContactManagerLogging.h"
#include "messenger/parsing/Base64Utils.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonDocument>

namespace vorlane {

namespace {

// Text that is not a JSON object gives an empty map with opened still true; callers then stop at
// the hash check.
QVariantMap readCardFile(const QString &path, bool *opened)
{
    QFile file(path);
    *opened = file.open(QIODevice::ReadOnly);
    if (!*opened)
        return {};
    return QJsonDocument::fromJson(file.readAll()).toVariant().toMap();
}

// A missing level of the nesting yields an empty map or string, so an incomplete card ends as a
// hash that fails validation.
QByteArray cardFilePkHash(const QVariantMap &card)
{
    const QString hash = card.value(QStringLiteral("hashes"))
                             .toMap()
                             .value(QStringLiteral("software_p2p"))
                             .toMap()
                             .value(QStringLiteral("public_hash"))
                             .toString();
    return Utils::normalizeBase64Url(hash.toLatin1());
}

} // namespace

QString ContactManager::importContactFromFile(const QString &path)
{
    bool opened = false;
    const QVariantMap file = readCardFile(path, &opened);
    if (!opened)
        return QString();
    ContactImportCard card;
    card.pkHash = cardFilePkHash(file);
    const QString pkHash = QString::fromLatin1(card.pkHash);
    if (!validatePkHash(pkHash)) {
        qCWarning(lcContactManager) << "importContactFromFile"
                                    << "Invalid pkHash" << pkHash;
        return QString();
    }
    // The user's own card gives the same empty result as an unreadable or invalid one.
    if (isMyPkHashText(pkHash))
        return QString();
    card.name = file.value(QStringLiteral("name")).toString();
    card.organization = file.value(QStringLiteral("org")).toString();
    card.position = file.value(QStringLiteral("post")).toString();
    // No unread messages, the other devices are told, and an existing contact is refreshed from
    // the card.
    persistContactAndChat(card, 0, true, false);
    getPubkeys({card.pkHash});
    updateContactAvatar(path);
    return pkHash;
}

void ContactManager::updateContactAvatar(const QString &path)
{
    bool opened = false;
    const QVariantMap file = readCardFile(path, &opened);
    if (!opened || !m_account)
        return;
    // The hash names a file: only the URL-safe form of a real 32-byte hash may, so that no "/"
    // or ".." of a hostile card reaches the path.
    const QByteArray pkHash = cardFilePkHash(file);
    if (!validatePkHash(QString::fromLatin1(pkHash)))
        return;
    const QString target = QDir(m_account->path(QString()))
                               .filePath(QString::fromLatin1(pkHash) + QStringLiteral(".png"));
    const QImage image = QImage::fromData(
        QByteArray::fromBase64(file.value(QStringLiteral("avatar")).toString().toLatin1()));
    // A card without a decodable picture ends here and the avatar storage is not called.
    if (image.isNull() || !image.save(target))
        return;
    if (m_avatarStorage)
        m_avatarStorage->saveImage(QString::fromLatin1(pkHash), target, false, false);
}

} // namespace vorlane
