/*
 * Turns plaintext devices into encrypted files and back, one piece at a time, and opens RSA-sealed
 * files, which are read whole. encrypt() settles the keys and runs one Encryption, which writes
 * the size, the content and the MAC in that order. decrypt() runs one Decryption, which reads the
 * three back in the same order and commits its staged output last. In both, a content piece sits
 * in a buffer lent by the ConcurrentHmac, passes through the cipher and is then submitted for
 * hashing, so the MAC covers the plaintext. Each of these objects serves a single call.
 */
#include "crypto/engine/FileCipher.h"

#include "crypto/CryptoLogging.h"
#include "crypto/engine/ConcurrentHmac.h"
#include "crypto/engine/StagedOutput.h"
#include "crypto/module/DataBlock.h"
#include "crypto/module/HmacSha256.h"
#include "crypto/module/RsaEnvelope.h"

#include <QFile>

#include <openssl/rand.h>

#include <algorithm>
#include <vector>

namespace vorlane::FileCipher {

namespace {

// Not a multiple of the 16-byte block: four reads make a piece of 262140 bytes, which is 16383
// blocks and 12 bytes over. The cipher therefore carries a remainder from piece to piece.
constexpr qint64 readSize = 65535;
// Pieces handed between the cipher and the HMAC's thread: a few reads each, so that the two
// threads meet rarely.
constexpr qint64 pieceSize = 4 * readSize;
constexpr int hmacKeySize = 16;

// The pointer is borrowed and holds only while the array lives unchanged.
const unsigned char *bytes(const QByteArray &array)
{
    return reinterpret_cast<const unsigned char *>(array.constData());
}

// An empty key becomes size random bytes; a shorter one is refused.
bool prepareKey(QByteArray &key, int size)
{
    if (key.isEmpty()) {
        key.resize(size);
        return RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), size) == 1;
    }
    return key.size() >= size;
}

// The cipher and the HMAC are given bare key pointers without lengths, so a short key has to be
// refused here, before they would read past its end.
bool keysUsable(const QByteArray &aesKey, const QByteArray &iv, const QByteArray &hmacKey)
{
    return aesKey.size() >= aesKeySize && iv.size() >= aesIvSize && hmacKey.size() >= hmacKeySize;
}

// Reads up to length bytes in reads of at most readSize; fewer at the end of the input, -1 on a
// read error.
qint64 readPiece(QIODevice *device, unsigned char *buffer, qint64 length)
{
    // A device may return less than it was asked for before its end, so a short read only leads to
    // another one; the loop stops when a read gives 0. A full piece takes at least four reads.
    qint64 total = 0;
    while (total < length) {
        const qint64 read = device->read(reinterpret_cast<char *>(buffer + total),
                                         std::min(readSize, length - total));
        if (read < 0)
            return -1;
        if (read == 0)
            break;
        total += read;
    }
    return total;
}

// Returns false so that a caller can log and leave in one return statement.
bool logFailure(const char *method, const char *text, const QString &detail)
{
    if (detail.isEmpty())
        qCCritical(lcCryptoEngine).noquote() << method << text;
    else
        qCCritical(lcCryptoEngine).noquote() << method << text << detail;
    return false;
}

// Writes one encrypted file. The keys are held by reference, so the FileKeys must outlive the
// object; encrypt() keeps them in a local of its own.
class Encryption
{
public:
    Encryption(QIODevice *input, QFile *output, const FileKeys &keys)
        : m_input(input), m_output(output), m_keys(keys)
    { }

