#pragma once

#include "attachments/OwnKeyHash.h"
#include "models/InfoEnvironment.h"
#include "models/ModelEnvironment.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Account;
class AppSettings;
class AvatarStorage;
class DatabaseManager;
class Migrator;

namespace core {
class ApplicationUpdater;
}
namespace notifications {
class INotificationManager;
}

Q_MOC_INCLUDE("app/account/Account.h")
Q_MOC_INCLUDE("database/DatabaseManager.h")
Q_MOC_INCLUDE("api/NetworkManager.h")
Q_MOC_INCLUDE("app/notifications/INotificationManager.h")
Q_MOC_INCLUDE("attachments/avatars/AvatarStorage.h")
Q_MOC_INCLUDE("attachments/FileManager.h")
Q_MOC_INCLUDE("calls/CallManager.h")
Q_MOC_INCLUDE("contacts/ChatManager.h")
Q_MOC_INCLUDE("contacts/ContactManager.h")
Q_MOC_INCLUDE("groups/GroupManager.h")
Q_MOC_INCLUDE("groups/support/SupportManager.h")
Q_MOC_INCLUDE("messenger/messages/MessageForwarding.h")
Q_MOC_INCLUDE("messenger/messages/MessageManager.h")
Q_MOC_INCLUDE("sync/SyncManager.h")

namespace vorlane {

class AttachmentCryptor;
class AttachmentDecryptor;
class CallManager;
class MessengerCallEnvironment;
class ChatManager;
class ClientAccount;
class ConnectionSequence;
class ContactManager;
class FileManager;
class PickedFileCopies;
class FriendRequestNotificationManager;
class GroupManager;
class LauncherBadge;
class LoadingManager;
class MessageForwarding;
class MessageManager;
class MessageNotificationManager;
class MessengerNotificationEnvironment;
class NetworkManager;
class SupportManager;
class SyncManager;
class DatabaseImport;

// The messaging stack of one account and the object the interface sees as the singleton
// Messenger. The constructor makes the account's folders (pubkeys, avatars, avatars_public,
// files), keeps the desktop notification back-end it is given, runs the Migrator over
// "vorlane.sqlite" and opens the account's DatabaseManager, then builds the NetworkManager and
// every manager of the account in the order their constructors need (with the decryptor of stored
// attachment files for the image providers and the drag-out), wires them to one another and to
// the server connection, and drives the connection sequence that runs after every login and
// reconnect. start() logs in through the API client (which then opens the event channel);
// connectionState follows the login.
//
// A messenger whose construction stopped early is half-built: buildState() says at which
// step, what that step would have made next is null, and start() does nothing. Callers
// check isBuilt() before they use it. The account, settings and updater are not owned; the
// notification back-end, the server override and the managers are. GUI thread only.
class Messenger : public QObject, public ModelEnvironment, public OwnKeyHash, public InfoEnvironment
{
    Q_OBJECT
    Q_INTERFACES(ModelEnvironment InfoEnvironment)
    Q_PROPERTY(Account *account READ account CONSTANT)
    Q_PROPERTY(DatabaseManager *db READ db CONSTANT)
    Q_PROPERTY(vorlane::ContactManager *contacts READ contacts CONSTANT)
    Q_PROPERTY(vorlane::GroupManager *groups READ groups CONSTANT)
    Q_PROPERTY(vorlane::MessageManager *messages READ messages CONSTANT)
    Q_PROPERTY(vorlane::ChatManager *chats READ chats CONSTANT)
    Q_PROPERTY(vorlane::FileManager *files READ files CONSTANT)
    Q_PROPERTY(AvatarStorage *avatarStorage READ avatarStorage CONSTANT)
    Q_PROPERTY(vorlane::CallManager *calls READ calls CONSTANT)
    Q_PROPERTY(vorlane::SupportManager *support READ support CONSTANT)
    Q_PROPERTY(vorlane::NetworkManager *net READ net CONSTANT)
    Q_PROPERTY(vorlane::SyncManager *sync READ sync CONSTANT)
    Q_PROPERTY(vorlane::MessageForwarding *forwarding READ forwarding CONSTANT)
    Q_PROPERTY(notifications::INotificationManager *notifications READ notifications CONSTANT)
    Q_PROPERTY(QString selfContactLink READ selfContactLink NOTIFY selfContactLinkChanged)
    Q_PROPERTY(QString activeChat READ activeChat WRITE setActiveChat NOTIFY activeChatChanged)
    Q_PROPERTY(ConnectionState connectionState READ connectionState NOTIFY connectionStateChanged)

public:
    enum ConnectionState {
        Disconnected,
        Connecting,
        Connected,
        LoginFailed, // the client retries by itself
    };
    Q_ENUM(ConnectionState)

