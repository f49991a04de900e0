#pragma once

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class EventServers;
class MessengerFixture;

namespace dwel::config {
class Config;
}

// The Served singleton of vorlane.test, in runners whose managers are Served: the documents'
// Messenger is a real messenger logged in to the stand-in server (tests/server) behind nginx,
// and this object is the test's side of that server: its control interface, other users made
// there (each a whole messenger in the test's process, or a bare key pair), what the own
// devices were sent, a Python runner for independent checks, and the settings file AppSettings
// writes.
class ServedTools : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString ownPkHash READ ownPkHash CONSTANT)
    Q_PROPERTY(QString settingsPath READ settingsPath CONSTANT)

public:
    ServedTools(const EventServers *servers, MessengerFixture *own, dwel::config::Config *settings,
                const QString &settingsPath, QObject *parent = nullptr);
    ~ServedTools() override;

    QString ownPkHash() const;
    QString settingsPath() const { return m_settingsPath; }

    // One call of the control interface (method "GET", "POST", ..., path under /__control/);
    // the answer's JSON.
    Q_INVOKABLE QVariant control(const QString &method, const QString &path,
                                 const QVariantMap &body = {});
    // The requests the server recorded to path (with method, when given) after the one numbered
    // since, oldest first; each with its "decrypted" parameters.
    Q_INVOKABLE QVariantList requests(const QString &path, const QString &method = {},
                                      int since = 0);
    // The number of the last recorded request.
    Q_INVOKABLE int lastSeq();
    // A user of the server with a key pair of its own and no client: {"pk_hash", "private_key",
    // ...}.
    Q_INVOKABLE QVariantMap createUser(const QString &name);
    // Another account of the server, a whole messenger in this process logged in under name;
    // its key hash, empty when it did not start.
    Q_INVOKABLE QString startPeer(const QString &name);
    // The peer (started by startPeer) asks the own account for friendship with text.
    Q_INVOKABLE void peerSendsFriendRequest(const QString &peerPkHash, const QString &text);
    // The service messages the server holds for the own account's devices, oldest first, each
    // with "opened": its body as another device of the account reads it.
    Q_INVOKABLE QVariantList ownDeviceItems();
    // What the envelope (Base64, either alphabet) holds, opened with the private key (PKCS#1
    // DER in URL-safe Base64) by the server's own crypto in Python; empty when it does not open.
    Q_INVOKABLE QString openSealed(const QString &envelope, const QString &privateKey);
    // Writes the settings file now.
    Q_INVOKABLE void syncSettings();
    // The group uuid as the peer (started by startPeer) has it stored: {"name", "members": {key
    // hash: role}}; empty when the peer holds no such group.
    Q_INVOKABLE QVariantMap peerGroup(const QString &peerPkHash, const QString &groupUuid) const;
    // Runs /usr/bin/python3 -c code with the arguments: {"ok", "output", "error"}.
    Q_INVOKABLE QVariantMap python(const QString &code, const QStringList &arguments = {});

private:
    MessengerFixture *peer(const QString &pkHash) const;

    const EventServers *m_servers;
    MessengerFixture *m_own;
    dwel::config::Config *m_settings;
    QString m_settingsPath;
    std::vector<std::unique_ptr<MessengerFixture>> m_peers;
};