    // The order of the steps is the order of the pieces in the file. After a failure the output
    // may hold some of them already, and it is not closed here.
    bool run()
    {
        qCInfo(lcCryptoEngine).noquote() << "symmetricEncrypt"
                                         << "Calculating HMAC";
        if (!m_hmac.start(bytes(m_keys.hmacKey)))
            return fail("Failed to HMAC_Init_ex");
        qCInfo(lcCryptoEngine).noquote() << "symmetricEncrypt"
                                         << "Encrypting file";
        if (!m_cipher.init(EVP_aes_256_cbc(), CipherContext::Encrypt, bytes(m_keys.aesKey),
                           bytes(m_keys.iv)))
            return fail("Failed to EVP_EncryptInit_ex");
        // An input that was partly read before would otherwise yield fewer bytes than its size()
        // names.
        if (!m_input->seek(0))
            return fail("Failed to seek the input to its start");
        const qint64 size = m_input->size();
        if (!writeSeparateRun(quint64(size)))
            return false;
        if (!encryptBody(size))
            return false;
        qCInfo(lcCryptoEngine).noquote() << "symmetricEncrypt"
                                         << "Encrypting HMAC";
        unsigned char mac[HmacSha256::macSize];
        // Comes after encryptBody(), when the last piece of content has been submitted; an earlier
        // call would leave content out of the MAC.
        if (!m_hmac.finish(mac))
            return fail("Failed to HMAC_Final");
        // The 32 bytes of the MAC fill two blocks exactly, and CBC padding adds a whole third one:
        // 48 bytes.
        unsigned char piece[DataBlock::macPieceSize];
        const qint64 written = CryptoModule::aesCbcEncrypt(mac, sizeof mac, bytes(m_keys.aesKey),
                                                           bytes(m_keys.iv), piece);
        if (written != qint64(DataBlock::macPieceSize))
            return fail("Failed tp aesCbcEncrypt");
        // QFile buffers its writes, so a full disk may show only at the flush. Without it the keys
        // could be returned for a file that was not wholly written.
        if (!put(piece, written) || !m_output->flush())
            return fail("Failed to write the encrypted file:", m_output->errorString());
        m_output->close();
        qCInfo(lcCryptoEngine).noquote() << "symmetricEncrypt"
                                         << "encryption of file successfully finished";
        return true;
    }

private:
    // The 8-byte field is padded to one 16-byte block. This run starts from the IV by itself and
    // leaves the chaining state of m_cipher, which belongs to the content, untouched.
    bool writeSeparateRun(quint64 size)
    {
        unsigned char field[DataBlock::lengthFieldSize];
        DataBlock::writeLengthField(size, field);
        unsigned char piece[DataBlock::lengthPieceSize];
        if (CryptoModule::aesCbcEncrypt(field, sizeof field, bytes(m_keys.aesKey), bytes(m_keys.iv),
                                        piece)
            != qint64(DataBlock::lengthPieceSize))
            return fail("Failed to aesCbcEncrypt");
        if (!put(piece, sizeof piece))
            return fail("Failed to write the encrypted file:", m_output->errorString());
        return true;
    }

    // One pass: every piece read goes to the cipher here and to the HMAC on its worker, so
    // that both cover the same bytes and the two run side by side.
    bool encryptBody(qint64 size)
    {
        // One block larger than a piece, because update() also puts out bytes held back earlier.
        // The first full piece leaves 12 bytes in the cipher; the second makes that 262152 and
        // yields 262144, four more than were read.
        std::vector<unsigned char> out(pieceSize + aesBlockSize);
        qint64 total = 0;
        for (;;) {
            unsigned char *in = m_hmac.buffer();
            const qint64 read = readPiece(m_input, in, pieceSize);
            if (read < 0)
                return fail("Failed to read the input:", m_input->errorString());
            if (read == 0)
                break;
            total += read;
            // The cipher must be done with the buffer before submit() hands it to the worker, so
            // the result of update() is only examined after both calls.
            const qint64 produced = m_cipher.update(in, quint64(read), out.data());
            m_hmac.submit(read);
            if (produced < 0)
                return fail("Failed to EVP_EncryptUpdate");
            if (!put(out.data(), produced))
                return fail("Failed to write the encrypted file:", m_output->errorString());
        }
        // The size went out first; content that grew or shrank since would not match it.
        if (total != size)
            return fail("The input changed size while it was encrypted");
        // Puts out the padded remainder that update() held back; without it the content would lack
        // its last block.
        const qint64 last = m_cipher.final(out.data());
        if (last < 0)
            return fail("Failed to EVP_EncryptFinal_ex");
        if (!put(out.data(), last))
            return fail("Failed to write the encrypted file:", m_output->errorString());
        return true;
    }

    // A short write counts as a failure. A length of 0 passes, as when 5 bytes of input do not
    // fill a block yet and update() produces nothing.
    bool put(const unsigned char *data, qint64 length)
    {
        return m_output->write(reinterpret_cast<const char *>(data), length) == length;
    }

    static bool fail(const char *text, const QString &detail = {})
    {
        return logFailure("symmetricEncrypt", text, detail);
    }

    QIODevice *m_input;
    QFile *m_output;
    const FileKeys &m_keys;
    ConcurrentHmac m_hmac {pieceSize};
    CipherContext m_cipher;
};

// Reads one encrypted file. Only pointers to the key bytes are kept, so the key lengths are
// checked while the arrays are at hand and the result waits in m_keysUsable for run(). The
// caller's arrays must outlive the object.
class Decryption
{
public:
    Decryption(QIODevice *input, QIODevice *output, const QByteArray &aesKey, const QByteArray &iv,
               const QByteArray &hmacKey)
        : m_input(input), m_output(output), m_keysUsable(keysUsable(aesKey, iv, hmacKey)),
          m_aesKey(bytes(aesKey)), m_iv(bytes(iv)), m_hmacKey(bytes(hmacKey))
    { }

