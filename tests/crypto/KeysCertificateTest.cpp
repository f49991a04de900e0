// The account's keys and certificate: generated keys and the certificate checked by the openssl
// command line and python3-asn1crypto, key hashes of keys made by openssl, the key files and
// their modes, and the Base64 DER forms.

#include "support/CriticalLines.h"
#include "support/CryptoOracle.h"
#include "support/TestBytes.h"
#include "support/TestFiles.h"
#include "support/TestKeys.h"

#include "crypto/engine/CryptoEngine.h"
#include "crypto/routines/CryptoRoutines.h"
#include "support/TestMain.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace TestBytes;
using namespace Qt::StringLiterals;
using vorlane::CryptoEngine;
using vorlane::EvpPkeyPtr;
using vorlane::X509Ptr;
using vorlane::X509SigPtr;

namespace {

// Keeps the permission bits together with setuid, setgid and sticky, and drops the file type. When
// stat() fails the result is mode_t(-1), which equals no real mode, so a missing file fails the
// comparison.
mode_t modeOf(const QString &path)
{
    struct stat status = {};
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777
                                                                     : mode_t(-1);
}

// Adds the operation's name to a copy of the fields. It builds each request of the batch in
// initTestCase(), not only those about certificates.
QJsonObject certificateRequest(const QString &op, const QJsonObject &fields)
{
    QJsonObject object = fields;
    object.insert(u"op"_s, op);
    return object;
}

// An RSA key made by the openssl command line, in the engine's file forms, and its key hash as
// openssl computes it, in the URL-safe alphabet.
struct OpensslKey
{
    // The private file is PKCS#1 DER, from -traditional, and the public one is the
    // SubjectPublicKeyInfo DER that -pubout writes. The hash is taken over the public file's
    // bytes.
    QString privatePath;
    QString publicPath;
    QByteArray hash;
};

// Leaves *error untouched on success, so the caller has to pass an empty string and test it
// afterwards. The struct is filled in either way.
OpensslKey makeOpensslKey(const QString &folder, QString *error)
{
    const CryptoOracle::Command made = CryptoOracle::shell(
        u"openssl genrsa -out key.pem 2048 2>/dev/null\n"
        "openssl rsa -in key.pem -outform DER -traditional -out private.der 2>/dev/null\n"
        "openssl rsa -in key.pem -pubout -outform DER -out public.der 2>/dev/null\n"
        "openssl dgst -sha256 -binary public.der | openssl base64 -A | tr '+/' '-_'\n"_s,
        folder);
    if (!made.ok)
        *error = QString::fromUtf8(made.error);
    return {folder + u"/private.der"_s, folder + u"/public.der"_s, made.output.trimmed()};
}

} // namespace

// initTestCase() does the costly work once: keys, certificate, openssl's key and the oracle's
// answers. Later tests read these shared results and must leave m_engine's keys alone, since files
// and hashes are compared with them throughout.
class KeysCertificateTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void generatedKeysAreRsa2048WithExponent15();
    void privateKeyFileIsOwnerOnly();
    void pkHashOfAnOpensslKey();
    void savedKeysLoadBack();
    void ownKeyIsFiledOnlyOnceSavedOrLoaded();
    void pkHashWithoutKeys();
    void loadKeysWithoutPublicFile();
    void loadKeysRefusesBytesThatAreNoKey();
    void certificateFieldsInOpenssl();
    void certificateFieldsInAsn1();
    void certificateRoundTrip();
    void signatureObject();
    void syncKey();
    void base64DerKeys();
    void nullAndEmptyConversions();

private:
    QTemporaryDir m_dir;
    // A path inside m_dir that does not exist at first; saveKeys() has to create it.
    QString m_account;
    CryptoEngine m_engine;
    OpensslKey m_opensslKey;
    // The three answers are stored unchecked. An oracle error sits in the "error" field and is
    // reported by the test that uses that answer.
    QJsonObject m_generatedNumbers;
    QJsonObject m_certificateFields;
    QJsonObject m_signatureInfo;
};

void KeysCertificateTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Both levels are missing, so the modes of two newly created folders can be checked later.
    m_account = m_dir.filePath(u"accounts/one"_s);
    QVERIFY(m_engine.generateKeys());
    // A zero umask shows the modes the engine asks for itself.
    const mode_t previous = ::umask(0);
    // The result is kept and tested only after the umask is back. A failing QVERIFY returns at
    // once and would leave the whole process with a zero umask.
    const bool saved = m_engine.saveKeys(m_account + u"/user.key"_s, m_account + u"/userpub.key"_s);
    ::umask(previous);
    QVERIFY(saved);
    // The certificate is made for the key pair generated above, so the keys have to come first.
    QVERIFY(m_engine.generateCert());
    QVERIFY(m_engine.saveCert(m_account + u"/user.crt"_s));

    QDir().mkpath(m_dir.filePath(u"openssl"_s));
    QString error;
    m_opensslKey = makeOpensslKey(m_dir.filePath(u"openssl"_s), &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    const X509Ptr certificate(
        CryptoRoutines::getCertificateFromByteArray(readFile(m_account + u"/user.crt"_s)));
    // Released before the certificate it was taken from, being declared after it.
    const X509SigPtr signature(CryptoRoutines::getSignature(certificate.get()));
    // One run answers all three requests. The answers come in the order of the requests, which the
    // indexes below rely on.
    const QJsonArray answers = CryptoOracle::run(
        {certificateRequest(
             u"key_numbers"_s,
             {{u"private_der"_s, CryptoOracle::hex(readFile(m_account + u"/user.key"_s))}}),
         certificateRequest(u"certificate"_s,
                            {{u"der"_s, CryptoOracle::hex(readFile(m_account + u"/user.crt"_s))}}),
         certificateRequest(
             u"digest_info"_s,
             {{u"der"_s, CryptoOracle::hex(CryptoRoutines::getSignatureDer(signature.get()))}})},
        &error);
    QVERIFY2(!answers.isEmpty(), qPrintable(error));
    m_generatedNumbers = answers[0].toObject();
    m_certificateFields = answers[1].toObject();
    m_signatureInfo = answers[2].toObject();
}

void KeysCertificateTest::generatedKeysAreRsa2048WithExponent15()
{
    QVERIFY2(!m_generatedNumbers.contains(u"error"_s),
             qPrintable(m_generatedNumbers[u"error"_s].toString()));
    // The exponent is 15, not the common 65537. The certificate tests expect the same number.
    QCOMPARE(m_generatedNumbers[u"bits"_s].toInt(), 2048);
    QCOMPARE(m_generatedNumbers[u"e"_s].toInt(), 15);
    QVERIFY(m_generatedNumbers[u"pkcs1"_s].toBool());

    // The static generator makes the same kind of pair without touching the engine's keys.
    const QByteArray before = m_engine.pkHash();
    const TestKeyPair pair = TestKeyPair::generate();
    QVERIFY(pair.privateKey && pair.publicKey);
    QCOMPARE(EVP_PKEY_get_bits(pair.publicKey.get()), 2048);
    QCOMPARE(m_engine.pkHash(), before);
}

void KeysCertificateTest::privateKeyFileIsOwnerOnly()
{
    // The files were saved under a zero umask, so these modes are exactly what the engine asked
    // for and not what the environment took away.
    QCOMPARE(modeOf(m_account + u"/user.key"_s), mode_t(0600));
    QCOMPARE(modeOf(m_dir.filePath(u"accounts"_s)), mode_t(0700));
    QCOMPARE(modeOf(m_account), mode_t(0700));
    // An exact listing, hidden files included, so a temporary file left over from saving would
    // fail it. Later tests that work in this folder must clean up after themselves.
    QCOMPARE(QDir(m_account).entryList(QDir::Files | QDir::Hidden),
             QStringList({u"user.crt"_s, u"user.key"_s, u"userpub.key"_s}));

    // A key file that was readable by others is replaced by an owner-only one.
    const QString path = m_dir.filePath(u"loose/user.key"_s);
    QVERIFY(QDir().mkpath(m_dir.filePath(u"loose"_s)));
    QVERIFY(writeFile(path, "old"));
    // Set explicitly, because the mode of a newly written file depends on the umask.
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
    const mode_t previous = ::umask(0);
    const bool saved = m_engine.saveKeys(path, m_dir.filePath(u"loose/userpub.key"_s));
    ::umask(previous);
    QVERIFY(saved);
    QCOMPARE(modeOf(path), mode_t(0600));
    // The new content really replaced "old", and saving the same key twice gives the same bytes.
    QCOMPARE(readFile(path), readFile(m_account + u"/user.key"_s));
}

