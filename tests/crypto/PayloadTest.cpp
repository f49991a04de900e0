// The engine's payload encryption under the session key and its sealed envelopes, against
// python3-cryptography: the session key arrives sealed as a login answer carries it, payload
// blocks match the oracle's bytes, and envelopes cross in both directions by key and by key hash.

#include "support/CriticalLines.h"
#include "support/CryptoOracle.h"
#include "support/TestBytes.h"
#include "support/TestKeys.h"

#include "crypto/engine/CryptoEngine.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace TestBytes;
using namespace Qt::StringLiterals;
using vorlane::CryptoEngine;

namespace {

// Session keys: a usual one, one that differs from it only after byte 32, one of exactly 32
// bytes and one too short for the format.
const QByteArray sessionKey = pattern(48, 1);
// Bytes 0 to 31 are those of the usual key and only 32 to 47 differ, so equal blocks under both
// show that the tail is ignored.
const QByteArray sameFirst32 = sessionKey.left(32) + pattern(16, 2);
const QByteArray exactly32 = sessionKey.left(32);
const QByteArray tooShort = sessionKey.left(31);
const QByteArray payload = R"({"request":"payload","n":1})";

// Inserts op last, so it replaces an op already present in fields.
QJsonObject request(const QString &op, const QJsonObject &fields)
{
    QJsonObject object = fields;
    object.insert(u"op"_s, op);
    return object;
}

// A session key sealed for one RSA key pair, in the three parts that decryptKeyAndIv() and
// rsaDecrypt() take. The parts belong together: a changed iv makes the whole refuse to open.
struct KeyMaterial
{
    QByteArray encrypted;
    QByteArray wrappedKey;
    QByteArray iv;
};

KeyMaterial materialOf(const QJsonValue &answer)
{
    return {CryptoOracle::unhex(answer[u"encrypted"_s]),
            CryptoOracle::unhex(answer[u"wrapped_key"_s]), CryptoOracle::unhex(answer[u"iv"_s])};
}

// Passes no result on. Whether the key was taken shows in the next encrypt() or decrypt(), which
// return nothing without a usable session key, and in the critical lines.
void install(CryptoEngine &engine, const KeyMaterial &material)
{
    engine.decryptKeyAndIv(material.encrypted, material.wrappedKey, material.iv);
}

} // namespace

// The slots run in the order declared here, and that order matters: logsHoldNoKeyMaterial() reads
// what earlier tests gathered in m_logs and has to stay last. Tests that install odd or broken
// session keys use an engine of their own, loaded from the key files in m_dir, so m_engine keeps
// the usual session key from payloadBlocksMatchOracle() on.
class PayloadTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void payloadBlocksMatchOracle();
    void onlyTheFirst32BytesOfTheSessionKeyCount();
    void shortSessionKeyIsRefused();
    void unopenableKeyMaterialLeavesNoSessionKey();
    void keyMaterialOpens();
    void sealedByHashOpensInOracle();
    void unknownHashOrNullKeySealsNothing();
    void envelopesForTheOwnKeyOpenWithoutAKey();
    void envelopesThatDoNotOpen_data();
    void envelopesThatDoNotOpen();
    void logsHoldNoKeyMaterial();

private:
    QTemporaryDir m_dir;
    CryptoEngine m_engine;
    // A second key pair, made by the oracle. Its private half is never given to m_engine, except
    // as an explicit argument when one envelope is opened.
    TestKeyPair m_foreign;
    QByteArray m_foreignHash;
    QByteArray m_foreignUrlHash;
    // By session name, as listed in initTestCase(), plus "foreign": the usual session key sealed
    // for m_foreign.
    QHash<QString, KeyMaterial> m_material;
    QByteArray m_oracleBlock;
    QByteArray m_oracleEmptyBlock;
    QByteArray m_sealedForOwn;
    QByteArray m_sealedForForeign;
    // Log lines of the tests that install session keys, appended at the end of each.
    QString m_logs;
};

void PayloadTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY(m_engine.generateKeys());
    // The files serve two purposes: other tests load the same key pair into fresh engines, and the
    // public half is read back below to give the oracle the key it has to seal for.
    QVERIFY(m_engine.saveKeys(m_dir.filePath(u"user.key"_s), m_dir.filePath(u"userpub.key"_s)));
    QVERIFY(QDir(m_dir.path()).mkdir(u"pubkeys"_s));
    m_engine.loadPubkeys(m_dir.filePath(u"pubkeys"_s));
    QFile publicFile(m_dir.filePath(u"userpub.key"_s));
    QVERIFY(publicFile.open(QIODevice::ReadOnly));
    const QString ownPublic = CryptoOracle::hex(publicFile.readAll());

    QString error;
    // Needs a run of its own, because requests in the next batch contain this public key.
    const QJsonArray keys = CryptoOracle::run({request(u"keygen"_s, {})}, &error);
    QVERIFY2(!keys.isEmpty(), qPrintable(error));
    m_foreign = TestKeyPair::fromDer(CryptoOracle::unhex(keys[0][u"private_der"_s]),
                                     CryptoOracle::unhex(keys[0][u"public_der"_s]));
    const QString foreignPublic = CryptoOracle::hex(m_foreign.publicDer);

    // Answers are told apart by position only. The order is four session keys, the foreign
    // material, two data blocks, the key hashes and two envelopes; a request added here needs its
    // reading added at the same place below.
    QJsonArray requests;
    const QList<std::pair<QString, QByteArray>> sessions = {{u"usual"_s, sessionKey},
                                                            {u"same first 32"_s, sameFirst32},
                                                            {u"exactly 32"_s, exactly32},
                                                            {u"too short"_s, tooShort}};
    for (const auto &[name, key] : sessions)
        requests.append(
            request(u"wrap_key_material"_s,
                    {{u"public_der"_s, ownPublic}, {u"plain"_s, CryptoOracle::hex(key)}}));
    requests.append(
        request(u"wrap_key_material"_s,
                {{u"public_der"_s, foreignPublic}, {u"plain"_s, CryptoOracle::hex(sessionKey)}}));
    // Both keys of a block come from the session key: its first 32 bytes as key, and the first 16
    // of those again as hmac_key. The engine has to derive the same two for its bytes to match.
    for (const QByteArray &plain : {payload, QByteArray()})
        requests.append(request(u"data_block"_s,
                                {{u"key"_s, CryptoOracle::hex(sessionKey.left(32))},
                                 {u"hmac_key"_s, CryptoOracle::hex(sessionKey.left(16))},
                                 {u"plain"_s, CryptoOracle::hex(plain)}}));
    requests.append(request(u"pkhash"_s, {{u"public_der"_s, foreignPublic}}));
    requests.append(request(
        u"seal"_s, {{u"public_der"_s, ownPublic}, {u"plain"_s, CryptoOracle::hex(payload)}}));
    requests.append(request(
        u"seal"_s, {{u"public_der"_s, foreignPublic}, {u"plain"_s, CryptoOracle::hex(payload)}}));
    const QJsonArray answers = CryptoOracle::run(requests, &error);
    QVERIFY2(!answers.isEmpty(), qPrintable(error));
    // Moves on by one per answer: 0 to 3 for the sessions, 4 foreign, 5 and 6 the blocks, 7 the
    // hashes, 8 and 9 the envelopes.
    int next = 0;
    for (const auto &[name, key] : sessions)
        m_material.insert(name, materialOf(answers[next++]));
    m_material.insert(u"foreign"_s, materialOf(answers[next++]));
    m_oracleBlock = CryptoOracle::unhex(answers[next++][u"block"_s]);
    m_oracleEmptyBlock = CryptoOracle::unhex(answers[next++][u"block"_s]);
    // No increment here, since both spellings of the hash are in the same answer; the next line
    // moves on.
    m_foreignHash = answers[next][u"standard"_s].toString().toLatin1();
    m_foreignUrlHash = answers[next++][u"urlsafe"_s].toString().toLatin1();
    m_sealedForOwn = CryptoOracle::unhex(answers[next++][u"envelope"_s]);
    m_sealedForForeign = CryptoOracle::unhex(answers[next++][u"envelope"_s]);
}

void PayloadTest::payloadBlocksMatchOracle()
{
    const LogCapture log;
    install(m_engine, m_material.value(u"usual"_s));
    // Comparing bytes works because the block depends only on the session key and the payload,
    // with nothing random in it.
    QCOMPARE(m_engine.encrypt(payload), m_oracleBlock);
    QCOMPARE(m_engine.decrypt(m_oracleBlock), payload);
    QCOMPARE(m_engine.encrypt({}), m_oracleEmptyBlock);
    QCOMPARE(m_oracleEmptyBlock.size(), 80);
    // An empty result also stands for failure in decrypt(), so here the absence of critical lines
    // is what shows that the block was opened.
    QVERIFY(m_engine.decrypt(m_oracleEmptyBlock).isEmpty());
    QVERIFY(criticalLines(log).isEmpty());
    m_logs += log.lines().join(u'\n');
}

