// Bad input to every reader: data blocks, encrypted files and RSA envelopes that are truncated,
// extended, changed, under the wrong or a too short key, with a length field larger than the
// data, or random. Each fails with a critical line, hands out no buffer and leaves no partial
// plaintext in any output. Valid inputs are made by python3-cryptography.

#include "support/CriticalLines.h"
#include "support/CryptoOracle.h"
#include "support/SinkDevice.h"
#include "support/TestBytes.h"

#include "crypto/engine/CryptoEngine.h"
#include "crypto/module/DataBlock.h"
#include "crypto/module/RsaEnvelope.h"
#include "crypto/signaling/SignalingEncryption.h"
#include "support/TestFiles.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

using namespace TestBytes;
using namespace Qt::StringLiterals;
using vorlane::CryptoEngine;

namespace {

// The session key doubles as the data block's AES key (first 32 bytes) and HMAC key (first 16).
const QByteArray badSessionKey = pattern(40, 1);
// Distinct from badSessionKey, so that m_otherEngine and the "wrong key" row get key bytes that
// are well formed and still do not match the blocks.
const QByteArray otherSessionKey = pattern(40, 2);
// Initialised in order of definition within this file, so badSessionKey must stay above this line
// and the next. The two keys overlap: bytes 0 to 15 serve both, bytes 16 to 31 only AES, and the
// last 8 of the 40 bytes neither.
const QByteArray sessionAesKey = badSessionKey.left(32);
const QByteArray sessionHmacKey = badSessionKey.left(16);
const QByteArray fileKey = pattern(32, 3);
const QByteArray fileIv = pattern(16, 4);
const QByteArray fileHmacKey = pattern(16, 5);

QJsonObject badInputRequest(const QString &op, const QJsonObject &fields)
{
    QJsonObject object = fields;
    object.insert(u"op"_s, op);
    return object;
}

// Takes the bytes by value, so the caller's valid sample stays intact for later rows. The XOR
// switches one bit and so always changes the byte, for example 0x41 to 0x51. The position must lie
// within the array.
QByteArray flipped(QByteArray bytes, qsizetype at)
{
    bytes[at] = char(bytes[at] ^ 0x10);
    return bytes;
}

} // namespace

// Qt Test runs initTestCase first, and each _data slot just before the test of the same name,
// which then runs once per row. The rows can therefore be cut from the samples that initTestCase
// stores in the members.
class CryptoBadInputTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dataBlocks_data();
    void dataBlocks();
    void encryptedFiles_data();
    void encryptedFiles();
    void envelopes_data();
    void envelopes();
    void filesWithKeysTooShortAreNotWritten();

private:
    void installSessionKey(CryptoEngine &engine, const QByteArray &key);

    QTemporaryDir m_dir;
    // Both engines hold the same RSA key pair but different session keys: badSessionKey here,
    // otherSessionKey in m_otherEngine. A block that m_otherEngine refuses is thus refused because
    // of its session key alone.
    CryptoEngine m_engine;
    CryptoEngine m_otherEngine;
    QByteArray m_ownPublic;
    QByteArray m_block;
    QByteArray m_blockWrongMac;
    QByteArray m_blockLongLength;
    QByteArray m_blockHugeLength;
    QByteArray m_file;
    QByteArray m_fileLongLength;
    QByteArray m_envelope;
    QByteArray m_foreignEnvelope;
    // Maps a plain session key to the oracle's answer that carries it wrapped for m_ownPublic.
    QHash<QByteArray, QJsonObject> m_material;
};

// The key must already be in m_material, since value() gives an empty object for an unknown one
// and the engine would be handed empty fields. The result of decryptKeyAndIv is not looked at
// here; for m_engine the last check of initTestCase shows that the key arrived.
void CryptoBadInputTest::installSessionKey(CryptoEngine &engine, const QByteArray &key)
{
    const QJsonObject material = m_material.value(key);
    engine.decryptKeyAndIv(CryptoOracle::unhex(material[u"encrypted"_s]),
                           CryptoOracle::unhex(material[u"wrapped_key"_s]),
                           CryptoOracle::unhex(material[u"iv"_s]));
}

void CryptoBadInputTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_engine.generateKeys());
    QVERIFY(m_engine.saveKeys(m_dir.filePath(u"user.key"_s), m_dir.filePath(u"userpub.key"_s)));
    // Loads the pair just saved, so saveKeys has to come first. Sharing the pair lets one public
    // key wrap the session keys of both engines.
    QVERIFY(
        m_otherEngine.loadKeys(m_dir.filePath(u"user.key"_s), m_dir.filePath(u"userpub.key"_s)));
    m_ownPublic = readFile(m_dir.filePath(u"userpub.key"_s));

    const QString key = CryptoOracle::hex(sessionAesKey);
    const QString macKey = CryptoOracle::hex(sessionHmacKey);
    const QString plain = CryptoOracle::hex(pattern(100, 6));
    const QString filePlain = CryptoOracle::hex(pattern(200000, 7));
    const QJsonObject fileKeys {{u"key"_s, CryptoOracle::hex(fileKey)},
                                {u"iv"_s, CryptoOracle::hex(fileIv)},
                                {u"hmac_key"_s, CryptoOracle::hex(fileHmacKey)}};
    // Starts from the file keys and lays the extra fields over them, so an extra field with the
    // same name would win.
    auto fileRequest = [&](const QJsonObject &extra) {
        QJsonObject fields = fileKeys;
        for (auto field = extra.begin(); field != extra.end(); ++field)
            fields.insert(field.key(), field.value());
        return badInputRequest(u"data_block"_s, fields);
    };
    QString error;
    // Runs on its own before the main batch, because the second seal request needs the public key
    // it returns.
    const QJsonArray keys = CryptoOracle::run({badInputRequest(u"keygen"_s, {})}, &error);
    QVERIFY2(!keys.isEmpty(), qPrintable(error));
    // The answers are read below by position, 0 to 9, in the order of these requests. A request
    // added in the middle shifts every index after it. The length fields travel as strings because
    // 18446744073709551615, which is 2^64 - 1, fits neither a JSON double exactly nor a signed
    // 64-bit integer.
    const QJsonArray answers = CryptoOracle::run(
        {badInputRequest(u"data_block"_s,
                         {{u"key"_s, key}, {u"hmac_key"_s, macKey}, {u"plain"_s, plain}}),
         badInputRequest(u"data_block"_s,
                         {{u"key"_s, key},
                          {u"hmac_key"_s, macKey},
                          {u"plain"_s, plain},
                          {u"mac"_s, CryptoOracle::hex(pattern(32, 8))}}),
         badInputRequest(u"data_block"_s,
                         {{u"key"_s, key},
                          {u"hmac_key"_s, macKey},
                          {u"plain"_s, plain},
                          {u"length_field"_s, u"1000"_s}}),
         badInputRequest(u"data_block"_s,
                         {{u"key"_s, key},
                          {u"hmac_key"_s, macKey},
                          {u"plain"_s, plain},
                          {u"length_field"_s, u"18446744073709551615"_s}}),
         fileRequest({{u"plain"_s, filePlain}}),
         fileRequest(
             {{u"plain"_s, CryptoOracle::hex(pattern(100, 9))}, {u"length_field"_s, u"1000000"_s}}),
         badInputRequest(u"seal"_s,
                         {{u"public_der"_s, CryptoOracle::hex(m_ownPublic)}, {u"plain"_s, plain}}),
         badInputRequest(u"seal"_s,
                         {{u"public_der"_s, keys[0][u"public_der"_s]}, {u"plain"_s, plain}}),
         badInputRequest(u"wrap_key_material"_s,
                         {{u"public_der"_s, CryptoOracle::hex(m_ownPublic)},
                          {u"plain"_s, CryptoOracle::hex(badSessionKey)}}),
         badInputRequest(u"wrap_key_material"_s,
                         {{u"public_der"_s, CryptoOracle::hex(m_ownPublic)},
                          {u"plain"_s, CryptoOracle::hex(otherSessionKey)}})},
        &error);
    QVERIFY2(!answers.isEmpty(), qPrintable(error));
    m_block = CryptoOracle::unhex(answers[0][u"block"_s]);
    m_blockWrongMac = CryptoOracle::unhex(answers[1][u"block"_s]);
    m_blockLongLength = CryptoOracle::unhex(answers[2][u"block"_s]);
    m_blockHugeLength = CryptoOracle::unhex(answers[3][u"block"_s]);
    m_file = CryptoOracle::unhex(answers[4][u"block"_s]);
    m_fileLongLength = CryptoOracle::unhex(answers[5][u"block"_s]);
    m_envelope = CryptoOracle::unhex(answers[6][u"envelope"_s]);
    m_foreignEnvelope = CryptoOracle::unhex(answers[7][u"envelope"_s]);
    // Has to be filled before installSessionKey is called, which looks the material up here.
    m_material.insert(badSessionKey, answers[8].toObject());
    m_material.insert(otherSessionKey, answers[9].toObject());
    installSessionKey(m_engine, badSessionKey);
    installSessionKey(m_otherEngine, otherSessionKey);
    // The counterpart to all the failing rows: the untouched block does decrypt, so a row made
    // from it fails because of its change and not because of a bad sample or session key.
    QCOMPARE(m_engine.decrypt(m_block), pattern(100, 6));
}

