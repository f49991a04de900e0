// Throughput of the crypto engine beside the physical limit of this machine, measured by
// openssl speed in the same run:
// - file encryption and decryption of a 256 MiB file against AES-256-CBC and SHA-256 (the
//   HMAC's cost) taken together: each byte goes through both, so the limit is
//   1 / (1 / aes + 1 / sha256);
// - RSA envelope opens per second against openssl's RSA-2048 private-key operations.
// Every figure is the best of three runs (S seconds each for the timed ones), so that a busy
// machine disturbs both sides alike.
//   crypto_bench [--mib N] [--seconds S] [--dir FOLDER]

#include "crypto/engine/CryptoEngine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

using vorlane::CryptoEngine;

namespace {

constexpr int runs = 3;
constexpr double mebibyte = 1024.0 * 1024.0;

struct Options
{
    qint64 mebibytes = 256;
    int seconds = 1;
    QString folder;
};

Options parse(const QStringList &arguments)
{
    Options options;
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--mib"))
            options.mebibytes = arguments[i + 1].toLongLong();
        else if (arguments[i] == QLatin1String("--seconds"))
            options.seconds = arguments[i + 1].toInt();
        else if (arguments[i] == QLatin1String("--dir"))
            options.folder = arguments[i + 1];
    }
    return options;
}

double opensslRun(const QStringList &arguments, const QByteArray &prefix, int field);

// A field of openssl speed's machine-readable result line with the given prefix ("+F:" for
// ciphers and digests, in bytes per second; "+F2:" for RSA, signs per second), best of a few
// runs like the engine's own figures.
double opensslSpeed(const QStringList &arguments, const QByteArray &prefix, int field)
{
    double best = 0;
    for (int i = 0; i < runs; ++i)
        best = std::max(best, opensslRun(arguments, prefix, field));
    return best;
}

double opensslRun(const QStringList &arguments, const QByteArray &prefix, int field)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  QStringList {QStringLiteral("speed"), QStringLiteral("-mr")} + arguments);
    if (!openssl.waitForFinished(-1) || openssl.exitCode() != 0)
        return 0;
    const QList<QByteArray> lines = openssl.readAllStandardOutput().split('\n');
    for (const QByteArray &line : lines) {
        if (line.startsWith(prefix)) {
            const QList<QByteArray> fields = line.split(':');
            return field < fields.size() ? fields[field].toDouble() : 0;
        }
    }
    return 0;
}

bool writeInput(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(chunk.data()),
                                          chunk.size() / 4);
    for (qint64 written = 0; written < size; written += chunk.size()) {
        if (file.write(chunk.constData(), std::min<qint64>(chunk.size(), size - written)) < 0)
            return false;
    }
    return true;
}

// Best of a few runs, in bytes per second of plaintext.
template<typename Run>
double bestThroughput(qint64 size, Run run)
{
    double best = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        if (!run())
            return 0;
        best = std::max(best, double(size) / (double(timer.nsecsElapsed()) / 1e9));
    }
    return best;
}

// Best of a few windows of the given length.
double opensPerSecond(int seconds, const QString &folder)
{
    CryptoEngine engine;
    if (!engine.generateKeys()
        || !engine.saveKeys(folder + QStringLiteral("/user.key"),
                            folder + QStringLiteral("/userpub.key")))
        return 0;
    const QByteArray message(200, 'm');
    const QByteArray envelope
        = engine.rsaEncryptAndPack(message, engine.getPubkey(engine.pkHash()));
    double best = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        qint64 opens = 0;
        while (timer.elapsed() < seconds * 1000) {
            if (engine.rsaUnpackAndDecrypt(envelope, nullptr) != message)
                return 0;
            ++opens;
        }
        best = std::max(best, double(opens) / (double(timer.nsecsElapsed()) / 1e9));
    }
    return best;
}

void row(const char *what, double ours, double limit, const char *unit, double scale, double target)
{
    const double ratio = limit > 0 ? ours / limit : 0;
    std::printf("%-24s %12.1f %12.1f %s  ratio %.2f", what, ours / scale, limit / scale, unit,
                ratio);
    if (target > 0)
        std::printf("  target %.2f: %s", target, ratio >= target ? "met" : "MISSED");
    std::printf("\n");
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
    if (!folder.isValid() || !writeInput(plainPath, size)) {
        std::fprintf(stderr, "cannot write the %lld MiB input\n", qlonglong(options.mebibytes));
        return 1;
    }

    CryptoEngine::FileKeys keys;
    const double encryption = bestThroughput(size, [&] {
        QFile input(plainPath);
        QFile output(encryptedPath);
        if (!input.open(QIODevice::ReadOnly) || !output.open(QIODevice::WriteOnly))
            return false;
        keys = CryptoEngine::symmetricEncrypt(&input, &output, {}, {}, {});
        return !keys.isEmpty();
    });
    const double decryption = bestThroughput(size, [&] {
        QFile input(encryptedPath);
        QFile output(decryptedPath);
        return input.open(QIODevice::ReadOnly) && output.open(QIODevice::WriteOnly)
            && CryptoEngine::symmetricDecrypt(&input, &output, keys.aesKey, keys.iv, keys.hmacKey);
    });
    const double opens = opensPerSecond(options.seconds, folder.path());

    const QStringList timing = {QStringLiteral("-seconds"), QString::number(options.seconds)};
    const QStringList bulk
        = timing + QStringList {QStringLiteral("-bytes"), QStringLiteral("65536")};
    const double aes = opensslSpeed(
        bulk + QStringList {QStringLiteral("-evp"), QStringLiteral("aes-256-cbc")}, "+F:", 3);
    const double aesDecrypt
        = opensslSpeed(bulk
                           + QStringList {QStringLiteral("-decrypt"), QStringLiteral("-evp"),
                                          QStringLiteral("aes-256-cbc")},
                       "+F:", 3);
    const double sha = opensslSpeed(
        bulk + QStringList {QStringLiteral("-evp"), QStringLiteral("sha256")}, "+F:", 3);
    const double rsa = opensslSpeed(timing + QStringList {QStringLiteral("rsa2048")}, "+F2:", 3);
    if (encryption <= 0 || decryption <= 0 || opens <= 0 || aes <= 0 || aesDecrypt <= 0 || sha <= 0
        || rsa <= 0) {
        std::fprintf(stderr, "a measurement failed\n");
        return 1;
    }

    const auto together = [](double first, double second) {
        return 1 / (1 / first + 1 / second);
    };
    std::printf("openssl speed: aes-256-cbc %.1f MiB/s encrypt, %.1f MiB/s decrypt; sha256 %.1f "
                "MiB/s; rsa2048 %.1f private ops/s\n",
                aes / mebibyte, aesDecrypt / mebibyte, sha / mebibyte, rsa);
    std::printf("%-24s %12s %12s\n", "", "engine", "limit");
    row("file encryption", encryption, together(aes, sha), "MiB/s", mebibyte, 0.8);
    row("file decryption", decryption, together(aesDecrypt, sha), "MiB/s", mebibyte, 0);
    row("envelope opens", opens, rsa, "1/s  ", 1, 0.9);
    return 0;
}
