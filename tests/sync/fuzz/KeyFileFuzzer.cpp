// Fuzzes the reading of a snapshot's key files ("main.cr", "up2p.cr"): data blocks one after
// another, read from the file as the password check reads them, under fixed keys (the crypto
// targets' own, so that their data block seeds open here). Whatever the file holds, nothing
// crashes, and each block read is consistent: a block that reads moves the file on by exactly its
// size and gives a body no longer than the file; one that does not gives nothing.

#include "sync/KeyFileBlock.h"

#include "crypto/module/DataBlock.h"

#include "../../crypto/fuzz/FuzzSetup.h"

#include <QBuffer>
#include <QLoggingCategory>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool quiet = [] {
        QLoggingCategory::setFilterRules(QStringLiteral("*=false"));
        return true;
    }();
    (void)quiet;
    const QByteArray aesKey(reinterpret_cast<const char *>(FuzzSetup::aesKey),
                            sizeof FuzzSetup::aesKey);
    const QByteArray hmacKey(reinterpret_cast<const char *>(FuzzSetup::hmacKey),
                             sizeof FuzzSetup::hmacKey);
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer file(&bytes);
    require(file.open(QIODevice::ReadOnly));
    // The password check reads at most three blocks from one file.
    for (int block = 0; block < 3; ++block) {
        const qint64 start = file.pos();
        vorlane::BlockOutcome outcome;
        const QByteArray body = vorlane::data_decrypt(&file, aesKey, hmacKey, &outcome);
        if (outcome != vorlane::BlockOutcome::Read) {
            require(body.isEmpty());
            return 0;
        }
        require(quint64(file.pos() - start) == vorlane::DataBlock::blockSize(quint64(body.size())));
        require(body.size() <= bytes.size());
    }
    return 0;
}