    // Reads from the input's current position, which must be the start of the encrypted data. The
    // input is closed on success only.
    bool run()
    {
        // Staged first, so that every failure below also cancels a QSaveFile target.
        if (!m_staged.begin())
            return fail("Cannot stage the decrypted output:", m_staged.errorString());
        if (!m_keysUsable)
            return fail("A key is shorter than the format needs");
        unsigned char head[DataBlock::lengthPieceSize];
        if (m_input->read(reinterpret_cast<char *>(head), sizeof head) != qint64(sizeof head))
            return fail("Encrypted file is too short");
        // As large as the ciphertext rather than the 8-byte field, since decryption works in whole
        // blocks and may write the padding too.
        unsigned char field[DataBlock::lengthPieceSize];
        if (CryptoModule::aesCbcDecrypt(head, sizeof head, m_aesKey, m_iv, field)
            != DataBlock::lengthFieldSize)
            return fail("Decryption failed");
        const quint64 plainSize = DataBlock::readLengthField(field);
        // Bounds the number before it is padded and used as a length for reading.
        if (plainSize > DataBlock::maxPlainLength)
            return fail("Decryption failed");
        // This length decides where the MAC is looked for. A plaintext of 100 bytes takes 112 in
        // whole blocks, so the MAC piece starts 16 + 112 = 128 bytes in and the data ends at 176.
        const quint64 bodySize = paddedSize(plainSize);
        qCInfo(lcCryptoEngine).noquote()
            << "symmetricDecrypt"
            << "Encrypted size:" << m_input->size() << "Plain data size:" << bodySize;

        if (!m_cipher.init(EVP_aes_256_cbc(), CipherContext::Decrypt, m_aesKey, m_iv))
            return fail("EVP_DecryptInit_ex failed");
        if (!m_hmac.start(m_hmacKey))
            return fail("Failed to HMAC_Init_ex");
        // checkMac() relies on decryptBody() having consumed exactly bodySize bytes, which leaves
        // the input at the MAC piece. Either one logs its own failure, and commit() is reached
        // only when both succeed.
        if (!decryptBody(bodySize) || !checkMac())
            return false;
        if (!m_staged.commit())
            return fail("Failed to save the decrypted file:", m_staged.errorString());
        m_input->close();
        return true;
    }

private:
    // The plaintext is decrypted into the HMAC's buffers, written, and then hashed there.
    bool decryptBody(quint64 bodySize)
    {
        std::vector<unsigned char> in(pieceSize);
        quint64 consumed = 0;
        while (consumed < bodySize) {
            // Capped at what is left of the content, so that the last read does not run into the
            // MAC piece.
            const qint64 wanted = qint64(std::min<quint64>(bodySize - consumed, pieceSize));
            const qint64 read = readPiece(m_input, in.data(), wanted);
            // The end of the input is an error here, because the loop runs only while content is
            // still owed.
            if (read <= 0)
                return fail("Encrypted file ends inside its content");
            unsigned char *out = m_hmac.buffer();
            const qint64 produced = m_cipher.update(in.data(), quint64(read), out);
            if (produced < 0)
                return fail("EVP_DecryptUpdate failed");
            if (!save(out, produced))
                return false;
            consumed += quint64(read);
        }
        // The cipher keeps its last block back until the padding can be removed, so the end of the
        // plaintext comes from final() and needs a buffer and a save() of its own.
        unsigned char *out = m_hmac.buffer();
        const qint64 last = m_cipher.final(out);
        if (last < 0)
            return fail("EVP_DecryptFinal_ex failed");
        return save(out, last);
    }

    bool checkMac()
    {
        unsigned char piece[DataBlock::macPieceSize];
        if (m_input->read(reinterpret_cast<char *>(piece), sizeof piece) != qint64(sizeof piece))
            return fail("Encrypted file ends before its HMAC");
        unsigned char stored[DataBlock::macPieceSize];
        unsigned char computed[HmacSha256::macSize];
        // The operands depend on their order: the stored MAC must decrypt to 32 bytes, then
        // finish() fills computed, and only then are the two compared, in a time that does not
        // tell where they differ.
        if (CryptoModule::aesCbcDecrypt(piece, sizeof piece, m_aesKey, m_iv, stored)
                != HmacSha256::macSize
            || !m_hmac.finish(computed) || CRYPTO_memcmp(stored, computed, sizeof computed) != 0)
            return fail("HMAC verification failed");
        // Nothing authenticates what follows the MAC: a file that goes on is not of the format.
        char extra = 0;
        // Only a clean end of input gives 0; a read error gives -1 and is refused as well.
        if (m_input->read(&extra, 1) != 0)
            return fail("Encrypted file has bytes after its HMAC");
        return true;
    }

