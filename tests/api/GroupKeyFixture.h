#pragma once

#include "api/GroupActionEnvironment.h"
#include "crypto/engine/CryptoEngine.h"

#include <QHash>
#include <QTemporaryDir>

// A group key pair made for a test, with its private half on disk for the stand-in
// server's crypto tool, which opens what the client sealed.
class GroupKeyFixture
{
public:
    bool create(QString *error);
    // URL-safe Base64 of the public key DER, the form the group requests carry.
    QString publicKeyText() const { return m_publicKeyText; }
    // The sealed envelope opened by the independent oracle; empty when it does not open.
    QByteArray open(const QByteArray &envelope, QString *error) const;

private:
    QTemporaryDir m_dir;
    QString m_publicKeyText;
};

// The messenger's side of group action sealing: a fixed clock, a table of stored group
// keys (counting its look-ups) and the engine's RSA envelope.
class FakeGroupEnvironment : public vorlane::GroupActionEnvironment
{
public:
    explicit FakeGroupEnvironment(const vorlane::CryptoEngine *engine) : m_engine(engine) { }

    qint64 currentMSecs() const override { return now; }
    QString storedGroupPublicKey(const QString &groupUuid) const override;
    QByteArray seal(const QByteArray &data, EVP_PKEY *publicKey) const override;

    qint64 now = 1717171717171;
    QHash<QString, QString> storedKeys;
    mutable int lookups = 0;

private:
    const vorlane::CryptoEngine *m_engine;
};
