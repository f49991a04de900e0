#pragma once

#include "contacts/ContactImportCard.h"
#include "contacts/ContactLink.h"
#include "contacts/LinkChecker.h"
#include "contacts/ShortLinkResolver.h"
#include "messenger/parsing/IncomingContacts.h"
#include "persistor/Persistor.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class Account;
class AvatarStorage;
class DatabaseManager;

namespace vorlane {

class BlockList;
class ChatManager;
class ContactActivityPoll;
class CryptoEngine;
class NetworkManager;
class SyncManager;

// Contacts of the account and everything around them: the contacts' activity poll, the server
// pushes about profiles, friend requests and blocks, contact links, public keys, profiles,
// friend requests and the block list, and the local side: contacts stored with their chats,
// removed with their one-to-one history, and the user's own edits. Key hashes are stored in the
// one form (URL-safe Base64 with padding) whatever alphabet they arrive in; hashes that come from
// outside are compared by their decoded bytes. What reaches the desktop notifications and the
// message manager above leaves through signals the messenger connects. GUI thread.
class ContactManager : public QObject, public IncomingContacts, public LinkChecker
{
    Q_OBJECT
    Q_INTERFACES(vorlane::LinkChecker)
    Q_PROPERTY(QString selfContactLink READ selfContactLink NOTIFY selfContactLinkChanged)
    Q_PROPERTY(QStringList blocklist READ blocklist NOTIFY blocklistChanged)
    Q_PROPERTY(int newRequestsCount READ newRequestsCount NOTIFY newRequestsCountChanged)

public:
    // Paged fetches stop after this many pages even when the server keeps answering full ones.
    static constexpr int kMaxPages = 1000;
    static constexpr int kPageSize = 100;

    ContactManager(Account *account, DatabaseManager *db, NetworkManager *net, CryptoEngine *crypto,
                   AvatarStorage *avatarStorage, SyncManager *sync, QObject *parent = nullptr);

    void setChatManager(ChatManager *chats) { m_chats = chats; }
    // Short links are looked up through it (tests hand in their own hosts and lookup).
    void setShortLinkResolver(const ShortLinkResolver &resolver) { m_shortLinks = resolver; }

    // Contact links.
    Q_INVOKABLE static QString generateContactLink(const QString &fingerprint, const QString &name,
                                                   const QString &organization,
                                                   const QString &position);
    static QByteArray pkHashToUrlEncoded(const QByteArray &pkHash);
    Q_INVOKABLE QString selfContactLink() const;
    Q_INVOKABLE void copyContactLinkAsync(const QString &fingerprint);
    Q_INVOKABLE bool validateLink(const QString &link);
    void checkLink(const QString &link, QObject *context, Answer answer) override;
    Q_INVOKABLE vorlane::ContactImportCard linkInfo(const QString &link);
    ContactImportCard parseContactLink(const QString &link);
    Q_INVOKABLE bool importContact(const QString &link);
    Q_INVOKABLE QString importContactFromFile(const QString &path);
    void updateContactAvatar(const QString &path);
    Q_INVOKABLE static bool validatePkHash(const QString &pkHash);
    Q_INVOKABLE bool isMyContact(const QString &pkHash) const;

    // Public keys: false, without a request, for a lone hash the server had no key for.
    bool getPubkeys(const QList<QByteArray> &hashes);
    void onAccessError(const QString &pkHash);

    Q_INVOKABLE bool isNewContact(const QString &pkHash) override;
    void addUnknownContact(const QString &pkHash, int unreadCount) override;
    void updateLastSeen(const QString &pkHash, qint64 time) override;

    // The local side of contacts: persistence, removal and the user's own edits.
    // Creates the contact with its chat, or refreshes an existing one from the card (unless
    // keepExisting); with notifyOwnDevices, the change goes to the account's other devices.
    void persistContactAndChat(const ContactImportCard &card, int unreadCount,
                               bool notifyOwnDevices, bool keepExisting);
    // A contact change made on one of the account's own devices.
    void updateContactInfo(const QString &pkHash, const QString &name, const QString &organization,
                           const QString &position);
    // Deletes the contact, its chat, its profile and the one-to-one history up to messageTime
    // (all of it for 0) in one transaction.
    Q_INVOKABLE void removeContact(const QString &pkHash, qlonglong messageTime = 0,
                                   bool sendUpdate = true);
    Q_INVOKABLE void updateEditedFields(const QString &contactPkhash, bool nameEdited,
                                        bool organizationEdited, bool positionEdited);
    Q_INVOKABLE void updateEditedAvatar(const QString &contactPkhash, bool avatarEdited);
    // Fetches the avatar another own device chose for the contact, sealed with the sync key, and
    // shows it as the contact's avatar; the public copy stays.
    void saveContactAvatar(const QString &pkHash, const QString &fileUuid);

    // Block list.
    QStringList blocklist() const;
    Q_INVOKABLE void updateBlocklist();
    Q_INVOKABLE void blockUser(const QString &pkHash);
    Q_INVOKABLE void unblockUser(const QString &pkHash);

    // Profiles.
    Q_INVOKABLE void loadProfiles(const QStringList &pkHashList);
    Q_INVOKABLE void loadProfile(const QString &pkHash);
    void loadProfiles(bool force);
    void loadUnknownMemberProfiles(const QString &groupUuid);
    Q_INVOKABLE void parseProfileData(const QVariantList &profiles, bool advanceLastUpdate);
    void sendMyProfile(const QString &name, const QString &organisation, const QString &position,
                       const QString &avatar);

