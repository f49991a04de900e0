// Throughput of the crypto engine beside OpenSSL doing the same work on this machine, pair by
// pair in alternation, medians (PairedRuns):
// - file encryption of a 256 MiB file with fixed keys, against two like-for-like bounds:
//   "files": the same file through `openssl enc -aes-256-cbc` into a file, then through
//   `openssl dgst -sha256 -mac HMAC` (each byte goes through both, as in the engine);
//   "memory": the engine from a memory buffer into /dev/null, against `openssl speed` of
//   AES-256-CBC and of HMAC-SHA256 on 256 KiB blocks in memory, the time of both added up;
// - file decryption the same way: the ciphertext through `openssl enc -d` into a file and the
//   plaintext it wrote through the HMAC; in memory into a memory buffer, against `openssl speed
//   -decrypt` and the HMAC;
// - RSA envelope opens per second against openssl speed's RSA-2048 private-key operations.
// The figures are throughputs (ours / bound, higher is better). Pin the run to one core, so that
// the HMAC's second thread shares it with the cipher as the openssl processes share theirs:
//   taskset -c 3 crypto_bench [--mib 256] [--pairs 7] [--seconds 1] [--dir FOLDER]

#include "crypto/engine/CryptoEngine.h"

#include "PairedRuns.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

using vorlane::CryptoEngine;

namespace {

constexpr double mebibyte = 1024.0 * 1024.0;

struct Options
{
    qint64 mebibytes = 256;
    int pairs = 7;
    int seconds = 1;
    QString folder;
};

Options parse(const QStringList &arguments)
{
    Options options;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--mib"))
            options.mebibytes = arguments[i + 1].toLongLong();
        else if (arguments[i] == QLatin1String("--pairs"))
            options.pairs = std::max(1, arguments[i + 1].toInt());
        else if (arguments[i] == QLatin1String("--seconds"))
            options.seconds = arguments[i + 1].toInt();
        else if (arguments[i] == QLatin1String("--dir"))
            options.folder = arguments[i + 1];
    }
    return options;
}

// Seconds of one openssl command, or -1 when it failed.
double openssl(const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return -1;
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    if (output)
        *output = process.readAllStandardOutput();
    return seconds;
}

// A field of openssl speed's machine-readable result line with the given prefix ("+F:" for
// ciphers and MACs, in bytes per second; "+F2:" for RSA, signs per second).
double opensslSpeed(const QStringList &arguments, const QByteArray &prefix, int field)
{
    QByteArray output;
    if (openssl(QStringList {QStringLiteral("speed"), QStringLiteral("-mr")} + arguments, &output)
        < 0)
        return 0;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith(prefix)) {
            const QList<QByteArray> fields = line.split(':');
            return field < fields.size() ? fields[field].toDouble() : 0;
        }
    }
    return 0;
}

QByteArray randomBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          bytes.size() / 4);
    return bytes;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