void KeysCertificateTest::pkHashOfAnOpensslKey()
{
    CryptoEngine engine;
    QVERIFY(engine.loadKeys(m_opensslKey.privatePath, m_opensslKey.publicPath));
    // A SHA-256 hash has 32 bytes, and Base64 turns them into 44 characters with one "=" at the
    // end.
    QCOMPARE(m_opensslKey.hash.size(), 44);
    QCOMPARE(engine.pkHash(), m_opensslKey.hash);
    QVERIFY(engine.getPubkey(engine.pkHash()));
    QVERIFY(engine.isHavePubkey(engine.pkHash()));
    // CryptoEngine::hash() gives the raw digest, whereas pkHash() is that digest of the public DER
    // in URL-safe Base64. Here both are held against openssl's value.
    QCOMPARE(CryptoEngine::hash(readFile(m_opensslKey.publicPath)),
             QByteArray::fromBase64(m_opensslKey.hash, QByteArray::Base64UrlEncoding));
}

void KeysCertificateTest::savedKeysLoadBack()
{
    CryptoEngine engine;
    QVERIFY(engine.loadKeys(m_account + u"/user.key"_s, m_account + u"/userpub.key"_s));
    QCOMPARE(engine.pkHash(), m_engine.pkHash());
    // The padding character is part of the hash. Stripping it would give a different lookup string
    // for getPubkey().
    QVERIFY(engine.pkHash().endsWith('='));
    // The pointer is not freed here, unlike the keys that the make...FromB64Der() functions
    // return.
    EVP_PKEY *own = engine.getPubkey(engine.pkHash());
    QVERIFY(own);
    // The loaded private key opens what is sealed for the loaded public key.
    const QByteArray envelope = engine.rsaEncryptAndPack("for myself", own);
    QCOMPARE(engine.rsaUnpackAndDecrypt(envelope, nullptr), QByteArray("for myself"));
}

void KeysCertificateTest::ownKeyIsFiledOnlyOnceSavedOrLoaded()
{
    CryptoEngine engine;
    QVERIFY(engine.generateKeys());
    const LogCapture log;
    // After generateKeys() alone the two lookups disagree: isHavePubkey() already knows the own
    // hash, while getPubkey() returns null. Saving the keys is what makes the key available, so
    // code that needs it must save or load first.
    QVERIFY(!engine.getPubkey(engine.pkHash()));
    QVERIFY(engine.isHavePubkey(engine.pkHash()));
    QVERIFY(engine.saveKeys(m_dir.filePath(u"fresh/user.key"_s),
                            m_dir.filePath(u"fresh/userpub.key"_s)));
    QVERIFY(engine.getPubkey(engine.pkHash()));
}

void KeysCertificateTest::pkHashWithoutKeys()
{
    const CryptoEngine engine;
    // Without a key pkHash() returns this fixed text and not an empty one, so an empty check
    // cannot detect a missing key. The sync hash and the certificate text are empty in the same
    // state.
    QCOMPARE(engine.pkHash(), QByteArray("47DEQpj8HBSa-_TImW-5JCeuQeRkm5NMpJWZG3hSuFU="));
    QVERIFY(engine.pkHashSync().isEmpty());
    QVERIFY(engine.getCertBase64().isEmpty());
}

