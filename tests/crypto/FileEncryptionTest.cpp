// The encrypted file format against the openssl command line: a multi-megabyte file encrypted
// here is taken apart and decrypted by openssl, and a file built by openssl decrypts here. Also
// the sealed file form against python3-cryptography, the sizes at the buffer boundaries, the
// keys returned, every kind of output device, and failures of the devices.

#include "support/CriticalLines.h"
#include "support/CryptoOracle.h"
#include "support/SinkDevice.h"
#include "support/TestBytes.h"

#include "crypto/engine/CryptoEngine.h"
#include "crypto/engine/FileCipher.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sched.h>

#include <sys/stat.h>

using namespace TestBytes;
using namespace Qt::StringLiterals;
using vorlane::CryptoEngine;

namespace {

// Encryption defaults of encryptBytes(). A test that decrypts such a file must pass the same three
// values.
const QByteArray aesKey = pattern(32, 11);
const QByteArray iv = pattern(16, 12);
const QByteArray hmacKey = pattern(16, 13);
// 5242893 bytes, 13 more than a multiple of 16, so the last cipher block is partly content and
// partly padding.
constexpr qint64 bigSize = 5 * 1024 * 1024 + 13;

// The plaintext size as the format stores it: eight bytes, lowest first. Size 1536 (0x600) gives
// 00 06 followed by six zero bytes. openssl encrypts it as the first piece of a file, or its
// decrypted first piece is compared with it.
QByteArray lengthField(quint64 size)
{
    QByteArray field(8, '\0');
    for (int i = 0; i < 8; ++i)
        field[i] = char(size >> (8 * i));
    return field;
}

// With -K and -iv openssl derives nothing from a password, so its output has no salt header and is
// only the padded CBC blocks. The same arguments serve both directions; the caller adds -d to
// decrypt.
QString opensslKeys(const QByteArray &key, const QByteArray &vector)
{
    return u"-aes-256-cbc -K %1 -iv %2"_s.arg(CryptoOracle::hex(key), CryptoOracle::hex(vector));
}

// Encrypts bytes in memory through a file, the form the engine writes.
QByteArray encryptBytes(const QString &folder, const QByteArray &plain,
                        CryptoEngine::FileKeys *keys, const QByteArray &key = aesKey,
                        const QByteArray &vector = iv, const QByteArray &macKey = hmacKey)
{
    // Each call rewrites the same memory.enc in the folder, so the returned bytes are the lasting
    // result, not the file. Passing {} for a key, vector or MAC key hands the engine an empty
    // value, for which it draws one itself.
    QBuffer input;
    input.setData(plain);
    input.open(QIODevice::ReadOnly);
    QFile output(folder + u"/memory.enc"_s);
    // On this path the caller's keys stay as they were and the empty result is the only sign of
    // failure.
    if (!output.open(QIODevice::WriteOnly))
        return {};
    *keys = CryptoEngine::symmetricEncrypt(&input, &output, key, vector, macKey);
    // Reading by name works because symmetricEncrypt() has closed the output by now; bytes still
    // in QFile's write buffer would be missing here.
    return readFile(output.fileName());
}

// A buffer whose size claims more than it holds: content that changed while it was read.
class ShrinkingBuffer : public QBuffer
{
public:
    // Holding 1000 bytes it reports 1010, while reads still end after the 1000 that exist.
    // failingDevicesAreReported() uses it as an input whose announced size is never reached.
    qint64 size() const override { return QBuffer::size() + 10; }
};

} // namespace

// Qt Test runs initTestCase() first and then the slots in their declared order, taking rows from
// the matching _data slot. The tests share one folder under fixed file names, so a new test needs
// names of its own or must expect to overwrite another's files.
class FileEncryptionTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void encryptedFileOpensWithOpenssl();
    void opensslFileDecryptsHere();
    void plainSizeFromTheFirstPiece_data();
    void plainSizeFromTheFirstPiece();
    void sizesAtBufferBoundaries_data();
    void sizesAtBufferBoundaries();
    void keysAreDrawnOnlyWhenMissing();
    void everyOutputKindReceivesThePlaintext_data();
    void everyOutputKindReceivesThePlaintext();
    void sealedFileOpens();
    void failingDevicesAreReported();
    void otherDevicesAreStagedOnDisk();

