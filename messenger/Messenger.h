#pragma once

#include "api/NetworkManager.h"
#include "app/account/Account.h"
#include "app/notifications/INotificationManager.h"
#include "database/DatabaseManager.h"

#include <QObject>
#include <QString>

#include <memory>

class AppSettings;
class Migrator;

namespace vorlane {

// The messaging stack of one account and the object the interface sees as the singleton
// Messenger. The constructor makes the account's folders (pubkeys, avatars, avatars_public,
// files), creates the desktop notification back-end, runs the Migrator over "vorlane.sqlite"
// and opens the account's DatabaseManager, then the NetworkManager with the account's crypto
// engine and API client. A version file that cannot be read leaves the database closed
// (hasDatabase() false); keys that do not load leave hasKeys() false; either way the messenger
// is unusable and the caller stops. start() logs in through the API client (which then opens
// the event channel); connectionState follows the login. The account and settings are not
// owned. GUI thread only.
class Messenger : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Account *account READ account CONSTANT)
    Q_PROPERTY(DatabaseManager *db READ db CONSTANT)
    Q_PROPERTY(vorlane::NetworkManager *net READ net CONSTANT)
    Q_PROPERTY(notifications::INotificationManager *notifications READ notifications CONSTANT)
    Q_PROPERTY(ConnectionState connectionState READ connectionState NOTIFY connectionStateChanged)

public:
    enum ConnectionState {
        Disconnected,
        Connecting,
        Connected,
        LoginFailed, // the client retries by itself
    };
    Q_ENUM(ConnectionState)

    Messenger(Account *account, AppSettings *settings, QObject *parent = nullptr);
    ~Messenger() override;

    Account *account() const { return m_account; }
    bool hasKeys() const { return m_hasKeys; }
    bool hasDatabase() const { return m_db != nullptr; }
    DatabaseManager *db() const { return m_db.get(); }
    Migrator *migrator() const { return m_migrator; }
    NetworkManager *net() const { return m_net; }
    notifications::INotificationManager *notifications() const { return m_notifications.get(); }
    ConnectionState connectionState() const { return m_connectionState; }

    // The own key hash: URL-safe Base64 when urlEncoded, else standard Base64.
    Q_INVOKABLE QByteArray selfPkHash(bool urlEncoded = false) const;
    // The identity the desktop acts under; the own key hash until device linking exists.
    Q_INVOKABLE QString myPkHash(bool urlEncoded = false) const;

    void start();

public slots:
    void onLoggedIn();

signals:
    void connectionStateChanged(vorlane::Messenger::ConnectionState connectionState);

private:
    void setupDatabase();
    void setConnectionState(ConnectionState state);

    Account *m_account;
    AppSettings *m_settings;
    std::unique_ptr<notifications::INotificationManager> m_notifications;
    Migrator *m_migrator = nullptr;
    std::unique_ptr<DatabaseManager> m_db;
    std::unique_ptr<ClientAccount> m_serverOverride;
    NetworkManager *m_net = nullptr;
    bool m_hasKeys = false;
    ConnectionState m_connectionState = Disconnected;
};

} // namespace vorlane
