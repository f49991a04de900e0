#pragma once

#include "support/TestDatabase.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

class Account;
namespace vorlane {
class Messenger;
}

// The real managers for tests of what a screen changes in stored data: a new account in a
// temporary folder (keys, certificate, configuration) and a vorlane::Messenger built over it,
// never started, its server an address on this machine where nothing listens, so no request
// leaves. database() writes and reads the account database.
class TestMessenger
{
public:
    TestMessenger();
    ~TestMessenger();

    // False, with the reason in error, when the account or the messenger was not made.
    bool isReady(QString *error) const;
    vorlane::Messenger *messenger() const { return m_messenger.get(); }
    Account *account() const { return m_account.get(); }
    TestDatabase *database() const { return m_database.get(); }

private:
    QTemporaryDir m_root;
    std::unique_ptr<Account> m_account;
    std::unique_ptr<vorlane::Messenger> m_messenger;
    std::unique_ptr<TestDatabase> m_database;
};
