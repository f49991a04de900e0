#pragma once

#include "app/account/Account.h"
#include "messenger/Messenger.h"
#include "support/EventServers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// One account of the test and its messenger, built in the test's process over the account's
// folder and aimed at the stand-in server behind nginx; stop() and start() again build a new
// messenger over the same folder, as a new start of the program does.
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

// The items of one kind ("message" or "signalmessage") the stand-in server holds for the user
// with this key hash.
QJsonArray serverInbox(const EventServers &servers, const QString &pkHash, const QString &kind);

// The requests the stand-in server recorded (to path and with method, when given) after the one
// numbered since, oldest first.
QJsonArray recordedRequests(const EventServers &servers, const QString &path,
                            const QString &method = {}, int since = 0);
// The number of the last request the stand-in server recorded; 0 before the first.
int lastRecordedSeq(const EventServers &servers);

// A fault rule whose answer is the server's error document with this code (HTTP 200), to be
// completed with its path, method and count.
QJsonObject serverErrorFault(int code);

// The deduplication ids of the posts to path ("/api/message", "/api/signalmessage") recorded
// after the one numbered since, oldest first.
QList<qint64> postedIds(const EventServers &servers, const QString &path, int since);

// The base of the test classes that share one account's messenger for all their cases: its
// initTestCase starts the servers and the messenger (and, when asked, makes m_peer, a second
// user of the server), its cleanupTestCase ends the messenger. QtTest finds both through the
// derived class's meta-object.
class MessengerRoadTest : public QObject
{
    Q_OBJECT

protected:
    explicit MessengerRoadTest(bool withPeer = false) : m_withPeer(withPeer) { }

    EventServers m_servers;
    std::unique_ptr<MessengerFixture> m_fixture;
    QString m_peer;

private slots:
    void initTestCase();
    void cleanupTestCase();

private:
    const bool m_withPeer;
};