void row(const char *what, double size, const bench::Pairs &pairs)
{
    // Throughputs: the bound's seconds over ours.
    std::printf("%-34s %9.1f %9.1f MiB/s  ratio %.2f\n", what, size / pairs.oursMedian() / mebibyte,
                size / pairs.baselineMedian() / mebibyte, 1 / pairs.ratioMedian());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    qputenv("QT_LOGGING_RULES", "cryptoengine.info=false\ncryptoengine.debug=false");
    const Options options = parse(application.arguments());
    QTemporaryDir folder(options.folder.isEmpty()
                             ? QString()
                             : options.folder + QStringLiteral("/crypto-bench-XXXXXX"));
    const qint64 size = options.mebibytes * (1 << 20);
    const QString plainPath = folder.filePath(QStringLiteral("plain.bin"));
    const QString encryptedPath = folder.filePath(QStringLiteral("encrypted.bin"));
    const QString decryptedPath = folder.filePath(QStringLiteral("decrypted.bin"));
    const QString boundEncryptedPath = folder.filePath(QStringLiteral("bound-encrypted.bin"));
    const QString boundDecryptedPath = folder.filePath(QStringLiteral("bound-decrypted.bin"));
    const QByteArray plain = randomBytes(size);
    if (!folder.isValid() || !writeFile(plainPath, plain)) {
        std::fprintf(stderr, "cannot write the %lld MiB input\n", qlonglong(options.mebibytes));
        return 1;
    }
    const QByteArray aesKey = randomBytes(32);
    const QByteArray iv = randomBytes(16);
    const QByteArray hmacKey = randomBytes(16);
    const QString cipherKeys[] = {QStringLiteral("-K"), QString::fromLatin1(aesKey.toHex()),
                                  QStringLiteral("-iv"), QString::fromLatin1(iv.toHex())};
    const QStringList hmac = {QStringLiteral("dgst"),
                              QStringLiteral("-sha256"),
                              QStringLiteral("-mac"),
                              QStringLiteral("HMAC"),
                              QStringLiteral("-macopt"),
                              QStringLiteral("hexkey:") + QString::fromLatin1(hmacKey.toHex())};
    const QStringList encrypt = QStringList {QStringLiteral("enc"), QStringLiteral("-aes-256-cbc")}
        + QStringList(std::begin(cipherKeys), std::end(cipherKeys));
    const QStringList decrypt = encrypt + QStringList {QStringLiteral("-d")};

    bench::printMachine();
    const auto encryptFile = [&] {
        QFile input(plainPath);
        QFile output(encryptedPath);
        if (!input.open(QIODevice::ReadOnly) || !output.open(QIODevice::WriteOnly))
            return -1.0;
        bool ok = false;
        const double seconds = bench::seconds([&] {
            ok = !CryptoEngine::symmetricEncrypt(&input, &output, aesKey, iv, hmacKey).isEmpty();
        });
        return ok ? seconds : -1.0;
    };
    const auto decryptFile = [&] {
        QFile input(encryptedPath);
        QFile output(decryptedPath);
        if (!input.open(QIODevice::ReadOnly) || !output.open(QIODevice::WriteOnly))
            return -1.0;
        bool ok = false;
        const double seconds = bench::seconds(
            [&] { ok = CryptoEngine::symmetricDecrypt(&input, &output, aesKey, iv, hmacKey); });
        return ok ? seconds : -1.0;
    };
    const auto opensslFiles = [&](const QStringList &cipher, const QString &in, const QString &out,
                                  const QString &hashed) {
        const double ciphered = openssl(
            cipher + QStringList {QStringLiteral("-in"), in, QStringLiteral("-out"), out});
        const double hashedSeconds = ciphered < 0 ? -1 : openssl(hmac + QStringList {hashed});
        return hashedSeconds < 0 ? -1 : ciphered + hashedSeconds;
    };
    const bench::Pairs encryptFiles = bench::runPairs(options.pairs, encryptFile, [&] {
        return opensslFiles(encrypt, plainPath, boundEncryptedPath, plainPath);
    });
    const bench::Pairs decryptFiles = bench::runPairs(options.pairs, decryptFile, [&] {
        return opensslFiles(decrypt, encryptedPath, boundDecryptedPath, boundDecryptedPath);
    });

    QFile encrypted(encryptedPath);
    const QByteArray ciphertext
        = encrypted.open(QIODevice::ReadOnly) ? encrypted.readAll() : QByteArray();
    QByteArray decrypted;
    decrypted.reserve(size);
    const auto encryptMemory = [&] {
        QBuffer input;
        input.setData(plain);
        QFile output(QStringLiteral("/dev/null"));
        if (!input.open(QIODevice::ReadOnly) || !output.open(QIODevice::WriteOnly))
            return -1.0;
        bool ok = false;
        const double seconds = bench::seconds([&] {
            ok = !CryptoEngine::symmetricEncrypt(&input, &output, aesKey, iv, hmacKey).isEmpty();
        });
        return ok ? seconds : -1.0;
    };
    const auto decryptMemory = [&] {
        QBuffer input;
        input.setData(ciphertext);
        decrypted.resize(0);
        QBuffer output(&decrypted);
        if (!input.open(QIODevice::ReadOnly) || !output.open(QIODevice::WriteOnly))
            return -1.0;
        bool ok = false;
        const double seconds = bench::seconds(
            [&] { ok = CryptoEngine::symmetricDecrypt(&input, &output, aesKey, iv, hmacKey); });
        return ok && decrypted == plain ? seconds : -1.0;
    };
    const QStringList speed = {QStringLiteral("-seconds"), QString::number(options.seconds),
                               QStringLiteral("-bytes"), QStringLiteral("262144")};
    const auto opensslMemory = [&](bool decrypting) {
        const QStringList cipher = speed
            + (decrypting ? QStringList {QStringLiteral("-decrypt")} : QStringList())
            + QStringList {QStringLiteral("-evp"), QStringLiteral("aes-256-cbc")};
        const double aes = opensslSpeed(cipher, "+F:", 3);
        const double mac = opensslSpeed(
            speed + QStringList {QStringLiteral("-hmac"), QStringLiteral("sha256")}, "+F:", 3);
        return aes > 0 && mac > 0 ? double(size) / aes + double(size) / mac : -1;
    };
    const bench::Pairs encryptInMemory
        = bench::runPairs(options.pairs, encryptMemory, [&] { return opensslMemory(false); });
    const bench::Pairs decryptInMemory
        = bench::runPairs(options.pairs, decryptMemory, [&] { return opensslMemory(true); });

    CryptoEngine engine;
    const QByteArray message(200, 'm');
    QByteArray envelope;
    if (engine.generateKeys()
        && engine.saveKeys(folder.filePath(QStringLiteral("user.key")),
                           folder.filePath(QStringLiteral("userpub.key"))))
        envelope = engine.rsaEncryptAndPack(message, engine.getPubkey(engine.pkHash()));
    // Seconds per operation on both sides.
    const bench::Pairs opens = bench::runPairs(
        options.pairs,
        [&] {
            QElapsedTimer timer;
            timer.start();
            qint64 count = 0;
            while (timer.elapsed() < options.seconds * 1000) {
                if (engine.rsaUnpackAndDecrypt(envelope, nullptr) != message)
                    return -1.0;
                ++count;
            }
            return double(timer.nsecsElapsed()) / 1e9 / double(count);
        },
        [&] {
            const double rate
                = opensslSpeed({QStringLiteral("-seconds"), QString::number(options.seconds),
                                QStringLiteral("rsa2048")},
                               "+F2:", 3);
            return rate > 0 ? 1 / rate : -1;
        });

    for (const bench::Pairs *pairs :
         {&encryptFiles, &decryptFiles, &encryptInMemory, &decryptInMemory, &opens}) {
        if (pairs->failed) {
            std::fprintf(stderr, "a measurement failed\n");
            return 1;
        }
    }
    std::printf("%d pairs, %lld MiB, medians; ratio = ours / bound\n", options.pairs,
                qlonglong(options.mebibytes));
    std::printf("%-34s %9s %9s\n", "", "engine", "bound");
    row("file encryption (files)", double(size), encryptFiles);
    row("file decryption (files)", double(size), decryptFiles);
    row("file encryption (memory)", double(size), encryptInMemory);
    row("file decryption (memory)", double(size), decryptInMemory);
    std::printf("%-34s %9.1f %9.1f 1/s    ratio %.2f\n", "envelope opens", 1 / opens.oursMedian(),
                1 / opens.baselineMedian(), 1 / opens.ratioMedian());
    return 0;
}
