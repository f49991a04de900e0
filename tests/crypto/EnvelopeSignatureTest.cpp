// RSA envelopes and signatures both ways against python3-cryptography: envelopes sealed there
// open here and the other way round, signatures made on either side verify on the other. Also
// the length-prefixed records of the session packets.

#include "support/CryptoOracle.h"
#include "support/TestBytes.h"
#include "support/TestKeys.h"

#include "crypto/module/Records.h"
#include "crypto/module/RsaEnvelope.h"
#include "crypto/module/RsaSignature.h"
#include "support/TestMain.h"

#include <QTest>

using namespace TestBytes;
using namespace Qt::StringLiterals;

namespace {

// A refusal comes back as an empty array. That cannot be mistaken for an envelope, since even an
// empty plaintext gives 288 bytes.
QByteArray seal(const QByteArray &plain, EVP_PKEY *key)
{
    unsigned char *envelope = nullptr;
    quint64 length = 0;
    if (!CryptoModule::rsaEncryptAndPack(raw(plain), quint64(plain.size()), key, &envelope,
                                         &length))
        return {};
    return take(envelope, qint64(length));
}

struct OpenedEnvelope
{
    bool ok = false;
    QByteArray plain;
};

// take is called after a refusal too. The null pointer and zero length set above are what it gets
// if the call leaves them alone, and emptyPlaintextIsRefusedOnOpening expects an empty plain from
// it.
OpenedEnvelope open(const QByteArray &envelope, EVP_PKEY *key)
{
    unsigned char *plain = nullptr;
    quint64 length = 0;
    OpenedEnvelope opened;
    opened.ok = CryptoModule::rsaUnpackAndDecrypt(raw(envelope), quint64(envelope.size()), key,
                                                  &plain, &length);
    opened.plain = take(plain, qint64(length));
    return opened;
}

// Adds the op to a copy of the fields. It serves the key, signature and verification requests as
// well as the envelopes.
QJsonObject envelopeRequest(const QString &op, const QJsonObject &fields)
{
    QJsonObject object = fields;
    object.insert(u"op"_s, op);
    return object;
}

} // namespace

// initTestCase does all the talking to the oracle in two runs and stores the answers in the
// members; the tests then compare them with what the module does. m_own is the pair made here,
// m_foreign and m_small come from the oracle.
class EnvelopeSignatureTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sealedByOracleOpensHere_data();
    void sealedByOracleOpensHere();
    void sealedHereOpensInOracle_data();
    void sealedHereOpensInOracle();
    void everyEnvelopeIsFresh();
    void emptyPlaintextIsRefusedOnOpening();
    void shortEnvelopesAreRefused_data();
    void shortEnvelopesAreRefused();
    void otherKeysDoNotOpen();
    void onlyRsa2048KeysSeal();
    void openingNeedsKeyAndWholeIv();
    void derKeyOpens();
    void signaturesVerifyBothWays();
    void records_data();
    void records();
    void recordsRoundTrip();

private:
    TestKeyPair m_own;
    TestKeyPair m_foreign;
    TestKeyPair m_small;
    QList<QByteArray> m_plains;
    QList<QByteArray> m_oracleEnvelopes;
    QList<QByteArray> m_ownEnvelopes;
    QList<QByteArray> m_openedByOracle;
    QByteArray m_oracleSignature;
    // Both flags start at the value that fails signaturesVerifyBothWays, so an answer that was not
    // stored cannot pass for a good one.
    bool m_ourSignatureValid = false;
    bool m_changedDataSignatureValid = true;
    QByteArray m_signedData;
    QByteArray m_foreignSealed;
};

