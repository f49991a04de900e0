// Reading the data blocks of a main device's key files: blocks written by the crypto layer's
// writer (an implementation of its own) and by hand, read back one after another, and the
// ways a block is refused, with a file too short told apart from one that does not open.
#include "sync/KeyFileBlock.h"
#include "crypto/module/AesCbc.h"
#include "crypto/module/DataBlock.h"
#include "support/PythonScript.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QTest>

using vorlane::BlockOutcome;

Q_DECLARE_METATYPE(BlockOutcome)

namespace {

const QByteArray kKey = QByteArray(32, 'k');
const QByteArray kHmacKey = QByteArray(32, 'h');

const unsigned char *raw(const QByteArray &data)
{
    return reinterpret_cast<const unsigned char *>(data.constData());
}

QByteArray block(const QByteArray &body, const QByteArray &hmacKey = kHmacKey)
{
    QByteArray out(int(vorlane::DataBlock::blockSize(quint64(body.size()))), '\0');
    const qint64 written = vorlane::DataBlock::write(raw(body), quint64(body.size()), raw(kKey),
                                                     vorlane::DataBlock::fixedIv, raw(hmacKey),
                                                     reinterpret_cast<unsigned char *>(out.data()));
    return written < 0 ? QByteArray() : out;
}

// One AES-256-CBC piece under the fixed IV, for blocks the writer would not make.
QByteArray piece(const QByteArray &plain)
{
    QByteArray out(int(vorlane::paddedSize(quint64(plain.size()))), '\0');
    CryptoModule::aesCbcEncrypt(raw(plain), quint64(plain.size()), raw(kKey),
                                vorlane::DataBlock::fixedIv,
                                reinterpret_cast<unsigned char *>(out.data()));
    return out;
}

QByteArray lengthField(quint64 length)
{
    QByteArray field(8, '\0');
    vorlane::DataBlock::writeLengthField(length, reinterpret_cast<unsigned char *>(field.data()));
    return field;
}

} // namespace

class KeyFileBlockTest : public QObject
{
    Q_OBJECT

private slots:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QByteArray>("expected");
        QTest::addColumn<BlockOutcome>("outcome");
        QTest::addColumn<qint64>("position"); // where the device is left

        const QByteArray body = "the private key bytes";
        const QByteArray whole = block(body);
        QTest::newRow("one block") << whole << body << BlockOutcome::Read << qint64(whole.size());
        // A multiple of 16 takes a whole block of padding: 16 + 48 + 48 bytes.
        const QByteArray sixteenFold(32, 'x');
        QTest::newRow("body of 32 bytes")
            << block(sixteenFold) << sixteenFold << BlockOutcome::Read << qint64(16 + 48 + 48);
        QTest::newRow("block followed by more")
            << whole + block("next") << body << BlockOutcome::Read << qint64(whole.size());
        QTest::newRow("digest under another key")
            << block(body, QByteArray(32, 'z')) << QByteArray() << BlockOutcome::Refused
            << qint64(whole.size());
        // The first piece names no 8-byte length: nothing after it is read.
        QTest::newRow("length piece of 5 bytes")
            << piece("12345") + QByteArray(200, 'a') << QByteArray() << BlockOutcome::Refused
            << qint64(16);
        QTest::newRow("length piece garbage") << QByteArray(16, 'g') + whole.mid(16) << QByteArray()
                                              << BlockOutcome::Refused << qint64(16);
        QTest::newRow("empty file")
            << QByteArray() << QByteArray() << BlockOutcome::ShortFile << qint64(0);
        QTest::newRow("cut in the body")
            << whole.left(30) << QByteArray() << BlockOutcome::ShortFile << qint64(16);
        QTest::newRow("cut in the digest") << whole.left(whole.size() - 1) << QByteArray()
                                           << BlockOutcome::ShortFile << qint64(16);
        // A length far beyond the file is refused before anything is allocated for it.
        QTest::newRow("length beyond the file")
            << piece(lengthField(quint64(1) << 40)) + QByteArray(64, 'a') << QByteArray()
            << BlockOutcome::ShortFile << qint64(16);
        QTest::newRow("length beyond any block")
            << piece(lengthField(~quint64(0))) + QByteArray(64, 'a') << QByteArray()
            << BlockOutcome::ShortFile << qint64(16);
    }

    void reading()
    {
        QFETCH(QByteArray, file);
        QFETCH(QByteArray, expected);
        QFETCH(BlockOutcome, outcome);
        QFETCH(qint64, position);
        QBuffer device(&file);
        QVERIFY(device.open(QIODevice::ReadOnly));
        BlockOutcome got = BlockOutcome::Read;
        QCOMPARE(vorlane::data_decrypt(&device, kKey, kHmacKey, &got), expected);
        QCOMPARE(got, outcome);
        QCOMPARE(device.pos(), position);
    }

    void blocksInTurn()
    {
        QByteArray file = block("first") + block(QByteArray(16, 's')) + block("third");
        QBuffer device(&file);
        QVERIFY(device.open(QIODevice::ReadOnly));
        QCOMPARE(vorlane::data_decrypt(&device, kKey, kHmacKey), QByteArray("first"));
        QCOMPARE(vorlane::data_decrypt(&device, kKey, kHmacKey), QByteArray(16, 's'));
        QCOMPARE(vorlane::data_decrypt(&device, kKey, kHmacKey), QByteArray("third"));
        BlockOutcome outcome = BlockOutcome::Read;
        QVERIFY(vorlane::data_decrypt(&device, kKey, kHmacKey, &outcome).isEmpty());
        QCOMPARE(outcome, BlockOutcome::ShortFile);
    }

    // The password key against Python's PBKDF2, over every UTF-8 byte of the password.
    void passwordKey_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("ascii") << QStringLiteral("correct horse");
        QTest::newRow("pin") << QStringLiteral("1234");
        QTest::newRow("beyond ascii") << QStringLiteral("p\u00e4ssw\u00f6rd \u2713 \U0001F511");
        QTest::newRow("empty") << QString();
    }

    void passwordKey()
    {
        QFETCH(QString, password);
        const PythonScript::Result oracle = PythonScript::run(
            {QStringLiteral("-c"),
             QStringLiteral("import hashlib,sys;"
                            "print(hashlib.pbkdf2_hmac('sha256',sys.stdin.buffer.read(),b'',"
                            "4000,32).hex())")},
            password.toUtf8());
        QVERIFY2(oracle.ok, qPrintable(oracle.error));
        QCOMPARE(vorlane::KeyFileBlock::passwordKey(password).toHex(), oracle.output.trimmed());
    }
};

VORLANE_TEST_MAIN(KeyFileBlockTest)
#include "KeyFileBlockTest.moc"
