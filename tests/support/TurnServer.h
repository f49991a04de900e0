#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Debian's TURN server (coturn's turnserver) for the life of the object, on one address of the
// current network namespace: UDP and TCP on kPort, relay ports from kFirstRelayPort to
// kLastRelayPort, long-term credentials of one user with a password drawn at start, no TLS and
// no CLI. Its log is kept for the test's failure messages. The destructor stops it.
class TurnServer
{
public:
    static constexpr int kPort = 3478;
    static constexpr int kFirstRelayPort = 50000;
    static constexpr int kLastRelayPort = 50199;

    TurnServer() = default;
    ~TurnServer();
    TurnServer(const TurnServer &) = delete;
    TurnServer &operator=(const TurnServer &) = delete;

    // Starts it on address and waits until its UDP listener is open; false with the reason in
    // *error.
    bool start(const QString &address, QString *error);

    // "turn:<address>:3478".
    QString uri() const;
    QString username() const { return QStringLiteral("vorlane"); }
    QString password() const { return m_password; }
    QString log();

private:
    QTemporaryDir m_folder;
    QProcess m_process;
    QString m_address;
    QString m_password;
    QByteArray m_log;
};
