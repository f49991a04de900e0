// The public key store over its folder: keys filed only under their own hash, found under
// either Base64 alphabet before and after a restart, file names that stay inside the folder,
// the reset that keeps only the account's own keys, one handle per key however often it is
// filed, and handles that outlive their entries.
// Hashes come from python3-cryptography's side of the oracle.

#include "support/CriticalLines.h"
#include "support/CryptoOracle.h"
#include "support/TestBytes.h"
#include "support/TestFiles.h"
#include "support/TestKeys.h"

#include "crypto/engine/CryptoEngine.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

using namespace TestBytes;
using namespace Qt::StringLiterals;
using vorlane::CryptoEngine;

namespace {

// One key pair with both Base64 spellings of its public key's hash. The pair is set first;
// initTestCase() fills in the hashes once the oracle has answered.
struct StoredKey
{
    TestKeyPair pair;
    QByteArray standardHash;
    QByteArray urlHash;
};

} // namespace

// Qt Test calls initTestCase() once before the tests and init() before each test function and each
// data row. The keys are therefore shared by the tests, while the folder starts empty each time.
// The _data slots read m_keys too, which works because initTestCase() has run by then.
class PublicKeyStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void keyIsFoundUnderEitherAlphabetAfterRestart_data();
    void keyIsFoundUnderEitherAlphabetAfterRestart();
    void keysAreFiledOnlyUnderTheirOwnHash_data();
    void keysAreFiledOnlyUnderTheirOwnHash();
    void savingAgainReplacesTheFile();
    void savingAgainKeepsTheHandle();
    void handlesOutliveTheirEntries();
    void ownKey();
    void unknownHash();
    void withoutAUsableFolderKeysStayInMemory();
    void loadingSkipsWhatIsNoKeyFile();
    void resetKeepsOnlyTheOwnAndTheSyncKey();
    void resetNeedsTheFolder();

private:
    // Hidden and system files are listed as well, since QDir::Files alone would miss a stray file
    // whose name starts with a dot. Subfolders are not listed.
    QStringList filesOf(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

    QTemporaryDir m_dir;
    QString m_folder;
    std::vector<StoredKey> m_keys;
};

void PublicKeyStoreTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QJsonArray requests;
    // Three keys, the first of them one whose standard hash holds "+" or "/", where the two
    // alphabets differ.
    while (m_keys.size() < 3) {
        StoredKey key {TestKeyPair::generate(), {}, {}};
        // The engine's own hash serves just to choose a first key. The hashes that the tests
        // compare with come from the oracle further down.
        const QByteArray standard = CryptoEngine::hash(key.pair.publicDer).toBase64();
        // The filter applies while the list is empty, so it decides the first key alone. A key
        // that is passed over adds neither a request nor an entry, which keeps request i and
        // m_keys[i] on the same key.
        if (m_keys.empty() && !standard.contains('+') && !standard.contains('/'))
            continue;
        requests.append(QJsonObject {{u"op"_s, u"pkhash"_s},
                                     {u"public_der"_s, CryptoOracle::hex(key.pair.publicDer)}});
        // The move comes last because the request above still reads the public key from this
        // object.
        m_keys.push_back(std::move(key));
    }
    QString error;
    const QJsonArray answers = CryptoOracle::run(requests, &error);
    // An empty answer list means the run failed, so it has to stop here before the loop indexes
    // three answers.
    QVERIFY2(!answers.isEmpty(), qPrintable(error));
    for (int i = 0; i < 3; ++i) {
        m_keys[i].standardHash = answers[i][u"standard"_s].toString().toLatin1();
        m_keys[i].urlHash = answers[i][u"urlsafe"_s].toString().toLatin1();
    }
}

void PublicKeyStoreTest::init()
{
    m_folder = m_dir.filePath(u"account/pubkeys"_s);
    // The whole account folder goes, not just pubkeys, because tests also leave user.key,
    // userpub.key and a sync folder there. mkpath() then makes both levels again.
    QDir(m_dir.filePath(u"account"_s)).removeRecursively();
    QVERIFY(QDir().mkpath(m_folder));
}

void PublicKeyStoreTest::keyIsFoundUnderEitherAlphabetAfterRestart_data()
{
    QTest::addColumn<bool>("savedUnderStandard");
    QTest::newRow("saved under URL-safe") << false;
    QTest::newRow("saved under standard") << true;
}