    // How far construction got.
    enum BuildState {
        Built,
        NoConfiguration, // the account has no configuration: nothing was made
        DatabaseUnreadable, // the database version cannot be read: the database stays closed
        KeysUnreadable, // the account's keys do not load: the client cannot log in
    };
    Q_ENUM(BuildState)

    // serverOverride is what the network layer sees of the account instead of the account
    // itself (a development run's own server), or null.
    Messenger(Account *account, AppSettings *settings,
              std::unique_ptr<notifications::INotificationManager> notifications,
              std::unique_ptr<ClientAccount> serverOverride, QObject *parent = nullptr);
    ~Messenger() override;

    BuildState buildState() const { return m_buildState; }
    bool isBuilt() const { return m_buildState == Built; }

    // The application's updater, which the update notices of the server reach; not owned.
    void setUpdater(core::ApplicationUpdater *updater);
    // Whether a window of the program is active, for the message notifications.
    void setActiveWindowCheck(std::function<bool()> check);
    // The texts of an interface text id in every language of the interface. The favourites
    // chat's name and the user's name, while they are one of their defaults, follow the language:
    // a switch (Format::retranslated) writes them again in the new language
    // (MessengerLanguage.cpp).
    void setInterfaceTranslations(std::function<QStringList(const QString &id)> translations);

    Account *account() const { return m_account; }
    DatabaseManager *db() const { return m_db.get(); }
    Migrator *migrator() const { return m_migrator; }
    NetworkManager *net() const { return m_net; }
    CallManager *calls() const { return m_calls; }
    ContactManager *contacts() const { return m_contacts; }
    GroupManager *groups() const { return m_groups; }
    MessageManager *messages() const { return m_messages; }
    ChatManager *chats() const { return m_chats; }
    FileManager *files() const { return m_files; }
    AvatarStorage *avatarStorage() const { return m_avatarStorage; }
    SupportManager *support() const { return m_support; }
    SyncManager *sync() const { return m_sync; }
    LoadingManager *loadingManager() const { return m_loadingManager; }
    AttachmentCryptor *attachmentCryptor() const { return m_attachmentCryptor; }
    MessageForwarding *forwarding() const { return m_forwarding; }
    ConnectionSequence *connection() const { return m_connection; }
    notifications::INotificationManager *notifications() const { return m_notifications.get(); }
    AttachmentDecryptor *attachmentDecryptor() const { return m_attachmentDecryptor.get(); }
    ConnectionState connectionState() const { return m_connectionState; }
    QString selfContactLink() const;
    QString activeChat() const { return m_activeChat; }
    void setActiveChat(const QString &activeChat);

    // The own key hash: URL-safe Base64 when urlEncoded, else standard Base64.
    Q_INVOKABLE QByteArray selfPkHash(bool urlEncoded = false) const;
    // The key hash of the main device this desktop is linked to; empty when not linked.
    Q_INVOKABLE QByteArray syncPkHash(bool urlEncoded = false) const;
    // The identity the desktop acts under: the sync key hash when linked, else the own.
    Q_INVOKABLE QString myPkHash(bool urlEncoded = false) const override;
    Q_INVOKABLE bool compareBase64(const QString &a, const QString &b) const;
    // An empty or undecodable hash is nobody's.
    Q_INVOKABLE bool isSelfPkHash(const QString &pkHash) const;
    Q_INVOKABLE bool isMyPkHash(const QString &pkHash) const override;

    void start();
    void stop();
    // The end of the program's first step: a running import ends, the account's database closes
    // and its file is written. The managers stay, and what they write later fails with a log
    // line.
    void closeStores();

