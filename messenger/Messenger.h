#pragma once

#include <QObject>
#include <QString>

#include <memory>

class Account;
class AppSettings;
class AvatarStorage;
class DatabaseManager;
class Migrator;

namespace notifications {
class INotificationManager;
}

Q_MOC_INCLUDE("app/account/Account.h")
Q_MOC_INCLUDE("database/DatabaseManager.h")
Q_MOC_INCLUDE("api/NetworkManager.h")
Q_MOC_INCLUDE("app/notifications/INotificationManager.h")
Q_MOC_INCLUDE("attachments/avatars/AvatarStorage.h")

namespace vorlane {

class AttachmentDecryptor;
class ClientAccount;
class ConnectionSequence;
class NetworkManager;

// The messaging stack of one account and the object the interface sees as the singleton
// Messenger. The constructor makes the account's folders (pubkeys, avatars, avatars_public,
// files), keeps the desktop notification back-end it is given, runs the Migrator over
// "vorlane.sqlite" and opens the account's DatabaseManager, then the NetworkManager with the
// account's crypto engine and API client, the avatar store, the decryptor of stored attachment
// files (for the image providers and the drag-out), and the connection sequence that runs after
// every login and reconnect. start() logs in through the API client (which then opens the event
// channel); connectionState follows the login.
//
// A messenger whose construction stopped early is half-built: buildState() says at which
// step, what that step would have made next is null, and start() does nothing. Callers
// check isBuilt() before they use it. The account and settings are not owned; the
// notification back-end and the server override are. GUI thread only.
class Messenger : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Account *account READ account CONSTANT)
    Q_PROPERTY(DatabaseManager *db READ db CONSTANT)
    Q_PROPERTY(vorlane::NetworkManager *net READ net CONSTANT)
    Q_PROPERTY(notifications::INotificationManager *notifications READ notifications CONSTANT)
    Q_PROPERTY(AvatarStorage *avatarStorage READ avatarStorage CONSTANT)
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

    Account *account() const { return m_account; }
    DatabaseManager *db() const { return m_db.get(); }
    Migrator *migrator() const { return m_migrator; }
    NetworkManager *net() const { return m_net; }
    ConnectionSequence *connection() const { return m_connection; }
    notifications::INotificationManager *notifications() const { return m_notifications.get(); }
    AvatarStorage *avatarStorage() const { return m_avatarStorage; }
    AttachmentDecryptor *attachmentDecryptor() const { return m_attachmentDecryptor.get(); }
    ConnectionState connectionState() const { return m_connectionState; }

    // The own key hash: URL-safe Base64 when urlEncoded, else standard Base64.
    Q_INVOKABLE QByteArray selfPkHash(bool urlEncoded = false) const;
    // The identity the desktop acts under; the own key hash until device linking exists.
    Q_INVOKABLE QString myPkHash(bool urlEncoded = false) const;

    void start();

signals:
    void connectionStateChanged(vorlane::Messenger::ConnectionState connectionState);

private:
    bool setupDatabase();
    void setupNetwork(std::unique_ptr<ClientAccount> serverOverride);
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
    ConnectionSequence *m_connection = nullptr;
    ConnectionState m_connectionState = Disconnected;
};

} // namespace vorlane