void KeysCertificateTest::loadKeysWithoutPublicFile()
{
    CryptoEngine engine;
    const LogCapture log;
    // A false result does not mean that nothing was loaded: the private key is read first and
    // stays.
    QVERIFY(!engine.loadKeys(m_account + u"/user.key"_s, m_dir.filePath(u"missing.key"_s)));
    QCOMPARE(criticalLines(log).size(), 1);
    QVERIFY(criticalLines(log).first().startsWith(u"loadKeys"_s));
    // The private key is loaded; the public one is not.
    QCOMPARE(engine.pkHash(), CryptoEngine().pkHash());
    // Sealed by the engine that owns the full pair, since the one under test has no public key to
    // seal with. Opening it proves that the private half is in place.
    const QByteArray envelope
        = m_engine.rsaEncryptAndPack("x", m_engine.getPubkey(m_engine.pkHash()));
    QCOMPARE(engine.rsaUnpackAndDecrypt(envelope, nullptr), QByteArray("x"));
}

void KeysCertificateTest::loadKeysRefusesBytesThatAreNoKey()
{
    const QString privatePath = m_dir.filePath(u"random/user.key"_s);
    const QString publicPath = m_dir.filePath(u"random/userpub.key"_s);
    QVERIFY(QDir().mkpath(m_dir.filePath(u"random"_s)));
    QVERIFY(writeFile(privatePath, pattern(1200, 1)));
    QVERIFY(writeFile(publicPath, pattern(290, 2)));
    CryptoEngine engine;
    const LogCapture log;
    QVERIFY(!engine.loadKeys(privatePath, publicPath));
    // Both files are bad, but only the private one is reported, in a single line.
    QCOMPARE(criticalLines(log),
             QStringList {u"loadKeys The private key file holds no RSA private key"_s});
    QVERIFY(engine.rsaUnpackAndDecrypt(pattern(400, 3), nullptr).isEmpty());
}

void KeysCertificateTest::certificateFieldsInOpenssl()
{
    // The verify step uses the certificate as its own authority, and -check_ss_sig makes openssl
    // check the self-signature, which it does not do by default for a trusted root. The script
    // removes user.pem, so the account folder holds the same files as before.
    const CryptoOracle::Command shown
        = CryptoOracle::shell(u"openssl x509 -inform DER -in user.crt -noout -text\n"
                              "openssl x509 -inform DER -in user.crt -out user.pem\n"
                              "openssl verify -check_ss_sig -CAfile user.pem user.pem\n"
                              "rm user.pem\n"_s,
                              m_account);
    QVERIFY2(shown.ok, shown.error.constData());
    const QString text = QString::fromUtf8(shown.output);
    // X.509 stores the version less one, so the stored 1 is shown as version 2.
    QVERIFY2(text.contains(u"Version: 2 (0x1)"_s), qPrintable(text));
    QVERIFY(text.contains(u"Serial Number: 0 (0x0)"_s));
    QVERIFY(text.contains(u"Signature Algorithm: sha256WithRSAEncryption"_s));
    // Nothing between the colon and the line end: issuer and subject are both empty names.
    QVERIFY(text.contains(u"Issuer: \n"_s));
    QVERIFY(text.contains(u"Subject: \n"_s));
    QVERIFY(text.contains(u"Public-Key: (2048 bit)"_s));
    QVERIFY(text.contains(u"Exponent: 15 (0xf)"_s));
    // The heading openssl prints above extensions must be absent.
    QVERIFY(!text.contains(u"X509v3"_s));
    QVERIFY(text.contains(u"user.pem: OK"_s));
}

