#pragma once

#include <QObject>
#include <QString>

class DatabaseManager;

namespace vorlane {

class CryptoEngine;

// Encryption of attachment files in the account folder. Not built yet. GUI thread.
class AttachmentCryptor : public QObject
{
    Q_OBJECT

public:
    AttachmentCryptor(CryptoEngine *crypto, DatabaseManager *db, const QString &accountPath,
                      QObject *parent = nullptr);
};

} // namespace vorlane