    // What the list models use of the messenger (MessengerModelEnvironment.cpp).
    DatabaseManager *modelDatabase() const override;
    AvatarStorage *modelAvatarStorage() const override;
    bool isOwnKeyHash(const QString &pkHash) const override;
    QByteArray ownKeyHash(bool urlSafe) const override;
    QByteArray syncKeyHash(bool urlSafe) const override;
    PickedFileCopies *pickedFileCopies() const override { return m_pickedCopies.get(); }

    // What the Info objects use of the messenger (MessengerInfoEnvironment.cpp).
    InfoEvents *infoEvents() const override { return m_infoEvents; }
    Account *infoAccount() const override { return m_account; }
    QString supportKeyHash() const override;
    void requestProfile(const QString &pkHash) override;
    void publishOwnProfile(const QString &name, const QString &organization,
                           const QString &position) override;
    void storeEditedFields(const QString &pkHash, bool name, bool organization,
                           bool position) override;
    void storeEditedAvatar(const QString &pkHash, bool avatarEdited) override;
    void sendContactToOwnDevices(const QJsonObject &contact, bool update) override;
    void sendContactAvatarToOwnDevices(const QJsonObject &avatar) override;
    bool reloadAttachment(qint64 attachmentId) override;
    bool transferError(qint64 attachmentId, int *errorCode, QString *category) const override;

public slots:
    void onSyncCompleted();
    void onSyncRemoved();

signals:
    void connectionStateChanged(vorlane::Messenger::ConnectionState connectionState);
    void selfContactLinkChanged();
    void activeChatChanged(const QString &activeChat);

private:
    bool setupDatabase();
    void setupNetwork(std::unique_ptr<ClientAccount> serverOverride);
    void setupManagers();
    void connectManagers();
    void connectOwnDeviceMessages();
    void setupConnectionSequence();
    void connectInfoEvents();
    void connectLanguage();
    void translateOwnDefaultName();
    void retranslate();
    void onAppNeedUpdate(const QString &latestBuild, const QString &latestVersion,
                         const QString &url, const QString &platformRequirements, bool required);
    void setConnectionState(ConnectionState state);

    Account *m_account;
    AppSettings *m_settings;
    BuildState m_buildState = Built;
    std::unique_ptr<notifications::INotificationManager> m_notifications;
    Migrator *m_migrator = nullptr;
    std::unique_ptr<DatabaseManager> m_db;
    std::unique_ptr<ClientAccount> m_serverOverride;
    NetworkManager *m_net = nullptr;
    AvatarStorage *m_avatarStorage = nullptr;
    std::unique_ptr<AttachmentDecryptor> m_attachmentDecryptor;
    std::unique_ptr<LauncherBadge> m_launcherBadge;
    std::unique_ptr<MessengerCallEnvironment> m_callEnvironment;
    SyncManager *m_sync = nullptr;
    DatabaseImport *m_import = nullptr;
    ContactManager *m_contacts = nullptr;
    GroupManager *m_groups = nullptr;
    AttachmentCryptor *m_attachmentCryptor = nullptr;
    FileManager *m_files = nullptr;
    // Those of the previews' copies a send took go once the pipeline holds its own.
    std::unique_ptr<PickedFileCopies> m_pickedCopies;
    ChatManager *m_chats = nullptr;
    MessageManager *m_messages = nullptr;
    MessageNotificationManager *m_messageNotifications = nullptr;
    QPointer<FriendRequestNotificationManager> m_friendRequestNotifications;
    std::unique_ptr<MessengerNotificationEnvironment> m_notificationEnvironment;
    CallManager *m_calls = nullptr;
    SupportManager *m_support = nullptr;
    LoadingManager *m_loadingManager = nullptr;
    MessageForwarding *m_forwarding = nullptr;
    ConnectionSequence *m_connection = nullptr;
    QPointer<core::ApplicationUpdater> m_updater;
    ConnectionState m_connectionState = Disconnected;
    QString m_activeChat;
    InfoEvents *m_infoEvents = new InfoEvents(this);
    QStringList m_ownDefaultNames;
};

} // namespace vorlane
