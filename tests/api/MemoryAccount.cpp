#include "MemoryAccount.h"

#include "crypto/engine/CryptoEngine.h"

bool MemoryAccount::createKeys()
{
    vorlane::CryptoEngine engine;
    return isValid() && engine.generateKeys()
        && engine.saveKeys(path(QStringLiteral("user.key")), path(QStringLiteral("userpub.key")))
        && engine.generateCert() && engine.saveCert(path(QStringLiteral("user.crt")));
}
