// The device that decrypts an encrypted file as it is read: files made by the independent
// oracle read back whole and from any position (block edges, the last partial block, the end),
// and files that do not authenticate, are cut short or go on past their HMAC never open, nor
// decrypt into a buffer or a file.
#include "crypto/engine/DecryptingFileDevice.h"

#include "crypto/engine/FileCipher.h"

#include "support/CryptoOracle.h"
#include "support/TestBytes.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using vorlane::DecryptingFileDevice;
using vorlane::FileKeys;

using namespace Qt::StringLiterals;

namespace {

// The HMAC key and the IV are both 16 bytes long but have different seeds, so a reader that mixed
// them up would not match the oracle's file.
const FileKeys kKeys {TestBytes::pattern(32, 1), TestBytes::pattern(16, 2),
                      TestBytes::pattern(16, 3)};

// The encrypted file of plain under kKeys, as the oracle writes it.
QByteArray oracleFile(const QByteArray &plain)
{
    // Here the oracle is given an IV, unlike in the data block test, because the IV of a file is
    // part of its keys.
    const QJsonObject answer = CryptoOracle::ask({{u"op"_s, u"data_block"_s},
                                                  {u"key"_s, CryptoOracle::hex(kKeys.aesKey)},
                                                  {u"hmac_key"_s, CryptoOracle::hex(kKeys.hmacKey)},
                                                  {u"iv"_s, CryptoOracle::hex(kKeys.iv)},
                                                  {u"plain"_s, CryptoOracle::hex(plain)}});
    return CryptoOracle::unhex(answer.value(u"block"_s));
}

} // namespace