private:
    // Declared before the other members and so destroyed after them; the folder and all files in
    // it go with it.
    QTemporaryDir m_dir;
    QString m_plainPath;
    // Kept in memory next to the file on disk, so results of the large-file tests can be compared
    // without reading plain.bin again.
    QByteArray m_plain;
    // Only its key pair matters, for the sealed form. The symmetric calls are static and take
    // their keys as arguments.
    CryptoEngine m_engine;
};

void FileEncryptionTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_plain = pattern(bigSize, 14);
    // The openssl script in opensslFileDecryptsHere() names plain.bin literally and runs in this
    // folder, so the name must change in both places.
    m_plainPath = m_dir.filePath(u"plain.bin"_s);
    QVERIFY(writeFile(m_plainPath, m_plain));
    QVERIFY(m_engine.generateKeys());
    // sealedFileOpens() needs the public key as a file to hand to the oracle, while the private
    // half stays loaded in the engine.
    QVERIFY(m_engine.saveKeys(m_dir.filePath(u"user.key"_s), m_dir.filePath(u"userpub.key"_s)));
}

void FileEncryptionTest::encryptedFileOpensWithOpenssl()
{
    QFile input(m_plainPath);
    QVERIFY(input.open(QIODevice::ReadOnly));
    QFile output(m_dir.filePath(u"ours.enc"_s));
    QVERIFY(output.open(QIODevice::WriteOnly));
    const CryptoEngine::FileKeys keys
        = CryptoEngine::symmetricEncrypt(&input, &output, aesKey, iv, hmacKey);
    QCOMPARE(keys.aesKey, aesKey);
    // The engine closes the output itself. That also flushes it, which the read by name below
    // depends on.
    QVERIFY(!output.isOpen());

    const QByteArray encrypted = readFile(output.fileName());
    // Padding always adds 1 to 16 bytes, hence the + 1 even for a multiple of 16. Here 5242893 /
    // 16 is 327680, and 327681 * 16 is 5242896.
    const qint64 bodySize = (bigSize / 16 + 1) * 16;
    // The 8-byte length field pads to 16. The 32-byte HMAC already fills two blocks, so padding
    // adds a whole third one and makes 48. The total is 5242960.
    QCOMPARE(encrypted.size(), 16 + bodySize + 48);
    // The three pieces are separate CBC messages, each padded and each started from the same
    // vector. They have to be cut apart before openssl can decrypt them, one command per piece.
    QVERIFY(writeFile(m_dir.filePath(u"head.enc"_s), encrypted.left(16)));
    QVERIFY(writeFile(m_dir.filePath(u"body.enc"_s), encrypted.mid(16, bodySize)));
    QVERIFY(writeFile(m_dir.filePath(u"tail.enc"_s), encrypted.right(48)));
    const QString cipher = opensslKeys(aesKey, iv);
    // The last command computes the HMAC over body.dec, the plaintext openssl has just recovered,
    // so mac.bin owes nothing to the engine's own hashing.
    const CryptoOracle::Command opened = CryptoOracle::shell(
        u"for piece in head body tail; do\n"
        "  openssl enc -d %1 -in $piece.enc -out $piece.dec\n"
        "done\n"
        "openssl dgst -sha256 -mac HMAC -macopt hexkey:%2 -binary -out mac.bin body.dec\n"_s.arg(
            cipher, CryptoOracle::hex(hmacKey)),
        m_dir.path());
    QVERIFY2(opened.ok, opened.error.constData());
    QCOMPARE(readFile(m_dir.filePath(u"head.dec"_s)), lengthField(quint64(bigSize)));
    QVERIFY(readFile(m_dir.filePath(u"body.dec"_s)) == m_plain);
    // The tail holds the HMAC of the plaintext, not of the ciphertext: it must equal what openssl
    // made from body.dec.
    QCOMPARE(readFile(m_dir.filePath(u"tail.dec"_s)), readFile(m_dir.filePath(u"mac.bin"_s)));
}

