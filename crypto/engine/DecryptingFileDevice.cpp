/*
 * Presents an encrypted attachment as a seekable, read-only device of its plaintext, decrypting
 * just the blocks a read asks for. The file is a length piece, the padded content and a MAC piece,
 * each a CBC run of its own from the same key and IV. open() sends the whole file through
 * verify(), which sets m_plainSize; seek() and readData() take their bounds from it. Each read
 * finds its chaining block in the file again, so reads may come in any order.
 */
#include "crypto/engine/DecryptingFileDevice.h"

#include "crypto/CryptoLogging.h"
#include "crypto/module/DataBlock.h"
#include "crypto/module/HmacSha256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <vector>

namespace vorlane {

namespace {

constexpr qint64 kDeviceHeadSize = qint64(DataBlock::lengthPieceSize);
// Ciphertext taken per read: bounds what one read holds, whatever the caller asks for.
constexpr qint64 kDeviceMaxReadBlocks = 16384;
// The verifying pass holds one ciphertext and one plaintext buffer of about 256 KiB, whatever the
// file's size.
constexpr qint64 kDeviceVerifyPiece = 1 << 18;

const unsigned char *ucharData(const QByteArray &array)
{
    return reinterpret_cast<const unsigned char *>(array.constData());
}

unsigned char *ucharData(std::vector<char> &buffer)
{
    return reinterpret_cast<unsigned char *>(buffer.data());
}

bool deviceKeysUsable(const FileKeys &keys)
{
    // The ciphers and the HMAC take bare pointers, so a short array would be read past its end.
    // Longer ones pass, and their leading bytes are used.
    return keys.aesKey.size() >= aesKeySize && keys.iv.size() >= aesIvSize
        && keys.hmacKey.size() >= HmacSha256::keyBytesUsed;
}

bool deviceFailure(const char *text)
{
    qCCritical(lcCryptoEngine).noquote() << "decryptingDevice" << text;
    return false;
}

// Decrypts whole blocks of one CBC run starting after the block chain; no padding is removed.
bool decryptCbcBlocks(const unsigned char *in, qint64 length, const unsigned char *key,
                      const unsigned char *chain, unsigned char *out)
{
    // length must be a multiple of 16. With padding on, OpenSSL would hold the last block back for
    // a final call and produced would fall short of length.
    EvpCipherCtxPtr context(EVP_CIPHER_CTX_new());
    int produced = 0;
    return context && EVP_DecryptInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, key, chain) == 1
        && EVP_CIPHER_CTX_set_padding(context.get(), 0) == 1
        && EVP_DecryptUpdate(context.get(), out, &produced, in, int(length)) == 1
        && produced == int(length);
}

} // namespace

DecryptingFileDevice::DecryptingFileDevice(const QString &path, const FileKeys &keys,
                                           QObject *parent)
    : QIODevice(parent), m_file(path), m_keys(keys)
{ }

DecryptingFileDevice::~DecryptingFileDevice() = default;

bool DecryptingFileDevice::open(OpenMode mode)
{
    if ((mode & ReadWrite) != ReadOnly || isOpen())
        return false;
    if (!deviceKeysUsable(m_keys))
        return deviceFailure("A key is shorter than the format needs");
    if (!m_file.open(QIODevice::ReadOnly))
        return deviceFailure("Can't open encrypted file");
    if (!verify()) {
        m_file.close();
        m_plainSize = 0;
        return false;
    }
    // Unbuffered keeps QIODevice from holding decrypted bytes of its own, so readData() copies
    // straight to the reader.
    return QIODevice::open(mode | Unbuffered);
}

void DecryptingFileDevice::close()
{
    QIODevice::close();
    m_file.close();
    m_plainSize = 0;
}

bool DecryptingFileDevice::seek(qint64 position)
{
    // The end itself is a valid position; a read there gives 0 bytes.
    if (position < 0 || position > m_plainSize)
        return false;
    return QIODevice::seek(position);
}