// init gives every test a fresh directory and path; the tests put an oracle file there and open it
// through the device. Nothing written by the project's own encryption is involved, so the device
// is measured against the oracle alone.
class DecryptingDeviceTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Qt Test calls init before each data row as well as each function. Replacing the pointer
        // destroys the previous QTemporaryDir, which removes its directory, so no file is left
        // over from an earlier row. The "no file" row depends on that.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath(QStringLiteral("file.encrypt"));
    }

    void readsWholeFile_data()
    {
        QTest::addColumn<int>("size");
        // The sizes lie around the 16-byte block: 15, 16 and 17 about one boundary, 4096 an exact
        // multiple, and 300001 leaves a single byte after 18750 full blocks.
        for (int size : {0, 1, 15, 16, 17, 4096, 300001})
            QTest::addRow("%d bytes", size) << size;
    }

    void readsWholeFile()
    {
        QFETCH(int, size);
        const QByteArray plain = TestBytes::pattern(size, quint32(size));
        QVERIFY(writeFile(m_path, oracleFile(plain)));
        DecryptingFileDevice device(m_path, kKeys);
        QVERIFY(device.open(QIODevice::ReadOnly));
        QVERIFY(!device.isSequential());
        // The device reports the plaintext's size, not that of the larger encrypted file.
        QCOMPARE(device.size(), qint64(size));
        // Odd read sizes, so that reads start and end inside blocks.
        QByteArray read;
        while (!device.atEnd()) {
            // 777 is 48 blocks and 9 bytes, so the second read starts 9 bytes into a block and
            // later ones start at other offsets.
            const QByteArray piece = device.read(777);
            // An empty piece while atEnd is still false would keep the loop running for ever. With
            // size 0 the loop is not entered at all.
            QVERIFY(!piece.isEmpty());
            read += piece;
        }
        QCOMPARE(read, plain);
    }

    void seeksLandWhereAsked_data()
    {
        QTest::addColumn<qint64>("position");
        QTest::addColumn<qint64>("length");
        QTest::newRow("start") << qint64(0) << qint64(10);
        QTest::newRow("inside the first block") << qint64(5) << qint64(3);
        // Position 15 makes the read cross into the second block after one byte.
        QTest::newRow("last byte of a block") << qint64(15) << qint64(2);
        QTest::newRow("first byte of a block") << qint64(16) << qint64(16);
        // 12345 is 9 bytes into the block that starts at 12336, and the read ends inside another
        // block far behind it.
        QTest::newRow("across many blocks") << qint64(12345) << qint64(70000);
        // 99990 is 6 bytes into the block at 99984, and just 10 of the bytes asked for remain.
        QTest::newRow("the last partial block") << qint64(99990) << qint64(100);
        QTest::newRow("the last byte") << qint64(99999) << qint64(1);
        // Seeking to the size itself is allowed and reads nothing; one byte further is refused at
        // the end of the test.
        QTest::newRow("the end") << qint64(100000) << qint64(0);
    }

    void seeksLandWhereAsked()
    {
        QFETCH(qint64, position);
        QFETCH(qint64, length);
        const QByteArray plain = TestBytes::pattern(100000, 7);
        QVERIFY(writeFile(m_path, oracleFile(plain)));
        DecryptingFileDevice device(m_path, kKeys);
        QVERIFY(device.open(QIODevice::ReadOnly));
        // Leaves the position at 50000, so that the rows seek backwards (5, 12345) as well as
        // forwards (99990).
        device.read(50000); // somewhere else first
        QVERIFY(device.seek(position));
        QCOMPARE(device.pos(), position);
        // Ten bytes more than the row's length are requested. Near the end the read must stop at
        // the last byte, as mid does: from 99999 a request for 11 bytes gives 1.
        QCOMPARE(device.read(length + 10), plain.mid(position, length + 10));
        // And back again.
        QVERIFY(device.seek(1));
        QCOMPARE(device.read(4), plain.mid(1, 4));
        QVERIFY(!device.seek(plain.size() + 1));
        QVERIFY(!device.seek(-1));
    }

    // The strings pick the branch in the test below and have to match it exactly; one that matches
    // none would leave the file and the keys intact.
    void refusesFilesThatDoNotAuthenticate_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("content byte changed") << QStringLiteral("content");
        QTest::newRow("last byte changed") << QStringLiteral("mac");
        QTest::newRow("cut short") << QStringLiteral("truncated");
        QTest::newRow("one byte more") << QStringLiteral("longer");
        QTest::newRow("wrong HMAC key") << QStringLiteral("hmac key");
        QTest::newRow("wrong AES key") << QStringLiteral("aes key");
        QTest::newRow("keys too short") << QStringLiteral("short keys");
        QTest::newRow("no file") << QStringLiteral("missing");
    }

    void refusesFilesThatDoNotAuthenticate()
    {
        QFETCH(QString, fault);
        QByteArray file = oracleFile(TestBytes::pattern(5000, 9));
        // A copy, so that a damaged key stays within its row.
        FileKeys keys = kKeys;
        if (fault == QLatin1String("content"))
            file[2000] = char(file[2000] ^ 1);
        else if (fault == QLatin1String("mac"))
            file[file.size() - 1] = char(file[file.size() - 1] ^ 1);
        else if (fault == QLatin1String("truncated"))
            file.chop(20);
        else if (fault == QLatin1String("longer"))
            file.append('x');
        else if (fault == QLatin1String("hmac key"))
            keys.hmacKey = TestBytes::pattern(16, 4);
        else if (fault == QLatin1String("aes key"))
            keys.aesKey = TestBytes::pattern(32, 5);
        else if (fault == QLatin1String("short keys"))
            keys.aesKey.chop(1);
        if (fault != QLatin1String("missing"))
            QVERIFY(writeFile(m_path, file));

        DecryptingFileDevice device(m_path, keys);
        QVERIFY(!device.open(QIODevice::ReadOnly));
        // A refused open has to leave the device closed, with no size and no bytes to read.
        QVERIFY(!device.isOpen());
        QCOMPARE(device.size(), qint64(0));
        QVERIFY(device.read(100).isEmpty());

        // The whole-file decryption refuses the same files, into memory and into a file.
        QFile source(m_path);
        QBuffer buffer;
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        // For the missing file the open fails and decrypt is not called; the other rows do reach
        // it. Either way the buffer must stay empty, so no plaintext may be written before the
        // file is found to be authentic.
        QVERIFY(!(
            source.open(QIODevice::ReadOnly)
            && vorlane::FileCipher::decrypt(&source, &buffer, keys.aesKey, keys.iv, keys.hmacKey)));
        QVERIFY(buffer.data().isEmpty());
        // QFile refuses to open twice. Without this close the second open would fail and the check
        // below would pass without decrypt being run.
        source.close();
        const QString plainPath = m_dir->filePath(QStringLiteral("plain"));
        QFile plain(plainPath);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        QVERIFY(!(
            source.open(QIODevice::ReadOnly)
            && vorlane::FileCipher::decrypt(&source, &plain, keys.aesKey, keys.iv, keys.hmacKey)));
        // Closing flushes what QFile may still hold, so that readFile sees every byte that decrypt
        // could have written.
        plain.close();
        QCOMPARE(readFile(plainPath), QByteArray());
    }

    void isReadOnly()
    {
        QVERIFY(writeFile(m_path, oracleFile("abc")));
        DecryptingFileDevice device(m_path, kKeys);
        // The same device is used for all three opens, which also shows that a refused mode does
        // not stop a later read-only open.
        QVERIFY(!device.open(QIODevice::ReadWrite));
        QVERIFY(!device.open(QIODevice::WriteOnly));
        QVERIFY(device.open(QIODevice::ReadOnly));
        QCOMPARE(device.write("x"), qint64(-1));
        QCOMPARE(device.readAll(), QByteArray("abc"));
        QCOMPARE(readFile(m_path), oracleFile("abc")); // the file is untouched
    }

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

VORLANE_TEST_MAIN(DecryptingDeviceTest)
#include "DecryptingDeviceTest.moc"