void FileEncryptionTest::opensslFileDecryptsHere()
{
    // Values other than the file-wide defaults, so this test shares no key material with the files
    // encrypted here.
    const QByteArray key = pattern(32, 21);
    const QByteArray vector = pattern(16, 22);
    const QByteArray macKey = pattern(20, 23); // only its first 16 bytes are used
    QVERIFY(writeFile(m_dir.filePath(u"size.bin"_s), lengthField(quint64(bigSize))));
    const QString cipher = opensslKeys(key, vector);
    // Builds the three pieces separately and joins them in the order length, content, HMAC. The
    // HMAC key is cut to 16 bytes for openssl, while the engine below is given all 20 and must
    // arrive at the same value.
    const CryptoOracle::Command made = CryptoOracle::shell(
        u"openssl enc %1 -in size.bin -out a.enc\n"
        "openssl enc %1 -in plain.bin -out b.enc\n"
        "openssl dgst -sha256 -mac HMAC -macopt hexkey:%2 -binary -out theirs.mac plain.bin\n"
        "openssl enc %1 -in theirs.mac -out c.enc\n"
        "cat a.enc b.enc c.enc > theirs.enc\n"_s.arg(cipher, CryptoOracle::hex(macKey.left(16))),
        m_dir.path());
    QVERIFY2(made.ok, made.error.constData());

    QFile input(m_dir.filePath(u"theirs.enc"_s));
    QVERIFY(input.open(QIODevice::ReadOnly));
    QFile output(m_dir.filePath(u"theirs.dec"_s));
    QVERIFY(output.open(QIODevice::WriteOnly));
    QVERIFY(CryptoEngine::symmetricDecrypt(&input, &output, key, vector, macKey));
    // Decryption closes both devices on success, input included, so the caller must reopen them
    // for further use.
    QVERIFY(!input.isOpen());
    QVERIFY(!output.isOpen());
    QVERIFY(readFile(output.fileName()) == m_plain);
}

// The plaintext size a file names in its first piece, which openssl writes here: read without
// the rest of the file, and no size from a piece too short or under other keys.
void FileEncryptionTest::plainSizeFromTheFirstPiece_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("pieceBytes");
    QTest::addColumn<bool>("sameKey");
    QTest::addColumn<qint64>("read");
    QTest::newRow("empty") << qint64(0) << 16 << true << qint64(0);
    QTest::newRow("34 bytes") << qint64(34) << 16 << true << qint64(34);
    QTest::newRow("1536 bytes") << qint64(1536) << 16 << true << qint64(1536);
    // 5 * 2^32 + 7 is 21474836487. A reader that kept only the low 32 bits of the field would
    // answer 7.
    QTest::newRow("past 32 bits") << (qint64(5) << 32) + 7 << 16 << true << (qint64(5) << 32) + 7;
    QTest::newRow("a piece cut short") << qint64(34) << 15 << true << qint64(-1);
    // The expected -1 means no size. It cannot be 0, which the first row shows to be a real answer
    // for an empty file.
    QTest::newRow("other keys") << qint64(34) << 16 << false << qint64(-1);
}

void FileEncryptionTest::plainSizeFromTheFirstPiece()
{
    QFETCH(qint64, size);
    QFETCH(int, pieceBytes);
    QFETCH(bool, sameKey);
    QFETCH(qint64, read);
    const QByteArray key = pattern(32, 31);
    const QByteArray vector = pattern(16, 32);
    QVERIFY(writeFile(m_dir.filePath(u"length.bin"_s), lengthField(quint64(size))));
    const CryptoOracle::Command made = CryptoOracle::shell(
        u"openssl enc %1 -in length.bin -out length.enc\n"_s.arg(opensslKeys(key, vector)),
        m_dir.path());
    QVERIFY2(made.ok, made.error.constData());
    QByteArray piece = readFile(m_dir.filePath(u"length.enc"_s));
    // Eight bytes of length plus eight of padding make exactly one block.
    QCOMPARE(piece.size(), 16);
    // The added text is no valid ciphertext, so reading into it cannot help to find the size. With
    // pieceBytes at 15 the text's first letter takes the place of the sixteenth byte, and the
    // leading block is no longer the one openssl wrote.
    piece = piece.left(pieceBytes) + QByteArray("the rest of the file is not read");
    // The buffer works on piece itself, so piece must not be changed or go out of scope while
    // input is in use.
    QBuffer input(&piece);
    QVERIFY(input.open(QIODevice::ReadOnly));
    // The wrong-key row changes only the AES key; the vector stays the one the piece was made
    // with.
    QCOMPARE(vorlane::FileCipher::plainSize(&input, sameKey ? key : pattern(32, 33), vector), read);
}

