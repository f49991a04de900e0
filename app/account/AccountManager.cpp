#include "app/account/AccountManager.h"

#include "app/account/Account.h"
#include "app/account/AccountLogging.h"

#include "foundation/logger/StandardStream.h"

#include <QDir>
#include <QFileInfo>

AccountManager::AccountManager(const QString &rootPath, QObject *parent)
    : QObject(parent), m_rootPath(rootPath)
{
    qCDebug(lcAccountManager) << "AccountManager"
                              << "path:" << rootPath;
}

AccountManager::~AccountManager()
{
    qDeleteAll(m_accounts);
}

bool AccountManager::load(const QString &path)
{
    qCDebug(lcAccountManager) << "load"
                              << "path:" << path;
    if (!path.isEmpty())
        m_rootPath = path;
    const QDir root(m_rootPath);
    if (!root.exists())
        return false;
    const QStringList names
        = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        const QString accountPath = m_rootPath + QLatin1Char('/') + name;
        qCDebug(lcAccountManager) << "load"
                                  << "name:" << name;
        qCDebug(lcAccountManager) << "load"
                                  << "path:" << accountPath;
        // Only a folder with an account's configuration is one; the data root also holds the
        // program's own folders (logs, updates).
        if (Account::holdsAccount(accountPath)) {
            auto *account = new Account(accountPath);
            if (account->isValid()) {
                m_accounts.append(account);
                continue;
            }
            delete account;
        }
        // Keys without a configuration: the folder is left as it is, and the user told so,
        // since a start without any account makes a new identity beside it.
        if (QFileInfo::exists(accountPath + QStringLiteral("/user.key"))) {
            const QString text = QStringLiteral("Passing over %1: it holds account keys but no "
                                                "account.json; they are not used")
                                     .arg(QDir::toNativeSeparators(accountPath));
            qCWarning(lcAccountManager).noquote() << "load" << text;
            dwel::logger::StandardStream::writeLine(stderr, text);
        }
    }
    qCDebug(lcAccountManager) << "load"
                              << "count:" << m_accounts.size();
    return true;
}

int AccountManager::add(Account *account)
{
    m_accounts.append(account);
    return int(m_accounts.size()) - 1;
}

bool AccountManager::remove(int index)
{
    if (index < 0 || index >= m_accounts.size())
        return false;
    m_accounts.removeAt(index);
    return true;
}

int AccountManager::indexOf(const QString &id) const
{
    for (int i = 0; i < m_accounts.size(); ++i) {
        if (m_accounts.at(i)->id() == id)
            return i;
    }
    return -1;
}

Account *AccountManager::account(int index) const
{
    return index < 0 || index >= m_accounts.size() ? nullptr : m_accounts.at(index);
}
