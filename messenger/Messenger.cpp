/*
 * Builds the whole messaging stack of an account in fixed stages: folders, database, network,
 * managers, the links between them, and last the connection sequence. A stage that fails records
 * why and ends construction, so the pointers of later stages stay null and the accessors here test
 * for that. Managers made early receive the later ones through setters, and otherwise talk through
 * signals joined here. start() only asks for a login; the API client's signals then move the
 * connection state and set off the sequence, whose wanted steps are turned into manager calls
 * here. Teardown relies on the children going before the members they borrow.
 */
#include "messenger/Messenger.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/account/Account.h"
#include "app/notifications/INotificationManager.h"
#include "app/platform/FileRevealer.h"
#include "app/updater/ApplicationUpdater.h"
#include "attachments/AttachmentCryptor.h"
#include "attachments/FileManager.h"
#include "attachments/LoadingManager.h"
#include "attachments/avatars/AttachmentDecryptor.h"
#include "attachments/avatars/AvatarStorage.h"
#include "calls/CallManager.h"
#include "contacts/ChatManager.h"
#include "contacts/ContactManager.h"
#include "contacts/LauncherBadge.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "database/migrations/Migrator.h"
#include "groups/GroupManager.h"
#include "groups/support/SupportManager.h"
#include "messenger/ChatEnvironmentLink.h"
#include "messenger/ConnectionSequence.h"
#include "messenger/MessengerCallEnvironment.h"
#include "messenger/MessengerGroupEnvironment.h"
#include "messenger/MessengerLogging.h"
#include "messenger/MessengerNotificationEnvironment.h"
#include "messenger/MonitorUrl.h"
#include "messenger/messages/FriendRequestNotificationManager.h"
#include "messenger/messages/MessageForwarding.h"
#include "messenger/messages/MessageManager.h"
#include "messenger/messages/MessageNotificationManager.h"
#include "messenger/messages/OwnDeviceChangeLink.h"
#include "messenger/messages/OwnKeyHashes.h"
#include "messenger/messages/PickedFileCopies.h"
#include "messenger/parsing/Base64Utils.h"
#include "messenger/parsing/LinkUtils.h"
#include "sync/DatabaseImport.h"
#include "sync/SyncManager.h"

#include <QDir>
#include <QJsonDocument>
#include <QVariantMap>

