// The data block against an independent implementation (python3-cryptography): the bytes
// written at plaintext lengths around the padding boundaries, oracle blocks read back through
// every reader, and the properties the format promises.

#include "support/CriticalLines.h"
#include "support/CryptoOracle.h"
#include "support/TestBytes.h"

#include "crypto/module/AesCtr.h"
#include "crypto/module/DataBlock.h"
#include "crypto/module/HmacSha256.h"
#include "crypto/signaling/SignalingEncryption.h"
#include "support/TestMain.h"

#include <QTest>

using namespace TestBytes;
using namespace Qt::StringLiterals;

namespace {

// Both keys are fixed, so the oracle's answers from initTestCase and the blocks built later in the
// tests come from the same inputs.
const QByteArray blockAesKey = pattern(32, 1);
const QByteArray blockHmacKey = pattern(16, 2);
const QByteArray ctrIv = pattern(16, 3);
// A multiple of 16 gets a whole extra block of padding: 65535 bytes grow to 65536, but 65536 bytes
// grow to 65552. The order matters too, since initTestCase matches answers to lengths by position
// and matchesOracle_data pairs them with its sizes. Length 100 has to stay, because two other
// tests look up its oracle block.
const QList<int> lengths = {0, 5, 16, 17, 100, 256, 65535, 65536};

// The seed follows the length (100 gives 1100). Calls with the same length must return the same
// bytes, since initTestCase sends the plaintext to the oracle and the tests build it again to
// compare.
QByteArray plainOfLength(int length)
{
    return pattern(length, quint32(1000 + length));
}

// The default IV differs from the one in moduleDecrypt on purpose of the checks: were the argument
// used, the results would not match the oracle, which is sent no IV.
QByteArray moduleEncrypt(const QByteArray &plain, const QByteArray &macKey = blockHmacKey,
                         const QByteArray &iv = QByteArray(16, 'x'))
{
    unsigned char *block = nullptr;
    const qint64 length = CryptoModule::symmetricEncrypt(
        raw(plain), quint64(plain.size()), raw(blockAesKey), raw(iv), raw(macKey), &block);
    return take(block, length);
}

struct Opened
{
    qint64 length = -1;
    QByteArray plain;
    bool bufferOnFailure = false;
};

Opened moduleDecrypt(const QByteArray &block, const QByteArray &iv = QByteArray(16, 'y'))
{
    unsigned char *plain = nullptr;
    Opened opened;
    opened.length = CryptoModule::symmetricDecrypt(
        raw(block), quint64(block.size()), raw(blockAesKey), raw(iv), raw(blockHmacKey), &plain);
    // Worked out before take gets the pointer, so it tells what the call itself left behind: a
    // negative length together with a buffer sets it.
    opened.bufferOnFailure = opened.length < 0 && plain;
    opened.plain = take(plain, opened.length);
    return opened;
}

// The signalling reader is given the fixed IV instead of a made-up one, and its key can be
// replaced so that a test can open a block with the wrong one. It reports through the same Opened
// as moduleDecrypt.
Opened signallingDecrypt(const QByteArray &block, const QByteArray &key = blockAesKey)
{
    unsigned char *plain = nullptr;
    Opened opened;
    opened.length
        = SignalingEncryption::data_decrypt(raw(block), int(block.size()), raw(key),
                                            vorlane::DataBlock::fixedIv, raw(blockHmacKey), &plain);
    opened.bufferOnFailure = opened.length < 0 && plain;
    opened.plain = take(plain, opened.length);
    return opened;
}

} // namespace

// One oracle run in initTestCase fills the three members, and the tests read them afterwards. Qt
// Test calls initTestCase before the _data functions, which lets signallingLogsTheFailedCheck_data
// cut up an oracle block, and it runs no test if initTestCase fails.
class DataBlockTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void matchesOracle_data();
    void matchesOracle();
    void hmacKeyBeyondSixteenBytesIsIgnored();
    void ivArgumentIsIgnoredByTheModule();
    void hmacMatchesOracle();
    void counterModeMatchesOracle();
    void signallingLogsTheFailedCheck_data();
    void signallingLogsTheFailedCheck();

private:
    QHash<int, QByteArray> m_oracleBlocks;
    QByteArray m_oracleMac;
    QByteArray m_oracleCtr;
};

