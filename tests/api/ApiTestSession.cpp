#include "ApiTestSession.h"

#include "support/FixtureKeys.h"
#include "support/PythonScript.h"

bool ApiTestSession::create(QString *error)
{
    if (!m_dir.isValid() || !m_engine.adoptKeys(fixturekeys::next())
        || !m_engine.saveKeys(privateKeyPath(), publicKeyPath()) || !m_engine.generateCert()) {
        *error = QStringLiteral("cannot make the account keys");
        return false;
    }
    return true;
}

bool ApiTestSession::installSessionKey(const QByteArray &sessionKey, QString *error)
{
    const QByteArray envelope
        = runCryptoTool({QStringLiteral("seal"), QStringLiteral("--public-key"), publicKeyPath()},
                        sessionKey, error);
    if (envelope.size() < 272)
        return false;
    m_engine.decryptKeyAndIv(envelope.mid(272), envelope.left(256), envelope.mid(256, 16));
    return true;
}

QByteArray runCryptoTool(const QStringList &arguments, const QByteArray &input, QString *error)
{
    const auto result = PythonScript::run(
        QStringList {QStringLiteral(VORLANE_TESTS_DIR "/server/crypto_tool.py")} + arguments,
        input);
    if (!result.ok) {
        *error = result.error;
        return {};
    }
    return result.output;
}
