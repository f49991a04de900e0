#include "messenger/Messenger.h"

#include "api/ApiClient.h"
#include "api/NetworkManager.h"
#include "app/account/Account.h"
#include "app/notifications/INotificationManager.h"
#include "attachments/avatars/AttachmentDecryptor.h"
#include "attachments/avatars/AvatarStorage.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "database/migrations/Migrator.h"
#include "messenger/ConnectionSequence.h"
#include "messenger/MessengerLogging.h"
#include "messenger/parsing/LinkUtils.h"

#include <QDir>

namespace vorlane {

namespace {

const char *const kAccountFolders[] = {"pubkeys", "avatars", "avatars_public", "files"};

} // namespace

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
    for (const char *folder : kAccountFolders)
        QDir().mkpath(m_account->path(QString::fromLatin1(folder)));
    m_notifications = std::move(notifications);
    if (!setupDatabase()) {
        m_buildState = DatabaseUnreadable;
        return;
    }
    setupNetwork(std::move(serverOverride));
    if (!m_net->hasKeys()) {
        qCCritical(lcMessenger) << "Messenger"
                                << "Cannot load the account's keys from"
                                << m_account->path(QString());
        m_buildState = KeysUnreadable;
        return;
    }
    // No device linking yet: the desktop is never linked, a secondary device before its
    // linking to the login (no profile handover, no feature flags after it) as to the
    // connection sequence.
    const auto syncStatus = [] {
        return SyncStatus::Null;
    };
    m_net->api()->setSyncStatusSource(syncStatus);
    m_avatarStorage
        = new AvatarStorage(m_account->path(QStringLiteral("avatars")),
                            m_account->path(QStringLiteral("avatars_public")), m_net, this);
    m_attachmentDecryptor
        = std::make_unique<AttachmentDecryptor>(m_db->databasePath(), m_net->cryptoEngine());
    // The managers of the account are built here, in the order their constructors need, once
    // they exist; the connection sequence is wired to them through its steps.
    m_connection = new ConnectionSequence(m_net->api(), syncStatus, this);
}

Messenger::~Messenger()
{
    m_notifications.reset();
    // The children go first, in the order they were made, while the database and the server
    // override they were given still exist.
    const QObjectList owned = children();
    qDeleteAll(owned);
}

bool Messenger::setupDatabase()
{
    const QString path = m_account->path(QStringLiteral("vorlane.sqlite"));
    MigrationHooks hooks = defaultMigrationHooks();
    hooks.getUrlsFromText = &Utils::getUrlsFromText;
    // The messenger's account is the account manager's first one.
    hooks.firstAccount = [account = m_account]() -> std::optional<MigrationAccount> {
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
    if (m_migrator->needClear())
        qCDebug(lcMessenger) << "Messenger"
                             << "Database cleared, need to remove account info";
    else if (m_migrator->needMigration())
        m_migrator->migrate();
    m_db = std::make_unique<DatabaseManager>(path);
    return true;
}

void Messenger::setupNetwork(std::unique_ptr<ClientAccount> serverOverride)
{
    m_serverOverride = std::move(serverOverride);
    m_net = new NetworkManager(m_serverOverride ? m_serverOverride.get() : m_account, this);
    ApiClient *api = m_net->api();
    connect(api, &ApiClient::loginStarted, this, [this] { setConnectionState(Connecting); });
    connect(api, &ApiClient::loggedIn, this, [this] { setConnectionState(Connected); });
    connect(api, &ApiClient::authError, this, [this] { setConnectionState(LoginFailed); });
}

QByteArray Messenger::selfPkHash(bool urlEncoded) const
{
    const QByteArray hash = m_net ? m_net->cryptoEngine()->pkHash() : QByteArray();
    if (urlEncoded)
        return hash;
    return QByteArray::fromBase64(hash, QByteArray::Base64UrlEncoding).toBase64();
}

QString Messenger::myPkHash(bool urlEncoded) const
{
    return QString::fromLatin1(selfPkHash(urlEncoded));
}

void Messenger::start()
{
    if (!isBuilt()) {
        qCWarning(lcMessenger) << "start"
                               << "The messenger is not built:" << m_buildState;
        return;
    }
    qCDebug(lcMessenger) << "start" << m_net->api()->serverUrl();
    m_net->api()->logIn();
}

void Messenger::setConnectionState(ConnectionState state)
{
    if (state == m_connectionState)
        return;
    m_connectionState = state;
    emit connectionStateChanged(state);
}

} // namespace vorlane
