#include "attachments/AttachmentPlainSize.h"

#include "crypto/engine/FileCipher.h"
#include "crypto/module/DataBlock.h"
#include "proto/attachment.qpb.h"

#include <QFile>

namespace vorlane::AttachmentPlainSize {

namespace {

// The smallest plain size whose encrypted form is size bytes long; -1 for none.
qint64 smallestPlainFor(qint64 size)
{
    const qint64 empty = qint64(DataBlock::blockSize(0));
    if (size < empty || (size - empty) % aesBlockSize != 0)
        return -1;
    return size - empty;
}

} // namespace

qint64 of(const Proto::Attachment &record)
{
    if (record.aesKey().isEmpty())
        return record.size();
    if (!record.encryptedPath().isEmpty()) {
        QFile file(record.encryptedPath());
        if (file.open(QIODevice::ReadOnly)) {
            const qint64 named
                = FileCipher::plainSize(&file, QByteArray::fromBase64(record.aesKey().toLatin1()),
                                        QByteArray::fromBase64(record.iv().toLatin1()));
            if (named >= 0 && qint64(DataBlock::blockSize(quint64(named))) == record.size())
                return named;
        }
    }
    const qint64 smallest = smallestPlainFor(record.size());
    return smallest >= 0 ? smallest : record.size();
}

} // namespace vorlane::AttachmentPlainSize
