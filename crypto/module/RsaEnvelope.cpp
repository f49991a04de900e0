/*
 * Seals a plaintext under a fresh AES-256-CBC key that OpenSSL wraps for an RSA public key, and
 * opens the result with the private key. rsaEncrypt makes the three parts as separate buffers and
 * rsaEncryptAndPack joins them; rsaUnpackAndDecrypt cuts an envelope at the same fixed offsets and
 * hands the parts to rsaDecrypt. No state is kept between calls, and a buffer reaches the caller
 * only after the last step that can fail.
 */
#include "crypto/module/RsaEnvelope.h"

#include "crypto/openssl/OpenSslPointers.h"

#include <climits>
#include <cstring>

using namespace vorlane;

namespace CryptoModule {

qint64 rsaEncrypt(const unsigned char *data, quint64 length, unsigned char **ciphertext,
                  unsigned char **wrappedKey, int *wrappedKeyLength, unsigned char **iv,
                  int *ivLength, EVP_PKEY *publicKey)
{
    *ciphertext = *wrappedKey = *iv = nullptr;
    *wrappedKeyLength = *ivLength = 0;
    // The size check also makes the key buffer below large enough, since EVP_SealInit writes as
    // many bytes as the modulus has. The length cap keeps both int(length) and the padded output
    // within int.
    if (!publicKey || length > Envelope::maxPlainLength
        || EVP_PKEY_get_size(publicKey) != int(Envelope::wrappedKeySize))
        return -1;

    CBuffer key(static_cast<unsigned char *>(std::malloc(Envelope::wrappedKeySize)));
    CBuffer vector(static_cast<unsigned char *>(std::malloc(Envelope::ivSize)));
    // CBC padding adds 1 to 16 bytes: 32 bytes of plaintext become 48, and so do 33.
    CBuffer out(static_cast<unsigned char *>(std::malloc(length + 16)));
    const EvpCipherCtxPtr context(EVP_CIPHER_CTX_new());
    if (!key || !vector || !out || !context)
        return -1;

    unsigned char *keys[] = {key.get()};
    int keyLength = 0;
    // Draws the AES key and IV itself and writes the wrapped key and the IV to the two buffers. On
    // success it returns the number of receivers, here 1.
    if (EVP_SealInit(context.get(), EVP_aes_256_cbc(), keys, &keyLength, vector.get(), &publicKey,
                     1)
        != 1)
        return -1;
    int produced = 0;
    if (EVP_SealUpdate(context.get(), out.get(), &produced, data, int(length)) != 1)
        return -1;
    int last = 0;
    // Writes the padded last block behind what the update produced. For 20 bytes the update yields
    // 16 and this step 16 more, so 32 is returned.
    if (EVP_SealFinal(context.get(), out.get() + produced, &last) != 1)
        return -1;

    *wrappedKeyLength = keyLength;
    *ivLength = int(Envelope::ivSize);
    *ciphertext = out.release();
    *wrappedKey = key.release();
    *iv = vector.release();
    return produced + last;
}

bool rsaEncryptAndPack(const unsigned char *data, quint64 length, EVP_PKEY *publicKey,
                       unsigned char **envelope, quint64 *envelopeLength)
{
    *envelope = nullptr;
    *envelopeLength = 0;
    unsigned char *ciphertext = nullptr;
    unsigned char *wrappedKey = nullptr;
    unsigned char *iv = nullptr;
    int keyLength = 0;
    int ivLength = 0;
    const qint64 sealed
        = rsaEncrypt(data, length, &ciphertext, &wrappedKey, &keyLength, &iv, &ivLength, publicKey);
    // Takes ownership at once, so the returns below free the parts; after a failed seal all three
    // are null.
    const CBuffer ownCiphertext(ciphertext), ownKey(wrappedKey), ownIv(iv);
    // Padding turns even an empty plaintext into 16 bytes, so zero is no valid sealed length.
    if (sealed <= 0)
        return false;
    // A plaintext of 100 bytes seals to 112, which makes 256 + 16 + 112 = 384 bytes.
    const quint64 total = quint64(keyLength) + quint64(ivLength) + quint64(sealed);
    auto *joined = static_cast<unsigned char *>(std::malloc(total));
    if (!joined)
        return false;
    std::memcpy(joined, wrappedKey, size_t(keyLength));
    std::memcpy(joined + keyLength, iv, size_t(ivLength));
    std::memcpy(joined + keyLength + ivLength, ciphertext, size_t(sealed));
    *envelope = joined;
    *envelopeLength = total;
    return true;
}

qint64 rsaDecrypt(const unsigned char *ciphertext, quint64 ciphertextLength,
                  const unsigned char *wrappedKey, quint64 wrappedKeyLength,
                  const unsigned char *iv, quint64 ivLength, unsigned char **plain,
                  EVP_PKEY *privateKey)
{
    *plain = nullptr;
    // OpenSSL reads a whole IV and sets no key at all for a null one: both are refused here.
    if (!privateKey || ivLength < Envelope::ivSize || wrappedKeyLength > INT_MAX
        || ciphertextLength > INT_MAX)
        return -1;
    // Decryption may need one block more than the ciphertext; the IV length, at least 16 by the
    // check above, supplies it.
    const quint64 room = ciphertextLength + ivLength;
    auto *buffer = static_cast<unsigned char *>(std::malloc(room));
    const EvpCipherCtxPtr context(EVP_CIPHER_CTX_new());
    if (!buffer || !context) {
        std::free(buffer);
        return -1;
    }
    int produced = 0;
    int last = 0;
    // EVP_OpenInit is documented to return the recovered key's size on success, so it is tested
    // for a positive value and not for 1 like the other two.
    if (EVP_OpenInit(context.get(), EVP_aes_256_cbc(), wrappedKey, int(wrappedKeyLength), iv,
                     privateKey)
            <= 0
        || EVP_OpenUpdate(context.get(), buffer, &produced, ciphertext, int(ciphertextLength)) != 1
        || EVP_OpenFinal(context.get(), buffer + produced, &last) != 1) {
        // Blocks may already be decrypted into the buffer when the padding check fails, so it goes
        // to releaseSecret with its whole size instead of to free.
        releaseSecret(buffer, room);
        return -1;
    }
    *plain = buffer;
    return produced + last;
}

bool rsaUnpackAndDecrypt(const unsigned char *envelope, quint64 length, EVP_PKEY *privateKey,
                         unsigned char **plain, quint64 *plainLength)
{
    *plain = nullptr;
    *plainLength = 0;
    // Also keeps the length subtraction below from wrapping.
    if (!privateKey || length < Envelope::headerSize)
        return false;
    unsigned char *opened = nullptr;
    const qint64 openedLength
        = rsaDecrypt(envelope + Envelope::headerSize, length - Envelope::headerSize, envelope,
                     Envelope::wrappedKeySize, envelope + Envelope::wrappedKeySize,
                     Envelope::ivSize, &opened, privateKey);
    // A zero length still comes with an allocated buffer, which must be freed here; after -1 the
    // pointer is null and free does nothing.
    if (openedLength <= 0) {
        std::free(opened);
        return false;
    }
    *plain = opened;
    *plainLength = quint64(openedLength);
    return true;
}

qint64 rsaDecryptDer(const unsigned char *ciphertext, quint64 ciphertextLength,
                     const unsigned char *wrappedKey, quint64 wrappedKeyLength,
                     const unsigned char *iv, quint64 ivLength, unsigned char **plain,
                     const unsigned char *privateKeyDer, quint64 privateKeyDerLength)
{
    *plain = nullptr;
    if (!privateKeyDer || privateKeyDerLength > LONG_MAX)
        return -1;
    // d2i_PrivateKey advances the pointer it is given, hence the copy. DER that does not parse
    // gives a null key, which rsaDecrypt refuses with -1.
    const unsigned char *cursor = privateKeyDer;
    const EvpPkeyPtr key(d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &cursor, long(privateKeyDerLength)));
    return rsaDecrypt(ciphertext, ciphertextLength, wrappedKey, wrappedKeyLength, iv, ivLength,
                      plain, key.get());
}

} // namespace CryptoModule
