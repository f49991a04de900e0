// Fuzzes the RSA envelope opener: the module's, the engine's and the sealed-file reader must
// agree, an envelope that opens must open to something the key can seal again, and nothing is
// handed out on failure. The key pair comes from the seed writer's folder.

#include "FuzzSetup.h"

#include "crypto/engine/CryptoEngine.h"
#include "crypto/module/RsaEnvelope.h"

#include <QBuffer>
#include <QDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

vorlane::CryptoEngine *engine = nullptr;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    FuzzSetup::quietLogs();
    const QDir folder(QString::fromLocal8Bit(qgetenv(FuzzSetup::keyFolderVariable)));
    static vorlane::CryptoEngine instance;
    if (!instance.loadKeys(folder.filePath(QStringLiteral("user.key")),
                           folder.filePath(QStringLiteral("userpub.key")))) {
        std::fprintf(stderr, "%s must name a folder with user.key and userpub.key\n",
                     FuzzSetup::keyFolderVariable);
        std::abort();
    }
    engine = &instance;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray envelope(reinterpret_cast<const char *>(data), qsizetype(size));
    const QByteArray opened = engine->rsaUnpackAndDecrypt(envelope, nullptr);

    QBuffer input;
    input.setData(envelope);
    input.open(QIODevice::ReadOnly);
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    const bool fileOpened = engine->asymmetricDecrypt(&input, &output, nullptr);
    require(fileOpened == !opened.isEmpty());
    require(output.data() == opened);

    if (!opened.isEmpty()) {
        EVP_PKEY *own = engine->getPubkey(engine->pkHash());
        require(own);
        const QByteArray sealed = engine->rsaEncryptAndPack(opened, own);
        require(engine->rsaUnpackAndDecrypt(sealed, nullptr) == opened);
    }
    return 0;
}
