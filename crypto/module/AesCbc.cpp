#include "crypto/module/AesCbc.h"

namespace vorlane {

CbcRun runAesCbc(CipherContext::Direction direction, const unsigned char *in, quint64 length,
                 const unsigned char *key, const unsigned char *iv, unsigned char *out)
{
    CbcRun run;
    CipherContext context;
    if (!context.init(EVP_aes_256_cbc(), direction, key, iv)) {
        run.failedStep = context.failedStep();
        return run;
    }
    run.updateLength = context.update(in, length, out);
    if (run.updateLength < 0) {
        run.updateLength = 0;
        run.failedStep = context.failedStep();
        return run;
    }
    const qint64 last = context.final(out + run.updateLength);
    if (last < 0) {
        run.failedStep = context.failedStep();
        return run;
    }
    run.length = run.updateLength + last;
    return run;
}

} // namespace vorlane

namespace CryptoModule {

qint64 aesCbcEncrypt(const unsigned char *data, quint64 length, const unsigned char *key,
                     const unsigned char *iv, unsigned char *out)
{
    return vorlane::runAesCbc(vorlane::CipherContext::Encrypt, data, length, key, iv, out).length;
}

qint64 aesCbcDecrypt(const unsigned char *data, quint64 length, const unsigned char *key,
                     const unsigned char *iv, unsigned char *out)
{
    return vorlane::runAesCbc(vorlane::CipherContext::Decrypt, data, length, key, iv, out).length;
}

} // namespace CryptoModule
