/*
 * Hands out key pairs built from a file of base64 private keys, deriving the public half of each
 * when it is asked for. All callers in the process share one list and one position in it. When the
 * list yields no usable key, the pair is generated instead.
 */
#include "support/FixtureKeys.h"

#include "crypto/openssl/OpenSslPointers.h"
#include "crypto/routines/CryptoRoutines.h"

#include <QFile>
#include <QList>
#include <QMutex>
#include <QtDebug>

namespace {

QList<QByteArray> readKeys()
{
    QFile file(QStringLiteral(VORLANE_FIXTURE_KEYS));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qWarning() << "fixture keys: cannot read" << file.fileName() << file.errorString();
        // An empty list is not fatal: every call of next() then generates its pair.
        return {};
    }
    QList<QByteArray> keys;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        if (!line.isEmpty() && !line.startsWith('#'))
            keys.append(QByteArray::fromBase64(line));
    }
    return keys;
}

// The next unused private key of the file; empty after the last.
QByteArray takePrivateKey()
{
    static QMutex mutex;
    static const QList<QByteArray> keys = readKeys();
    static qsizetype given = 0;
    // The list is filled once, by the thread-safe initialisation of a static; the lock is for the
    // counter, so that two threads cannot take the same key. With two keys in the file, the third
    // call gets an empty array.
    const QMutexLocker lock(&mutex);
    return given < keys.size() ? keys.at(given++) : QByteArray();
}

} // namespace

vorlane::CryptoEngine::KeyPairDer fixturekeys::next()
{
    QByteArray privateDer = takePrivateKey();
    if (privateDer.isEmpty())
        return vorlane::CryptoEngine::newKeyPair();
    const vorlane::EvpPkeyPtr key(CryptoRoutines::getPrivateKeyFromByteArray(privateDer));
    if (!key) {
        qWarning() << "fixture keys: a key of" << VORLANE_FIXTURE_KEYS << "does not read";
        return vorlane::CryptoEngine::newKeyPair();
    }
    return {std::move(privateDer), CryptoRoutines::getPublickKeyDer(key.get())};
}
