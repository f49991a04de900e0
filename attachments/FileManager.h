#pragma once

#include <QObject>

class Account;
class DatabaseManager;

namespace vorlane {

class AttachmentCryptor;
class NetworkManager;

// The attachment files of the account and their pipeline (copy, compression, encryption,
// upload). Not built yet: attachment records stay as they were stored. GUI thread.
class FileManager : public QObject
{
    Q_OBJECT

public:
    FileManager(Account *account, NetworkManager *net, DatabaseManager *db,
                AttachmentCryptor *cryptor, QObject *parent = nullptr);
};

} // namespace vorlane