void PayloadTest::onlyTheFirst32BytesOfTheSessionKeyCount()
{
    const LogCapture log;
    CryptoEngine engine;
    QVERIFY(engine.loadKeys(m_dir.filePath(u"user.key"_s), m_dir.filePath(u"userpub.key"_s)));
    install(engine, m_material.value(u"same first 32"_s));
    QCOMPARE(engine.encrypt(payload), m_oracleBlock);
    // Replaces the key installed above in the same engine. 32 bytes is the shortest key that
    // works; shortSessionKeyIsRefused() covers 31.
    install(engine, m_material.value(u"exactly 32"_s));
    QCOMPARE(engine.encrypt(payload), m_oracleBlock);
    QCOMPARE(engine.decrypt(m_oracleBlock), payload);
    m_logs += log.lines().join(u'\n');
}

void PayloadTest::shortSessionKeyIsRefused()
{
    const LogCapture log;
    CryptoEngine engine;
    QVERIFY(engine.encrypt(payload).isEmpty()); // before any login
    QVERIFY(engine.loadKeys(m_dir.filePath(u"user.key"_s), m_dir.filePath(u"userpub.key"_s)));
    // The material itself opens, so no line is logged for this step; the length is refused only
    // when the key is used.
    install(engine, m_material.value(u"too short"_s));
    QVERIFY(engine.encrypt(payload).isEmpty());
    QVERIFY(engine.decrypt(m_oracleBlock).isEmpty());
    // The first encrypt line belongs to the call before the login, the second to the call with the
    // 31-byte key.
    QCOMPARE(criticalLines(log),
             QStringList({u"encrypt data_encrypt"_s, u"encrypt data_encrypt"_s,
                          u"decrypt data_decrypt error"_s}));
    m_logs += log.lines().join(u'\n');
}

void PayloadTest::unopenableKeyMaterialLeavesNoSessionKey()
{
    const LogCapture log;
    CryptoEngine engine;
    QVERIFY(engine.loadKeys(m_dir.filePath(u"user.key"_s), m_dir.filePath(u"userpub.key"_s)));
    install(engine, m_material.value(u"usual"_s));
    // Proves that a working key is in place, so the empty result after the next install means that
    // the failed one removed it.
    QCOMPARE(engine.decrypt(m_oracleBlock), payload);
    install(engine, m_material.value(u"foreign"_s));
    QVERIFY(engine.encrypt(payload).isEmpty());
    // A copy, so the entry in m_material keeps its full iv for other tests.
    KeyMaterial shortIv = m_material.value(u"usual"_s);
    shortIv.iv.chop(1);
    install(engine, shortIv);
    QVERIFY(engine.decrypt(m_oracleBlock).isEmpty());
    QCOMPARE(
        criticalLines(log),
        QStringList({u"rsaDecrypt Failed to open the key material"_s,
                     u"decryptKeyAndIv The session key does not open with the own key"_s,
                     u"encrypt data_encrypt"_s, u"rsaDecrypt Failed to open the key material"_s,
                     u"decryptKeyAndIv The session key does not open with the own key"_s,
                     u"decrypt data_decrypt error"_s}));
    m_logs += log.lines().join(u'\n');
}

void PayloadTest::keyMaterialOpens()
{
    const KeyMaterial material = m_material.value(u"usual"_s);
    // All 48 bytes come back; cutting down to the first 32 happens later, when blocks are made.
    QCOMPARE(m_engine.rsaDecrypt(material.encrypted, material.wrappedKey, material.iv), sessionKey);
}

void PayloadTest::sealedByHashOpensInOracle()
{
    const LogCapture log;
    // Saved under the URL-safe spelling only, yet the loop below seals with both, so the lookup
    // has to treat the two spellings as one key.
    m_engine.savePubkey(m_foreignUrlHash, m_foreign.publicDer);
    QJsonArray requests;
    for (const QByteArray &hash : {m_foreignHash, m_foreignUrlHash}) {
        const QByteArray envelope = m_engine.rsaEncryptAndPack(payload, hash);
        // Padding always adds 1 to 16 bytes: the payload of 27 becomes 32, for 256 + 16 + 32 = 304
        // in all. A payload of 32 would become 48.
        QCOMPARE(envelope.size(), 256 + 16 + (payload.size() / 16 + 1) * 16);
        requests.append(request(u"open"_s,
                                {{u"private_der"_s, CryptoOracle::hex(m_foreign.privateDer)},
                                 {u"envelope"_s, CryptoOracle::hex(envelope)}}));
    }
    // The overload that takes a key directly, without a lookup. get() only lends the pointer;
    // m_foreign still owns the key.
    const QByteArray byKey = m_engine.rsaEncryptAndPack(payload, m_foreign.publicKey.get());
    requests.append(request(u"open"_s,
                            {{u"private_der"_s, CryptoOracle::hex(m_foreign.privateDer)},
                             {u"envelope"_s, CryptoOracle::hex(byKey)}}));
    QString error;
    const QJsonArray answers = CryptoOracle::run(requests, &error);
    QVERIFY2(!answers.isEmpty(), qPrintable(error));
    for (const QJsonValue &answer : answers)
        QCOMPARE(CryptoOracle::unhex(answer[u"plain"_s]), payload);
    QVERIFY(criticalLines(log).isEmpty());
}

