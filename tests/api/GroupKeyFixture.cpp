#include "GroupKeyFixture.h"

#include "ApiTestSession.h"

#include "api/Base64Text.h"

#include <QFile>

#include <cstdlib>

bool GroupKeyFixture::create(QString *error)
{
    unsigned char *privateDer = nullptr;
    unsigned char *publicDer = nullptr;
    int privateLength = 0;
    int publicLength = 0;
    vorlane::CryptoEngine::generateRsaKeypair(&privateDer, &privateLength, &publicDer,
                                              &publicLength);
    const QByteArray privateKey(reinterpret_cast<const char *>(privateDer), privateLength);
    const QByteArray publicKey(reinterpret_cast<const char *>(publicDer), publicLength);
    std::free(privateDer);
    std::free(publicDer);
    QFile file(m_dir.filePath(QStringLiteral("group.key")));
    if (privateKey.isEmpty() || publicKey.isEmpty() || !file.open(QIODevice::WriteOnly)
        || file.write(privateKey) != privateKey.size()) {
        *error = QStringLiteral("cannot make the group key pair");
        return false;
    }
    m_publicKeyText = vorlane::Base64Text::urlSafe(publicKey);
    return true;
}

QByteArray GroupKeyFixture::open(const QByteArray &envelope, QString *error) const
{
    return runCryptoTool({QStringLiteral("open"), QStringLiteral("--private-key"),
                          m_dir.filePath(QStringLiteral("group.key"))},
                         envelope, error);
}

QString FakeGroupEnvironment::storedGroupPublicKey(const QString &groupUuid) const
{
    ++lookups;
    return storedKeys.value(groupUuid);
}

QByteArray FakeGroupEnvironment::seal(const QByteArray &data, EVP_PKEY *publicKey) const
{
    return m_engine->rsaEncryptAndPack(data, publicKey);
}
