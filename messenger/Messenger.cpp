#include "messenger/Messenger.h"

#include "api/ApiClient.h"
#include "app/account/Account.h"
#include "app/account/ServerOverrideAccount.h"
#include "app/notifications/NotificationManagerLinux.h"
#include "crypto/engine/CryptoEngine.h"
#include "database/DatabaseManager.h"
#include "database/migrations/Migrator.h"

#include <QDir>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcMessenger, "messenger")

namespace vorlane {

namespace {

const char *const kAccountFolders[] = {"pubkeys", "avatars", "avatars_public", "files"};

} // namespace

Messenger::Messenger(Account *account, AppSettings *settings, QObject *parent)
    : QObject(parent), m_account(account), m_settings(settings)
{
    qCDebug(lcMessenger) << "Messenger" << account << parent;
    if (!m_account || !m_account->config()) {
        qCCritical(lcMessenger) << "Messenger"
                                << "The account has no configuration";
        return;
    }
    for (const char *folder : kAccountFolders)
        QDir().mkpath(m_account->path(QString::fromLatin1(folder)));
    m_notifications = std::make_unique<notifications::NotificationManagerLinux>();
    setupDatabase();
    if (!m_db)
        return;
    m_serverOverride = ServerOverrideAccount::fromEnvironment(m_account);
    m_net = new NetworkManager(m_serverOverride ? m_serverOverride.get() : m_account, this);
    m_hasKeys = m_net->hasKeys();
    if (!m_hasKeys) {
        qCCritical(lcMessenger) << "Messenger"
                                << "Cannot load the account's keys from"
                                << m_account->path(QString());
        return;
    }
    // The managers of the account are built here, in the order of the connection sequence,
    // once they exist.
    ApiClient *api = m_net->api();
    connect(api, &ApiClient::loginStarted, this, [this] { setConnectionState(Connecting); });
    connect(api, &ApiClient::loggedIn, this, &Messenger::onLoggedIn);
    connect(api, &ApiClient::authError, this, [this] { setConnectionState(LoginFailed); });
}

Messenger::~Messenger() = default;

void Messenger::setupDatabase()
{
    const QString path = m_account->path(QStringLiteral("vorlane.sqlite"));
    MigrationHooks hooks = defaultMigrationHooks();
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
        return;
    }
    if (m_migrator->needClear())
        qCDebug(lcMessenger) << "Messenger"
                             << "Database cleared, need to remove account info";
    else if (m_migrator->needMigration())
        m_migrator->migrate();
    m_db = std::make_unique<DatabaseManager>(path);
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
    if (!m_hasKeys)
        return;
    qCDebug(lcMessenger) << "start" << m_net->api()->serverUrl();
    m_net->api()->logIn();
}

void Messenger::onLoggedIn()
{
    qCDebug(lcMessenger) << "onLoggedIn";
    setConnectionState(Connected);
}

void Messenger::setConnectionState(ConnectionState state)
{
    if (state == m_connectionState)
        return;
    m_connectionState = state;
    emit connectionStateChanged(state);
}

} // namespace vorlane