void CryptoBadInputTest::dataBlocks_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<bool>("wrongKey");
    QTest::newRow("one byte short") << m_block.chopped(1) << false;
    // The MAC piece takes the last 48 bytes, so this row removes it completely and leaves the rest
    // untouched.
    QTest::newRow("length and body only") << m_block.chopped(48) << false;
    QTest::newRow("17 bytes") << m_block.left(17) << false;
    QTest::newRow("16 bytes") << m_block.left(16) << false;
    QTest::newRow("1 byte") << m_block.left(1) << false;
    QTest::newRow("empty") << QByteArray() << false;
    // Adds exactly 16 bytes, so a size that was a multiple of 16 stays one and a check of the
    // alignment alone would not notice.
    QTest::newRow("a block too many") << m_block + QByteArray(16, '\0') << false;
    // The request differs from that of m_block only in its given MAC, so the encryption itself is
    // intact and just the comparison can fail.
    QTest::newRow("wrong MAC") << m_blockWrongMac << false;
    QTest::newRow("body changed") << flipped(m_block, 40) << false;
    // Lands 8 bytes into the 48-byte MAC piece, while the next row changes its very last byte.
    QTest::newRow("MAC piece changed") << flipped(m_block, m_block.size() - 40) << false;
    QTest::newRow("MAC padding changed") << flipped(m_block, m_block.size() - 1) << false;
    QTest::newRow("length field larger than the data") << m_blockLongLength << false;
    // With a length of 2^64 - 1, adding even 1 wraps to 0 in unsigned 64-bit arithmetic, and a
    // cast to a signed type gives -1. A bounds check that adds to the length first would be
    // misled.
    QTest::newRow("length field at its maximum") << m_blockHugeLength << false;
    QTest::newRow("wrong key") << m_block << true;
    QTest::newRow("random bytes") << pattern(176, 10) << false;
    QTest::newRow("random kilobytes") << pattern(4096, 11) << false;
}

void CryptoBadInputTest::dataBlocks()
{
    QFETCH(QByteArray, block);
    QFETCH(bool, wrongKey);
    // The block stays the valid one in the wrong key row; only the keys change, in step with the
    // engine chosen further down.
    const QByteArray key = wrongKey ? otherSessionKey.left(32) : sessionAesKey;
    const QByteArray macKey = wrongKey ? otherSessionKey.left(16) : sessionHmacKey;

    // The pointer starts with its own address, merely as a value that is not null. It is never
    // read through; finding it null afterwards proves that the failing call cleared it.
    unsigned char *plain = reinterpret_cast<unsigned char *>(&plain);
    QCOMPARE(CryptoModule::symmetricDecrypt(raw(block), quint64(block.size()), raw(key), nullptr,
                                            raw(macKey), &plain),
             qint64(-1));
    QVERIFY(!plain);

    // Starts after the first call, so the critical lines checked below come from data_decrypt and
    // the engine.
    const LogCapture log;
    // The first call left the pointer null, so it needs a new non-null value or the next check
    // would prove nothing.
    plain = reinterpret_cast<unsigned char *>(&plain);
    QCOMPARE(SignalingEncryption::data_decrypt(raw(block), int(block.size()), raw(key),
                                               vorlane::DataBlock::fixedIv, raw(macKey), &plain),
             -1);
    QVERIFY(!plain);
    QVERIFY(!criticalLines(log).isEmpty());

    const CryptoEngine &engine = wrongKey ? m_otherEngine : m_engine;
    QVERIFY(engine.decrypt(block).isEmpty());
    // The engine's own line has to be the last one, after whatever the layers beneath it wrote.
    QCOMPARE(criticalLines(log).last(), u"decrypt data_decrypt error"_s);
}