void EnvelopeSignatureTest::initTestCase()
{
    m_own = TestKeyPair::generate();
    QVERIFY(m_own.privateKey && m_own.publicKey);

    QString error;
    // A run of its own, because the second run's requests contain the foreign keys. The first
    // request names no size, and onlyRsa2048KeysSeal needs that key to be one that seals; the
    // 1024-bit key is there to be refused.
    const QJsonArray keys = CryptoOracle::run(
        {envelopeRequest(u"keygen"_s, {}), envelopeRequest(u"keygen"_s, {{u"bits"_s, 1024}})},
        &error);
    QVERIFY2(!keys.isEmpty(), qPrintable(error));
    m_foreign = TestKeyPair::fromDer(CryptoOracle::unhex(keys[0][u"private_der"_s]),
                                     CryptoOracle::unhex(keys[0][u"public_der"_s]));
    m_small = TestKeyPair::fromDer(CryptoOracle::unhex(keys[1][u"private_der"_s]),
                                   CryptoOracle::unhex(keys[1][u"public_der"_s]));
    QVERIFY(m_foreign.privateKey && m_small.publicKey);

    // The tests pick plaintexts by index: 0 is the empty one, 2 has 16 bytes and 3 has 100.
    // Changing the order changes what they check, and the sizes in sealedHereOpensInOracle_data
    // follow it too.
    m_plains = {QByteArray(), pattern(1, 1), pattern(16, 2), pattern(100, 3), pattern(70000, 4)};
    m_signedData = pattern(5000, 5);
    unsigned char *signature = nullptr;
    quint64 signatureLength = 0;
    // rsaSign reports success as 0, whereas rsaVerify answers 1 for a valid signature.
    QCOMPARE(CryptoModule::rsaSign(raw(m_signedData), quint64(m_signedData.size()), &signature,
                                   &signatureLength, m_own.privateKey.get()),
             0);
    const QByteArray ourSignature = take(signature, qint64(signatureLength));
    // An RSA signature is as long as the modulus, 2048 bits or 256 bytes.
    QCOMPARE(ourSignature.size(), 256);
    QByteArray changedData = m_signedData;
    changedData[0] = char(changedData[0] ^ 1);

    QJsonArray requests;
    // Two requests are added per plaintext, first the oracle's seal and then its opening of our
    // envelope. The loop that reads the answers has to take them in the same alternation.
    for (const QByteArray &plain : m_plains) {
        requests.append(envelopeRequest(u"seal"_s,
                                        {{u"public_der"_s, CryptoOracle::hex(m_own.publicDer)},
                                         {u"plain"_s, CryptoOracle::hex(plain)}}));
        const QByteArray envelope = seal(plain, m_own.publicKey.get());
        m_ownEnvelopes.append(envelope);
        requests.append(envelopeRequest(u"open"_s,
                                        {{u"private_der"_s, CryptoOracle::hex(m_own.privateDer)},
                                         {u"envelope"_s, CryptoOracle::hex(envelope)}}));
    }
    requests.append(envelopeRequest(u"sign"_s,
                                    {{u"private_der"_s, CryptoOracle::hex(m_foreign.privateDer)},
                                     {u"data"_s, CryptoOracle::hex(m_signedData)}}));
    // The same signature is checked twice, over the signed data and over a copy with one bit
    // changed, in that order.
    for (const QByteArray &data : {m_signedData, changedData})
        requests.append(envelopeRequest(u"verify"_s,
                                        {{u"public_der"_s, CryptoOracle::hex(m_own.publicDer)},
                                         {u"data"_s, CryptoOracle::hex(data)},
                                         {u"signature"_s, CryptoOracle::hex(ourSignature)}}));
    requests.append(envelopeRequest(u"seal"_s,
                                    {{u"public_der"_s, CryptoOracle::hex(m_foreign.publicDer)},
                                     {u"plain"_s, CryptoOracle::hex(pattern(50, 6))}}));
    const QJsonArray answers = CryptoOracle::run(requests, &error);
    QVERIFY2(!answers.isEmpty(), qPrintable(error));
    // next walks the answers in the order of the requests: five plaintexts use 0 to 9, the
    // signature is 10, the two verifications 11 and 12, and the foreign envelope 13. A request
    // inserted above needs its read at the same place here.
    int next = 0;
    for (qsizetype i = 0; i < m_plains.size(); ++i) {
        m_oracleEnvelopes.append(CryptoOracle::unhex(answers[next++][u"envelope"_s]));
        const QJsonObject opened = answers[next++].toObject();
        // The text stands in for a plaintext that the oracle would not give. At 14 bytes it equals
        // none of the test plaintexts, so the comparison fails and shows the reason.
        m_openedByOracle.append(opened.contains(u"error"_s)
                                    ? "oracle refused"
                                    : CryptoOracle::unhex(opened[u"plain"_s]));
    }
    m_oracleSignature = CryptoOracle::unhex(answers[next++][u"signature"_s]);
    m_ourSignatureValid = answers[next++][u"valid"_s].toBool();
    m_changedDataSignatureValid = answers[next++][u"valid"_s].toBool();
    m_foreignSealed = CryptoOracle::unhex(answers[next++][u"envelope"_s]);
}

