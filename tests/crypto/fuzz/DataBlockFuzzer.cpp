// Fuzzes the data block readers (in memory, the signalling form and the file reader). A block
// that one reader accepts must read the same everywhere and be exactly what the writer makes of
// its plaintext; any input taken as plaintext must survive a round trip.

#include "FuzzSetup.h"

#include "crypto/engine/FileCipher.h"
#include "crypto/module/DataBlock.h"
#include "crypto/signaling/SignalingEncryption.h"

#include <QBuffer>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using namespace FuzzSetup;

QByteArray bytesOf(const unsigned char *data, qint64 length)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(length));
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

QByteArray write(const unsigned char *plain, quint64 length)
{
    unsigned char *block = nullptr;
    const qint64 written
        = CryptoModule::symmetricEncrypt(plain, length, aesKey, iv, hmacKey, &block);
    require(written > 0);
    const QByteArray copy = bytesOf(block, written);
    std::free(block);
    return copy;
}

// The file reader with the file's keys set to the block's (key, fixed IV, HMAC key).
bool readAsFile(const QByteArray &block, QByteArray *plain)
{
    QBuffer input;
    input.setData(block);
    input.open(QIODevice::ReadOnly);
    QBuffer output;
    output.open(QIODevice::WriteOnly);
    const bool read = vorlane::FileCipher::decrypt(
        &input, &output, bytesOf(aesKey, sizeof aesKey),
        bytesOf(vorlane::DataBlock::fixedIv, sizeof vorlane::DataBlock::fixedIv),
        bytesOf(hmacKey, sizeof hmacKey));
    *plain = output.data();
    return read;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    unsigned char *plain = nullptr;
    const qint64 length = CryptoModule::symmetricDecrypt(data, size, aesKey, iv, hmacKey, &plain);
    require(length >= 0 || !plain);
    const QByteArray read = length >= 0 ? bytesOf(plain, length) : QByteArray();
    std::free(plain);

    if (size <= INT_MAX) {
        unsigned char *signalled = nullptr;
        const int signalledLength = SignalingEncryption::data_decrypt(
            data, int(size), aesKey, vorlane::DataBlock::fixedIv, hmacKey, &signalled);
        require(signalledLength == length);
        require(length < 0 || bytesOf(signalled, signalledLength) == read);
        std::free(signalled);
    }

    const QByteArray input = bytesOf(data, qint64(size));
    QByteArray fromFile;
    const bool fileRead = readAsFile(input, &fromFile);
    require(fileRead || fromFile.isEmpty());
    if (length >= 0) {
        require(fileRead && fromFile == read);
        require(write(reinterpret_cast<const unsigned char *>(read.constData()), quint64(length))
                == input);
    }

    const QByteArray block = write(data, size);
    require(block.size() == qsizetype(vorlane::DataBlock::blockSize(size)));
    unsigned char *again = nullptr;
    const qint64 againLength
        = CryptoModule::symmetricDecrypt(reinterpret_cast<const unsigned char *>(block.constData()),
                                         quint64(block.size()), aesKey, iv, hmacKey, &again);
    require(againLength == qint64(size) && std::memcmp(again, data, size) == 0);
    std::free(again);
    return 0;
}