void PublicKeyStoreTest::keyIsFoundUnderEitherAlphabetAfterRestart()
{
    QFETCH(bool, savedUnderStandard);
    const StoredKey *key = &m_keys[0];
    // If the spellings were equal, both rows would pass without testing the alphabets.
    QVERIFY(key->standardHash != key->urlHash);
    {
        // The block ends this engine's life before the folder is examined, so what follows rests
        // on the files alone.
        CryptoEngine engine;
        // Loading also tells the engine which folder savePubkey() writes to. Without this call the
        // key would stay in memory, as withoutAUsableFolderKeysStayInMemory() shows.
        engine.loadPubkeys(m_folder);
        engine.savePubkey(savedUnderStandard ? key->standardHash : key->urlHash,
                          key->pair.publicDer);
        QVERIFY(engine.getPubkey(key->standardHash));
        QVERIFY(engine.getPubkey(key->urlHash));
    }
    // Whichever spelling was given, there is one file and its name is the URL-safe one. A "/" from
    // the standard alphabet would act as a path separator.
    QCOMPARE(filesOf(m_folder), QStringList {QString::fromLatin1(key->urlHash)});
    QCOMPARE(readFile(m_folder + u'/' + QString::fromLatin1(key->urlHash)), key->pair.publicDer);

    CryptoEngine restarted;
    restarted.loadPubkeys(m_folder);
    for (const QByteArray &hash : {key->standardHash, key->urlHash}) {
        QVERIFY(restarted.isHavePubkey(hash));
        EVP_PKEY *found = restarted.getPubkey(hash);
        QVERIFY(found);
        // EVP_PKEY_eq() gives 1 for equal keys, 0 for different ones and negative values when it
        // can't compare. Testing for 1 matters because a negative value would count as true.
        QCOMPARE(EVP_PKEY_eq(found, key->pair.publicKey.get()), 1);
    }
    // An unpadded hash names the same key.
    QVERIFY(restarted.isHavePubkey(key->urlHash.chopped(1)));
}

void PublicKeyStoreTest::keysAreFiledOnlyUnderTheirOwnHash_data()
{
    QTest::addColumn<QByteArray>("hash");
    // This row has a well-formed hash that belongs to another key, so it is the content that has
    // to be checked. The others are names that leave the folder, name a folder, or are no whole
    // hash.
    QTest::newRow("another key's hash") << m_keys[1].urlHash;
    QTest::newRow("parent folder") << QByteArray("..");
    QTest::newRow("this folder") << QByteArray(".");
    QTest::newRow("path") << QByteArray("../outside");
    QTest::newRow("slashes") << QByteArray("a/b/c");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("truncated hash") << m_keys[0].urlHash.left(20);
    // A Base64 decoder that skips characters outside its alphabet, as QByteArray::fromBase64()
    // does by default, would drop "../" in URL-safe mode and arrive at the right hash.
    QTest::newRow("hash with a path") << QByteArray("../" + m_keys[0].urlHash);
}

void PublicKeyStoreTest::keysAreFiledOnlyUnderTheirOwnHash()
{
    QFETCH(QByteArray, hash);
    CryptoEngine engine;
    engine.loadPubkeys(m_folder);
    const LogCapture log;
    engine.savePubkey(hash, m_keys[0].pair.publicDer);
    // The whole list is compared, so exactly one critical line is allowed. For the empty hash that
    // line ends in the space after "hash".
    QCOMPARE(criticalLines(log),
             QStringList {u"savePubkey Refused a key that does not match its hash "_s
                          + QString::fromLatin1(hash)});
    QVERIFY(!engine.isHavePubkey(hash));
    // A refused key must not be filed under its true hash either.
    QVERIFY(!engine.isHavePubkey(m_keys[0].urlHash));
    QVERIFY(filesOf(m_folder).isEmpty());
    // "../outside" would have landed in this parent folder. The pubkeys folder inside it is no
    // file and so does not show up.
    QCOMPARE(filesOf(m_dir.filePath(u"account"_s)), QStringList());
}

void PublicKeyStoreTest::savingAgainReplacesTheFile()
{
    CryptoEngine engine;
    engine.loadPubkeys(m_folder);
    engine.savePubkey(m_keys[0].standardHash, m_keys[0].pair.publicDer);
    engine.savePubkey(m_keys[0].urlHash, m_keys[0].pair.publicDer);
    // The hash names an entry that exists, so a save that emptied the file would show in the
    // content comparison below.
    engine.savePubkey(m_keys[0].urlHash, {}); // an empty key changes nothing
    QCOMPARE(filesOf(m_folder), QStringList {QString::fromLatin1(m_keys[0].urlHash)});
    QCOMPARE(readFile(m_folder + u'/' + QString::fromLatin1(m_keys[0].urlHash)),
             m_keys[0].pair.publicDer);
}