void EnvelopeSignatureTest::sealedByOracleOpensHere_data()
{
    QTest::addColumn<int>("index");
    // Starts at 1, because the module refuses to open an envelope with an empty plaintext; a
    // separate test covers index 0.
    for (int i = 1; i < 5; ++i)
        QTest::addRow("%lld bytes", qlonglong(m_plains[i].size())) << i;
}

void EnvelopeSignatureTest::sealedByOracleOpensHere()
{
    QFETCH(int, index);
    const OpenedEnvelope opened = open(m_oracleEnvelopes[index], m_own.privateKey.get());
    QVERIFY(opened.ok);
    QCOMPARE(opened.plain, m_plains[index]);
}

void EnvelopeSignatureTest::sealedHereOpensInOracle_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("envelopeSize");
    // An envelope is 256 bytes of encrypted key, 16 of IV and the padded ciphertext. So 100 bytes
    // give 272 + 112 = 384, and 70000, a multiple of 16, gets a whole block more: 272 + 70016 =
    // 70288.
    const QList<int> sizes = {288, 288, 304, 384, 272 + 70000 / 16 * 16 + 16};
    for (int i = 0; i < 5; ++i)
        QTest::addRow("%lld bytes", qlonglong(m_plains[i].size())) << i << sizes[i];
}

void EnvelopeSignatureTest::sealedHereOpensInOracle()
{
    QFETCH(int, index);
    QFETCH(int, envelopeSize);
    QCOMPARE(m_ownEnvelopes[index].size(), envelopeSize);
    // Index 0 is included here: the oracle opens the empty envelope that the module itself
    // refuses.
    QCOMPARE(m_openedByOracle[index], m_plains[index]);
}

void EnvelopeSignatureTest::everyEnvelopeIsFresh()
{
    const QByteArray plain = pattern(40, 7);
    const QByteArray first = seal(plain, m_own.publicKey.get());
    const QByteArray second = seal(plain, m_own.publicKey.get());
    QCOMPARE(first.size(), second.size());
    // The three parts are compared one by one, since a difference in one would hide a repeat in
    // another. RSA padding alone can make the first 256 bytes differ, so the IV and the ciphertext
    // need checks of their own.
    QVERIFY(first.left(256) != second.left(256));
    QVERIFY(first.mid(256, 16) != second.mid(256, 16));
    QVERIFY(first.mid(272) != second.mid(272));
}

void EnvelopeSignatureTest::emptyPlaintextIsRefusedOnOpening()
{
    // The envelope is one that seal made without complaint; the refusal belongs to opening alone.
    const OpenedEnvelope opened = open(m_ownEnvelopes[0], m_own.privateKey.get());
    QVERIFY(!opened.ok);
    QVERIFY(opened.plain.isEmpty());
}

void EnvelopeSignatureTest::shortEnvelopesAreRefused_data()
{
    QTest::addColumn<int>("size");
    // 271 bytes leave the IV one byte short, while 272 hold the whole key and IV but no
    // ciphertext.
    QTest::newRow("271 bytes") << 271;
    QTest::newRow("272 bytes") << 272;
    QTest::newRow("empty") << 0;
}

void EnvelopeSignatureTest::shortEnvelopesAreRefused()
{
    QFETCH(int, size);
    QVERIFY(!open(m_oracleEnvelopes[3].left(size), m_own.privateKey.get()).ok);
}

void EnvelopeSignatureTest::otherKeysDoNotOpen()
{
    // A wrong key is tried in both directions, then the right key on an envelope whose byte 5,
    // inside the encrypted key, has one bit changed.
    QVERIFY(!open(m_foreignSealed, m_own.privateKey.get()).ok);
    QVERIFY(!open(m_oracleEnvelopes[3], m_foreign.privateKey.get()).ok);
    QByteArray damagedKey = m_oracleEnvelopes[3];
    damagedKey[5] = char(damagedKey[5] ^ 0x40);
    QVERIFY(!open(damagedKey, m_own.privateKey.get()).ok);
}