void DataBlockTest::initTestCase()
{
    QJsonArray requests;
    for (int length : lengths)
        requests.append(QJsonObject {{u"op"_s, u"data_block"_s},
                                     {u"key"_s, CryptoOracle::hex(blockAesKey)},
                                     {u"hmac_key"_s, CryptoOracle::hex(blockHmacKey)},
                                     {u"plain"_s, CryptoOracle::hex(plainOfLength(length))}});
    // The key sent is 26 bytes, the 16 of the HMAC key and 10 more. hmacMatchesOracle must pass
    // the same 26 bytes and the same 1000 bytes of data.
    requests.append(QJsonObject {{u"op"_s, u"hmac"_s},
                                 {u"key"_s, CryptoOracle::hex(blockHmacKey + "tail bytes")},
                                 {u"data"_s, CryptoOracle::hex(plainOfLength(1000))}});
    requests.append(QJsonObject {{u"op"_s, u"ctr"_s},
                                 {u"key"_s, CryptoOracle::hex(blockAesKey)},
                                 {u"iv"_s, CryptoOracle::hex(ctrIv)},
                                 {u"data"_s, CryptoOracle::hex(plainOfLength(333))}});
    QString error;
    const QJsonArray answers = CryptoOracle::run(requests, &error);
    QVERIFY2(!answers.isEmpty(), qPrintable(error));
    for (int i = 0; i < lengths.size(); ++i)
        m_oracleBlocks.insert(lengths[i],
                              CryptoOracle::unhex(answers[i].toObject().value(u"block"_s)));
    // Answers are read by position. With eight lengths the blocks take 0 to 7, the MAC is answer 8
    // and the counter mode output answer 9, so a request added above has to move these indexes as
    // well.
    m_oracleMac = CryptoOracle::unhex(answers[lengths.size()].toObject().value(u"mac"_s));
    m_oracleCtr = CryptoOracle::unhex(answers[lengths.size() + 1].toObject().value(u"out"_s));
}

void DataBlockTest::matchesOracle_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("blockSize");
    // The plaintext is padded up to the next multiple of 16, a full block if it is already there,
    // and 64 bytes come on top. So 5 gives 16 + 64 = 80, 16 gives 32 + 64 = 96, and 100 gives 112
    // + 64 = 176.
    const QList<int> sizes = {80, 80, 96, 96, 176, 336, 65600, 65616};
    for (int i = 0; i < lengths.size(); ++i)
        QTest::addRow("%d bytes", lengths[i]) << lengths[i] << sizes[i];
}

void DataBlockTest::matchesOracle()
{
    QFETCH(int, length);
    QFETCH(int, blockSize);
    const QByteArray plain = plainOfLength(length);
    const QByteArray expected = m_oracleBlocks.value(length);
    // A length without an oracle block yields an empty array from the hash, which fails here
    // before anything is compared with it.
    QCOMPARE(expected.size(), blockSize);

    QCOMPARE(moduleEncrypt(plain), expected);
    unsigned char *signalled = nullptr;
    const int signalledLength = SignalingEncryption::data_encrypt(
        raw(plain), int(plain.size()), raw(blockAesKey), vorlane::DataBlock::fixedIv,
        raw(blockHmacKey), &signalled);
    QCOMPARE(take(signalled, signalledLength), expected);

    // Both readers get the oracle's block, not one written here, so a mistake shared by a writer
    // and its reader cannot cancel out.
    const Opened byModule = moduleDecrypt(expected);
    QCOMPARE(byModule.length, qint64(length));
    QCOMPARE(byModule.plain, plain);
    const Opened bySignalling = signallingDecrypt(expected);
    QCOMPARE(bySignalling.length, qint64(length));
    QCOMPARE(bySignalling.plain, plain);
}

void DataBlockTest::hmacKeyBeyondSixteenBytesIsIgnored()
{
    const QByteArray plain = plainOfLength(100);
    QCOMPARE(moduleEncrypt(plain, blockHmacKey + pattern(16, 7)),
             moduleEncrypt(plain, blockHmacKey + pattern(16, 8)));
    // Equal results for two tails could still mean that both differ from the format; the oracle's
    // block, made with the bare 16-byte key, rules that out.
    QCOMPARE(moduleEncrypt(plain, blockHmacKey + pattern(16, 7)), m_oracleBlocks.value(100));
}

void DataBlockTest::ivArgumentIsIgnoredByTheModule()
{
    const QByteArray plain = plainOfLength(17);
    // Three different IVs are in play: 9 and 10 for writing, 11 for reading.
    const QByteArray block = moduleEncrypt(plain, blockHmacKey, pattern(16, 9));
    QCOMPARE(block, moduleEncrypt(plain, blockHmacKey, pattern(16, 10)));
    QCOMPARE(moduleDecrypt(block, pattern(16, 11)).plain, plain);
}