void PublicKeyStoreTest::savingAgainKeepsTheHandle()
{
    CryptoEngine engine;
    QVERIFY(engine.generateKeys());
    // Saving the pair is what makes the own key's handle available; ownKey() shows it missing
    // before this step.
    QVERIFY(engine.saveKeys(m_dir.filePath(u"account/user.key"_s),
                            m_dir.filePath(u"account/userpub.key"_s)));
    // No folder has been set yet, so this key is in memory only. It is still there after
    // loadPubkeys() reads the empty folder, which shows that loading adds to the entries and does
    // not replace them.
    engine.savePubkey(m_keys[1].urlHash, m_keys[1].pair.publicDer);
    engine.loadPubkeys(m_folder);
    // The pointers are kept to compare addresses later. An equal key in a new object would fail
    // the test, although it would encrypt just the same.
    EVP_PKEY *held = engine.getPubkey(m_keys[1].urlHash);
    EVP_PKEY *own = engine.getPubkey(engine.pkHash());
    QVERIFY(held && own);
    // Key answers, the folder read at a start and the own key's registration file them again.
    engine.savePubkey(m_keys[1].standardHash, m_keys[1].pair.publicDer);
    engine.savePubkey(m_keys[1].urlHash, m_keys[1].pair.publicDer);
    // By now the two saves above have written the file, so this second load meets a key that
    // already has a handle.
    engine.loadPubkeys(m_folder);
    QVERIFY(engine.loadKeys(m_dir.filePath(u"account/user.key"_s),
                            m_dir.filePath(u"account/userpub.key"_s)));
    QCOMPARE(engine.getPubkey(m_keys[1].urlHash), held);
    QCOMPARE(engine.getPubkey(m_keys[1].standardHash), held);
    QCOMPARE(engine.getPubkey(engine.pkHash()), own);
}

void PublicKeyStoreTest::handlesOutliveTheirEntries()
{
    CryptoEngine engine;
    engine.loadPubkeys(m_folder);
    engine.savePubkey(m_keys[2].urlHash, m_keys[2].pair.publicDer);
    EVP_PKEY *held = engine.getPubkey(m_keys[2].urlHash);
    QVERIFY(held);
    // Filing the key again and then resetting the store are the two steps that could free the key
    // behind "held". The engine itself is still alive, so the test promises nothing about handles
    // after its destruction.
    engine.savePubkey(m_keys[2].standardHash, m_keys[2].pair.publicDer);
    engine.deletePubkeys();
    // Still a live key: sealing with it opens with the matching private key.
    const QByteArray envelope = engine.rsaEncryptAndPack("still valid", held);
    QCOMPARE(engine.rsaUnpackAndDecrypt(envelope, m_keys[2].pair.privateKey.get()),
             QByteArray("still valid"));
}

void PublicKeyStoreTest::ownKey()
{
    CryptoEngine engine;
    QVERIFY(engine.generateKeys());
    engine.loadPubkeys(m_folder);
    QVERIFY(engine.isHavePubkey(engine.pkHash()));
    // The own hash is known as soon as the pair is generated, but the handle is null until
    // saveKeys() has run. A true answer from isHavePubkey() is thus no promise of a handle.
    QVERIFY(!engine.getPubkey(engine.pkHash()));
    QVERIFY(engine.saveKeys(m_dir.filePath(u"account/user.key"_s),
                            m_dir.filePath(u"account/userpub.key"_s)));
    QVERIFY(engine.getPubkey(engine.pkHash()));
    // The own key lives in memory only.
    QVERIFY(filesOf(m_folder).isEmpty());
    QVERIFY(!engine.isHavePubkey(QByteArray()));
    QVERIFY(!engine.isHavePubkey("not base64 at all"));
}

void PublicKeyStoreTest::unknownHash()
{
    CryptoEngine engine;
    engine.loadPubkeys(m_folder);
    const LogCapture log;
    QVERIFY(!engine.getPubkey(m_keys[1].urlHash));
    // The log is compared before isHavePubkey() runs below, so the line comes from getPubkey().
    QCOMPARE(criticalLines(log),
             QStringList {u"getPubkey Pubkey not found for hash "_s
                          + QString::fromLatin1(m_keys[1].urlHash)});
    QVERIFY(!engine.isHavePubkey(m_keys[1].standardHash));
}

void PublicKeyStoreTest::withoutAUsableFolderKeysStayInMemory()
{
    // One capture spans both engines, so the expected lines stand in the order of the calls: the
    // save without a folder, then the load and the save with a missing one.
    const LogCapture log;
    CryptoEngine noFolder;
    noFolder.savePubkey(m_keys[0].urlHash, m_keys[0].pair.publicDer);
    QVERIFY(noFolder.getPubkey(m_keys[0].urlHash));

    CryptoEngine missingFolder;
    const QString missing = m_dir.filePath(u"account/missing"_s);
    missingFolder.loadPubkeys(missing);
    // The missing folder's name was kept by loadPubkeys(), as this save's log line names it. The
    // key is usable from memory all the same.
    missingFolder.savePubkey(m_keys[0].urlHash, m_keys[0].pair.publicDer);
    QVERIFY(missingFolder.getPubkey(m_keys[0].urlHash));
    QCOMPARE(criticalLines(log),
             QStringList({u"savePubkey m_pubkeyDir is empty"_s,
                          u"loadPubkeys dir doesn't exist "_s + missing,
                          u"savePubkey dir doesn't exist "_s + missing}));
    // Saving must not create the folder.
    QVERIFY(!QFileInfo::exists(missing));
}

