#pragma once

#include "crypto/engine/CryptoEngine.h"

#include <QDir>
#include <QObject>
#include <QString>

class Account;

// Makes the account of a first start: a folder named by the current milliseconds (0700), its
// account.json with the server addresses and the first profile values, and the account's key
// pair ("user.key", "userpub.key", 0600) and self-signed certificate ("user.crt").
//
// Every step is checked. When one fails, create() logs a critical line naming the step,
// removes the half-made folder and returns null, so no caller ever runs with a keyless
// account. The server address comes from the environment variable VORLANE_SERVER when it is
// set, else the built-in one; instance keys beginning with "Test" take the test addresses.
class AccountRegistrar : public QObject
{
    Q_OBJECT
public:
    // Where the account's key pair comes from: a new one, made when the account is.
    using KeyPairSource = vorlane::CryptoEngine::KeyPairDer (*)();

    explicit AccountRegistrar(const QString &rootPath, QObject *parent = nullptr);
    AccountRegistrar(const QString &rootPath, KeyPairSource keys, QObject *parent = nullptr);

    // The new account, owned by the caller; null when any step failed.
    Account *create();

private:
    bool writeConfig(Account *account) const;
    bool writeKeys(Account *account) const;

    QDir m_root;
    KeyPairSource m_keys = &vorlane::CryptoEngine::newKeyPair;
};
