/*
 * Puts a fixture private key into a temporary folder, keeps the public half as text, and has the
 * crypto tool open envelopes with that key file. The fake environment answers key look-ups from a
 * table and seals through the engine.
 */
#include "GroupKeyFixture.h"

#include "ApiTestSession.h"

#include "api/Base64Text.h"
#include "support/FixtureKeys.h"

#include <QFile>

bool GroupKeyFixture::create(QString *error)
{
    const auto [privateKey, publicKey] = fixturekeys::next();
    QFile file(m_dir.filePath(QStringLiteral("group.key")));
    if (privateKey.isEmpty() || publicKey.isEmpty() || !file.open(QIODevice::WriteOnly)
        || file.write(privateKey) != privateKey.size()) {
        *error = QStringLiteral("cannot make the group key pair");
        return false;
    }
    m_publicKeyText = vorlane::Base64Text::urlSafe(publicKey);
    return true;
}

// Needs a successful create() first: the tool reads the private key from the file written there.
QByteArray GroupKeyFixture::open(const QByteArray &envelope, QString *error) const
{
    return runCryptoTool({QStringLiteral("open"), QStringLiteral("--private-key"),
                          m_dir.filePath(QStringLiteral("group.key"))},
                         envelope, error);
}

QString FakeGroupEnvironment::storedGroupPublicKey(const QString &groupUuid) const
{
    // Counts unknown groups too; for those the value returned is an empty string.
    ++lookups;
    return storedKeys.value(groupUuid);
}

QByteArray FakeGroupEnvironment::seal(const QByteArray &data, EVP_PKEY *publicKey) const
{
    return m_engine->rsaEncryptAndPack(data, publicKey);
}