namespace vorlane {

namespace {

// Some of these names are spelled out again where the paths are handed on: pubkeys in
// setupNetwork(), avatars and avatars_public in setupManagers(), avatars also in the migration
// hook. A renamed folder has to change in each of those places.
const char *const kAccountFolders[] = {"pubkeys", "avatars", "avatars_public", "files"};

} // namespace

// The stages below depend on each other from top to bottom. Each early return sets m_buildState
// first, because its initial value is Built and a silent return would pass for a complete
// messenger.
Messenger::Messenger(Account *account, AppSettings *settings,
                     std::unique_ptr<notifications::INotificationManager> notifications,
                     std::unique_ptr<ClientAccount> serverOverride, QObject *parent)
    : QObject(parent), m_account(account), m_settings(settings)
{
    qCDebug(lcMessenger) << "Messenger" << account << parent;
    if (!m_account || !m_account->config()) {
        qCCritical(lcMessenger) << "Messenger"
                                << "Config not found";
        m_buildState = NoConfiguration;
        return;
    }
    // mkpath() creates missing parents and succeeds on a folder that exists, so this can run at
    // every start.
    for (const char *folder : kAccountFolders)
        QDir().mkpath(m_account->path(QString::fromLatin1(folder)));
    // Runs before setupNetwork() reads network.monitor.url from the same account.
    MonitorUrl::migrate(m_account);
    // Taken over before the database is tried, so notifications() returns the back-end even when
    // the database or key stage fails. Without a configuration it is not kept and goes with the
    // constructor's argument.
    m_notifications = std::move(notifications);
    if (!setupDatabase()) {
        m_buildState = DatabaseUnreadable;
        return;
    }
    setupNetwork(std::move(serverOverride));
    // The keys can be asked for only once the network manager exists. On failure m_db and m_net
    // therefore remain set, while every manager made by setupManagers() is null.
    if (!m_net->hasKeys()) {
        qCCritical(lcMessenger) << "Messenger"
                                << "Cannot load the account's keys from"
                                << m_account->path(QString());
        m_buildState = KeysUnreadable;
        return;
    }
    setupManagers();
    // The connect calls and setters from here on use the manager pointers directly, without null
    // checks, so they have to follow setupManagers().
    connectManagers();
    connectInfoEvents();
    connectLanguage();
    setupConnectionSequence();
}

Messenger::~Messenger()
{
    // The back-end goes before the managers, which ends its link to the contact manager. The
    // QPointer below is only cleared; the object it pointed to is a child and is deleted with the
    // others.
    m_notifications.reset();
    m_friendRequestNotifications.clear();
    // A running import uses the managers made before it: it ends first.
    delete m_import;
    // The children go first, in the order they were made, while the database and the server
    // override they were given still exist.
    const QObjectList owned = children();
    // The loop runs over a copy, since each deleted child takes itself out of children(); the
    // import has already left it. Leaving this to the QObject destructor would be too late,
    // because members such as m_db and the environments are destroyed before that runs. In
    // creation order the network manager is gone by the time the managers' destructors run.
    qDeleteAll(owned);
}

// Returns false only when the version cannot be read. m_migrator is set by then, but m_db stays
// null and no DatabaseManager touches the file.
bool Messenger::setupDatabase()
{
    const QString path = m_account->path(QStringLiteral("vorlane.sqlite"));
    MigrationHooks hooks = defaultMigrationHooks();
    hooks.getUrlsFromText = &Utils::getUrlsFromText;
    // The messenger's account is the account manager's first one.
    hooks.firstAccount = [account = m_account]() -> std::optional<MigrationAccount> {
        // The values are read from the account when a migration calls the hook, not when the hook
        // is set.
        return MigrationAccount {account->userName(), account->userOrganization(),
                                 account->userPosition(), account->syncPkHash(),
                                 account->path(QStringLiteral("avatars"))};
    };
    m_migrator = new Migrator(path, this, hooks);
    if (m_migrator->hasError()) {
        qCCritical(lcMessenger) << "Messenger"
                                << "The database version cannot be read; not opening it";
        return false;
    }
    // A database to be cleared skips migrate(), even if it is also old. The same flag is passed to
    // the sync manager in setupManagers(), so the migrator has to stay available until then.
    if (m_migrator->needClear())
        qCDebug(lcMessenger) << "Messenger"
                             << "Database cleared, need to remove account info";
    else if (m_migrator->needMigration())
        m_migrator->migrate();
    // Opened only after migrate() has returned, so the managers work on the migrated tables.
    m_db = std::make_unique<DatabaseManager>(path);
    return true;
}

void Messenger::setupNetwork(std::unique_ptr<ClientAccount> serverOverride)
{
    // This map serves the log line below and nothing else. NetworkManager is given the account or
    // its override, so a value changed here does not reach the connection.
    const QVariantMap options {
        {QStringLiteral("cert"), m_account->path(QStringLiteral("user.crt"))},
        {QStringLiteral("monitorUrl"),
         m_account->config(QStringLiteral("network.monitor.url")).toString()},
        {QStringLiteral("privKey"), m_account->path(QStringLiteral("user.key"))},
        {QStringLiteral("pubKey"), m_account->path(QStringLiteral("userpub.key"))},
        {QStringLiteral("pubKeysDir"), m_account->path(QStringLiteral("pubkeys"))},
        {QStringLiteral("syncId"), m_account->syncId()},
        {QStringLiteral("url"), m_account->config(QStringLiteral("network.url")).toString()},
        {QStringLiteral("wsLastMessageId"), m_account->wsLastMessageId()},
    };
    qCDebug(lcMessenger).noquote()
        << "Messenger"
        << "opts:" << QString::fromUtf8(QJsonDocument::fromVariant(options).toJson());
    m_serverOverride = std::move(serverOverride);
    // The override, when there is one, stands in for the account in the network layer only; the
    // managers are still given m_account. It is held in a member because the network manager gets
    // a bare pointer.
    m_net = new NetworkManager(m_serverOverride ? m_serverOverride.get() : m_account, this);
    ApiClient *api = m_net->api();
    // These links are made before the connection sequence makes its own to loggedIn. Qt calls
    // slots in the order of connection, so the state is already Connected when the sequence starts
    // its first step.
    connect(api, &ApiClient::loginStarted, this, [this] { setConnectionState(Connecting); });
    connect(api, &ApiClient::loggedIn, this, [this] { setConnectionState(Connected); });
    connect(api, &ApiClient::authError, this, [this] { setConnectionState(LoginFailed); });
}

// Each constructor takes pointers to objects made above it, so moving a line up can hand over a
// null pointer. Where two managers need each other, the earlier one gets the later through a
// setter: the group manager is made before the message manager and receives its environment
// afterwards.
void Messenger::setupManagers()
{
    CryptoEngine *crypto = m_net->cryptoEngine();
    DatabaseManager *db = m_db.get();
    m_avatarStorage
        = new AvatarStorage(m_account->path(QStringLiteral("avatars")),
                            m_account->path(QStringLiteral("avatars_public")), m_net, this);
    m_attachmentDecryptor = std::make_unique<AttachmentDecryptor>(db->databasePath(), crypto);
    m_sync = new SyncManager(m_settings, m_account, db, m_net, m_avatarStorage,
                             m_migrator->needClear(), this);
    // Made right after the sync manager it works with. It is the one child deleted ahead of the
    // others, in the destructor and in closeStores().
    m_import = new DatabaseImport(m_sync, m_account, db, m_net, m_avatarStorage,
                                  SupportManager::supportPkHash(), this);
    m_contacts = new ContactManager(m_account, db, m_net, crypto, m_avatarStorage, m_sync, this);
    m_groups = new GroupManager(m_account, db, m_net, m_avatarStorage, m_contacts, m_sync, this);
    m_attachmentCryptor = new AttachmentCryptor(crypto, db, m_account->path(QString()), this);
    m_files = new FileManager(m_account, m_net, db, m_attachmentCryptor, this);
    m_files->setContactCardSources(this, m_avatarStorage);
    m_pickedCopies = std::make_unique<PickedFileCopies>();
    // The lambda holds a bare pointer to the copies. That holds because m_files is a child and is
    // deleted before the member that owns them.
    connect(m_files, &FileManager::pickedFileCopied, this,
            [copies = m_pickedCopies.get()](const QString &path) { copies->release(path); });
    m_chats = new ChatManager(m_account, db, m_net, m_sync, m_avatarStorage, this);
    m_messages
        = new MessageManager(m_account, db, m_net, m_files, m_chats, m_contacts, m_sync, this);
    m_messages->setGroupManager(m_groups);
    m_groups->setEnvironment(std::make_shared<MessengerGroupEnvironment>(m_messages, db, m_net));
    // This may pass null: the messenger accepts having no notification back-end, and
    // connectManagers() tests for it too.
    m_messages->setNotifications(m_notifications.get());
    m_messageNotifications = new MessageNotificationManager(db->messages(), this);
    m_friendRequestNotifications = new FriendRequestNotificationManager(this);
    m_notificationEnvironment
        = std::make_unique<MessengerNotificationEnvironment>(this, m_settings);
    // Both notification managers share one environment, owned here. As children they are deleted
    // before it.
    m_messageNotifications->setEnvironment(m_notificationEnvironment.get());
    m_friendRequestNotifications->setEnvironment(m_notificationEnvironment.get());
    m_calls = new CallManager(m_account, db, m_net, this);
    m_callEnvironment
        = std::make_unique<MessengerCallEnvironment>(m_messages, m_contacts, m_groups, m_net);
    // One object fills both environment roles of the call manager and, on the next line, its
    // contact book. It needs the message, contact and group managers, so it is made after them.
    m_calls->setEnvironment(m_callEnvironment.get(), m_callEnvironment.get());
    m_calls->setContactBook(m_callEnvironment.get());
    m_support = new SupportManager(m_settings, m_messages, m_groups, db, this);
    m_messages->setSupportChat(m_support);
    m_loadingManager = new LoadingManager(m_net, db, m_settings, m_account->path(QString()), this);
    m_forwarding = new MessageForwarding(db, this);
    // Asks through the messenger at the time of each check, so the answer follows the current key
    // hashes instead of a value copied now.
    m_forwarding->setOwnKeyCheck([this](const QString &pkHash) { return isMyPkHash(pkHash); });
    // The contact manager was made before the chat manager and could not take it in its
    // constructor.
    m_contacts->setChatManager(m_chats);
    m_chats->setEnvironment(new ChatEnvironmentLink(m_messages, this));
    m_launcherBadge = std::make_unique<LauncherBadge>();
    // The badge is not a child; its member is destroyed after the chat manager that reports to it.
    m_chats->setBadgeSink(m_launcherBadge.get());
    m_calls->setIsMaster(m_sync->isMaster());
}

void Messenger::connectManagers()
{
    // One signal passed on as another, so that the selfContactLink property announces changes that
    // happen in the contact manager.
    connect(m_contacts, &ContactManager::selfContactLinkChanged, this,
            &Messenger::selfContactLinkChanged);
    if (m_notifications)
        connect(m_contacts, &ContactManager::notificationWithdrawn, m_notifications.get(),
                &notifications::INotificationManager::removeById);
    connect(m_contacts, &ContactManager::friendRequestNotificationWanted,
            m_friendRequestNotifications.data(),
            &FriendRequestNotificationManager::createAndSendNotification);
    // Connected before onSyncRemoved() below, so the loading tasks are aborted before the
    // messenger's own slot runs.
    connect(m_sync, &SyncManager::syncRemoved, m_loadingManager, &LoadingManager::abortTasks);
    m_files->setFileRevealer(new FileRevealer(this));
    connect(m_sync, &SyncManager::syncCompleted, this, &Messenger::onSyncCompleted);
    connect(m_sync, &SyncManager::syncRemoved, this, &Messenger::onSyncRemoved);
    connect(m_sync, &SyncManager::favoritesChatWanted, m_chats, &ChatManager::createFavorites);
    connect(m_sync, &SyncManager::slaveDataCleared, m_support, &SupportManager::clear);
    connect(m_support, &SupportManager::favoritesChatWanted, m_chats,
            &ChatManager::createFavorites);
    // The chat manager has no pointer to the contact manager; it asks for a profile by signal and
    // the answer is fetched there.
    connect(m_chats, &ChatManager::profileWanted, m_contacts, &ContactManager::loadProfile);
    // The uploaded own avatar becomes the published profile's; the other fields stay as they are.
    connect(m_avatarStorage, &AvatarStorage::ownAvatarUploaded, m_contacts,
            [contacts = m_contacts](const QString &fileUuid) {
                contacts->sendMyProfile(QString(), QString(), QString(), fileUuid);
            });
    // A login answer that does not open under a linked desktop's keys: the copied account goes.
    connect(m_net->api(), &ApiClient::authResultUndecryptable, m_sync, [sync = m_sync] {
        // Both conditions are needed. A main device keeps its data whatever the answer, and so
        // does a desktop whose linking has not yet reached Finished, as it has no completed copy
        // to drop.
        if (!sync->isMaster() && sync->status() >= SyncManager::Finished) {
            qCWarning(lcMessenger) << "operator()"
                                   << "Failed to decrypt auth result. Clearing slave data!";
            sync->clearSlaveData();
        }
    });
    connect(m_messages, &MessageManager::chatCallsRemovalWanted, m_calls,
            &CallManager::removeCallsWithPeer);
    connect(m_calls, &CallManager::quickCallAnswer, m_messages,
            &MessageManager::sendQuickCallAnswer);
    connectOwnDeviceMessages();
    connect(m_net, &NetworkManager::appNeedUpdate, this, &Messenger::onAppNeedUpdate);
    // A fetch of service messages outside the connection sequence. If it reports its end while the
    // sequence waits for nothing, the count of links there is 0 and no step runs.
    connect(m_groups, &GroupManager::serviceMessagesWanted, m_messages,
            [messages = m_messages] { messages->getMessages(true, false); });
}

// Outgoing changes arrive as signals from the contact, chat and avatar classes and become messages
// here, so none of those classes needs the message manager. Incoming ones take the way back
// through the OwnDeviceChangeLink.
void Messenger::connectOwnDeviceMessages()
{
    // What changes here goes to the account's other devices; what they report is applied here.
    m_messages->setOwnDeviceChanges(
        new OwnDeviceChangeLink(m_account, m_contacts, m_chats, m_avatarStorage, m_messages));
    connect(m_contacts, &ContactManager::ownDevicesContactChanged, m_messages,
            [messages = m_messages](const QJsonObject &contact, bool isUpdate) {
                messages->sendContact(contact, isUpdate);
            });
    connect(m_contacts, &ContactManager::ownDevicesContactRemoved, m_messages,
            [messages = m_messages](const QString &pkHash, qint64 time) {
                messages->sendContactRemoved(pkHash, time);
            });
    connect(m_contacts, &ContactManager::friendRequestAccepted, m_messages,
            &MessageManager::sendFriendRequestAcceptedMessage);
    connect(m_chats, &ChatManager::favoritesUpdateWanted, m_messages,
            &MessageManager::sendFavoritesUpdate);
    // A second way to the same message: the favourites chat can change through the chat manager or
    // through its avatar.
    connect(m_avatarStorage, &AvatarStorage::favoritesUpdated, m_messages,
            &MessageManager::sendFavoritesUpdate);
    connect(m_avatarStorage, &AvatarStorage::contactAvatarUploaded, m_messages,
            &MessageManager::sendContactAvatar);
}

void Messenger::setupConnectionSequence()
{
    // Before the sequence makes its own links to the API client: the managers' links (the time
    // synchronisation of the message manager) run first.
    // One source of the sync status for the login and the sequence.
    const ConnectionSequence::SyncStatusSource syncStatus = [sync = m_sync] {
        // Returns the status at the moment of the call. A stored copy would keep the sequence on
        // the path chosen at start after a link completes.
        return sync->syncStatus();
    };
    m_net->api()->setSyncStatusSource(syncStatus);
    // The constructor calls the status source at once to decide whether the request queue opens,
    // so m_sync must exist by now. It emits no step, so connecting stepWanted afterwards loses
    // nothing.
    m_connection = new ConnectionSequence(
        m_net->api(), syncStatus, [sync = m_sync] { return sync->isSyncSettled(); }, this);
    connect(m_groups, &GroupManager::groupsLoaded, m_connection, &ConnectionSequence::groupsLoaded);
    connect(m_messages, &MessageManager::getMessagesFinished, m_connection,
            &ConnectionSequence::messagesFetched);
    connect(m_messages, &MessageManager::getSignalingMessagesFinished, m_connection,
            &ConnectionSequence::signalMessagesFetched);
    // The sequence counts its wait before it emits a fetch step. A manager that reports the end
    // from inside the call made here is therefore still counted, and the chain goes on.
    connect(m_connection, &ConnectionSequence::stepWanted, this,
            [this](ConnectionSequence::Step step) {
                // There is no default branch, so a compiler that checks enum switches can point
                // out a new Step that has no call here.
                switch (step) {
                case ConnectionSequence::LoadGroups:
                    m_groups->loadGroups(true, QString());
                    break;
                case ConnectionSequence::FetchMessages:
                    // The first argument tells the two fetches apart: false for messages, true for
                    // service messages. Swapping them would make the sequence wait for the wrong
                    // finished signal.
                    m_messages->getMessages(false, true);
                    break;
                case ConnectionSequence::FetchSignalMessages:
                    m_messages->getMessages(true, true);
                    break;
                case ConnectionSequence::SyncMessages:
                    m_messages->syncMessages();
                    break;
                case ConnectionSequence::SyncFileMessages:
                    m_messages->syncFileMessages();
                    break;
                case ConnectionSequence::SyncSignalMessages:
                    m_messages->syncSignalMessages();
                    break;
                case ConnectionSequence::LoadGroupCalls:
                    m_calls->loadGroupCalls(QString());
                    break;
                case ConnectionSequence::CheckUnsentCallReports:
                    m_calls->checkUnsentCallReports();
                    break;
                }
            });
}

void Messenger::setUpdater(core::ApplicationUpdater *updater)
{
    // Drops the links in both directions, so setting the same updater twice does not double them.
    // If the old updater was destroyed, the QPointer is null and Qt has already removed its links.
    if (m_updater) {
        disconnect(m_updater, nullptr, this, nullptr);
        if (m_messages)
            disconnect(m_messages, nullptr, m_updater, nullptr);
    }
    m_updater = updater;
    // Null detaches the updater. On a half-built messenger the updater is remembered but nothing
    // is connected, as there is no message manager to ask.
    if (!m_updater || !m_messages)
        return;
    // A version check is an ordinary fetch: every answer carries the update notice.
    connect(m_updater, &core::ApplicationUpdater::checkLatestVersion, this,
            [this] { m_messages->getMessages(false, false); });
    // The updater is also the context object, so the link ends with it and the captured pointer is
    // not used after its destruction.
    connect(m_messages, &MessageManager::messagesFetchAnswered, m_updater,
            [updater](bool answered) {
                // A failed fetch leaves the flag as it was instead of setting it to false.
                if (answered)
                    updater->setVersionCheckAnswered(true);
            });
}

void Messenger::onAppNeedUpdate(const QString &latestBuild, const QString &latestVersion,
                                const QString &url, const QString &platformRequirements,
                                bool required)
{
    // The notice can arrive before an updater is set or after it was destroyed; it is then
    // dropped, and a later answer brings it again.
    if (!m_updater)
        return;
    bool ok = false;
    // The build arrives as text. "1205" gives 1205, while "12b5" or an empty text clears ok and is
    // passed on as 0.
    const int build = latestBuild.toInt(&ok);
    m_updater->setNeedHardUpdate(required);
    m_updater->setPlatformRequirements(platformRequirements);
    m_updater->setUpdateUrl(m_net->api()->getUpdateUrl(url));
    m_updater->setLatestVersion(latestVersion);
    // Last: its change signal records the version.
    m_updater->setLatestBuild(ok ? build : 0);
}

QString Messenger::selfContactLink() const
{
    // The interface can read this property on a half-built messenger, which has no contact
    // manager.
    return m_contacts ? m_contacts->selfContactLink() : QString();
}

void Messenger::setActiveWindowCheck(std::function<bool()> check)
{
    // Without the environment the check is discarded, not kept for later, so this is of use only
    // once construction has passed setupManagers().
    if (m_notificationEnvironment)
        m_notificationEnvironment->setActiveWindowCheck(std::move(check));
}

void Messenger::setActiveChat(const QString &activeChat)
{
    // Setting the same chat again emits nothing, which also stops a two-way binding from going
    // round in circles.
    if (activeChat == m_activeChat)
        return;
    m_activeChat = activeChat;
    emit activeChatChanged(m_activeChat);
}

QByteArray Messenger::selfPkHash(bool urlEncoded) const
{
    // The key hashes belong to the message manager, so before it exists the answer is an empty
    // array. Callers see no difference between that and a missing hash.
    return m_messages ? m_messages->keyHashes().selfPkHash(urlEncoded) : QByteArray();
}

QByteArray Messenger::syncPkHash(bool urlEncoded) const
{
    return m_messages ? m_messages->keyHashes().syncPkHash(urlEncoded) : QByteArray();
}

QString Messenger::myPkHash(bool urlEncoded) const
{
    return m_messages ? m_messages->keyHashes().myPkHash(urlEncoded) : QString();
}

bool Messenger::compareBase64(const QString &a, const QString &b) const
{
    return Utils::isSameBase64(a, b);
}

bool Messenger::isSelfPkHash(const QString &pkHash) const
{
    // Answered here without asking the key hashes, and logged, so that a caller passing an empty
    // hash can be found.
    if (pkHash.isEmpty()) {
        qCDebug(lcMessenger) << "isSelfPkHash"
                             << "empty pkHash";
        return false;
    }
    return m_messages && m_messages->keyHashes().isSelfPkHash(pkHash);
}

bool Messenger::isMyPkHash(const QString &pkHash) const
{
    if (pkHash.isEmpty()) {
        qCDebug(lcMessenger) << "isMyPkHash"
                             << "empty pkHash";
        return false;
    }
    // Without a message manager no hash counts as the user's.
    return m_messages && m_messages->keyHashes().isMyPkHash(pkHash);
}

void Messenger::start()
{
    // This guard also covers the call from onSyncCompleted(). Below it m_net is used unchecked,
    // and it is null when the configuration or database stage failed.
    if (!isBuilt()) {
        qCWarning(lcMessenger) << "start"
                               << "The messenger is not built:" << m_buildState;
        return;
    }
    qCDebug(lcMessenger) << "start" << m_net->api()->serverUrl();
    // Progress comes back through the signals connected in setupNetwork(); loggedIn also starts
    // the connection sequence.
    m_net->api()->logIn();
}

void Messenger::stop()
{
    qCDebug(lcMessenger) << "stop";
}

void Messenger::closeStores()
{
    qCDebug(lcMessenger) << "closeStores";
    // The import writes into the database until its task ends.
    delete m_import;
    // Reset so that the destructor, or a second call of this method, deletes a null pointer, which
    // does nothing.
    m_import = nullptr;
    // Closed but not destroyed: the managers hold bare pointers to this object and live on until
    // the destructor.
    if (m_db)
        m_db->close();
    // The checks let this run on a messenger that stopped for lack of an account or configuration.
    if (m_account && m_account->config())
        m_account->config()->sync();
}

void Messenger::onSyncCompleted()
{
    qCDebug(lcMessenger) << "onSyncCompleted";
    // The login as the linked account: after an import (Finished) it announces the imported
    // data; after a linking of keys only (Completed) its answer brings the account's profile
    // and contact link in place of those of the identity the desktop had before.
    const SyncManager::Status status = m_sync->status();
    // With any other status no login is started. Otherwise the login takes the usual path, so the
    // state passes through Connecting again and the connection sequence runs anew.
    if (status == SyncManager::Finished || status == SyncManager::Completed)
        start();
}

void Messenger::onSyncRemoved()
{
    qCDebug(lcMessenger) << "onSyncRemoved";
}

void Messenger::setConnectionState(ConnectionState state)
{
    // Only real changes are announced. A retry after a failure still shows, since it goes from
    // LoginFailed to Connecting and back.
    if (state == m_connectionState)
        return;
    // Stored before the signal, so a slot that reads connectionState() sees the new value.
    m_connectionState = state;
    emit connectionStateChanged(state);
}

} // namespace vorlane
