/*
 * Takes the next fixture key pair into a short-lived engine and saves it with a new certificate,
 * stopping at the first failing step.
 */
#include "MemoryAccount.h"

#include "crypto/engine/CryptoEngine.h"
#include "support/FixtureKeys.h"

bool MemoryAccount::createKeys()
{
    vorlane::CryptoEngine engine;
    return isValid() && engine.adoptKeys(fixturekeys::next())
        && engine.saveKeys(path(QStringLiteral("user.key")), path(QStringLiteral("userpub.key")))
        && engine.generateCert() && engine.saveCert(path(QStringLiteral("user.crt")));
}