void KeysCertificateTest::certificateFieldsInAsn1()
{
    const QJsonObject &fields = m_certificateFields;
    QVERIFY2(!fields.contains(u"error"_s), qPrintable(fields[u"error"_s].toString()));
    QCOMPARE(fields[u"version"_s].toString(), u"v2"_s);
    // The default of -1 keeps a missing field from passing as serial number 0.
    QCOMPARE(fields[u"serial"_s].toInt(-1), 0);
    QVERIFY(fields[u"issuer_empty"_s].toBool());
    QVERIFY(fields[u"subject_empty"_s].toBool());
    QVERIFY(!fields[u"extensions"_s].toBool());
    QCOMPARE(fields[u"signature_algorithm"_s].toString(), u"sha256_rsa"_s);
    QCOMPARE(fields[u"tbs_signature_algorithm"_s].toString(), u"sha256_rsa"_s);
    // 365 * 24 * 60 * 60 seconds, one year without a leap day.
    QCOMPARE(fields[u"lifetime"_s].toInt(), 31536000);
    // Both times come from the same answer. Ten minutes of tolerance covers the time between
    // making the certificate and asking about it.
    QVERIFY(qAbs(fields[u"not_before"_s].toInteger() - fields[u"now"_s].toInteger()) < 600);
    QCOMPARE(CryptoOracle::unhex(fields[u"public_key"_s]), readFile(m_account + u"/userpub.key"_s));
    QVERIFY(fields[u"signature_valid"_s].toBool());
}

void KeysCertificateTest::certificateRoundTrip()
{
    const QByteArray der = readFile(m_account + u"/user.crt"_s);
    const QString text = m_engine.getCertBase64();
    QVERIFY(!text.contains(u'+') && !text.contains(u'/'));
    // Padding is kept, so the length is a multiple of 4.
    QCOMPARE(text.size() % 4, 0);
    QCOMPARE(QByteArray::fromBase64(text.toLatin1(), QByteArray::Base64UrlEncoding), der);

    CryptoEngine engine;
    // This engine never had keys; loading, printing and saving a certificate work without them.
    QVERIFY(engine.loadCert(m_account + u"/user.crt"_s));
    QCOMPARE(engine.getCertBase64(), text);
    QVERIFY(engine.saveCert(m_dir.filePath(u"copy.crt"_s)));
    QCOMPARE(readFile(m_dir.filePath(u"copy.crt"_s)), der);

    // Parsing returns an object the caller owns, as does getPublicKey() below, hence the smart
    // pointers.
    const X509Ptr parsed(CryptoRoutines::getCertificateFromByteArray(der));
    QCOMPARE(CryptoRoutines::getCertificateDer(parsed.get()), der);
    const EvpPkeyPtr key(CryptoRoutines::getPublicKey(parsed.get()));
    QCOMPARE(CryptoRoutines::getPublickKeyDer(key.get()), readFile(m_account + u"/userpub.key"_s));

    const LogCapture log;
    QVERIFY(!engine.loadCert(m_dir.filePath(u"missing.crt"_s)));
    QCOMPARE(criticalLines(log).size(), 1);
}

void KeysCertificateTest::signatureObject()
{
    QVERIFY2(!m_signatureInfo.contains(u"error"_s),
             qPrintable(m_signatureInfo[u"error"_s].toString()));
    // sha256WithRSAEncryption, which DigestInfo's algorithm table names by its OID.
    QCOMPARE(m_signatureInfo[u"algorithm"_s].toString(), u"1.2.840.113549.1.1.11"_s);
    // The "digest" field holds the certificate's whole signature. Both sides are the oracle's text
    // for the same bytes, read once from the engine's signature object and once from the
    // certificate.
    QCOMPARE(m_signatureInfo[u"digest"_s].toString(),
             m_certificateFields[u"signature"_s].toString());
}