    // Writes a piece decrypted into the HMAC's buffer, then hands it to the HMAC.
    bool save(const unsigned char *data, qint64 length)
    {
        // The write comes first because submit() gives the buffer up. A piece that was not fully
        // written is still submitted, and the false result then ends the run.
        const qint64 saved = m_staged.write(reinterpret_cast<const char *>(data), length);
        m_hmac.submit(length);
        if (saved == length)
            return true;
        qCCritical(lcCryptoEngine).noquote()
            << "symmetricDecrypt"
            << "Tried to save" << length << "but actually saved" << saved;
        return false;
    }

    static bool fail(const char *text, const QString &detail = {})
    {
        return logFailure("symmetricDecrypt", text, detail);
    }

    QIODevice *m_input;
    QIODevice *m_output;
    bool m_keysUsable;
    const unsigned char *m_aesKey;
    const unsigned char *m_iv;
    const unsigned char *m_hmacKey;
    CipherContext m_cipher;
    // Decrypted pieces: up to a piece of ciphertext plus the block the cipher held back.
    ConcurrentHmac m_hmac {pieceSize + aesBlockSize};
    // Has to stay below m_output: members are initialised in the order of their declaration, and
    // this one is built from that pointer.
    StagedOutput m_staged {m_output};
};

} // namespace

// The keys are taken by value, so random bytes drawn for an empty one land in these copies and
// reach the caller only through the returned FileKeys.
FileKeys encrypt(QIODevice *input, QFile *output, QByteArray aesKey, QByteArray iv,
                 QByteArray hmacKey)
{
    if (!input || !output) {
        qCCritical(lcCryptoEngine).noquote() << "symmetricEncrypt"
                                             << "No input or output device";
        return {};
    }
    if (!prepareKey(aesKey, aesKeySize) || !prepareKey(iv, aesIvSize)
        || !prepareKey(hmacKey, hmacKeySize)) {
        qCCritical(lcCryptoEngine).noquote() << "symmetricEncrypt"
                                             << "Key, IV or HMAC key shorter than the format needs";
        return {};
    }
    const FileKeys keys {aesKey, iv, hmacKey};
    if (!Encryption(input, output, keys).run())
        return {};
    return keys;
}

bool decrypt(QIODevice *input, QIODevice *output, const QByteArray &aesKey, const QByteArray &iv,
             const QByteArray &hmacKey)
{
    if (!input || !output) {
        qCCritical(lcCryptoEngine).noquote() << "symmetricDecrypt"
                                             << "No input or output device";
        return false;
    }
    return Decryption(input, output, aesKey, iv, hmacKey).run();
}

// Does the same first step as Decryption::run(). It leaves the input 16 bytes further on, so the
// same device must be moved back before it goes to decrypt().
qint64 plainSize(QIODevice *input, const QByteArray &aesKey, const QByteArray &iv)
{
    if (!input || aesKey.size() < aesKeySize || iv.size() < aesIvSize)
        return -1;
    unsigned char head[DataBlock::lengthPieceSize];
    if (input->read(reinterpret_cast<char *>(head), sizeof head) != qint64(sizeof head))
        return -1;
    unsigned char field[DataBlock::lengthPieceSize];
    if (CryptoModule::aesCbcDecrypt(head, sizeof head, bytes(aesKey), bytes(iv), field)
        != DataBlock::lengthFieldSize)
        return -1;
    const quint64 size = DataBlock::readLengthField(field);
    return size > DataBlock::maxPlainLength ? -1 : qint64(size);
}

bool openSealed(QIODevice *input, QIODevice *output, EVP_PKEY *privateKey)
{
    // The input is closed before anything can fail, which covers every return below. A null input
    // counts as an empty envelope.
    const QByteArray sealed = input ? input->readAll() : QByteArray();
    if (input)
        input->close();
    unsigned char *plain = nullptr;
    quint64 plainLength = 0;
    // The null checks stand first, so nothing is decrypted when there is no output to take it or
    // no key to open it.
    if (!output || !privateKey
        || !CryptoModule::rsaUnpackAndDecrypt(bytes(sealed), quint64(sealed.size()), privateKey,
                                              &plain, &plainLength)) {
        qCCritical(lcCryptoEngine).noquote() << "asymmetricDecrypt"
                                             << "Failed to decrypt file!";
        return false;
    }
    StagedOutput staged(output);
    const bool saved = staged.begin()
        && staged.write(reinterpret_cast<const char *>(plain), qint64(plainLength))
            == qint64(plainLength)
        && staged.commit();
    // The outcome is kept in saved so that the plaintext is released on both paths, after its last
    // use by write() and before the result is examined.
    releaseSecret(plain, plainLength);
    if (!saved) {
        qCCritical(lcCryptoEngine).noquote()
            << "asymmetricDecrypt"
            << "Failed to save decrypted file data" << staged.errorString();
        return false;
    }
    qCInfo(lcCryptoEngine).noquote() << "asymmetricDecrypt"
                                     << "asymmetricDecrypt success";
    return true;
}

} // namespace vorlane::FileCipher