// Sizes around the reads and the HMAC's pieces (four reads each), also with the process on one
// core, where the HMAC runs on the caller's thread.
void FileEncryptionTest::sizesAtBufferBoundaries_data()
{
    QTest::addColumn<int>("size");
    // Written out as numbers, but each is 16 + (size / 16 + 1) * 16 + 48. For 65535 that is 16 +
    // 65536 + 48 = 65600, and one byte more needs another block, giving 65616.
    QTest::addColumn<int>("encryptedSize");
    QTest::addColumn<bool>("oneCore");
    // Each size appears twice, and the "one core, " prefix keeps the row names distinct.
    for (const bool oneCore : {false, true}) {
        const char *const cores = oneCore ? "one core, " : "";
        QTest::addRow("%sempty", cores) << 0 << 80 << oneCore;
        QTest::addRow("%s1 byte", cores) << 1 << 80 << oneCore;
        QTest::addRow("%s65535 bytes", cores) << 65535 << 65600 << oneCore;
        QTest::addRow("%s65536 bytes", cores) << 65536 << 65616 << oneCore;
        QTest::addRow("%s65537 bytes", cores) << 65537 << 65616 << oneCore;
        QTest::addRow("%s131071 bytes", cores) << 131071 << 131136 << oneCore;
        // 786421 is 3 * 4 * 65535 + 1: three full HMAC pieces of four reads each, and a fourth
        // piece holding a single byte.
        QTest::addRow("%sthree pieces and a byte", cores) << 786421 << 786496 << oneCore;
    }
}

void FileEncryptionTest::sizesAtBufferBoundaries()
{
    QFETCH(int, size);
    QFETCH(int, encryptedSize);
    QFETCH(bool, oneCore);
    cpu_set_t cores;
    // The mask in force now is saved, as it may already leave out some of the machine's cores.
    QCOMPARE(sched_getaffinity(0, sizeof cores, &cores), 0);
    // QCOMPARE and QVERIFY return from the function when they fail, so a restore at the end could
    // be skipped. The guard runs on every way out and keeps the limit from reaching later rows and
    // tests.
    const auto restore = qScopeGuard([&cores] { sched_setaffinity(0, sizeof cores, &cores); });
    if (oneCore) {
        cpu_set_t one;
        CPU_ZERO(&one);
        // Takes the first core the saved mask allows. Core 0 cannot be assumed, since asking for a
        // core outside the permitted set makes sched_setaffinity() fail.
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (CPU_ISSET(cpu, &cores)) {
                CPU_SET(cpu, &one);
                break;
            }
        }
        // Pid 0 is the calling thread. Threads it starts afterwards inherit the mask.
        QCOMPARE(sched_setaffinity(0, sizeof one, &one), 0);
        // Confirms that Qt sees the limit too; without this the one-core rows could pass while
        // still running as the others do.
        QCOMPARE(QThread::idealThreadCount(), 1);
    }
    const QByteArray plain = pattern(size, quint32(size));
    CryptoEngine::FileKeys keys;
    const QByteArray encrypted = encryptBytes(m_dir.path(), plain, &keys);
    QCOMPARE(encrypted.size(), encryptedSize);

    QBuffer input;
    input.setData(encrypted);
    QVERIFY(input.open(QIODevice::ReadOnly));
    QBuffer output;
    QVERIFY(output.open(QIODevice::WriteOnly));
    QVERIFY(CryptoEngine::symmetricDecrypt(&input, &output, aesKey, iv, hmacKey));
    // QBuffer keeps its bytes after it is closed, so the output can be inspected without
    // reopening.
    QCOMPARE(output.data(), plain);
}

