#include "attachments/AttachmentCryptor.h"

namespace vorlane {

AttachmentCryptor::AttachmentCryptor(CryptoEngine *crypto, DatabaseManager *db,
                                     const QString &accountPath, QObject *parent)
    : QObject(parent)
{
    Q_UNUSED(crypto)
    Q_UNUSED(db)
    Q_UNUSED(accountPath)
}

} // namespace vorlane