// One pass over the whole file: the length piece, the content into the HMAC, the MAC piece.
bool DecryptingFileDevice::verify()
{
    const QByteArray head = m_file.read(kDeviceHeadSize);
    unsigned char field[DataBlock::lengthPieceSize];
    if (head.size() != kDeviceHeadSize
        || CryptoModule::aesCbcDecrypt(ucharData(head), quint64(kDeviceHeadSize),
                                       ucharData(m_keys.aesKey), ucharData(m_keys.iv), field)
            != DataBlock::lengthFieldSize)
        return deviceFailure("Decryption failed");
    const quint64 plainSize = DataBlock::readLengthField(field);
    // The limit is tested first, so that blockSize() works on a bounded number. The exact size
    // match then fixes where the content ends and the MAC piece begins.
    if (plainSize > DataBlock::maxPlainLength
        || quint64(m_file.size()) != DataBlock::blockSize(plainSize))
        return deviceFailure("Encrypted file does not have the size its content needs");

    CipherContext cipher;
    HmacSha256 hmac;
    if (!cipher.init(EVP_aes_256_cbc(), CipherContext::Decrypt, ucharData(m_keys.aesKey),
                     ucharData(m_keys.iv))
        || !hmac.init(ucharData(m_keys.hmacKey)))
        return deviceFailure("Decryption failed");
    std::vector<char> in(kDeviceVerifyPiece);
    // One block larger than the input, because the cipher holds a block back between calls and may
    // return it on top of the next piece.
    std::vector<char> out(kDeviceVerifyPiece + aesBlockSize);
    // Counts ciphertext, not plaintext, so the loop stops right before the MAC piece: 100 bytes of
    // content take 112.
    quint64 left = paddedSize(plainSize);
    while (left > 0) {
        const qint64 read
            = m_file.read(in.data(), qint64(std::min<quint64>(left, kDeviceVerifyPiece)));
        if (read <= 0)
            return deviceFailure("Encrypted file ends inside its content");
        const qint64 produced = cipher.update(ucharData(in), quint64(read), ucharData(out));
        if (produced < 0 || !hmac.update(ucharData(out), quint64(produced)))
            return deviceFailure("Decryption failed");
        left -= quint64(read);
    }
    const qint64 last = cipher.final(ucharData(out));
    // The result is kept in hashed, so the buffer is wiped before either outcome returns.
    const bool hashed = last >= 0 && hmac.update(ucharData(out), quint64(last));
    OPENSSL_cleanse(out.data(), out.size());
    if (!hashed)
        return deviceFailure("Decryption failed");

    const QByteArray piece = m_file.read(qint64(DataBlock::macPieceSize));
    unsigned char stored[DataBlock::macPieceSize];
    unsigned char computed[HmacSha256::macSize];
    // The HMAC runs over the plaintext, and the stored MAC is itself encrypted, so it is decrypted
    // before the comparison. CRYPTO_memcmp takes the same time wherever the bytes differ.
    if (piece.size() != qint64(DataBlock::macPieceSize)
        || CryptoModule::aesCbcDecrypt(ucharData(piece), quint64(piece.size()),
                                       ucharData(m_keys.aesKey), ucharData(m_keys.iv), stored)
            != HmacSha256::macSize
        || !hmac.final(computed) || CRYPTO_memcmp(stored, computed, sizeof computed) != 0)
        return deviceFailure("HMAC verification failed");
    m_plainSize = qint64(plainSize);
    return true;
}

qint64 DecryptingFileDevice::readData(char *data, qint64 maxSize)
{
    const qint64 position = pos();
    const qint64 length = std::min(maxSize, m_plainSize - position);
    if (length <= 0)
        return 0;
    // Widens the request to whole blocks. Position 20 with length 30 starts in block 1 and ends at
    // byte 49 in block 3, so 3 blocks are read, and offset becomes 20 - 16 = 4. A request beyond
    // the block limit gets a shorter answer, and the reader asks again.
    const qint64 firstBlock = position / aesBlockSize;
    const qint64 blocks
        = std::min((position + length - 1) / aesBlockSize - firstBlock + 1, kDeviceMaxReadBlocks);
    // The block before the first one read chains into it: the previous ciphertext block, or the
    // file IV at the start of the content.
    const qint64 start = kDeviceHeadSize + firstBlock * aesBlockSize;
    QByteArray chain = m_keys.iv.left(aesIvSize);
    if (firstBlock > 0) {
        if (!m_file.seek(start - aesBlockSize))
            return -1;
        // Reading the chaining block leaves m_file exactly at start, so the ciphertext read below
        // needs no seek of its own.
        chain = m_file.read(aesBlockSize);
    } else if (!m_file.seek(start)) {
        return -1;
    }
    std::vector<char> cipher(size_t(blocks * aesBlockSize));
    std::vector<char> plain(cipher.size());
    if (chain.size() != aesBlockSize
        || m_file.read(cipher.data(), qint64(cipher.size())) != qint64(cipher.size())
        || !decryptCbcBlocks(ucharData(cipher), qint64(cipher.size()), ucharData(m_keys.aesKey),
                             ucharData(chain), ucharData(plain))) {
        deviceFailure("Encrypted file changed or can't be read");
        return -1;
    }
    const qint64 offset = position - firstBlock * aesBlockSize;
    // length already ends at m_plainSize, so the padding in the last block is decrypted but not
    // copied out.
    const qint64 copied = std::min(length, qint64(plain.size()) - offset);
    std::copy_n(plain.data() + offset, copied, data);
    OPENSSL_cleanse(plain.data(), plain.size());
    return copied;
}

qint64 DecryptingFileDevice::writeData(const char *, qint64)
{
    return -1;
}

} // namespace vorlane
