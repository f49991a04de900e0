#pragma once

#include "crypto/engine/CryptoEngine.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// An account key pair and certificate for a test, written to a temporary folder so that
// the Python oracles can read the keys.
class ApiTestSession
{
public:
    bool create(QString *error);
    vorlane::CryptoEngine &engine() { return m_engine; }
    QString privateKeyPath() const { return m_dir.filePath(QStringLiteral("user.key")); }
    QString publicKeyPath() const { return m_dir.filePath(QStringLiteral("userpub.key")); }
    // Installs sessionKey in the engine, sealed by the independent oracle as a login would.
    bool installSessionKey(const QByteArray &sessionKey, QString *error);

private:
    QTemporaryDir m_dir;
    vorlane::CryptoEngine m_engine;
};

// The stand-in server's crypto tool, run once.
QByteArray runCryptoTool(const QStringList &arguments, const QByteArray &input, QString *error);