void KeysCertificateTest::syncKey()
{
    CryptoEngine engine;
    {
        // A good key file is loaded without a word above debug.
        const LogCapture quiet;
        QVERIFY(engine.loadSyncKey(m_opensslKey.privatePath));
        QCOMPARE(quiet.messages(QtWarningMsg, u"cryptoengine"_s), QStringList());
    }
    QCOMPARE(engine.pkHashSync(), m_opensslKey.hash);
    QVERIFY(engine.getSyncPrivKey());
    QVERIFY(engine.getSyncPubKey());
    // The public half is derived from the private file alone; no public file was loaded. It must
    // match openssl's public.der byte for byte.
    QCOMPARE(CryptoEngine::pubkeyFromPrivKey(engine.getSyncPrivKey()),
             readFile(m_opensslKey.publicPath));

    // Clears the state, so the null checks after the garbage file show that the refused load set
    // nothing.
    engine.deleteSyncKey();
    QVERIFY(!engine.getSyncPrivKey());
    QVERIFY(!engine.getSyncPubKey());
    QVERIFY(engine.pkHashSync().isEmpty());

    const QString garbage = m_dir.filePath(u"garbage-sync"_s);
    QVERIFY(writeFile(garbage, pattern(500, 4)));
    const LogCapture log;
    QVERIFY(!engine.loadSyncKey(garbage));
    QVERIFY(!engine.getSyncPrivKey());
    QVERIFY(!engine.getSyncPubKey());
    QVERIFY(engine.pkHashSync().isEmpty());
    // Compared before the missing file is tried, so exactly one line is expected.
    QCOMPARE(criticalLines(log),
             QStringList {u"loadSyncKey The sync key file holds no RSA private key"_s});
    QVERIFY(!engine.loadSyncKey(m_dir.filePath(u"missing"_s)));
}

void KeysCertificateTest::base64DerKeys()
{
    const QByteArray publicDer = readFile(m_opensslKey.publicPath);
    const QByteArray privateDer = readFile(m_opensslKey.privatePath);
    const EvpPkeyPtr publicKey(
        CryptoEngine::makePublicKeyFromB64Der(publicDer.toBase64(QByteArray::Base64UrlEncoding)));
    QVERIFY(publicKey);
    QCOMPARE(CryptoRoutines::getPublickKeyDer(publicKey.get()), publicDer);
    const EvpPkeyPtr privateKey(
        CryptoEngine::makePrivateKeyFromB64Der(privateDer.toBase64(QByteArray::Base64UrlEncoding)));
    QVERIFY(privateKey);
    // The DER survives decoding and encoding unchanged, so the engine writes the same PKCS#1 form
    // that openssl did.
    QCOMPARE(CryptoRoutines::getPrivateKeyDer(privateKey.get()), privateDer);

    // The standard alphabet's "+" and "/" are skipped by the URL-safe decoding.
    const QByteArray standard = publicDer.toBase64();
    // A key whose text had neither character would be the same in both alphabets, and the refusal
    // below would prove nothing.
    QVERIFY(standard.contains('+') || standard.contains('/'));
    // Dropping characters shifts all later bits, so the rest no longer parses as a key. The
    // wrapper frees a key that is returned against expectation.
    QVERIFY(!EvpPkeyPtr(CryptoEngine::makePublicKeyFromB64Der(standard)));
    QVERIFY(!EvpPkeyPtr(CryptoEngine::makePrivateKeyFromB64Der("not a key")));
}

void KeysCertificateTest::nullAndEmptyConversions()
{
    // Null input gives an empty array or a null pointer, so these conversions can be chained with
    // a single check at the end.
    QVERIFY(CryptoRoutines::getCertificateDer(nullptr).isEmpty());
    QVERIFY(CryptoRoutines::getPrivateKeyDer(nullptr).isEmpty());
    QVERIFY(CryptoRoutines::getPublickKeyDer(nullptr).isEmpty());
    QVERIFY(CryptoRoutines::getSignatureDer(nullptr).isEmpty());
    QVERIFY(!CryptoRoutines::getPublicKey(nullptr));
    QVERIFY(!CryptoRoutines::getSignature(nullptr));
    QVERIFY(CryptoEngine::pubkeyFromPrivKey(nullptr).isEmpty());
    // Empty bytes give a null object, just as bytes that do not parse do.
    QVERIFY(!EvpPkeyPtr(CryptoRoutines::getPrivateKeyFromByteArray({})));
    QVERIFY(!EvpPkeyPtr(CryptoRoutines::getPublicKeyFromByteArray({})));
    QVERIFY(!X509Ptr(CryptoRoutines::getCertificateFromByteArray({})));
}

VORLANE_TEST_MAIN(KeysCertificateTest)
#include "KeysCertificateTest.moc"
