// Writes the fuzz targets' seed corpora and the envelope target's key pair:
//   crypto_fuzz_seeds <folder>  ->  <folder>/key/, <folder>/corpus/<target>/
// Seeds are valid inputs, so that mutations start from the formats' inner paths.

#include "FuzzSetup.h"

#include "crypto/engine/CryptoEngine.h"
#include "crypto/module/DataBlock.h"
#include "crypto/packet/MessagePacket.h"

#include <QDir>
#include <QFile>
#include <QJsonObject>

#include <cstdio>
#include <cstdlib>

namespace {

// WriteOnly truncates, so a second run replaces seeds of the same name. A short write counts as
// failure, and the folder must already exist.
bool writeSeed(const QString &folder, int index, const QByteArray &bytes)
{
    QFile file(QStringLiteral("%1/seed-%2").arg(folder).arg(index));
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The array starts uninitialized, so the loop has to set each byte. Letters repeat after 26: for
// length 100 the last index is 99, and 99 % 26 = 21 gives 'v'. Length 0 gives an empty array.
QByteArray plainOfLength(int length)
{
    QByteArray plain(length, Qt::Uninitialized);
    for (int i = 0; i < length; ++i)
        plain[i] = char('a' + i % 26);
    return plain;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    FuzzSetup::quietLogs();
    const QDir root(QString::fromLocal8Bit(argv[1]));
    const QString blocks = root.filePath(QStringLiteral("corpus/data_block"));
    const QString envelopes = root.filePath(QStringLiteral("corpus/envelope"));
    const QString packets = root.filePath(QStringLiteral("corpus/message_packet"));
    for (const QString &folder : {blocks, envelopes, packets})
        QDir().mkpath(folder);

    bool ok = true;
    int index = 0;
    // 0 covers the empty plaintext, and 15 and 16 lie on either side of the 16-byte AES block
    // boundary.
    for (int length : {0, 1, 15, 16, 100, 1000}) {
        const QByteArray plain = plainOfLength(length);
        unsigned char *block = nullptr;
        const qint64 written = CryptoModule::symmetricEncrypt(
            reinterpret_cast<const unsigned char *>(plain.constData()), quint64(length),
            FuzzSetup::aesKey, FuzzSetup::iv, FuzzSetup::hmacKey, &block);
        // The size is checked before the block is read. After one failure the && chain skips the
        // remaining writes.
        ok = ok && written > 0
            && writeSeed(blocks, index++,
                         QByteArray(reinterpret_cast<const char *>(block), written));
        // Outside the condition, so the block is also freed when a step failed; it starts as null,
        // which free accepts.
        std::free(block);
    }

    vorlane::CryptoEngine engine;
    // The pair is new on each run, so the envelopes below must come from this same engine, or the
    // saved keys would not open them.
    ok = ok && engine.generateKeys()
        && engine.saveKeys(root.filePath(QStringLiteral("key/user.key")),
                           root.filePath(QStringLiteral("key/userpub.key")));
    index = 0;
    for (int length : {1, 80, 300})
        ok = ok
            && writeSeed(envelopes, index++,
                         engine.rsaEncryptAndPack(plainOfLength(length),
                                                  engine.getPubkey(engine.pkHash())));

    index = 0;
    const QJsonDocument document(QJsonObject {
        {QStringLiteral("requestType"), QStringLiteral("message")}, {QStringLiteral("n"), 1}});
    // No chunk, one chunk, and three of lengths 1, 2 and 3. None is empty, because the packet
    // fuzzer skips packets with empty chunks.
    for (const QList<QByteArray> &chunks :
         {QList<QByteArray>(), QList<QByteArray> {"abc"}, QList<QByteArray> {"x", "yy", "zzz"}})
        ok = ok && writeSeed(packets, index++, MessagePacket(document, chunks).pack());

    // Seeds written before the failure stay on disk. Exit code 1 means this, 2 a wrong call.
    if (!ok) {
        std::fprintf(stderr, "could not write the seeds into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
