/*
 * Answers key-hash questions from hashes a test can set, and turns profile, contact and attachment
 * operations into journal entries with no further effect. The hash getters pass through one helper
 * that picks the Base64 alphabet, and the comparisons go through Utils::isSameBase64(). The
 * constructor creates the fake managers with the same journal and with this object as parent.
 */
#include "FakeMessenger.h"

#include "format/Format.h"
#include "messenger/parsing/Base64Utils.h"

#include <QJsonObject>

namespace {

// The input is expected in the URL-safe alphabet, so only the way to the standard one needs work:
// "-_8=" becomes "+/8=". Padding is kept in both forms, and an empty hash stays empty.
QByteArray alphabet(const QString &urlSafe, bool wantUrlSafe)
{
    QByteArray hash = urlSafe.toLatin1();
    if (!wantUrlSafe)
        hash.replace('-', '+').replace('_', '/');
    return hash;
}

} // namespace

FakeMessenger::FakeMessenger(DatabaseManager *db, Journal *journal, QObject *parent)
    : FakeObject(QStringLiteral("messenger"), journal, parent), m_db(db),
      m_account(new FakeAccount(journal, this)), m_contacts(new FakeContacts(journal, this)),
      m_groups(new FakeGroups(journal, this)), m_messages(new FakeMessages(journal, this)),
      m_chats(new FakeChats(journal, this)), m_avatarStorage(new FakeAvatarStorage(journal, this)),
      m_files(new FakeFiles(journal, this)), m_calls(new FakeCalls(journal, this)),
      m_support(new FakeSupport(journal, this)), m_net(new FakeNet(journal, this)),
      m_sync(new FakeSync(journal, this)), m_forwarding(new FakeForwarding(journal, this)),
      m_notifications(new FakeNotifications(journal, this)), m_infoEvents(new InfoEvents(this))
{
    // As the real messenger: the Info objects follow the language switch.
    connect(Format::instance(), &Format::retranslated, m_infoEvents, &InfoEvents::retranslated);
}

QByteArray FakeMessenger::selfPkHash(bool urlEncoded) const
{
    return alphabet(m_ownPkHash, urlEncoded);
}

QByteArray FakeMessenger::syncPkHash(bool urlEncoded) const
{
    return alphabet(m_syncPkHash, urlEncoded);
}

// A sync hash that is set takes precedence; while it is empty, as at the start, the own hash
// answers instead, so isMyPkHash() then agrees with isSelfPkHash().
QString FakeMessenger::myPkHash(bool urlEncoded) const
{
    return QString::fromLatin1(m_syncPkHash.isEmpty() ? selfPkHash(urlEncoded)
                                                      : syncPkHash(urlEncoded));
}

bool FakeMessenger::compareBase64(const QString &a, const QString &b) const
{
    return Utils::isSameBase64(a, b);
}

bool FakeMessenger::isSelfPkHash(const QString &pkHash) const
{
    return compareBase64(pkHash, m_ownPkHash);
}

bool FakeMessenger::isMyPkHash(const QString &pkHash) const
{
    return compareBase64(pkHash, myPkHash(true));
}

void FakeMessenger::requestProfile(const QString &pkHash)
{
    journal("requestProfile", {pkHash});
}

void FakeMessenger::publishOwnProfile(const QString &name, const QString &organization,
                                      const QString &position)
{
    journal("publishOwnProfile", {name, organization, position});
}

void FakeMessenger::storeEditedFields(const QString &pkHash, bool name, bool organization,
                                      bool position)
{
    journal("storeEditedFields", {pkHash, name, organization, position});
}

void FakeMessenger::storeEditedAvatar(const QString &pkHash, bool avatarEdited)
{
    journal("storeEditedAvatar", {pkHash, avatarEdited});
}

void FakeMessenger::sendContactToOwnDevices(const QJsonObject &contact, bool update)
{
    // The JSON object is stored as a variant map, so a test reads its fields from the entry's
    // arguments as plain properties.
    journal("sendContactToOwnDevices", {contact.toVariantMap(), update});
}

void FakeMessenger::sendContactAvatarToOwnDevices(const QJsonObject &avatar)
{
    journal("sendContactAvatarToOwnDevices", {avatar.toVariantMap()});
}

// Reports success without reloading anything; a test sees the request only in the journal.
bool FakeMessenger::reloadAttachment(qint64 attachmentId)
{
    journal("reloadAttachment", {attachmentId});
    return true;
}
