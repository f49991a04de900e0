#pragma once

#include <QList>
#include <QObject>
#include <QString>

class Account;

// The accounts found in the data root: one folder each whose account.json exists. load()
// appends every such folder (visible sub-folders, by name ignoring case, which is the order of
// creation for the registrar's names); other folders are tried and dropped. The manager owns
// the accounts it holds and deletes them, in list order, when it is destroyed; remove() gives
// one up without deleting it. GUI thread only.
class AccountManager : public QObject
{
    Q_OBJECT
public:
    explicit AccountManager(const QString &rootPath, QObject *parent = nullptr);
    ~AccountManager() override;

    // A non-empty path replaces the root. False when the root folder does not exist.
    bool load(const QString &path);
    int add(Account *account);
    bool remove(int index);
    int count() const { return int(m_accounts.size()); }
    int indexOf(const QString &id) const;
    Account *account(int index) const;

private:
    QString m_rootPath;
    QList<Account *> m_accounts;
};