void CryptoBadInputTest::encryptedFiles_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QByteArray>("iv");
    QTest::addColumn<QByteArray>("macKey");
    QTest::addColumn<QString>("line");
    // Start of the 48-byte HMAC piece: bodyEnd - 1 is the last byte of the body and bodyEnd + 3
    // lies within the HMAC.
    const qsizetype bodyEnd = m_file.size() - 48;
    // Empty on purpose: in rows with it the test asks for some critical line but does not fix
    // which check reports first.
    const QString anyLine;
    QTest::newRow("15 bytes") << m_file.left(15) << fileKey << fileIv << fileHmacKey
                              << u"symmetricDecrypt Encrypted file is too short"_s;
    QTest::newRow("empty") << QByteArray() << fileKey << fileIv << fileHmacKey
                           << u"symmetricDecrypt Encrypted file is too short"_s;
    QTest::newRow("wrong key") << m_file << pattern(32, 12) << fileIv << fileHmacKey
                               << u"symmetricDecrypt Decryption failed"_s;
    QTest::newRow("wrong IV") << m_file << fileKey << pattern(16, 13) << fileHmacKey << anyLine;
    QTest::newRow("other HMAC key") << m_file << fileKey << fileIv << pattern(16, 14)
                                    << u"symmetricDecrypt HMAC verification failed"_s;
    QTest::newRow("cut inside the body")
        << m_file.left(100000) << fileKey << fileIv << fileHmacKey
        << u"symmetricDecrypt Encrypted file ends inside its content"_s;
    QTest::newRow("without its HMAC") << m_file.left(bodyEnd) << fileKey << fileIv << fileHmacKey
                                      << u"symmetricDecrypt Encrypted file ends before its HMAC"_s;
    // 47 of the 48 bytes are still there, and the failure is reported just as when all are
    // missing.
    QTest::newRow("HMAC cut short") << m_file.chopped(1) << fileKey << fileIv << fileHmacKey
                                    << u"symmetricDecrypt Encrypted file ends before its HMAC"_s;
    QTest::newRow("HMAC changed") << flipped(m_file, bodyEnd + 3) << fileKey << fileIv
                                  << fileHmacKey << u"symmetricDecrypt HMAC verification failed"_s;
    QTest::newRow("last body byte changed")
        << flipped(m_file, bodyEnd - 1) << fileKey << fileIv << fileHmacKey << anyLine;
    // The field claims 1000000 bytes while the content was made from 100.
    QTest::newRow("length field larger than the data")
        << m_fileLongLength << fileKey << fileIv << fileHmacKey
        << u"symmetricDecrypt Encrypted file ends inside its content"_s;
    // This row and the next two each cut one byte from a single key, 31 for 32 or 15 for 16, with
    // the file intact. They pin the exact minimum lengths.
    QTest::newRow("AES key too short")
        << m_file << fileKey.left(31) << fileIv << fileHmacKey
        << u"symmetricDecrypt A key is shorter than the format needs"_s;
    QTest::newRow("IV too short") << m_file << fileKey << fileIv.left(15) << fileHmacKey
                                  << u"symmetricDecrypt A key is shorter than the format needs"_s;
    QTest::newRow("HMAC key too short")
        << m_file << fileKey << fileIv << fileHmacKey.left(15)
        << u"symmetricDecrypt A key is shorter than the format needs"_s;
    QTest::newRow("random bytes") << pattern(200000, 15) << fileKey << fileIv << fileHmacKey
                                  << anyLine;
}

