#include "attachments/FileManager.h"

namespace vorlane {

FileManager::FileManager(Account *account, NetworkManager *net, DatabaseManager *db,
                         AttachmentCryptor *cryptor, QObject *parent)
    : QObject(parent)
{
    Q_UNUSED(account)
    Q_UNUSED(net)
    Q_UNUSED(db)
    Q_UNUSED(cryptor)
}

} // namespace vorlane
