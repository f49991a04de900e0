#include "app/account/AccountRegistrar.h"

#include "app/account/Account.h"
#include "app/account/AccountLogging.h"
#include "crypto/engine/CryptoEngine.h"
#include "foundation/config/JsonConfig.h"
#include "foundation/network/BuiltInSettings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

namespace {

const QString kDefaultInstance = QStringLiteral("VorlaneDesktop");
constexpr QFileDevice::Permissions kOwnerFolder
    = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

struct Addresses
{
    QString server;
    QString provider;
    QString defaultServer;
};

Addresses chooseAddresses(const QString &applicationName)
{
    Addresses addresses;
    if (applicationName.startsWith(QLatin1String("Test"))) {
        addresses
            = {QStringLiteral(VORLANE_TEST_SERVER), QStringLiteral(VORLANE_TEST_PROXY_PROVIDER),
               QStringLiteral(VORLANE_TEST_SERVER)};
    } else {
        const QString production
            = QString::fromLatin1(dwel::network::builtin::defaultServerAddress);
        addresses = {production, QString::fromLatin1(dwel::network::builtin::proxyProviderAddress),
                     production};
    }
    if (qEnvironmentVariableIsSet("VORLANE_SERVER"))
        addresses.server = qEnvironmentVariable("VORLANE_SERVER");
    return addresses;
}

QString firstDisplayName(const QString &applicationName)
{
    if (applicationName != kDefaultInstance)
        return applicationName;
    const QString translated = qtTrId("Defaults.MyContactName");
    return translated == QLatin1String("Defaults.MyContactName") ? QStringLiteral("My contact")
                                                                 : translated;
}

} // namespace

AccountRegistrar::AccountRegistrar(const QString &rootPath, QObject *parent)
    : QObject(parent), m_root(rootPath)
{ }

AccountRegistrar::AccountRegistrar(const QString &rootPath, KeyPairSource keys, QObject *parent)
    : QObject(parent), m_root(rootPath), m_keys(keys)
{ }

Account *AccountRegistrar::create()
{
    const QString name = QString::number(QDateTime::currentMSecsSinceEpoch());
    if (!m_root.mkpath(QStringLiteral(".")) || !m_root.mkdir(name)) {
        qCCritical(lcAccountRegistrar).noquote()
            << "create"
            << "Cannot make the account folder in" << m_root.absolutePath();
        return nullptr;
    }
    const QString folder = m_root.absoluteFilePath(name);
    auto *account = new Account(folder);
    const bool made
        = QFile::setPermissions(folder, kOwnerFolder) && writeConfig(account) && writeKeys(account);
    if (made)
        return account;
    delete account;
    QDir(folder).removeRecursively();
    return nullptr;
}

bool AccountRegistrar::writeConfig(Account *account) const
{
    account->init(QStringLiteral("account") + QDir(account->path(QString())).dirName());
    const QString applicationName = QCoreApplication::applicationName();
    const Addresses addresses = chooseAddresses(applicationName);
    const auto config = account->config();
    const QString production = QString::fromLatin1(dwel::network::builtin::defaultServerAddress);
    const QList<QPair<QString, QString>> values {
        {QStringLiteral("network.url"), addresses.server},
        {QStringLiteral("network.provider"), addresses.provider},
        {QStringLiteral("network.default"), addresses.defaultServer},
        {QStringLiteral("network.monitor.url"), production + QStringLiteral("/api/version")},
        {QStringLiteral("user.name"), firstDisplayName(applicationName)},
        {QStringLiteral("user.organization"), QString()},
        {QStringLiteral("user.position"), QString()},
        {QStringLiteral("user.avatar"), QString()},
        {QStringLiteral("sync.id"), QString()},
        {QStringLiteral("sync.pkhash"), QString()},
    };
    for (const auto &[key, value] : values)
        config->setValue(key, value);
    config->sync();

    // The configuration reports no write failure: read the file back to know it holds them.
    const dwel::config::JsonConfig written(account->path(QStringLiteral("account.json")));
    for (const auto &[key, value] : values) {
        if (written.value(key) != QVariant(value)) {
            qCCritical(lcAccountRegistrar)
                << "create"
                << "account.json was not written:" << account->path(QString());
            return false;
        }
    }
    return true;
}

bool AccountRegistrar::writeKeys(Account *account) const
{
    vorlane::CryptoEngine engine;
    const QString privateKey = account->path(QStringLiteral("user.key"));
    const QString publicKey = account->path(QStringLiteral("userpub.key"));
    const QString certificate = account->path(QStringLiteral("user.crt"));
    const bool done = engine.adoptKeys(m_keys()) && engine.saveKeys(privateKey, publicKey)
        && engine.generateCert() && engine.saveCert(certificate)
        && QFile::setPermissions(privateKey, kOwnerFile)
        && QFile::setPermissions(publicKey, kOwnerFile)
        && QFile::setPermissions(certificate, kOwnerFile);
    if (!done)
        qCCritical(lcAccountRegistrar)
            << "create"
            << "Cannot make the account's keys in" << account->path(QString());
    return done;
}