void CryptoBadInputTest::encryptedFiles()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, key);
    QFETCH(QByteArray, iv);
    QFETCH(QByteArray, macKey);
    QFETCH(QString, line);
    const QString folder = m_dir.filePath(u"outputs"_s);
    // Every row uses the same folder, so leftovers of an earlier row would spoil the file count at
    // the end of the loop.
    QDir(folder).removeRecursively();
    QVERIFY(QDir().mkpath(folder));

    // The four kinds of output differ in how written data can be taken back: a plain file can be
    // truncated, a save file cancelled, a buffer cleared, whereas a sequential device keeps what
    // it has received. The same result is asked of each.
    for (const QString &kind : {u"file"_s, u"save file"_s, u"buffer"_s, u"sequential"_s}) {
        const QString path = folder + u"/plain"_s;
        QFile plainFile(path);
        QSaveFile saveFile(path);
        QBuffer buffer;
        SinkDevice sink;
        QIODevice *output = kind == u"file"_s ? static_cast<QIODevice *>(&plainFile)
            : kind == u"save file"_s          ? static_cast<QIODevice *>(&saveFile)
            : kind == u"buffer"_s             ? static_cast<QIODevice *>(&buffer)
                                              : static_cast<QIODevice *>(&sink);
        QVERIFY(output->open(QIODevice::WriteOnly));
        QBuffer input;
        input.setData(file);
        QVERIFY(input.open(QIODevice::ReadOnly));

        // A new capture for each kind, so that first() below is the first line of this call and
        // not of an earlier one.
        const LogCapture log;
        QVERIFY2(!CryptoEngine::symmetricDecrypt(&input, output, key, iv, macKey),
                 qPrintable(kind));
        QVERIFY(!criticalLines(log).isEmpty());
        if (!line.isEmpty())
            QCOMPARE(criticalLines(log).first(), line);
        QVERIFY(buffer.data().isEmpty());
        QVERIFY(sink.received().isEmpty());
        if (kind == u"save file"_s) {
            // QSaveFile refuses to commit only after cancelWriting() or an error, so the failed
            // decryption itself must have left it in that state. Otherwise commit() would put the
            // file in place.
            QVERIFY(!saveFile.commit());
            QVERIFY(!QFileInfo::exists(path));
        } else if (kind == u"file"_s) {
            // Opening for writing already created the file, so it remains, but with no content.
            QVERIFY(QFileInfo::exists(path));
            QCOMPARE(readFile(path), QByteArray());
        }
        // No staging file is left behind.
        QVERIFY(QDir(folder).entryList(QDir::Files | QDir::Hidden).size() <= 1);
        // The next kind uses the same path. Without this the file left by the first kind would
        // fail the save file's check that nothing exists there.
        QFile::remove(path);
    }
}

void CryptoBadInputTest::envelopes_data()
{
    QTest::addColumn<QByteArray>("envelope");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("271 bytes") << m_envelope.left(271);
    // One byte more than the row before and still nothing after the header, so the two rows cover
    // both sides of the 272-byte limit.
    QTest::newRow("header only") << m_envelope.left(272);
    // A well-formed envelope, sealed for the key pair from the oracle's keygen, to which m_engine
    // has no private key.
    QTest::newRow("sealed for another key") << m_foreignEnvelope;
    QTest::newRow("wrapped key changed") << flipped(m_envelope, 7);
    QTest::newRow("random bytes") << pattern(400, 16);
}

void CryptoBadInputTest::envelopes()
{
    QFETCH(QByteArray, envelope);
    const LogCapture log;
    QVERIFY(m_engine.rsaUnpackAndDecrypt(envelope, nullptr).isEmpty());
    // Compares the whole list, so exactly one critical line is allowed, and it reads the same
    // whatever the cause.
    QCOMPARE(criticalLines(log), QStringList {u"rsaUnpackAndDecrypt"_s});

    QBuffer input;
    input.setData(envelope);
    QVERIFY(input.open(QIODevice::ReadOnly));
    QBuffer output;
    QVERIFY(output.open(QIODevice::WriteOnly));
    QVERIFY(!m_engine.asymmetricDecrypt(&input, &output, nullptr));
    QVERIFY(output.data().isEmpty());
    QCOMPARE(criticalLines(log).last(), u"asymmetricDecrypt Failed to decrypt file!"_s);
}

void CryptoBadInputTest::filesWithKeysTooShortAreNotWritten()
{
    // Lives across the whole loop, so the lines of the three rounds add up for the final count.
    const LogCapture log;
    // Each round shortens one of the three keys and leaves the other two at full length, so each
    // length check has to work by itself.
    for (const auto &[key, iv, macKey] : {std::tuple {fileKey.left(16), fileIv, fileHmacKey},
                                          std::tuple {fileKey, fileIv.left(8), fileHmacKey},
                                          std::tuple {fileKey, fileIv, fileHmacKey.left(1)}}) {
        QBuffer input;
        input.setData("plain content");
        QVERIFY(input.open(QIODevice::ReadOnly));
        QFile output(m_dir.filePath(u"short-key.enc"_s));
        QVERIFY(output.open(QIODevice::WriteOnly));
        QVERIFY(CryptoEngine::symmetricEncrypt(&input, &output, key, iv, macKey).isEmpty());
        // Closing flushes anything still buffered, so the size checked next is what really reached
        // the disk. The next round opens the same path again, and WriteOnly truncates it.
        output.close();
        QCOMPARE(output.size(), 0);
    }
    // One line per refused key set, neither missing nor doubled.
    QCOMPARE(criticalLines(log).size(), 3);
}

VORLANE_TEST_MAIN(CryptoBadInputTest)
#include "CryptoBadInputTest.moc"