    // Friend requests.
    int newRequestsCount() const { return m_newRequestsCount; }
    void loadFriendsRequest(bool fromStart, int limit);
    Q_INVOKABLE void sendFriendRequest(const QString &pkHash, const QString &message = QString());
    Q_INVOKABLE void replyToFriendRequest(const QString &pkHash, const QString &action);
    Q_INVOKABLE void aboutToRejectRequest(const QString &pkHash, bool reject);
    Q_INVOKABLE void hideFriendRequestNotifications(const QString &status);
    // True while an answer to a friend request (accept, reject, remove) is on its way to the
    // server.
    bool hasRepliesInFlight() const { return m_repliesInFlight > 0; }
    void parseFriendRequests(const QVariantList &records, bool notify);
    void updateGroupMemberFriendStatus(const QString &pkHash, bool isFriend);

    void initialize(bool force);

signals:
    void contactLinkCopied(QString fingerprint);
    void blocklistChanged();
    void selfContactLinkChanged();
    // Emitted after the transaction that created the contact and its chat.
    void contactAdded(const QString &pkHash);
    // For the message manager: a "contact_add" (isUpdate false) or "contact_update" document,
    // and a "contact_remove", for the account's other devices.
    void ownDevicesContactChanged(const QJsonObject &contact, bool isUpdate);
    void ownDevicesContactRemoved(const QString &pkHash, qint64 time);
    // A user's public profile is to be fetched again (connected to loadProfile).
    void profileWanted(const QString &pkHash);
    // The friend relation with the user ends on the server (connected to replyToFriendRequest).
    void friendRelationEndWanted(const QString &pkHash);
    // The friend list changed since its last update is to be fetched (connected to
    // loadFriendsRequest).
    void friendListReloadWanted();
    void pubKeysSaved(const QSet<QByteArray> &pkHashSet);
    void pubKeyNotExists(const QByteArray &pkHash);
    void pubkeyRequestError(const QList<QByteArray> &hashs, const QString &errorMessage);
    void profilesPersisted();
    void newRequestsCountChanged(int newRequestsCount);
    void repliesInFlightChanged();
    // For the desktop notifications: a friend request of status from pkHash, registered under id.
    void friendRequestNotificationWanted(const QString &pkHash, const QString &id,
                                         const QString &status, const QString &name);
    // The friend request with pkHash was accepted at time: the chat's service message is due.
    void friendRequestAccepted(const QString &pkHash, qint64 time);
    // Withdraws the desktop notification registered under id.
    void notificationWithdrawn(const QString &id);

public slots:
    void onLoggedIn();
    void onReconnected();
    void onFocusWindowChanged(bool windowActive);
    void onContactsInserted(const dwel::persistor::Persistor::ObjectPtrVector &objs);
    void onContactsRemoved(const dwel::persistor::Persistor::ObjectIdVector &objIds);
    void onLongPollMessageReceived(const QByteArray &message);
    void onProfileInfoReceived(const QString &name, const QString &organisation,
                               const QString &position, const QString &avatar);
    void onSyncCompleted();

private:
    // Device sync has left nothing to wait for: it completed, or the desktop is nobody's linked
    // device (its own account).
    bool syncDone() const;
    bool syncFinished() const;
    bool isSelfPkHash(const QString &pkHash) const;
    bool isMyPkHashText(const QString &pkHash) const;
    QString myPkHash(bool urlSafe) const;
    QString resolveShortLink(const QString &link);

    // One step of the contact activity poll: the request for the contacts' last activity.
    void updateContacts(const QList<QString> &pkHashes);
    void onContactsAnswered(const QVariantHash &fingerprints);
    void recountNewRequests();
    // Takes back the marks of rejections whose countdown a quit or a crash cut short, so those
    // requests are pending again.
    void clearRejectionMarks();
    qint64 nextLocalId(const dwel::persistor::PersistorPtr &table);
    void onPubkeysAnswered(const QList<QByteArray> &asked, const QVariantList &pubkeys);
    // The block list over the block requests.
    BlockList *makeBlockList();
    void sendFriendListPage(bool fromStart, int limit, int page);
    void mergeFriendRequest(const QVariantMap &record, bool notify, qint64 *nextId,
                            dwel::persistor::Persistor::ObjectPtrVector *batch);
    void applyProfile(QVariantMap map, bool advanceLastUpdate, qint64 *nextUserId,
                      qint64 *maxUpdate, dwel::persistor::Persistor::ObjectPtrVector *users,
                      dwel::persistor::Persistor::ObjectPtrVector *contacts,
                      dwel::persistor::Persistor::ObjectPtrVector *chats);

    Account *m_account;
    DatabaseManager *m_db;
    NetworkManager *m_net;
    CryptoEngine *m_crypto;
    AvatarStorage *m_avatarStorage;
    SyncManager *m_sync;
    ChatManager *m_chats = nullptr;
    ShortLinkResolver m_shortLinks;
    // Canonical hashes the server answered without a usable key.
    QList<QByteArray> m_missingPubkeyHashes;
    ContactActivityPoll *m_activityPoll;
    BlockList *m_blockList;
    bool m_profilesLoadPending = true;
    QHash<QString, QVariantMap> m_pendingProfileUpdates;
    int m_newRequestsCount = 0;
    int m_repliesInFlight = 0;
    QHash<QString, QString> m_contactLinkCache;
    qint64 m_lastLocalId = 0;
};

} // namespace vorlane