void PublicKeyStoreTest::loadingSkipsWhatIsNoKeyFile()
{
    const QByteArray random = pattern(300, 5);
    QVERIFY(writeFile(m_folder + u"/empty"_s, {}));
    QVERIFY(writeFile(m_folder + u"/random"_s, random));
    // The content is a valid key, so its absence after loading can come from the hidden name
    // alone.
    QVERIFY(writeFile(m_folder + u"/.hidden"_s, m_keys[1].pair.publicDer));
    QVERIFY(QDir(m_folder).mkdir(u"subfolder"_s));
    // A file under a name other than its hash is filed under its content's hash.
    QVERIFY(writeFile(m_folder + u"/misnamed"_s, m_keys[0].pair.publicDer));

    CryptoEngine engine;
    engine.loadPubkeys(m_folder);
    const QByteArray randomHash
        = CryptoEngine::hash(random).toBase64(QByteArray::Base64UrlEncoding);
    // Content that is no key is still filed under its hash, so isHavePubkey() says yes while
    // getPubkey() gives null. That null comes without a critical line, unlike the one for an
    // unknown hash in unknownHash().
    QVERIFY(engine.isHavePubkey(randomHash));
    const LogCapture log;
    QVERIFY(!engine.getPubkey(randomHash));
    QVERIFY(criticalLines(log).isEmpty());
    QVERIFY(!engine.isHavePubkey(m_keys[1].urlHash));
    QVERIFY(engine.getPubkey(m_keys[0].standardHash));
    // The empty file must not leave an entry under the hash of no bytes.
    QVERIFY(!engine.isHavePubkey(CryptoEngine::hash({}).toBase64()));
}

void PublicKeyStoreTest::resetKeepsOnlyTheOwnAndTheSyncKey()
{
    CryptoEngine engine;
    QVERIFY(engine.generateKeys());
    QVERIFY(engine.saveKeys(m_dir.filePath(u"account/user.key"_s),
                            m_dir.filePath(u"account/userpub.key"_s)));
    const QString syncPath = m_dir.filePath(u"account/sync/private"_s);
    QVERIFY(QDir().mkpath(m_dir.filePath(u"account/sync"_s)));
    QVERIFY(writeFile(syncPath, m_keys[2].pair.privateDer));
    QVERIFY(engine.loadSyncKey(syncPath));
    engine.loadPubkeys(m_folder);
    // The sync key's entry, as device linking files it.
    engine.savePubkey(m_keys[2].urlHash, m_keys[2].pair.publicDer);
    engine.savePubkey(m_keys[0].urlHash, m_keys[0].pair.publicDer);
    engine.savePubkey(m_keys[1].standardHash, m_keys[1].pair.publicDer);
    // The three files belong to the saved keys, the sync key's among them. The account's own key
    // has no file here.
    QCOMPARE(filesOf(m_folder).size(), 3);

    engine.deletePubkeys();
    // The sync key's file goes with the others, yet its handle is still found below: what the
    // reset spares is the entry in memory.
    QVERIFY(filesOf(m_folder).isEmpty());
    // The folder itself has to stay, since a later save or reset needs it.
    QVERIFY(QFileInfo(m_folder).isDir());
    QVERIFY(engine.getPubkey(engine.pkHash()));
    QVERIFY(engine.getPubkey(engine.pkHashSync()));
    QVERIFY(!engine.isHavePubkey(m_keys[0].urlHash));
    QVERIFY(!engine.isHavePubkey(m_keys[1].urlHash));
}

void PublicKeyStoreTest::resetNeedsTheFolder()
{
    CryptoEngine engine;
    // Saved before the capture starts, because a save without a folder writes a critical line of
    // its own.
    engine.savePubkey(m_keys[0].urlHash, m_keys[0].pair.publicDer);
    const LogCapture log;
    engine.deletePubkeys();
    // No folder was loaded, so the line ends with an empty name after the space. The reset then
    // changes nothing, and the key in memory is still known.
    QCOMPARE(criticalLines(log), QStringList {u"deletePubkeys dir doesn't exist "_s});
    QVERIFY(engine.isHavePubkey(m_keys[0].urlHash));
}

VORLANE_TEST_MAIN(PublicKeyStoreTest)
#include "PublicKeyStoreTest.moc"