void EnvelopeSignatureTest::onlyRsa2048KeysSeal()
{
    QVERIFY(seal(pattern(10, 8), m_small.publicKey.get()).isEmpty());
    QVERIFY(seal(pattern(10, 8), nullptr).isEmpty());
    // Sealing with a third key of the accepted size shows that the refusals above come from the
    // key's size and the missing key, not from the plaintext.
    QVERIFY(!seal(pattern(10, 8), m_foreign.publicKey.get()).isEmpty());
}

void EnvelopeSignatureTest::openingNeedsKeyAndWholeIv()
{
    const QByteArray envelope = m_oracleEnvelopes[3];
    // A non-null start value, which is not to be dereferenced. It makes the first null check below
    // prove that the failing call cleared the pointer.
    unsigned char *plain = reinterpret_cast<unsigned char *>(1);
    // The envelope is passed in its parts: ciphertext from 272, encrypted key from 0, IV from 256.
    // The IV length of 15 is the one wrong argument.
    QCOMPARE(CryptoModule::rsaDecrypt(raw(envelope) + 272, quint64(envelope.size() - 272),
                                      raw(envelope), 256, raw(envelope) + 256, 15, &plain,
                                      m_own.privateKey.get()),
             qint64(-1));
    QVERIFY(!plain);
    QCOMPARE(CryptoModule::rsaDecrypt(raw(envelope) + 272, quint64(envelope.size() - 272),
                                      raw(envelope), 256, raw(envelope) + 256, 16, &plain, nullptr),
             qint64(-1));
    QVERIFY(!plain);
    // The same call with a 16-byte IV and the key succeeds, so the two failures above were due to
    // the argument changed in each.
    const qint64 length = CryptoModule::rsaDecrypt(
        raw(envelope) + 272, quint64(envelope.size() - 272), raw(envelope), 256,
        raw(envelope) + 256, 16, &plain, m_own.privateKey.get());
    QCOMPARE(take(plain, length), m_plains[3]);
}

void EnvelopeSignatureTest::derKeyOpens()
{
    const QByteArray envelope = m_oracleEnvelopes[2];
    unsigned char *plain = nullptr;
    const qint64 length = CryptoModule::rsaDecryptDer(
        raw(envelope) + 272, quint64(envelope.size() - 272), raw(envelope), 256,
        raw(envelope) + 256, 16, &plain, raw(m_own.privateDer), quint64(m_own.privateDer.size()));
    QCOMPARE(take(plain, length), m_plains[2]);
    const QByteArray garbage = pattern(300, 9);
    // 300 bytes that are no DER key. The call must return -1 and leave plain null, though the test
    // does not reset the pointer itself after the successful call.
    QCOMPARE(CryptoModule::rsaDecryptDer(raw(envelope) + 272, quint64(envelope.size() - 272),
                                         raw(envelope), 256, raw(envelope) + 256, 16, &plain,
                                         raw(garbage), quint64(garbage.size())),
             qint64(-1));
    QVERIFY(!plain);
}

void EnvelopeSignatureTest::signaturesVerifyBothWays()
{
    // These two were worked out by the oracle from our signature; the calls below go the other way
    // and check the oracle's signature with the module.
    QVERIFY(m_ourSignatureValid);
    QVERIFY(!m_changedDataSignatureValid);
    QCOMPARE(CryptoModule::rsaVerify(raw(m_signedData), quint64(m_signedData.size()),
                                     raw(m_oracleSignature), quint64(m_oracleSignature.size()),
                                     m_foreign.publicKey.get()),
             1);
    QByteArray changed = m_signedData;
    changed[100] = char(changed[100] ^ 2);
    QCOMPARE(CryptoModule::rsaVerify(raw(changed), quint64(changed.size()), raw(m_oracleSignature),
                                     quint64(m_oracleSignature.size()), m_foreign.publicKey.get()),
             0);
    // Right data and signature but the wrong key count as a mismatch, 0. A missing key is an error
    // instead, -1, so callers must compare with 1: taken as a bool, -1 would be true.
    QCOMPARE(CryptoModule::rsaVerify(raw(m_signedData), quint64(m_signedData.size()),
                                     raw(m_oracleSignature), quint64(m_oracleSignature.size()),
                                     m_own.publicKey.get()),
             0);
    QCOMPARE(CryptoModule::rsaVerify(raw(m_signedData), quint64(m_signedData.size()),
                                     raw(m_oracleSignature), quint64(m_oracleSignature.size()),
                                     nullptr),
             -1);
}