void FileEncryptionTest::keysAreDrawnOnlyWhenMissing()
{
    CryptoEngine::FileKeys first;
    CryptoEngine::FileKeys second;
    const QByteArray plain = pattern(1000, 31);
    // All three values are empty, so the engine has to draw each one and report it in the keys.
    // The bytes are kept because the next call overwrites the file.
    const QByteArray firstFile = encryptBytes(m_dir.path(), plain, &first, {}, {}, {});
    encryptBytes(m_dir.path(), plain, &second, {}, {}, {});
    QCOMPARE(first.aesKey.size(), 32);
    QCOMPARE(first.iv.size(), 16);
    QCOMPARE(first.hmacKey.size(), 16);
    // The same plaintext was encrypted twice, so any difference comes from the draw. Two random
    // 16-byte values being equal by chance is too unlikely to matter.
    QVERIFY(first.aesKey != second.aesKey);
    QVERIFY(first.iv != second.iv);
    QVERIFY(first.hmacKey != second.hmacKey);

    QBuffer input;
    input.setData(firstFile);
    QVERIFY(input.open(QIODevice::ReadOnly));
    QBuffer output;
    QVERIFY(output.open(QIODevice::WriteOnly));
    // Shows that the reported keys are the ones really used: nothing else could open the file.
    QVERIFY(CryptoEngine::symmetricDecrypt(&input, &output, first.aesKey, first.iv, first.hmacKey));
    QCOMPARE(output.data(), plain);

    CryptoEngine::FileKeys given;
    // Only the vector is missing. The two given keys must come back unchanged, so each value is
    // decided on its own.
    encryptBytes(m_dir.path(), plain, &given, aesKey, {}, hmacKey);
    QCOMPARE(given.aesKey, aesKey);
    QCOMPARE(given.iv.size(), 16);
    QCOMPARE(given.hmacKey, hmacKey);
}

void FileEncryptionTest::everyOutputKindReceivesThePlaintext_data()
{
    QTest::addColumn<QString>("kind");
    for (const QString &kind : {u"file"_s, u"save file"_s, u"buffer"_s, u"sequential"_s})
        QTest::newRow(qPrintable(kind)) << kind;
}

void FileEncryptionTest::everyOutputKindReceivesThePlaintext()
{
    QFETCH(QString, kind);
    const QByteArray plain = pattern(200000, 41);
    CryptoEngine::FileKeys keys;
    QBuffer input;
    input.setData(encryptBytes(m_dir.path(), plain, &keys));
    QVERIFY(input.open(QIODevice::ReadOnly));

    const QString path = m_dir.filePath(u"kind.dec"_s);
    // The file and save-file rows leave kind.dec behind. Without this removal a later buffer or
    // sequential row would count it and fail the check for zero files.
    QFile::remove(path);
    // Both objects name the same path, but neither touches the disk until opened, and only the
    // chosen one is.
    QFile file(path);
    QSaveFile saveFile(path);
    QBuffer buffer;
    SinkDevice sink;
    // The casts give the branches one common type; pointers to sibling classes do not convert to
    // each other in a conditional expression.
    QIODevice *output = kind == u"file"_s ? static_cast<QIODevice *>(&file)
        : kind == u"save file"_s          ? static_cast<QIODevice *>(&saveFile)
        : kind == u"buffer"_s             ? static_cast<QIODevice *>(&buffer)
                                          : static_cast<QIODevice *>(&sink);
    QVERIFY(output->open(QIODevice::WriteOnly));
    QVERIFY(CryptoEngine::symmetricDecrypt(&input, output, aesKey, iv, hmacKey));
    QVERIFY(!output->isOpen());
    // A QSaveFile's content appears under its path only after commit(), so reading the path in
    // that row also proves that the engine committed it.
    const QByteArray received = kind == u"buffer"_s ? buffer.data()
        : kind == u"sequential"_s                   ? sink.received()
                                                    : readFile(path);
    QVERIFY(received == plain);
    // The wildcard and the Hidden flag also catch temporary files named after the target. One file
    // may remain for the two kinds that write to the path, and none for the others.
    QCOMPARE(QDir(m_dir.path()).entryList({u"kind.dec*"_s}, QDir::Files | QDir::Hidden).size(),
             kind == u"file"_s || kind == u"save file"_s ? 1 : 0);
}