void PayloadTest::unknownHashOrNullKeySealsNothing()
{
    const LogCapture log;
    const QByteArray unknown = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    QVERIFY(m_engine.rsaEncryptAndPack(payload, unknown).isEmpty());
    // The cast selects the overload for a key rather than the one for a hash.
    QVERIFY(m_engine.rsaEncryptAndPack(payload, static_cast<EVP_PKEY *>(nullptr)).isEmpty());
    // An unknown hash logs twice, once in the lookup and once in the sealing, while a null key
    // logs once. Texts are compared letter by letter, so a change to the engine's wording has to
    // be repeated here.
    QCOMPARE(criticalLines(log),
             QStringList({u"getPubkey Pubkey not found for hash "_s + QString::fromLatin1(unknown),
                          u"rsaEncryptAndPack dosn't have pubkey for pkHash "_s
                              + QString::fromLatin1(unknown),
                          u"rsaEncryptAndPack failed"_s}));
}

void PayloadTest::envelopesForTheOwnKeyOpenWithoutAKey()
{
    // A null key means the engine's own private key; the last line passes one explicitly and opens
    // an envelope that the own key cannot.
    QCOMPARE(m_engine.rsaUnpackAndDecrypt(m_sealedForOwn, nullptr), payload);
    QCOMPARE(m_engine.decryptMessage(m_sealedForOwn, nullptr), payload);
    QCOMPARE(m_engine.rsaUnpackAndDecrypt(m_sealedForForeign, m_foreign.privateKey.get()), payload);
}

void PayloadTest::envelopesThatDoNotOpen_data()
{
    QTest::addColumn<QByteArray>("envelope");
    // 256 + 16 = 272 bytes come before the ciphertext, so this row is one byte short of them and
    // the next has them but no ciphertext. The 400 random bytes leave 128, which is whole blocks
    // of 16, so their length looks right.
    QTest::newRow("271 bytes") << m_sealedForOwn.left(271);
    QTest::newRow("272 bytes") << m_sealedForOwn.left(272);
    QTest::newRow("sealed for another key") << m_sealedForForeign;
    QTest::newRow("random bytes") << pattern(400, 3);
}

void PayloadTest::envelopesThatDoNotOpen()
{
    QFETCH(QByteArray, envelope);
    const LogCapture log;
    QVERIFY(m_engine.rsaUnpackAndDecrypt(envelope, nullptr).isEmpty());
    // The same single line for every cause, so the log does not tell a short envelope from a wrong
    // key.
    QCOMPARE(criticalLines(log), QStringList {u"rsaUnpackAndDecrypt"_s});
    // A good envelope this time, but the engine has no own key for nullptr to stand for.
    CryptoEngine withoutKeys;
    QVERIFY(withoutKeys.rsaUnpackAndDecrypt(m_sealedForOwn, nullptr).isEmpty());
}

void PayloadTest::logsHoldNoKeyMaterial()
{
    // Without collected lines the searches below would pass on nothing, so running this test alone
    // fails here.
    QVERIFY(!m_logs.isEmpty());
    // In hex the first 16 bytes are a prefix of the full key and would find both. In Base64 16
    // bytes end in padding, so the whole key needs a search of its own.
    for (const QByteArray &secret : {sessionKey, sessionKey.left(16)}) {
        for (const QByteArray &form :
             {secret.toHex(), secret.toBase64(), secret.toBase64(QByteArray::Base64UrlEncoding)})
            QVERIFY(!m_logs.contains(QString::fromLatin1(form), Qt::CaseInsensitive));
    }
}

VORLANE_TEST_MAIN(PayloadTest)
#include "PayloadTest.moc"