void EnvelopeSignatureTest::records_data()
{
    QTest::addColumn<QByteArray>("buffer");
    QTest::addColumn<bool>("valid");
    // A record is an 8-byte length, lowest byte first, followed by the data. The shifts give that
    // order on any host: 300 is 0x12c, so the bytes are 2c 01 and six zeros.
    const auto record = [](const QByteArray &data) {
        QByteArray length(8, '\0');
        for (int i = 0; i < 8; ++i)
            length[i] = char(quint64(data.size()) >> (8 * i));
        return length + data;
    };
    QTest::newRow("one record") << record("abc") << true;
    QTest::newRow("two records") << record("abc") + record(pattern(300, 1)) << true;
    // Eight zero bytes form a valid record with no data, but a buffer without a record is refused.
    QTest::newRow("empty record") << record({}) << true;
    QTest::newRow("empty buffer") << QByteArray() << false;
    // Up to 7 bytes after a good record are too few for another length field, and the whole buffer
    // is refused because of them.
    for (int stray = 1; stray <= 7; ++stray)
        QTest::addRow("%d stray bytes", stray) << record("abc") + QByteArray(stray, 'x') << false;
    // The length says 3, but two bytes follow.
    QTest::newRow("length past the end") << record("abc").chopped(1) << false;
    QByteArray huge = record("abc");
    // Sets the highest length byte, which turns 3 into 0xff00000000000003. Read as a signed number
    // that is negative, so a signed comparison with the buffer's size would let it through.
    huge[7] = char(0xff);
    QTest::newRow("huge length") << huge << false;
}

void EnvelopeSignatureTest::records()
{
    QFETCH(QByteArray, buffer);
    QFETCH(bool, valid);
    // The "empty buffer" row holds a null QByteArray and so passes a null pointer with length 0.
    // QByteArray's own data pointer is not null even then, hence the explicit choice.
    QCOMPARE(CryptoModule::isResponseValid(buffer.isNull() ? nullptr : raw(buffer),
                                           quint64(buffer.size())),
             valid);
}

void EnvelopeSignatureTest::recordsRoundTrip()
{
    const QByteArray first = pattern(513, 1);
    const QByteArray second = "x";
    // packData is given no buffer size, so the room for both records has to be there beforehand: 8
    // + 513 + 8 + 1 = 530 bytes.
    QByteArray buffer(8 + first.size() + 8 + second.size(), '\0');
    auto *cursor = reinterpret_cast<unsigned char *>(buffer.data());
    CryptoModule::packData(&cursor, quint64(first.size()), raw(first));
    CryptoModule::packData(&cursor, quint64(second.size()), raw(second));
    // Each call moves the cursor past the record it wrote, so after two it stands exactly at the
    // buffer's end.
    QCOMPARE(static_cast<void *>(cursor), static_cast<void *>(buffer.data() + buffer.size()));
    // 513 is 0x0201, and with the lowest byte first that reads 01 02.
    QCOMPARE(buffer.left(8).toHex(), QByteArray("0102000000000000"));
    QVERIFY(CryptoModule::isResponseValid(raw(buffer), quint64(buffer.size())));

    const unsigned char *data = nullptr;
    QCOMPARE(CryptoModule::unpackData(raw(buffer), &data), quint64(first.size()));
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(data), first.size()), first);
    // data points into the buffer just behind the length field, so adding the first record's size
    // gives the start of the next one. unpackData is not told where the buffer ends, which is why
    // isResponseValid comes first.
    QCOMPARE(CryptoModule::unpackData(data + first.size(), &data), quint64(1));
    QCOMPARE(*data, 'x');
}

VORLANE_TEST_MAIN(EnvelopeSignatureTest)
#include "EnvelopeSignatureTest.moc"