void FileEncryptionTest::sealedFileOpens()
{
    const QByteArray plain = pattern(100000, 51);
    // The oracle gets only the public key from disk, so opening the result depends on the engine's
    // matching private key.
    const QJsonObject sealed = CryptoOracle::ask(
        {{u"op"_s, u"seal"_s},
         {u"public_der"_s, CryptoOracle::hex(readFile(m_dir.filePath(u"userpub.key"_s)))},
         {u"plain"_s, CryptoOracle::hex(plain)}});
    QVERIFY2(!sealed.contains(u"error"_s), qPrintable(sealed[u"error"_s].toString()));
    QVERIFY(writeFile(m_dir.filePath(u"sealed.bin"_s), CryptoOracle::unhex(sealed[u"envelope"_s])));

    QFile input(m_dir.filePath(u"sealed.bin"_s));
    QVERIFY(input.open(QIODevice::ReadOnly));
    QFile output(m_dir.filePath(u"sealed.dec"_s));
    QVERIFY(output.open(QIODevice::WriteOnly));
    QVERIFY(m_engine.asymmetricDecrypt(&input, &output, nullptr));
    QVERIFY(!input.isOpen());
    QVERIFY(!output.isOpen());
    QVERIFY(readFile(output.fileName()) == plain);

    // The same file under a key that did not seal it.
    CryptoEngine other;
    QVERIFY(other.generateKeys());
    QFile again(m_dir.filePath(u"sealed.bin"_s));
    QVERIFY(again.open(QIODevice::ReadOnly));
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    // Started after the setup, so the list compared below holds messages of the refused decryption
    // alone.
    const LogCapture log;
    QVERIFY(!other.asymmetricDecrypt(&again, &buffer, nullptr));
    QVERIFY(!again.isOpen());
    // A refusal must leave the output without a single byte, and the input is closed just as on
    // success.
    QVERIFY(buffer.data().isEmpty());
    QCOMPARE(criticalLines(log), QStringList {u"asymmetricDecrypt Failed to decrypt file!"_s});
}

void FileEncryptionTest::failingDevicesAreReported()
{
    const LogCapture log;
    QFile input(m_plainPath);
    QVERIFY(input.open(QIODevice::ReadOnly));
    // On Linux /dev/full opens normally and fails each write with "no space left", so the error
    // comes during encryption rather than at open().
    QFile full(u"/dev/full"_s);
    QVERIFY(full.open(QIODevice::WriteOnly));
    // An empty set of keys is how symmetricEncrypt() reports failure.
    QVERIFY(CryptoEngine::symmetricEncrypt(&input, &full, aesKey, iv, hmacKey).isEmpty());
    // The log runs through the whole test and gathers lines from each part, so each check looks at
    // the last one.
    QVERIFY(criticalLines(log).last().startsWith(
        u"symmetricEncrypt Failed to write the encrypted file:"_s));

    ShrinkingBuffer changing;
    changing.setData(pattern(1000, 61));
    QVERIFY(changing.open(QIODevice::ReadOnly));
    QFile output(m_dir.filePath(u"changing.enc"_s));
    QVERIFY(output.open(QIODevice::WriteOnly));
    // 1010 bytes are announced and 1000 arrive. The mismatch has to end in failure, as the length
    // field would otherwise promise content that is not there.
    QVERIFY(CryptoEngine::symmetricEncrypt(&changing, &output, aesKey, iv, hmacKey).isEmpty());
    QCOMPARE(criticalLines(log).last(),
             u"symmetricEncrypt The input changed size while it was encrypted"_s);

    CryptoEngine::FileKeys keys;
    QBuffer encrypted;
    encrypted.setData(encryptBytes(m_dir.path(), pattern(100000, 62), &keys));
    QVERIFY(encrypted.open(QIODevice::ReadOnly));
    // The plaintext is 100000 bytes against the 5000 given here. Decryption must report failure,
    // and received() must be empty afterwards.
    SinkDevice small(5000);
    QVERIFY(small.open(QIODevice::WriteOnly));
    QVERIFY(!CryptoEngine::symmetricDecrypt(&encrypted, &small, aesKey, iv, hmacKey));
    QVERIFY(small.received().isEmpty());
    QVERIFY(criticalLines(log).last().startsWith(
        u"symmetricDecrypt Failed to save the decrypted file:"_s));
}