void DataBlockTest::hmacMatchesOracle()
{
    const QByteArray data = plainOfLength(1000);
    const QByteArray key = blockHmacKey + "tail bytes";
    unsigned char mac[32];
    // hmacData is not told how long the key is. Success is 0 in the module but 1 in the signalling
    // code, so the two results cannot be tested alike.
    QCOMPARE(CryptoModule::hmacData(raw(data), quint64(data.size()), raw(key), mac), 0);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(mac), 32), m_oracleMac);
    unsigned char signalled[32];
    QCOMPARE(SignalingEncryption::hmacData(raw(data), int(data.size()), raw(key), signalled), 1);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(signalled), 32), m_oracleMac);
}

void DataBlockTest::counterModeMatchesOracle()
{
    const QByteArray data = plainOfLength(333);
    unsigned char *encrypted = nullptr;
    // Despite its name, gcm_encrypt is held to the oracle's plain counter mode output.
    const int length = CryptoModule::gcm_encrypt(raw(data), int(data.size()), raw(blockAesKey),
                                                 raw(ctrIv), &encrypted);
    const QByteArray ciphertext = take(encrypted, length);
    QCOMPARE(ciphertext, m_oracleCtr);

    // No tag: a changed byte changes the same plaintext byte and goes unnoticed.
    QByteArray changed = ciphertext;
    changed[10] = char(changed[10] ^ 0x01);
    unsigned char *decrypted = nullptr;
    const int decryptedLength = CryptoModule::gcm_decrypt(raw(changed), int(changed.size()),
                                                          raw(blockAesKey), raw(ctrIv), &decrypted);
    QByteArray expected = data;
    expected[10] = char(expected[10] ^ 0x01);
    QCOMPARE(take(decrypted, decryptedLength), expected);
}

void DataBlockTest::signallingLogsTheFailedCheck_data()
{
    QTest::addColumn<QByteArray>("block");
    QTest::addColumn<QByteArray>("key");
    QTest::addColumn<QStringList>("lines");

    const QByteArray block = m_oracleBlocks.value(100);
    // The first 16 bytes do not count towards enc_len, so a block of exactly 16 leaves 0 and fails
    // the same check as an empty one.
    QTest::newRow("16 bytes") << block.left(16) << blockAesKey
                              << QStringList {u"data_decrypt enc_len <= 0"_s};
    QTest::newRow("empty") << QByteArray() << blockAesKey
                           << QStringList {u"data_decrypt enc_len <= 0"_s};
    QTest::newRow("wrong key") << block << pattern(32, 77)
                               << QStringList {u"aesCbcDecrypt EVP_DecryptFinal_ex 0"_s,
                                               u"data_decrypt aesCbcDecrypt"_s};
    QTest::newRow("one byte short")
        << block.chopped(1) << blockAesKey
        << QStringList {u"data_decrypt enc_len != data_len_blocks_size + "
                        "DATABLOCKSIZE(HMAC_BYTES_SIZE)"_s};
    // The last 48 bytes are the 32-byte MAC with its padding, three cipher blocks. Offset -40
    // falls in the first of them, and in CBC a changed byte disturbs its own block and the next
    // one. The last block still unpads, so the failure shows up in the comparison of the MACs.
    QByteArray macChanged = block;
    macChanged[block.size() - 40] = char(macChanged[block.size() - 40] ^ 0x20);
    QTest::newRow("MAC piece changed")
        << macChanged << blockAesKey
        << QStringList {u"data_decrypt hash_real[iter] != hash_read[iter]"_s};
    // The last byte belongs to the final cipher block, which now decrypts to other bytes.
    // Unpadding fails before there is a MAC to compare.
    QByteArray paddingChanged = block;
    paddingChanged[block.size() - 1] = char(paddingChanged[block.size() - 1] ^ 0x20);
    QTest::newRow("MAC padding changed") << paddingChanged << blockAesKey
                                         << QStringList {u"aesCbcDecrypt EVP_DecryptFinal_ex 32"_s,
                                                         u"data_decrypt aesCbcDecrypt2"_s};
}

void DataBlockTest::signallingLogsTheFailedCheck()
{
    QFETCH(QByteArray, block);
    QFETCH(QByteArray, key);
    QFETCH(QStringList, lines);
    // The capture has to exist before the call, or the lines logged by it would be missed.
    const LogCapture log;
    const Opened opened = signallingDecrypt(block, key);
    QCOMPARE(opened.length, qint64(-1));
    QVERIFY(!opened.bufferOnFailure);
    // The whole list is compared, so an extra critical line fails the test just as a missing one
    // does.
    QCOMPARE(criticalLines(log), lines);
}

// Q_OBJECT is used in a .cpp here, so the moc output has to be included after the class.
VORLANE_TEST_MAIN(DataBlockTest)
#include "DataBlockTest.moc"
