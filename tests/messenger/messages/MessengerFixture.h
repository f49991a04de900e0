#pragma once

#include "app/account/Account.h"
#include "messenger/Messenger.h"

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class EventServers;

// One account of the test and its messenger, built in the test's process over the account's
// folder and aimed at the stand-in server behind nginx; restart() builds a new messenger over
// the same folder, as a new start of the program does.
class MessengerFixture
{
public:
    explicit MessengerFixture(const EventServers &servers);
    ~MessengerFixture();

    bool isValid() const { return m_account != nullptr; }
    vorlane::Messenger *messenger() const { return m_messenger.get(); }
    // Builds the messenger, logs in and waits for the login.
    bool start();
    // Ends the messenger; start() builds the next one.
    void stop();

    QString pkHash() const;

private:
    const EventServers &m_servers;
    QTemporaryDir m_root;
    std::unique_ptr<Account> m_account;
    std::unique_ptr<vorlane::Messenger> m_messenger;
};

// A user of the stand-in server made through its control interface: {"pk_hash", "private_key",
// ...}.
QJsonObject createServerUser(const EventServers &servers);