namespace {

// A file this process holds open in the temporary folder (Qt's temporary files may have no
// name there at all); its size and mode, from the open descriptor.
struct OpenTemporary
{
    qint64 size = -1;
    mode_t mode = 0;
};

// Walks the links in /proc/self/fd instead of the folder, which finds files that are open but have
// no name. It sees each open file under the temporary path, so a test's own file left open there
// would be counted as well.
QList<OpenTemporary> openTemporaries()
{
    QList<OpenTemporary> found;
    // Link targets are resolved paths, so the folder has to be canonical to match them. The
    // closing slash keeps /tmp from also matching a sibling such as /tmpdata.
    const QString folder = QDir(QDir::tempPath()).canonicalPath() + QLatin1Char('/');
    // Links to deleted files count as broken: System lists them.
    const QDir descriptors(u"/proc/self/fd"_s);
    for (const QFileInfo &link :
         descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        // stat() on the /proc link reaches the open file itself even when its name is gone. The
        // regular-file test drops directories and other kinds of descriptor.
        struct stat status;
        if (link.symLinkTarget().startsWith(folder)
            && ::stat(QFile::encodeName(link.filePath()).constData(), &status) == 0
            && S_ISREG(status.st_mode))
            found.append({qint64(status.st_size), status.st_mode & 0777});
    }
    return found;
}

// A sink that, at its first write, notes the open temporary files: where a device that is
// neither a file nor a buffer gets its plaintext staged.
class WatchingSink : public SinkDevice
{
public:
    QList<OpenTemporary> staged;

protected:
    qint64 writeData(const char *data, qint64 length) override
    {
        // Only the first write finds nothing received yet. Looking at that moment shows how much
        // was staged before the device got its first byte.
        if (received().isEmpty())
            staged = openTemporaries();
        return SinkDevice::writeData(data, length);
    }
};

} // namespace

// The plaintext for another kind of device waits in a private temporary file, not in memory,
// and the file is gone afterwards whether the content verified or not.
void FileEncryptionTest::otherDevicesAreStagedOnDisk()
{
    const QByteArray plain = pattern(3 * 1024 * 1024 + 7, 71);
    CryptoEngine::FileKeys keys;
    const QByteArray encrypted = encryptBytes(m_dir.path(), plain, &keys);
    // Starting from none open, whatever the sink notes later must come from the decryption.
    QVERIFY(openTemporaries().isEmpty());
    const QStringList before = QDir(QDir::tempPath()).entryList(QDir::Files | QDir::Hidden);

    QBuffer input;
    input.setData(encrypted);
    QVERIFY(input.open(QIODevice::ReadOnly));
    WatchingSink sink;
    QVERIFY(sink.open(QIODevice::WriteOnly));
    QVERIFY(CryptoEngine::symmetricDecrypt(&input, &sink, aesKey, iv, hmacKey));
    QVERIFY(sink.received() == plain);
    // One file of the full 3145735 bytes at the first write means that the whole plaintext was on
    // disk before any of it was passed on.
    QCOMPARE(sink.staged.size(), 1);
    QCOMPARE(sink.staged.first().size, qint64(plain.size()));
    QCOMPARE(sink.staged.first().mode, mode_t(0600));
    QVERIFY(openTemporaries().isEmpty());
    QCOMPARE(QDir(QDir::tempPath()).entryList(QDir::Files | QDir::Hidden), before);

    QByteArray damaged = encrypted;
    // Flips one bit in the middle of the body. Neither the file's length nor the padding at its
    // end changes, so the HMAC is what exposes the damage.
    damaged[damaged.size() / 2] = char(damaged.at(damaged.size() / 2) ^ 1);
    QBuffer badInput;
    badInput.setData(damaged);
    QVERIFY(badInput.open(QIODevice::ReadOnly));
    WatchingSink refused;
    QVERIFY(refused.open(QIODevice::WriteOnly));
    const LogCapture log;
    QVERIFY(!CryptoEngine::symmetricDecrypt(&badInput, &refused, aesKey, iv, hmacKey));
    // The content is verified before the first write to the device, so a damaged file delivers
    // nothing, not even its intact first half.
    QVERIFY(refused.received().isEmpty());
    QVERIFY(openTemporaries().isEmpty());
    QCOMPARE(QDir(QDir::tempPath()).entryList(QDir::Files | QDir::Hidden), before);
}

// The class is declared in a .cpp file, so moc's output for it has to be included here, after the
// declaration.
VORLANE_TEST_MAIN(FileEncryptionTest)
#include "FileEncryptionTest.moc"
