#pragma once

#include "app/account/Account.h"
#include "app/settings/AppSettings.h"
#include "messenger/Messenger.h"
#include "sync/SyncManager.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A desktop of the test: a new account and its messenger aimed at serverUrl, built in the
// test's process. start() logs in; without it the messenger stays offline, which is enough for
// what happens to a snapshot after its download.
class LinkingFixture
{
public:
    explicit LinkingFixture(const QString &serverUrl, AppSettings *settings = nullptr);
    // A new messenger over the same account folder, as a new start of the program.
    void restart(AppSettings *settings = nullptr);
    ~LinkingFixture();

    bool isValid() const { return m_messenger && m_messenger->isBuilt(); }
    vorlane::Messenger *messenger() const { return m_messenger.get(); }
    vorlane::SyncManager *sync() const { return m_messenger->sync(); }
    Account *account() const { return m_account.get(); }
    bool start();

    // Puts a snapshot file into the sync folder under fileUuid, as its download would.
    bool placeSnapshot(const QString &archivePath, const QString &fileUuid) const;

private:
    QString m_serverUrl;
    QTemporaryDir m_root;
    std::unique_ptr<Account> m_account;
    std::unique_ptr<vorlane::Messenger> m_messenger;
};

// Runs make_snapshot.py over a main device's key files (user.key, user.crt) with the build's IV
// and certificate key; extra are further arguments. The archive path, or empty (error says why).
QString makeMainDeviceSnapshot(const QString &privateKeyPath, const QString &certificatePath,
                               const QString &outPath, const QStringList &extra, QString *error);

// The main device of the tests: an account made by the registrar (its user.key and user.crt are
// what a main device's snapshot carries) and the snapshot tool written from the format.
class MainDevice
{
public:
    MainDevice();
    bool isValid() const { return m_account != nullptr; }
    // The main device's account, for a messenger that plays the main device itself.
    Account *account() const { return m_account.get(); }
    QString privateKeyPath() const;
    QString certificatePath() const;

    // Runs make_snapshot.py with the device's keys and the build's IV and certificate key;
    // extra are further arguments. The archive path, or empty (error says why).
    QString makeSnapshot(const QString &outPath, const QStringList &extra, QString *error) const;

private:
    QTemporaryDir m_root;
    std::unique_ptr<Account> m_account;
};
